#include "shell/Maintenance.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <sqlite3.h>
#include <vector>

namespace jxc {

std::function<void()> hookEndRunAfterRestore;

namespace {

QString g_maintenanceFolder;

const QString kSameFolder = QStringLiteral("当前账套数据与备份数据存放目录相同!");
const QString kManualCopy = QStringLiteral(",请退出系统后再手动复制数据,或导入数据!");
const QString kBackupCancelled = QStringLiteral("取消备份操作到");
const QString kWriterFound = QStringLiteral("正在写入数据的其它系统");
const QString kAskCompact = QStringLiteral(
    "确实要修复并压缩数据吗？ 提示：修复压缩数据可以消除系统使用中的异常错误，并减小磁盘占用空间，"
    "操作前必须退出网络中联机操作的系统，否则操作将失败！");
const QString kAskAfterAbnormalEnd =
    QStringLiteral("系统发现上次操作异常，请退出所有连接本系统数据库的软件，按‘是’修复数据库！");

QString describe(const std::exception& e) { return fromException(e).description; }

QString copyLabel(const QString& from, const QString& to) {
    return QStringLiteral("正在复制：%1\n到：%2").arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
}

void message(const QString& text, int icon) { prompter().msgBox(text, Buttons::OK, icon); }

// A failed copy reports its own error first, as a copy window would.
void showCopyError(const CopyResult& copy) {
    if (copy.status == CopyStatus::Failed) message(copy.error, Icon::Critical);
}

// Makes a connection give up at once, instead of waiting, on a lock that
// another connection holds.
class NoWait {
public:
    explicit NoWait(Database& db) : db_(db), wait_(db.busyWait()) { db_.setBusyWait(0); }
    ~NoWait() { db_.setBusyWait(wait_); }

private:
    Database& db_;
    int wait_;
};

// An online-user row that another computer recorded, as stored.
struct OnlineUser {
    QVariant rowid, name, time, computer;
    bool operator==(const OnlineUser&) const = default;
};

// The online-user rows of other computers, in the order they were written.
// A file without a readable online-user table has none: the lock alone decides.
std::vector<OnlineUser> otherOnlineUsers(Database& db) {
    std::vector<OnlineUser> users;
    const QString me = thisComputerName();
    try {
        Statement st = db.prepare(QStringLiteral("SELECT rowid, UserName, Time, Computer FROM NetUser ORDER BY rowid"));
        while (st.next())
            if (st.value(3).toString().trimmed().compare(me, Qt::CaseInsensitive) != 0)
                users.push_back({st.value(0), st.value(1), st.value(2), st.value(3)});
    } catch (const DbError&) {
        return {};
    }
    return users;
}

// "操作员(计算机)" for each row, as the refusals name them.
QStringList userLabels(const std::vector<OnlineUser>& users) {
    QStringList labels;
    for (const OnlineUser& u : users)
        labels << QStringLiteral("%1(%2)").arg(u.name.toString(), u.computer.toString().trimmed());
    return labels;
}

// Takes the exclusive lock at once (an exclusive transaction is left open),
// or gives up: false when another connection holds a lock in the way.
bool takeExclusive(Database& db) {
    NoWait noWait(db);
    try {
        db.execScript(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const DbError& e) {
        if (e.number() == err::Locked) return false;
        throw;
    }
    return true;
}

// Asks whether the copies that recorded these rows are gone; No is the default.
bool confirmGone(const std::vector<OnlineUser>& users) {
    QStringList lines;
    for (const OnlineUser& u : users)
        lines << QStringLiteral("%1：操作员 %2，登陆时间 %3")
                     .arg(u.computer.toString().trimmed(), u.name.toString(), u.time.toString());
    const QString text = QStringLiteral("以下计算机的联机记录仍在，但它们似乎已经退出：\n%1\n"
                                        "继续操作将清除这些联机记录。是否继续？")
                             .arg(lines.join(QLatin1Char('\n')));
    return prompter().msgBox(text, Buttons::YesNo, Icon::Question, {}, 2) == Answer::Yes;
}

// How maintenance may go on with a data file other copies may share.
struct Access {
    enum Outcome { Granted, Declined, Busy };
    Outcome outcome = Busy;
    std::vector<OnlineUser> users;  // the other computers' rows found
};

// Takes the data file for maintenance, leaving an exclusive transaction open
// when granted. The lock decides who uses the file: when another connection
// holds it, the file is busy. When it is free but other computers' online-user
// rows remain, their copies seem to have ended without removing them (a crash,
// a power cut): the operator is asked, with nothing held, whether to go on.
// The lock is then taken again; a copy that came in meanwhile (the lock taken,
// or the rows changed by a login) makes the file busy after all. The rows the
// operator confirmed as gone are deleted, so that nobody is asked about them
// again. `holdUntilClosed` keeps every other connection out until `db` closes.
Access takeForMaintenance(Database& db, bool holdUntilClosed) {
    Access access;
    access.users = otherOnlineUsers(db);
    if (!access.users.empty()) {
        if (!takeExclusive(db)) return access;
        db.execScript(QStringLiteral("ROLLBACK"));
        if (!confirmGone(access.users)) {
            access.outcome = Access::Declined;
            return access;
        }
    }
    if (holdUntilClosed) db.execScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (!takeExclusive(db)) return access;
    if (!access.users.empty()) {
        try {
            const std::vector<OnlineUser> now = otherOnlineUsers(db);
            if (now != access.users) {
                db.rollbackOpenTransaction();
                access.users = now;
                return access;
            }
            for (const OnlineUser& u : access.users)
                db.execute(QStringLiteral("DELETE FROM NetUser WHERE rowid = ?"), {u.rowid});
        } catch (...) {
            db.rollbackOpenTransaction();
            throw;
        }
    }
    access.outcome = Access::Granted;
    return access;
}

// Closes the program's database and workspace. The standing recordsets stay:
// their next use raises error 3420, on which the login reopens the file.
void closeConnection() {
    g_ws.close();
    if (g_db) g_db->close();
}

QString inUseText(const QStringList& users, const QString& advice) {
    return QStringLiteral("其它联机中的系统正在使用数据文件：%1\n%2").arg(users.join(QStringLiteral("、")), advice);
}

// Copies every table of `source` into a new file encrypted with the first
// database password (the engine's export rebuilds every table and index).
void exportInto(Database& source, const QString& exportPath) {
    source.execScript(QStringLiteral("PRAGMA foreign_keys=OFF"));
    source.execute(QStringLiteral("ATTACH DATABASE ? AS compacted KEY ?"), {exportPath, dbPassword1()});
    try {
        source.execScript(QStringLiteral("BEGIN; SELECT sqlcipher_export('compacted'); COMMIT;"));
    } catch (...) {
        source.rollbackOpenTransaction();
        sqlite3_exec(source.handle(), "DETACH DATABASE compacted", nullptr, nullptr, nullptr);
        throw;
    }
    source.execScript(QStringLiteral("DETACH DATABASE compacted"));
}

// The compacted copy of `source` in the new file `copy`, checked.
void compactChecked(Database& source, const QString& copy) {
    exportInto(source, copy);
    verifyDataFile(copy);
}

// The compacted copy of `source` replaces `target` once it has been checked.
void compactInto(Database& source, const QString& target) {
    TempBeside temp(target);
    compactChecked(source, temp.path());
    temp.replaceTarget();
}

// Opens the data file for compaction and keeps every other connection out
// of it until it is closed: exclusive locking mode, entered at once or not at
// all. No file (a null database) when the operator chose not to go on past
// the online-user rows of other computers.
KeyedFile openForCompaction(const QString& path) {
    const QString advice = QStringLiteral("请退出所有连接本系统数据库的软件后再修复压缩数据！");
    KeyedFile file = openWithDbPassword(path);
    const Access access = takeForMaintenance(*file.db, true);
    if (access.outcome == Access::Declined) return {};
    if (access.outcome == Access::Busy) {
        const QStringList users = userLabels(access.users);
        throw DbError(err::Locked, inUseText(users.isEmpty() ? QStringList{kWriterFound} : users, advice));
    }
    file.db->execScript(QStringLiteral("COMMIT"));
    return file;
}

// Shows the fields, indexes, relations and views of the file one by one.
void walkStructure(Database& db, RepairObserver& observer) {
    const auto names = [&](const QString& sql, int column) {
        QStringList out;
        try {
            Statement st = db.prepare(sql);
            while (st.next()) out << st.value(column).toString();
        } catch (const DbError&) {
            // An unreadable part is skipped; the checks have reported it.
        }
        return out;
    };
    const QStringList tables =
        names(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"), 0);
    observer.showProgress(0);
    for (int i = 0; i < tables.size(); ++i) {
        const QString table = Database::quoteId(tables[i]);
        for (const QString& field : names(QStringLiteral("PRAGMA table_info(%1)").arg(table), 1))
            observer.showObject(field);
        for (const QString& index : names(QStringLiteral("PRAGMA index_list(%1)").arg(table), 1))
            for (const QString& field :
                 names(QStringLiteral("PRAGMA index_info(%1)").arg(Database::quoteId(index)), 2))
                observer.showObject(field);
        for (const QString& parent : names(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table), 2))
            observer.showObject(tables[i] + QStringLiteral(" → ") + parent);
        observer.showProgress(100 * (i + 1) / int(tables.size()));
    }
    for (const QString& view : names(QStringLiteral("SELECT name FROM sqlite_master WHERE type='view'"), 0))
        observer.showObject(view);
}

}  // namespace

// ---- Paths ----

QString joinFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString maintenanceFolder() { return g_maintenanceFolder.isEmpty() ? programFolder() : g_maintenanceFolder; }

void setMaintenanceFolder(const QString& folder) { g_maintenanceFolder = folder; }

QString datedCopyPath() {
    return joinFolder(maintenanceFolder(), today().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".dat"));
}

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (QDir::cleanPath(fa.absoluteFilePath()).compare(QDir::cleanPath(fb.absoluteFilePath()), Qt::CaseInsensitive) == 0)
        return true;
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

QString thisComputerName() { return QSysInfo::machineHostName().trimmed(); }

// ---- Opening and checking ----

KeyedFile openWithDbPassword(const QString& path, bool readOnly) {
    try {
        return {Database::open(path, dbPassword1(), readOnly), dbPassword1()};
    } catch (const DbError& e) {
        if (e.number() != err::BadPassword) throw;
    }
    return {Database::open(path, dbPassword2(), readOnly), dbPassword2()};
}

QStringList integrityProblems(Database& db) {
    QStringList problems;
    try {
        Statement st = db.prepare(QStringLiteral("PRAGMA integrity_check(20)"));
        while (st.next()) {
            // A row may hold several lines under a "*** in database main ***"
            // heading; anything but "ok" is a problem, heading or not.
            const QString row = st.value(0).toString();
            if (row == QLatin1String("ok")) continue;
            const qsizetype before = problems.size();
            for (const QString& line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.startsWith(QLatin1String("*** in database"))) problems << line;
            if (problems.size() == before) problems << row;
        }
    } catch (const DbError& e) {
        problems << e.description();
    }
    return problems;
}

QStringList foreignKeyProblems(Database& db) {
    QStringList problems;
    try {
        Statement st = db.prepare(QStringLiteral("PRAGMA foreign_key_check"));
        while (st.next())
            problems << QStringLiteral("表 '%1' 第 %2 行在 '%3' 中没有对应的记录")
                            .arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString());
    } catch (const DbError& e) {
        problems << e.description();
    }
    return problems;
}

