#include "data/OpenDatabase.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Numbering.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "platform/Value.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace jxc {

namespace {

// The engine cannot load its driver.
constexpr int kDriverMissing = 3633;

// Carries a failure of the second password's opening past the reporting
// handlers to the caller.
struct SecondOpenFailed {
    DbError error;
};

const QString kSystem = QStringLiteral("System");
const QString kDate = QStringLiteral("Date");

// False when the operator chose to quit.
bool checkStartDate() {
    const QString todayText = today().toString(QStringLiteral("yyMMdd"));
    if (HasSetting(kAppName, kSystem, kDate) && Val(todayText) < Val(GetSetting(kAppName, kSystem, kDate))) {
        prompter().beep();
        prompter().msgBox(QStringLiteral("系统日期设置有误。如果引起单号重复！请确认日期是否正确！"), Buttons::OK,
                          Icon::Exclamation);
        if (prompter().msgBox(QStringLiteral("退出吗？"), Buttons::YesNo, Icon::Question, {}, 1) == Answer::Yes) {
            if (hookEndProgramNow) hookEndProgramNow();
            else QCoreApplication::exit(0);
            return false;
        }
        return true;
    }
    saveSettingText(kSystem, kDate, todayText);
    return true;
}

std::shared_ptr<Database> openDataFile() {
    // How long every connection waits for the other copies' locks.
    const double seconds = settingNumber(QStringLiteral("Options"), QStringLiteral("BusyWait"));
    Database::setDefaultBusyWait(int(std::min(seconds > 0 ? seconds : 30.0, 3600.0) * 1000));
    std::shared_ptr<Database> db;
    try {
        db = Database::open(sDataPath, dbPassword1());
    } catch (const DbError& e) {
        if (e.number() != err::BadPassword) throw;
        try {
            db = Database::open(sDataPath, dbPassword2());
        } catch (const DbError& second) {
            throw SecondOpenFailed{second};
        }
    }
    checkStandardFile(*db);
    addMissingIndexes(*db);
    return db;
}

QString selectAll(const QString& table) { return QStringLiteral("SELECT * FROM ") + Database::quoteId(table); }

RecordsetPtr openTable(const QString& table, const QString& index = {}) {
    RecordsetPtr rs = Recordset::openTable(g_db, table);
    if (!index.isEmpty()) rs->setIndex(index);
    return rs;
}

void openStandingRecordsets() {
    using Type = Recordset::Type;
    g_rsPrintSetup = Recordset::open(g_db, selectAll("PrintSetup"), Type::Dynaset);
    g_rsUser = Recordset::open(g_db, selectAll("Users"), Type::Dynaset);
    g_rsCZY = Recordset::open(g_db, selectAll("Users") + QStringLiteral(" WHERE \"是操作员\" <> 0"), Type::Snapshot);
    g_rsAutoNum = openTable("AutoNum");
    g_rsYP = openTable("货品名录", "编号");
    g_rsKF = Recordset::open(g_db, selectAll("库房资料"), Type::Snapshot);
    g_rsKC = openTable("FCKC", "库房编号货号");
    g_rsGHS = openTable("供货单位", "名称");
    g_rsKeHu = openTable("分销客户", "名称");
    g_rsSystem = openTable("System");
}

// The stamp is the opening's one write. It waits for other copies' locks
// only for what is left of one busy wait since the opening began, so that
// the opening as a whole never waits longer than that.
void stampSystemRow(const QElapsedTimer& opening) {
    const QDate day = today();
    const int fullWait = g_db->busyWait();
    g_db->setBusyWait(int(std::max<qint64>(0, fullWait - opening.elapsed())));
    try {
        g_rsSystem->edit();  // 3021 when the table has no row
        g_rsSystem->setValue("Month", day.toString(QStringLiteral("yyMM")));
        g_rsSystem->setValue("Date", day);
        g_rsSystem->update();
    } catch (...) {
        g_db->setBusyWait(fullWait);
        throw;
    }
    g_db->setBusyWait(fullWait);
}

}  // namespace

bool OpenDataBase() {
    try {
        if (!checkStartDate()) return false;
        QElapsedTimer opening;
        opening.start();
        g_ws = Workspace();
        std::shared_ptr<Database> db = openDataFile();
        g_ws.setDatabase(db);
        g_db = db;
        openStandingRecordsets();
        stampSystemRow(opening);
    } catch (const SecondOpenFailed& failed) {
        throw failed.error;
    } catch (const DbError& e) {
        ShowErr(e, false);
        if (e.number() == kDriverMissing)
            prompter().msgBox(QStringLiteral("没有安装数据驱动程序，请到本公司网站下载数据驱动程序！安装后再运行本系统"),
                              Buttons::OK, Icon::Exclamation);
        return false;
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
    CheckAutoNum();  // reports its own failures; its result does not matter here
    return true;
}

}  // namespace jxc
