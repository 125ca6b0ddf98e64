/*
 * Replaces the master data of the open data file with that of a password-protected backup. Both
 * entry points ask for the administrator and go to runImport, which attaches the backup, tries the
 * whole replacement and rolls it back, asks a last time, then does it for good. replaceWithBackup
 * is the body of both runs: it empties documents and stock, then DataIn copies the tables one by
 * one. The month-end and clearing commands are connected here as well.
 */
#include "shell/DataImport.h"

#include "data/Globals.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "shell/Operators.h"
#include "shell/OptionsController.h"
#include "shell/fMain.h"
#include "shell/sBeiFen.h"

#include <QDir>
#include <QFileInfo>

namespace jxc {

namespace {

// The name the backup is attached under while it is being read.
const QString kBackupSchema = QStringLiteral("jxc_backup");

const QString kFileFilter = QStringLiteral("备份数据文件 (qtxBackUp.dat);;数据文件 (clQtx.dat);;所有文件 (*)");

// The backup attached to the open data file for the lifetime of the object.
class AttachedBackup {
public:
    // Throws when neither database password opens the file.
    AttachedBackup(Database& db, const QString& path) : db_(db) {
        // ATTACH would create a missing file as an empty database, so its existence is checked
        // first.
        if (!QFileInfo(path).isFile())
            throw DbError(err::FileNotFound, QStringLiteral("找不到文件 '%1'。").arg(path));
        try {
            attach(path, dbPassword1());
        } catch (const DbError& e) {
            // Only a wrong password leads to the second try; other errors go to the caller. When
            // the constructor throws, the destructor does not run, so no detach is attempted.
            if (e.number() != err::BadPassword) throw;
            attach(path, dbPassword2());
        }
    }
    ~AttachedBackup() {
        try {
            db_.execute(QStringLiteral("DETACH DATABASE ") + Database::quoteId(kBackupSchema));
        } catch (...) {
            // Detached with the connection at the latest.
        }
    }
    // A copy would detach the same schema a second time.
    AttachedBackup(const AttachedBackup&) = delete;
    AttachedBackup& operator=(const AttachedBackup&) = delete;

private:
    void attach(const QString& path, const QString& key) {
        // An empty key would accept any plain, unprotected file.
        if (key.isEmpty()) throw DbError(err::BadPassword, QStringLiteral("不是有效的密码。"));
        // The path and the key are bound as values; the schema name is the one part built into the
        // text.
        db_.execute(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(Database::quoteId(kBackupSchema)), {path, key});
    }
    Database& db_;
};

// True when `path` is the data file the program has open.
bool isOpenDataFile(const QString& path) {
    // Compares in two ways: canonical paths see through links but are empty for a missing file, so
    // cleaned absolute paths are compared too, where D:/a/../b.dat equals D:/b.dat.
    const QFileInfo chosen(path);
    QStringList open = {sDataPath};
    if (g_db) open << g_db->path();
    for (const QString& file : open) {
        if (file.isEmpty()) continue;
        const QFileInfo info(file);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty() && canonical == chosen.canonicalFilePath()) return true;
        if (QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(chosen.absoluteFilePath())) return true;
    }
    return false;
}

// Every document and stock row deleted, the master data copied.
void replaceWithBackup(Database& db) {
    // Relies on the caller's transaction: an error in the last table must undo these deletions
    // too.
    deleteStockDocuments(db);
    db.execute(QStringLiteral("DELETE FROM FCKC"));
    for (const QString& table : importedTables()) DataIn(db, kBackupSchema, table);
}

// Declined means no file was named or the operator said no, Refused that the import could not
// start, Failed that a run reported an error. Up to the second confirmation nothing lasting has
// changed.
BulkOutcome runImport(const QString& backupFile) {
    if (backupFile.isEmpty()) return BulkOutcome::Declined;
    if (isOpenDataFile(backupFile)) {
        prompter().msgBox(QStringLiteral("不能从正在使用的数据文件导入基本资料，请选择备份数据文件！"), Buttons::OK,
                          Icon::Exclamation);
        return BulkOutcome::Refused;
    }
    if (prompter().msgBox(QStringLiteral("此操作将导入原备份数据中的基本资料，现用数据(基本资料及单据数据和库存资料)将丢掉，"
                                         "请确认是否继续。"),
                          Buttons::YesNo, Icon::Exclamation, {}, 1) != Answer::Yes)
        return BulkOutcome::Declined;
    if (!g_db || !g_db->isOpen()) return BulkOutcome::Refused;

    // Declared outside the try so that the backup stays attached through both runs; an early
    // return detaches it.
    std::unique_ptr<AttachedBackup> backup;
    try {
        backup = std::make_unique<AttachedBackup>(*g_db, backupFile);
    } catch (...) {
        return BulkOutcome::Refused;  // not a backup of this system: ends without a message
    }

    // A trial run, rolled back, so that the last question is asked with no
    // transaction open and only when the import can be done.
    ErrInfo failure = runInOneTransaction(*g_db, replaceWithBackup, false);
    if (failure.number != 0) {
        // Detached before the message, so the backup is not held while the operator reads it.
        backup.reset();
        ShowErr(failure, false);
        return BulkOutcome::Failed;
    }
    if (prompter().msgBox(QStringLiteral("已输入要导入的数据，确定吗？注：确认后此操作将不可撤消！"), Buttons::YesNo,
                          Icon::Question, {}, 1) != Answer::Yes)
        return BulkOutcome::Declined;

    failure = runInOneTransaction(*g_db, replaceWithBackup);
    backup.reset();
    if (failure.number != 0) {
        ShowErr(failure, false);
        return BulkOutcome::Failed;
    }
    // These recordsets were filled before the import and would go on showing the old rows.
    requeryStanding({&g_rsUser, &g_rsCZY, &g_rsYP, &g_rsKF, &g_rsKC, &g_rsGHS, &g_rsKeHu});
    prompter().msgBox(QStringLiteral("成功导入数据，请退出系统重新登陆！"), Buttons::OK, Icon::Information);
    return BulkOutcome::Done;
}

}  // namespace