void verifyDataFile(const QString& path) {
    KeyedFile file;
    try {
        file = openWithDbPassword(path, true);
    } catch (const DbError& e) {
        if (e.number() != err::BadPassword) throw;
        throw DbError(err::BadPassword, QStringLiteral("数据库密码打不开这个文件，它不是本系统的数据文件或已经损坏。"));
    }
    const QStringList problems = integrityProblems(*file.db);
    if (!problems.isEmpty())
        throw DbError(err::NotDatabase, QStringLiteral("数据文件已经损坏(%1)。").arg(problems.first()));
    checkStandardFile(*file.db);
}

// ---- Backup ----

CopyResult makeBackup(const QString& dataFile, const QString& backupFile, QWidget* owner) {
    const QString dated = datedCopyPath();
    CopyResult copy;
    {
        KeyedFile source = openWithDbPassword(dataFile);
        const QString key = source.key;
        const std::unique_ptr<CopyProgress> progress = makeCopyProgress(owner, copyLabel(dataFile, dated));
        // The dated copy is a faithful copy of the pages; it only has to open.
        copy = copyDatabase(*source.db, key, dated, *progress,
                            [&](const QString& path) { Database::open(path, key, true); });
    }
    if (!copy.copied()) return copy;
    KeyedFile datedCopy = openWithDbPassword(dated);
    compactInto(*datedCopy.db, backupFile);
    return copy;
}

