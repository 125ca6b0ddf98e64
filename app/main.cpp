// The program jxc. Until the main window and the login exist, it opens the
// data file of the program folder with the database password and lists the
// tables it holds with their row counts.
#include "data/ErrorReporter.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Translation.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QStatusBar>
#include <QTreeWidget>

using namespace jxc;

namespace {

std::shared_ptr<Database> openDataFile(const QString& path) {
    try {
        return Database::open(path, dbPassword1());
    } catch (const DbError& e) {
        if (e.number() != err::BadPassword) throw;
    }
    return Database::open(path, dbPassword2());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setApplicationDisplayName(kAppName);
    installChineseTranslation(app);

    const QString title = GetSetting(kAppName, QStringLiteral("System"), QStringLiteral("Title"), kAppName);
    setAppTitle(title);
    const QString path = programFile(QStringLiteral("clQtx.dat"));

    QMainWindow window;
    window.setWindowTitle(title);
    auto* list = new QTreeWidget(&window);
    list->setHeaderLabels({QStringLiteral("数据表"), QStringLiteral("记录数")});
    list->setRootIsDecorated(false);
    window.setCentralWidget(list);
    window.resize(640, 480);
    try {
        auto db = openDataFile(path);
        checkStandardFile(*db);
        for (const QString& table : db->tableNames()) {
            const auto n = db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::quoteId(table)));
            list->addTopLevelItem(new QTreeWidgetItem({table, n.toString()}));
        }
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        window.statusBar()->showMessage(QStringLiteral("数据文件：%1").arg(path));
    } catch (const std::exception& e) {
        ShowErr(e, false);
        window.statusBar()->showMessage(QStringLiteral("无法打开数据文件：%1").arg(path));
    }
    window.show();
    return app.exec();
}
