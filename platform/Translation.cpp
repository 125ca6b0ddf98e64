/*
 * Loads Qt's own Simplified Chinese texts into the application and, separately, sets the default
 * locale.
 */
#include "platform/Translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace jxc {

bool installChineseTranslation(QApplication& app) {
    static const char* const kObjectName = "jxc_qtbase_zh_CN";
    // The object name marks an earlier installation, so a repeated call adds no second translator.
    if (app.findChild<QTranslator*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QString::fromLatin1(kObjectName));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        // Left as a child of app, the unloaded translator would make the next call return true.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void useChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

}  // namespace jxc