bool backupToFolder(const QString& folder, QWidget* owner) {
    const QString backupFile = joinFolder(folder, kBackupFileName);
    if (sameFile(backupFile, sDataPath)) {
        message(kSameFolder, Icon::Exclamation);
        return false;
    }
    // The old backup stays until the new one has been checked and takes its place.
    if (QFileInfo::exists(backupFile)
        && prompter().msgBox(QStringLiteral("当前目录 ' ") + folder + QStringLiteral(" ' 已有目标数据!覆盖吗?"),
                             Buttons::YesNo, Icon::Question, {}, 2)
               != Answer::Yes)
        return false;
    try {
        const CopyResult copy = makeBackup(sDataPath, backupFile, owner);
        if (!copy.copied()) {
            showCopyError(copy);
            message(kBackupCancelled + backupFile, Icon::Exclamation);
            return true;
        }
        message(QStringLiteral("备份数据到'") + backupFile + QStringLiteral("'成功!"), Icon::Information);
        return true;
    } catch (const std::exception& e) {
        message(describe(e) + kManualCopy, Icon::Critical);
        return false;
    }
}

void ExitBackup(QWidget* owner) {
    QString folder;
    try {
        folder = settingText(QStringLiteral("Options"), QStringLiteral("BackUpPath"), SettingReader::Exit);
    } catch (const std::exception&) {
    }
    if (folder.isEmpty()) folder = maintenanceFolder();
    const QString backupFile = joinFolder(folder, kBackupFileName);
    try {
        const CopyResult copy = makeBackup(sDataPath, backupFile, owner);
        if (!copy.copied()) {
            showCopyError(copy);
            message(kBackupCancelled + backupFile, Icon::Exclamation);
            return;
        }
        message(QStringLiteral("备份数据至：") + backupFile + QStringLiteral("完成。按确定后您可以退出了。"),
                Icon::Information);
        const QString dated = datedCopyPath();
        if (QFileInfo::exists(dated) && !QFile::remove(dated))
            throw DbError(kFileAccessError, QStringLiteral("不能删除文件 '%1'。").arg(QDir::toNativeSeparators(dated)));
    } catch (const std::exception& e) {
        ShowErr(fromException(e), false);
    }
}

