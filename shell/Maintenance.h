#pragma once
// Backup, restore, repair and compaction of the data file sDataPath.
//
// No operation deletes or overwrites a file before its replacement is ready:
// a backup and a restore write a temporary file beside their target, check it
// (a database password opens it, PRAGMA integrity_check says "ok") and then
// rename it over the target; a compaction exports the data file into a new
// encrypted copy, checks it and writes it back over the data file in one
// engine transaction. Every message goes through prompter(); none is shown
// while one of these routines holds a lock or a transaction on the data file.
#include "shell/FileCopy.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace jxc {

class Database;

inline const QString kBackupFileName = QStringLiteral("qtxBackUp.dat");

// Ends the run after a restore: the main window sets bUnload, clears bEnter
// and closes the login dialog and itself (so its shutdown does nothing). The
// shell installs it; without it the event loop is asked to quit.
extern std::function<void()> hookEndRunAfterRestore;

// ---- Paths
// folder + name with one separator between them ("/" + name, "D:\" + name).
QString joinFolder(const QString& folder, const QString& name);
// The folder of the dated copies: the program folder, or what a test set.
QString maintenanceFolder();
void setMaintenanceFolder(const QString& folder);  // tests; "" = the program folder
// The dated copy of today: maintenance folder / yyMMdd.dat.
QString datedCopyPath();
// True when both name one file: whole paths without regard to letter case,
// or the same file through links.
bool sameFile(const QString& a, const QString& b);
// This computer's name as the online-user rows record it.
QString thisComputerName();

// ---- Opening and checking
struct KeyedFile {
    std::shared_ptr<Database> db;
    QString key;  // the database password that opened it
};
// Opens with the first, else the second database password; a file neither
// opens gives DbError 3031.
KeyedFile openWithDbPassword(const QString& path, bool readOnly = false);
// The lines of PRAGMA integrity_check other than "ok" (a read failure is a line too).
QStringList integrityProblems(Database& db);
// The rows of PRAGMA foreign_key_check, worded.
QStringList foreignKeyProblems(Database& db);
// Throws DbError unless `path` opens with a database password, passes the
// integrity check and is the system's standard file.
void verifyDataFile(const QString& path);

// ---- Backup
// The dated copy of dataFile (a consistent snapshot, with a progress window
// owned by `owner`), compacted into backupFile through a checked temporary
// file. Returns the copy's result; errors after the copy are thrown.
CopyResult makeBackup(const QString& dataFile, const QString& backupFile, QWidget* owner);
// The backup dialog's OK in backup mode for the folder it shows: questions,
// backup and messages. True when the dialog is to close.
bool backupToFolder(const QString& folder, QWidget* owner);
// The backup at the end of a run: folder Options/BackUpPath or the program
// folder; the old backup replaced without a question; failures through ShowErr.
void ExitBackup(QWidget* owner = nullptr);

// ---- Restore
enum class RestoreOutcome {
    Refused,  // nothing changed; the dialog stays open
    Failed,   // an error was reported; the database is closed; the dialog stays open
    EndsRun,  // restored, or the copy failed or was cancelled: the run ends
};
// The backup dialog's OK in restore mode: checks the backup and that no other
// copy uses the data file (online-user rows of other computers whose copies
// seem gone are the operator's call), closes the connection, copies the backup over the
// data file and reports. The caller ends the run on EndsRun.
RestoreOutcome restoreFromBackup(const QString& backupFile, QWidget* owner);

// ---- Compaction and repair
enum class CompactResult {
    Declined,        // a question was answered No; nothing changed
    Failed,          // an error was reported; the data file is as it was
    Completed,       // compacted and written back
    CopyBackFailed,  // compacted copy made, the data file left as it was
};
// Asks, closes the connection, takes the data file from the other copies (as
// the restore does), compacts sDataPath into the dated copy and
// writes it back; sets Options/Repair = "1" once it has completed. Reports
// its own errors. The connection stays closed.
CompactResult CompactDataFile(QWidget* owner = nullptr);

// What the repair window shows while it walks the file's structure.
class RepairObserver {
public:
    virtual ~RepairObserver() = default;
    virtual void showObject(const QString& name) = 0;
    virtual void showProgress(int percent) = 0;  // 0..100; the first call shows the bar
};

struct RepairResult {
    enum Status { Repaired, Damaged, Held, NotOpened };
    Status status = NotOpened;
    QStringList problems;
};
// Repairs the file (REINDEX inside an exclusive transaction), checks it
// (integrity_check, foreign_key_check) and walks its structure.
RepairResult DoRepairDb(const QString& sRepairPath, RepairObserver* observer = nullptr);
// The message after the repair, true to what happened.
void reportRepair(const RepairResult& result, const QString& path);

}  // namespace jxc