const QStringList& importedTables() {
    static const QStringList tables = {QStringLiteral("Users"),     QStringLiteral("库房资料"),  QStringLiteral("计量单位"),
                                       QStringLiteral("分销客户"),  QStringLiteral("供货单位"),  QStringLiteral("Prod_Dept"),
                                       QStringLiteral("Prod_Type"), QStringLiteral("Prod_Seek"), QStringLiteral("货品名录")};
    return tables;
}

// Copies a table by column name. A backup column unknown to the target throws; a target column the
// backup lacks is left to its default, so A and B copied into A, B and C fill just A and B. Both
// checks come before the DELETE.
void DataIn(Database& db, const QString& sourceSchema, const QString& table) {
    QStringList targetFields;
    for (const FieldInfo& f : db.fields(table)) targetFields << f.name;

    QStringList sourceFields;
    // table_info gives no rows for an unknown table instead of an error, hence the test for an
    // empty list below. Its column 1 is the field name.
    Statement info = db.prepare(
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(Database::quoteId(sourceSchema), Database::quoteId(table)));
    while (info.next()) sourceFields << info.value(1).toString();
    if (sourceFields.isEmpty())
        throw DbError(err::NoTable, QStringLiteral("备份数据中找不到表 '%1'。").arg(table));

    QStringList columns;
    for (const QString& name : sourceFields) {
        if (!targetFields.contains(name, Qt::CaseInsensitive))
            throw DbError(err::NoField, QStringLiteral("表 '%1' 中找不到字段 '%2'。").arg(table, name));
        columns << Database::quoteId(name);
    }
    const QString target = QStringLiteral("main.") + Database::quoteId(table);
    db.execute(QStringLiteral("DELETE FROM ") + target);
    // One column list serves both sides, so values match by name whatever the column order in the
    // two files.
    db.execute(QStringLiteral("INSERT INTO %1(%2) SELECT %2 FROM %3.%4")
                   .arg(target, columns.join(','), Database::quoteId(sourceSchema), Database::quoteId(table)));
}

BulkOutcome importFromBackup() {
    if (!requireAdministrator()) return BulkOutcome::Refused;
    // A backup folder that is unset or gone falls back to the program's own. An empty file name
    // ends as Declined in runImport.
    QString folder = GetSetting(kAppName, QStringLiteral("Options"), QStringLiteral("BackUpPath"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = programFolder();
    return runImport(prompter().openFileName(QString(), folder, kFileFilter));
}

BulkOutcome importMasterData(const QString& backupFile) {
    if (!requireAdministrator()) return BulkOutcome::Refused;
    return runImport(backupFile);
}

void installMonthEndCommands() {
    fMain::setHandler(QStringLiteral("mnuDeleteAll"), [] {
        // The backup dialog is handed over as a callback, so monthEndClose decides when it opens.
        monthEndClose([] {
            sBeiFen dialog(fMain::instance());
            dialog.bBeiFen = true;
            dialog.exec();
        });
    });
    fMain::setHandler(QStringLiteral("mnuIn"), [] { importFromBackup(); });
    hookClearStockDocuments = [](QWidget*) { clearStockDocuments(); };
    hookClearGoodsCatalogue = [](QWidget*) { clearGoodsCatalogue(); };
}

}  // namespace jxc