// ---- Restore ----

namespace {

// Takes the data file from the other copies for a restore. False when the
// restore must not go on: the operator chose not to, or the file is busy
// (refused with the copies found).
bool mayReplaceDataFile(const QString& dataFile) {
    Access access;
    {
        KeyedFile file;
        try {
            file = openWithDbPassword(dataFile);
        } catch (const std::exception&) {
            return true;  // no copy of the system can use a file that no password opens
        }
        try {
            access = takeForMaintenance(*file.db, false);
            if (access.outcome == Access::Granted) file.db->execScript(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
            return true;  // a damaged file that can't even be locked is used by nobody
        }
    }
    if (access.outcome == Access::Busy)
        message(inUseText(userLabels(access.users) << kWriterFound,
                          QStringLiteral("请先退出网络中联机操作的系统，再恢复数据！")),
                Icon::Exclamation);
    return access.outcome == Access::Granted;
}

}  // namespace

RestoreOutcome restoreFromBackup(const QString& backupFile, QWidget* owner) {
    if (sameFile(backupFile, sDataPath)) {
        message(kSameFolder, Icon::Exclamation);
        return RestoreOutcome::Refused;
    }
    try {
        verifyDataFile(backupFile);
    } catch (const std::exception& e) {
        message(QStringLiteral("不能用 '%1' 恢复数据：%2\n现有的数据没有改动。").arg(backupFile, describe(e)),
                Icon::Critical);
        return RestoreOutcome::Refused;
    }
    if (!mayReplaceDataFile(sDataPath)) return RestoreOutcome::Refused;
    closeConnection();
    try {
        if (QFileInfo::exists(sDataPath)
            && prompter().msgBox(QStringLiteral("确实要用 '%1' 替换数据文件 '%2' 吗？").arg(backupFile, sDataPath),
                                 Buttons::YesNo, Icon::Question, {}, 2)
                   != Answer::Yes)
            return RestoreOutcome::EndsRun;
        CopyResult copy;
        {
            // The progress window closes before the outcome is told.
            const std::unique_ptr<CopyProgress> progress = makeCopyProgress(owner, copyLabel(backupFile, sDataPath));
            copy = copyFile(backupFile, sDataPath, *progress, verifyDataFile);
        }
        if (copy.copied())
            message(QStringLiteral("数据恢复成功!现在退出系统,请重新启动系统运行即可。"), Icon::Information);
        else
            showCopyError(copy);
        return RestoreOutcome::EndsRun;
    } catch (const std::exception& e) {
        message(describe(e) + kManualCopy, Icon::Critical);
        return RestoreOutcome::Failed;
    }
}

// ---- Compaction ----

CompactResult CompactDataFile(QWidget* owner) {
    const QString compacted = datedCopyPath();
    KeyedFile data;
    // The compacted copy keeps a temporary name, held by this run, until the
    // copy back has ended: a run killed meanwhile leaves a leftover that the
    // next start removes once the engine has rolled the data file back whole.
    // It takes the dated copy's name only where it has to stay.
    std::unique_ptr<TempBeside> copy;
    try {
        const bool lastRunEndedNormally = settingFlag(QStringLiteral("Options"), QStringLiteral("Repair"));
        if (prompter().msgBox(lastRunEndedNormally ? kAskCompact : kAskAfterAbnormalEnd, Buttons::YesNo,
                              Icon::Exclamation)
            != Answer::Yes)
            return CompactResult::Declined;
        closeConnection();
        data = openForCompaction(sDataPath);
        if (!data.db) return CompactResult::Declined;
        copy = std::make_unique<TempBeside>(compacted);
        compactChecked(*data.db, copy->path());
    } catch (const std::exception& e) {
        data.db.reset();  // lets the other copies in again before the message
        ShowErr(fromException(e), false);
        return CompactResult::Failed;
    }
    try {
        CopyResult back;
        {
            const std::shared_ptr<Database> source = Database::open(copy->path(), dbPassword1(), true);
            const std::unique_ptr<CopyProgress> progress = makeCopyProgress(owner, copyLabel(compacted, sDataPath));
            back = overwriteDatabase(*data.db, *source, *progress);
        }
        data.db.reset();
        if (back.copied()) {
            copy.reset();
            message(QStringLiteral("修复压缩数据成功!：") + sDataPath, Icon::Information);
            // An earlier dated copy of the day goes too: nothing stays.
            if (QFileInfo::exists(compacted) && !QFile::remove(compacted))
                throw DbError(kFileAccessError,
                              QStringLiteral("不能删除文件 '%1'。").arg(QDir::toNativeSeparators(compacted)));
        } else {
            // The data file was never deleted: it stays in use, so every
            // computer goes on sharing the same file.
            copy->replaceTarget();
            showCopyError(back);
            message(QStringLiteral("修复数据成功，修复后的数据文件为：") + compacted
                        + QStringLiteral(" 但在还复系统数据库时失败！原数据文件没有改动，系统继续使用：") + sDataPath,
                    Icon::Exclamation);
        }
        saveSettingText(QStringLiteral("Options"), QStringLiteral("Repair"), QStringLiteral("1"));
        return back.copied() ? CompactResult::Completed : CompactResult::CopyBackFailed;
    } catch (const std::exception& e) {
        data.db.reset();
        ShowErr(fromException(e), false);
        message(QStringLiteral("修复压缩数据错误！"), Icon::Critical);
        return CompactResult::Failed;
    }
}

// ---- Repair ----

RepairResult DoRepairDb(const QString& sRepairPath, RepairObserver* observer) {
    RepairResult result;
    KeyedFile file;
    try {
        file = openWithDbPassword(sRepairPath);
    } catch (const std::exception& e) {
        result.problems << describe(e);
        return result;
    }
    Database& db = *file.db;
    try {
        NoWait noWait(db);
        db.execScript(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const DbError& e) {
        result.status = e.number() == err::Locked ? RepairResult::Held : RepairResult::Damaged;
        if (result.status == RepairResult::Damaged) result.problems << e.description();
        return result;
    }
    try {
        db.execScript(QStringLiteral("REINDEX; COMMIT;"));
    } catch (const DbError& e) {
        db.rollbackOpenTransaction();
        result.problems << QStringLiteral("重建索引失败：") + e.description();
    }
    result.problems += integrityProblems(db);
    result.problems += foreignKeyProblems(db);
    if (observer) walkStructure(db, *observer);
    result.status = result.problems.isEmpty() ? RepairResult::Repaired : RepairResult::Damaged;
    return result;
}

void reportRepair(const RepairResult& result, const QString& path) {
    const QString file = QStringLiteral("数据 '") + path;
    const QString details = result.problems.mid(0, 5).join(QLatin1Char('\n'));
    switch (result.status) {
    case RepairResult::Repaired: message(file + QStringLiteral(" '已修复完毕!"), Icon::Information); break;
    case RepairResult::Held:
        message(file + QStringLiteral(" '正被其它联机中的系统使用，未能修复！请退出网络中联机操作的系统后再修复。"),
                Icon::Exclamation);
        break;
    case RepairResult::NotOpened:
        message(file + QStringLiteral(" '打不开，未能修复！\n") + details, Icon::Critical);
        break;
    case RepairResult::Damaged:
        message(file + QStringLiteral(" '已经损坏，未能修复！\n") + details, Icon::Critical);
        break;
    }
}

}  // namespace jxc
