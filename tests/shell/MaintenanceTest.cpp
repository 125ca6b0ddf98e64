// Backup, restore, repair and compaction of the data file: the copies are
// consistent and checked, a failure or a cancel never costs the old file,
// and every message tells what really happened.
#include "data/Globals.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "shell/FileCopy.h"
#include "shell/Login.h"
#include "shell/Maintenance.h"
#include "shell/sBeiFen.h"
#include "shell/sRepair.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jxc {
namespace {

using test::ScriptedPrompter;

// Progress that runs a step at each chunk; false from the step cancels.
class StepProgress : public CopyProgress {
public:
    explicit StepProgress(std::function<bool(int call)> step) : step_(std::move(step)) {}
    // The count goes up before the call, so the step sees 1 for the first chunk. The byte counts
    // are ignored.
    bool advance(qint64, qint64) override { return step_(++calls_); }

private:
    std::function<bool(int)> step_;
    int calls_ = 0;
};

class ScopedProgress {
public:
    explicit ScopedProgress(std::function<bool(int call)> step) {
        // The step is copied into each progress object, and each object counts for itself, so a
        // second copy starts again at 1.
        setCopyProgressFactory([step](QWidget*, const QString&) { return std::make_unique<StepProgress>(step); });
    }
    // The factory is program-wide and a step may refer to a test's locals, so it must be emptied
    // before those go away.
    ~ScopedProgress() { setCopyProgressFactory({}); }
};

const auto cancelAtOnce = [](int) { return false; };

// A file that can't be opened gives the same result as an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed assertion here leaves this helper, not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Overwrites a run of bytes in the middle of the file.
void damage(const QString& path) {
    // Opened without truncating, so the length stays: in a file of 200,000 bytes, bytes 100,000 to
    // 102,047 are replaced. The callers add 1000 rows first, which puts the middle far away from
    // the start of the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    f.write(QByteArray(2048, '\x5a'));
}

// Adds `count` rows to PrintSetup, numbered from `from`.
void addRows(Database& db, int from, int count) {
    // One transaction for the whole batch saves a commit per row. The 200-character values are
    // there for bulk: 1000 rows bring at least 200,000 bytes, enough for a copy to take several
    // chunks.
    db.beginTrans();
    for (int i = from; i < from + count; ++i)
        db.execute("INSERT INTO PrintSetup(Name, Value) VALUES(?, ?)", {QString("row%1").arg(i), QString(200, 'x')});
    db.commitTrans();
}

// Counts through a connection of its own, so rows that another connection has not committed are
// not included.
qint64 rowCount(const QString& path) {
    return Database::open(path, dbPassword1(), true)->scalar("SELECT count(*) FROM PrintSetup").toLongLong();
}

void addOnlineUser(const QString& path, const QString& computer) {
    Database::open(path, dbPassword1())
        ->execute("INSERT INTO NetUser(UserName, Time, Computer) VALUES('张三', '2024-03-05 08:00:00', ?)", {computer});
}

// The exact question for a single stale row. Operator, time and computer repeat what addOnlineUser
// writes for OTHER-PC, so the two have to change together.
const QString kStaleQuestion = "以下计算机的联机记录仍在，但它们似乎已经退出：\n"
                               "OTHER-PC：操作员 张三，登陆时间 2024-03-05 08:00:00\n"
                               "继续操作将清除这些联机记录。是否继续？";

int onlineRowsOf(const QString& computer) {
    return Database::open(sDataPath, dbPassword1(), true)
        ->scalar("SELECT count(*) FROM NetUser WHERE Computer = ?", {computer})
        .toInt();
}

// A scripted prompter that lets another copy act while the question about
// the stale online-user rows is up.
class ActingPrompter : public ScriptedPrompter {
public:
    std::function<void()> whileStaleAsked;  // runs once

protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int defaultButton) override {
        // std::exchange empties the member before the call, which keeps the action from running
        // twice. It runs before the scripted answer is returned, so what it does to the file falls
        // between the question and the operator's Yes.
        if (text.startsWith(kStaleQuestion.left(10)) && whileStaleAsked) std::exchange(whileStaleAsked, {})();
        return ScriptedPrompter::showMessage(text, buttons, icon, caption, defaultButton);
    }
};

// Gives each test its own data file, maintenance folder and backup folder inside one temporary
// folder. sDataPath, the maintenance folder and the hook are program-wide, so the destructor
// resets them.
class MaintenanceTest : public ::testing::Test {
protected:
    MaintenanceTest() : settings_(dir_.file("settings")) {
        QDir().mkpath(work());
        QDir().mkpath(dir_.file("data"));
        QDir().mkpath(backups());
        setMaintenanceFolder(work());
        sDataPath = test::copyFixture(dir_.file("data"));
    }
    ~MaintenanceTest() override {
        // The connection goes first, because the data file lies in dir_, which is destroyed after
        // this body has run.
        releaseConnection();
        setMaintenanceFolder({});
        hookEndRunAfterRestore = nullptr;
        sDataPath.clear();
    }
    QString work() const { return dir_.file("work"); }
    QString backups() const { return dir_.file("backups"); }
    QString backupFile() const { return joinFolder(backups(), kBackupFileName); }
    // A checked backup of the data file as it stands, in `folder`.
    QString makeBackupIn(const QString& folder) {
        const QString file = joinFolder(folder, kBackupFileName);
        EXPECT_TRUE(makeBackup(sDataPath, file, nullptr).copied());
        return file;
    }

    // Declared first because settings_ takes its folder from it; for the same reason it has to be
    // destroyed last.
    test::TempDir dir_;
    ScopedSettingsFolder settings_;
    ActingPrompter p_;
    // The date gives the dated copy its name, 240305.dat. The time lies an hour after the 08:00
    // that addOnlineUser writes.
    ScopedTestClock clock_{QDateTime(QDate(2024, 3, 5), QTime(9, 0))};
};

// ---- Backup ----

TEST_F(MaintenanceTest, BackupIsAConsistentSnapshotWhileAnotherConnectionWrites) {
    // The counts at the end follow from these steps: 1000 plus 10 committed rows are in the
    // backup, 1010. The row 'late' is written during the copy and committed after it, so the data
    // file ends with 1011.
    addRows(*Database::open(sDataPath, dbPassword1()), 0, 1000);
    writeBytes(backupFile(), "an older backup");
    auto writer = Database::open(sDataPath, dbPassword1());
    addRows(*writer, 1000, 10);  // committed before the backup: in it
    ScopedProgress progress([&](int call) {
        if (call == 1) {  // in between two chunks: uncommitted, not in it
            writer->standForAnotherCopy();
    writer->beginTrans();
            writer->execute("INSERT INTO PrintSetup(Name, Value) VALUES('late', 'x')");
        }
        return true;
    });
    p_.answer(Answer::Yes);
    EXPECT_TRUE(backupToFolder(backups(), nullptr));
    writer->commitTrans();

    EXPECT_EQ(p_.calls()[0].text, "当前目录 ' " + backups() + " ' 已有目标数据!覆盖吗?");
    EXPECT_EQ(p_.calls()[0].icon, Icon::Question);
    EXPECT_EQ(p_.calls()[0].defaultButton, 2);  // No: the question replaces the old backup
    EXPECT_EQ(p_.lastText(), "备份数据到'" + backupFile() + "'成功!");
    EXPECT_NO_THROW(verifyDataFile(backupFile()));  // opens with the password, integrity "ok"
    EXPECT_EQ(rowCount(backupFile()), 1010);
    EXPECT_EQ(rowCount(sDataPath), 1011);
    EXPECT_TRUE(QFile::exists(joinFolder(work(), "240305.dat")));  // the dialog keeps the dated copy
    // The backup is alone in its folder, so no temporary file, hidden or not, is left beside it.
    EXPECT_EQ(QDir(backups()).entryList(QDir::Files | QDir::Hidden), QStringList{kBackupFileName});
}

TEST_F(MaintenanceTest, FailedOrCancelledBackupKeepsTheOldBackup) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool cancel;
    };
    const Case cases[] = {
        {"damaged data file", [] { damage(sDataPath); }, false},
        {"dated copy can't be created", [this] {
             // A plain file stands where the folder's parent should be, so the folder can't be
             // created, whatever rights the test runs with.
             writeBytes(dir_.file("plain"), "x");
             setMaintenanceFolder(dir_.file("plain/sub"));
         }, false},
        {"copy cancelled", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh data file and the normal folder back, since the ones before it
        // damaged the file or moved the folder.
        sDataPath = test::copyFixture(dir_.file("data"));
        addRows(*Database::open(sDataPath, dbPassword1()), 0, 1000);  // a copy of several chunks
        setMaintenanceFolder(work());
        writeBytes(backupFile(), "an older backup");
        c.arrange();
        ScopedProgress progress([&](int) { return !c.cancel; });
        p_.clear();
        p_.answer(Answer::Yes);
        // The result is true although no backup was replaced; the refusal in the next test gives
        // false. The last message is what tells the outcome.
        EXPECT_TRUE(backupToFolder(backups(), nullptr));
        EXPECT_EQ(p_.lastText(), "取消备份操作到" + backupFile());
        // A cancelled copy shows the overwrite question and the final message, which makes 2; a
        // failed one has its error in between, which makes 3.
        EXPECT_EQ(p_.count(), c.cancel ? 2 : 3);  // a failed copy shows its error first
        EXPECT_EQ(bytesOf(backupFile()), "an older backup");
        EXPECT_EQ(QDir(backups()).entryList(QDir::Files | QDir::Hidden), QStringList{kBackupFileName});
    }
}

TEST_F(MaintenanceTest, BackupIntoTheDataFileItselfIsRefused) {
    const QString dataFolder = QFileInfo(sDataPath).absolutePath();
    // The name differs from kBackupFileName in letter case alone, so the comparison of the two
    // paths has to ignore case even where the file system does not.
    sDataPath = joinFolder(dataFolder, "QTXBACKUP.DAT");
    QFile::rename(joinFolder(dataFolder, "clQtx.dat"), sDataPath);
    const QByteArray before = bytesOf(sDataPath);
    EXPECT_FALSE(backupToFolder(dataFolder, nullptr));
    EXPECT_EQ(p_.lastText(), "当前账套数据与备份数据存放目录相同!");
    EXPECT_EQ(p_.last().icon, Icon::Exclamation);
    EXPECT_EQ(bytesOf(sDataPath), before);
}

TEST_F(MaintenanceTest, ExitBackupGoesToTheSettingsFolderAndLeavesNoDatedCopy) {
    const struct {
        QString setting;
        QString expected;
    } cases[] = {
        {backups() + "/", backups() + "/qtxBackUp.dat"},  // no second separator
        {"", joinFolder(work(), kBackupFileName)},        // empty: the program folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        saveSettingText("Options", "BackUpPath", c.setting);
        writeBytes(c.expected, "an older backup");
        p_.clear();
        // An old file lies at the target, yet a single message is expected: the exit backup
        // replaces it without asking.
        ExitBackup();
        EXPECT_EQ(p_.messages(), QStringList{"备份数据至：" + c.expected + "完成。按确定后您可以退出了。"});
        EXPECT_NO_THROW(verifyDataFile(c.expected));
        EXPECT_FALSE(QFile::exists(joinFolder(work(), "240305.dat")));
    }
    // A missing data file must give the error and no message of completion, hence the count of 1.
    sDataPath = dir_.file("missing.dat");
    p_.clear();
    ExitBackup();
    ASSERT_EQ(p_.count(), 1);
    EXPECT_TRUE(p_.lastText().startsWith("错误号：3024\n"));
}

// ---- Compaction ----

TEST_F(MaintenanceTest, CompactionShrinksTheDataFileAndClearsTheRepairMark) {
    {
        // Deleting all the added rows but row7 leaves their pages unused in the file, and that is
        // the space the compaction has to give back. The block closes this connection before the
        // size is taken.
        auto db = Database::open(sDataPath, dbPassword1());
        addRows(*db, 0, 2000);
        db->execute("DELETE FROM PrintSetup WHERE Name <> 'row7'");
    }
    // The program's own connection is open, as in a normal run, so the compaction has to close it
    // itself.
    g_db = Database::open(sDataPath, dbPassword1());
    const qint64 before = QFileInfo(sDataPath).size();
    // The value 0 marks an operation that did not end properly, and it selects the question
    // checked below. Success sets it to 1.
    saveSettingText("Options", "Repair", "0");
    p_.answer(Answer::Yes);

    EXPECT_EQ(CompactDataFile(), CompactResult::Completed);
    EXPECT_EQ(p_.calls()[0].text,
              "系统发现上次操作异常，请退出所有连接本系统数据库的软件，按‘是’修复数据库！");
    EXPECT_EQ(p_.lastText(), "修复压缩数据成功!：" + sDataPath);
    EXPECT_FALSE(g_db->isOpen());  // left closed for the login to reopen
    EXPECT_LT(QFileInfo(sDataPath).size(), before / 4);
    EXPECT_NO_THROW(verifyDataFile(sDataPath));
    EXPECT_EQ(rowCount(sDataPath), 1);
    EXPECT_EQ(settingText("Options", "Repair"), "1");
    EXPECT_FALSE(QFile::exists(datedCopyPath()));
}

TEST_F(MaintenanceTest, FailedCompactionLeavesTheDataFileIntact) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Database>()> arrange;  // keeps a connection alive
        const char* messageStart;
    };
    const Case cases[] = {
        {"compacted copy can't be created", [this] {
             writeBytes(dir_.file("plain"), "x");
             setMaintenanceFolder(dir_.file("plain/sub"));
             return std::shared_ptr<Database>();
         }, "错误号：75\n"},
        {"another copy is writing", [] {
             auto writer = Database::open(sDataPath, dbPassword1());
             writer->standForAnotherCopy();
    writer->beginTrans();
             return writer;
         }, "错误号：3260\n其它联机中的系统正在使用数据文件：正在写入数据的其它系统"},
        {"another computer is online and its copy is writing", [] {
             // The row goes in before the other connection begins its transaction; afterwards that
             // lock would stand in the way of this insert.
             addOnlineUser(sDataPath, "OTHER-PC");
             auto writer = Database::open(sDataPath, dbPassword1());
             writer->standForAnotherCopy();
             writer->beginTrans();
             return writer;
         }, "错误号：3260\n其它联机中的系统正在使用数据文件：张三(OTHER-PC)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sDataPath = test::copyFixture(dir_.file("data"));
        setMaintenanceFolder(work());
        saveSettingText("Options", "Repair", "0");
        // Keeps the other copy's connection, and with it the lock, alive until the end of the
        // round.
        const auto holder = c.arrange();
        // Read after arrange, which may itself add a row to the file.
        const QByteArray before = bytesOf(sDataPath);
        p_.clear();
        p_.answer(Answer::Yes);
        EXPECT_EQ(CompactDataFile(), CompactResult::Failed);
        // The two messages are the compaction question and the error. While a copy is writing, the
        // other computer's row does not count as stale, so the question about stale rows must not
        // come up.
        ASSERT_EQ(p_.count(), 2);
        EXPECT_TRUE(p_.lastText().startsWith(c.messageStart)) << p_.lastText().toStdString();
        EXPECT_EQ(bytesOf(sDataPath), before);
        EXPECT_NO_THROW(verifyDataFile(sDataPath));
        EXPECT_EQ(settingText("Options", "Repair"), "0");
    }
}

// Online-user rows of another computer whose copy holds no lock on the file:
// the operator is asked, No by default; Yes compacts and clears them, unless
// that copy came back while the question was up.
TEST_F(MaintenanceTest, CompactionAsksAboutStaleOnlineUsersWhenTheLockIsFree) {
    // Lives outside the lambda so that the returning copy's lock lasts until the compaction has
    // given its result.
    std::shared_ptr<Database> other;
    const auto comesBackWriting = [&] {
        other = Database::open(sDataPath, dbPassword1());
        other->standForAnotherCopy();
        other->beginTrans();
    };
    // This copy leaves no lock behind and just moves the time from 08:00 to 08:55. A second look
    // at the lock would miss it, so the compaction has to notice that the rows are no longer those
    // the operator was shown.
    const auto logsInAgain = [] {
        Database::open(sDataPath, dbPassword1())->execute("UPDATE NetUser SET Time = '2024-03-05 08:55:00'");
    };
    struct Case {
        const char* name;
        std::vector<int> answers;  // after the compaction question's Yes; none: the default
        std::function<void()> whileAsked;
        CompactResult result;
        QString lastMessage;  // how it starts
        int rowsLeft;         // of OTHER-PC
    };
    const QString refused = "错误号：3260\n其它联机中的系统正在使用数据文件：张三(OTHER-PC)";
    const Case cases[] = {
        {"default No", {}, {}, CompactResult::Declined, kStaleQuestion, 1},
        {"Yes", {Answer::Yes}, {}, CompactResult::Completed, "修复压缩数据成功!：", 0},
        {"Yes, but the copy began writing meanwhile", {Answer::Yes}, comesBackWriting, CompactResult::Failed, refused, 1},
        {"Yes, but its operator logged in again meanwhile", {Answer::Yes}, logsInAgain, CompactResult::Failed, refused, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other.reset();
        sDataPath = test::copyFixture(dir_.file("data"));
        addOnlineUser(sDataPath, thisComputerName());  // this computer's own row is nobody's business
        addOnlineUser(sDataPath, "OTHER-PC");
        saveSettingText("Options", "Repair", "0");
        const QByteArray before = bytesOf(sDataPath);
        p_.clear();
        // This Yes is for the compaction question. Where the case scripts nothing more, the
        // question about stale rows gets its default button, No.
        p_.answer(Answer::Yes);
        for (int a : c.answers) p_.answer(a);
        p_.whileStaleAsked = c.whileAsked;

        EXPECT_EQ(CompactDataFile(), c.result);
        ASSERT_GE(p_.count(), 2);
        const auto& asked = p_.calls()[1];
        EXPECT_EQ(asked.text, kStaleQuestion);
        EXPECT_EQ(asked.buttons, Buttons::YesNo);
        EXPECT_EQ(asked.defaultButton, 2);
        EXPECT_TRUE(p_.lastText().startsWith(c.lastMessage)) << p_.lastText().toStdString();
        // Ends the other copy's transaction before the rows are counted and the file is checked.
        other.reset();
        EXPECT_EQ(onlineRowsOf("OTHER-PC"), c.rowsLeft);
        EXPECT_EQ(onlineRowsOf(thisComputerName()), 1);
        EXPECT_EQ(settingText("Options", "Repair"), c.result == CompactResult::Completed ? "1" : "0");
        // Compared for the declined case alone: in others the compaction or the new login time
        // changes the bytes.
        if (c.result == CompactResult::Declined) EXPECT_EQ(bytesOf(sDataPath), before);
        EXPECT_NO_THROW(verifyDataFile(sDataPath));
    }
}

TEST_F(MaintenanceTest, DeclinedOrCancelledCompactionKeepsTheDataFile) {
    addRows(*Database::open(sDataPath, dbPassword1()), 0, 1000);  // a copy of several chunks
    const QByteArray before = bytesOf(sDataPath);
    p_.answer(Answer::No);
    EXPECT_EQ(CompactDataFile(), CompactResult::Declined);
    EXPECT_TRUE(p_.lastText().startsWith("确实要修复并压缩数据吗？ 提示："));

    ScopedProgress progress(cancelAtOnce);
    p_.answer(Answer::Yes);
    // The compacted copy has been made, and the cancelled step is the one that writes it back.
    // Hence the separate result: the data file keeps its bytes, the message names the dated copy,
    // and that copy has to pass the check.
    EXPECT_EQ(CompactDataFile(), CompactResult::CopyBackFailed);
    EXPECT_EQ(bytesOf(sDataPath), before);
    EXPECT_TRUE(p_.lastText().startsWith("修复数据成功，修复后的数据文件为：" + datedCopyPath()));
    EXPECT_NO_THROW(verifyDataFile(datedCopyPath()));
    // The intact data file stays this computer's data file.
    EXPECT_FALSE(settingExists(programFolderSection(), "DataPath"));
    // The mark is set as after a success, even though the compacted copy did not reach the data
    // file.
    EXPECT_EQ(settingText("Options", "Repair"), "1");
}

// A compaction killed while it writes the compacted copy back: the next start
// finds the data file whole (the engine rolls the unfinished write back) and
// removes the compacted copy that the killed run left in the folder.
TEST_F(MaintenanceTest, ACompactionKilledDuringItsCopyBackLeavesNothingBehindTheNextStart) {
    {
        // Larger than the engine's page cache, so that the copy back writes
        // into the data file before it ends; the copy differs from it.
        auto db = Database::open(sDataPath, dbPassword1());
        // 30,000 values of 200 characters make at least 6,000,000 bytes.
        addRows(*db, 0, 30000);
        db->execute("DELETE FROM PrintSetup WHERE rowid % 3 = 0");
    }
    const qint64 rows = rowCount(sDataPath);
    // The run is killed in a child process, so the test itself survives. The child works on its
    // own copy of the memory, so its scripted answer and progress factory do not reach the parent,
    // but both see the same files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        class KillHalfWay : public CopyProgress {
            bool advance(qint64 done, qint64 total) override {
                // With 6,000,000 bytes in total this strikes at the first chunk that brings done
                // to 3,000,000 or more. SIGKILL can't be caught, so no destructor or handler
                // tidies up.
                if (2 * done >= total) ::raise(SIGKILL);
                return true;
            }
        };
        setCopyProgressFactory([](QWidget*, const QString&) { return std::make_unique<KillHalfWay>(); });
        p_.answer(Answer::Yes);
        CompactDataFile();
        ::_exit(3);  // not killed: the parent reports it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 3 would mean that CompactDataFile returned without being killed, and another
    // signal would mean a crash; neither may pass for the intended kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The temporary name starts with a dot, so the listing needs QDir::Hidden to show it.
    const QStringList left = QDir(work()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(left[0].startsWith(".240305.dat.")) << "the compacted copy under a temporary name";
    EXPECT_TRUE(QFile::exists(sDataPath + "-journal")) << "the unfinished copy back";

    // Points the login at the data file, so that load() starts on the very file the killed run
    // left.
    saveSettingText(programFolderSection(), "DataPath", sDataPath);
    LoginController login(LoginServices{});
    login.load();
    EXPECT_FALSE(login.gaveUp()) << p_.messages().join('\n').toStdString();
    EXPECT_EQ(QDir(work()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(sDataPath + "-journal"));
    releaseConnection();
    EXPECT_NO_THROW(verifyDataFile(sDataPath));
    // Compacting would not change the number of rows either, so the count shows that none were
    // lost, not that the copy back was undone.
    EXPECT_EQ(rowCount(sDataPath), rows);
}

// ---- Repair ----

class RecordingObserver : public RepairObserver {
public:
    void showObject(const QString& name) override { objects << name; }
    void showProgress(int percent) override { progress << percent; }
    QStringList objects;
    QList<int> progress;
};

TEST_F(MaintenanceTest, RepairReportsTheRealResult) {
    sRepair window;
    window.runRepair();
    EXPECT_EQ(p_.messages(), QStringList{"数据 '" + sDataPath + " '已修复完毕!"});
    // The window is not shown, so isVisible() would be false; isVisibleTo() asks whether the bar
    // would appear together with its window.
    EXPECT_TRUE(window.Prb->isVisibleTo(&window));
    EXPECT_EQ(window.Prb->value(), 100);

    RecordingObserver observer;
    EXPECT_EQ(DoRepairDb(sDataPath, &observer).status, RepairResult::Repaired);
    EXPECT_TRUE(observer.objects.contains("UserName"));
    EXPECT_EQ(observer.progress.last(), 100);

    addRows(*Database::open(sDataPath, dbPassword1()), 0, 1000);
    damage(sDataPath);
    const RepairResult damaged = DoRepairDb(sDataPath);
    EXPECT_EQ(damaged.status, RepairResult::Damaged);
    EXPECT_FALSE(damaged.problems.isEmpty());
    p_.clear();
    reportRepair(damaged, sDataPath);
    EXPECT_FALSE(p_.lastText().contains("已修复完毕"));
    EXPECT_EQ(p_.last().icon, Icon::Critical);
}

TEST_F(MaintenanceTest, RepairOfAFileAnotherCopyIsWritingIsNotReportedAsDone) {
    auto writer = Database::open(sDataPath, dbPassword1());
    writer->standForAnotherCopy();
    writer->beginTrans();
    RecordingObserver observer;
    EXPECT_EQ(DoRepairDb(sDataPath, &observer).status, RepairResult::Held);
    // No object is reported, so the other writer has to be noticed before the first object is
    // looked at.
    EXPECT_TRUE(observer.objects.isEmpty());
    // The report gets a result built by hand, which tests its wording apart from the detection
    // above.
    reportRepair({RepairResult::Held, {}}, sDataPath);
    EXPECT_FALSE(p_.lastText().contains("已修复完毕"));
}

// ---- Restore ----

TEST_F(MaintenanceTest, RestoreRefusesABackupThatIsNotASoundDataFileOfTheSystem) {
    const QString bad = dir_.file("bad/qtxBackUp.dat");
    QDir().mkpath(dir_.file("bad"));
    struct Case {
        const char* name;
        std::function<QString()> make;
        const char* message;
    };
    // The first four files fail for different reasons: damaged content behind the right password,
    // no password, the system's tables under another key, and the right key with a Users table of
    // a single column.
    const Case cases[] = {
        {"damaged", [&] {
             QFile::copy(sDataPath, bad);
             addRows(*Database::open(bad, dbPassword1()), 0, 1000);
             damage(bad);
             return bad;
         }, "不能用 '"},
        {"plain file with other tables", [&] {
             Database::create(bad, "")->execScript("CREATE TABLE foo(a); INSERT INTO foo VALUES(1);");
             return bad;
         }, "不能用 '"},
        {"another key", [&] {
             createSchema(*Database::create(bad, "another key"));
             return bad;
         }, "不能用 '"},
        {"not the system's file", [&] {
             Database::create(bad, dbPassword1())->execScript("CREATE TABLE Users(a);");
             return bad;
         }, "不能用 '"},
        {"the data file itself", [&] { return sDataPath; }, "当前账套数据与备份数据存放目录相同!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The makers share one path, and QFile::copy does not overwrite an existing file.
        QFile::remove(bad);
        const QString backup = c.make();
        g_db = Database::open(sDataPath, dbPassword1());
        const QByteArray before = bytesOf(sDataPath);
        p_.clear();
        EXPECT_EQ(restoreFromBackup(backup, nullptr), RestoreOutcome::Refused);
        // A single message means that the refusal comes before the operator is asked to replace
        // the data file.
        ASSERT_EQ(p_.count(), 1);
        EXPECT_TRUE(p_.lastText().startsWith(c.message)) << p_.lastText().toStdString();
        EXPECT_EQ(bytesOf(sDataPath), before);
        EXPECT_TRUE(g_db && g_db->isOpen());  // the run goes on as it was
    }
}

TEST_F(MaintenanceTest, RestoreIsRefusedWhileAnotherCopyUsesTheDataFile) {
    const QString backup = makeBackupIn(backups());
    {
        // No online-user row names this writer, so the message can speak just of another system
        // that is writing.
        auto writer = Database::open(sDataPath, dbPassword1());
        writer->standForAnotherCopy();
    writer->beginTrans();
        EXPECT_EQ(restoreFromBackup(backup, nullptr), RestoreOutcome::Refused);
        EXPECT_TRUE(p_.lastText().startsWith("其它联机中的系统正在使用数据文件：正在写入数据的其它系统"));
    }
    addOnlineUser(sDataPath, thisComputerName());  // this computer's own row
    addOnlineUser(sDataPath, "OTHER-PC");
    const QByteArray withUsers = bytesOf(sDataPath);
    {
        auto writer = Database::open(sDataPath, dbPassword1());
        writer->standForAnotherCopy();
        writer->beginTrans();
        p_.clear();
        EXPECT_EQ(restoreFromBackup(backup, nullptr), RestoreOutcome::Refused);
        // The list joins the other computer's row and the writer; this computer's own row is left
        // out.
        EXPECT_EQ(p_.messages(), QStringList{"其它联机中的系统正在使用数据文件：张三(OTHER-PC)、正在写入数据的其它系统\n"
                                             "请先退出网络中联机操作的系统，再恢复数据！"});
    }
    EXPECT_EQ(bytesOf(sDataPath), withUsers);

    // With nobody holding the file the rows seem stale: No (the default) keeps
    // everything as it was, Yes goes on to the restore.
    g_db = Database::open(sDataPath, dbPassword1());
    p_.clear();
    EXPECT_EQ(restoreFromBackup(backup, nullptr), RestoreOutcome::Refused);
    EXPECT_EQ(p_.messages(), QStringList{kStaleQuestion});
    EXPECT_EQ(bytesOf(sDataPath), withUsers);
    EXPECT_TRUE(g_db->isOpen());
    // The first Yes is for the stale rows, the second for replacing the data file.
    p_.answer(Answer::Yes).answer(Answer::Yes);
    EXPECT_EQ(restoreFromBackup(backup, nullptr), RestoreOutcome::EndsRun);
    EXPECT_EQ(p_.lastText(), "数据恢复成功!现在退出系统,请重新启动系统运行即可。");
    // The backup was made before the rows were added, so the restored file has none.
    EXPECT_EQ(onlineRowsOf("OTHER-PC"), 0);
}

// The backup holds 3 added rows and 5 more come after it; going from 8 back to 3 proves that the
// data file was replaced.
TEST_F(MaintenanceTest, RestoreDialogFindsTheBackupReplacesTheDataFileAndEndsTheRun) {
    addRows(*Database::open(sDataPath, dbPassword1()), 0, 3);
    const QString backup = makeBackupIn(backups());
    addRows(*Database::open(sDataPath, dbPassword1()), 3, 5);  // changes after the backup
    g_db = Database::open(sDataPath, dbPassword1());
    int endRuns = 0;
    // Takes the place of ending the run, so the test can go on and count the call.
    hookEndRunAfterRestore = [&] { ++endRuns; };
    const int openForms = iOpenForms;
    {
        // The block destroys the dialog at its end, which has to bring iOpenForms back to its
        // earlier value.
        sBeiFen dialog;
        EXPECT_EQ(iOpenForms, openForms + 1);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "恢复数据");
        EXPECT_FALSE(dialog.CmdAdd->isEnabled());
        dialog.setFolder(work());
        EXPECT_EQ(dialog.Label3->text(), "当前路径无待恢复数据!");
        EXPECT_FALSE(dialog.CmdAdd->isEnabled());
        dialog.setFolder(backups());
        EXPECT_EQ(dialog.Label3->text(), "找到文件在下列路径中:");
        EXPECT_EQ(dialog.LblPath->text(), backup);
        // The answer must be scripted before the click, because the restore runs inside it.
        p_.answer(Answer::Yes);
        dialog.CmdAdd->click();
    }
    EXPECT_EQ(iOpenForms, openForms);
    EXPECT_EQ(p_.calls()[0].text, "确实要用 '" + backup + "' 替换数据文件 '" + sDataPath + "' 吗？");
    EXPECT_EQ(p_.lastText(), "数据恢复成功!现在退出系统,请重新启动系统运行即可。");
    EXPECT_EQ(endRuns, 1);
    EXPECT_FALSE(g_db->isOpen());
    EXPECT_EQ(rowCount(sDataPath), 3);
}

// A progress window that counts the open ones.
class CountedProgress : public CopyProgress {
public:
    // The counter follows the object's lifetime, so it is above 0 exactly while a progress window
    // exists.
    explicit CountedProgress(int& open) : open_(open) { ++open_; }
    ~CountedProgress() override { --open_; }
    bool advance(qint64, qint64) override { return true; }

private:
    int& open_;
};

// Keeps the messages shown while a progress window was still open.
class ProgressWatchingPrompter : public ScriptedPrompter {
public:
    // Reads the counter that the progress windows change; the int belongs to the test and must
    // outlive both.
    explicit ProgressWatchingPrompter(const int& open) : open_(open) {}
    QStringList overProgress;

protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int defaultButton) override {
        if (open_ > 0) overProgress << text;
        return ScriptedPrompter::showMessage(text, buttons, icon, caption, defaultButton);
    }

private:
    const int& open_;
};

TEST_F(MaintenanceTest, EveryCopysProgressWindowClosesBeforeItsOutcomeIsTold) {
    int open = 0, made = 0;
    setCopyProgressFactory([&](QWidget*, const QString&) {
        ++made;
        return std::make_unique<CountedProgress>(open);
    });
    {
        // This prompter takes the messages while the block lasts. The backup folder is empty, so
        // the backup asks nothing and the first scripted Yes goes to the restore.
        ProgressWatchingPrompter p(open);
        EXPECT_TRUE(backupToFolder(backups(), nullptr));
        p.answer(Answer::Yes);  // replace the data file
        EXPECT_EQ(restoreFromBackup(backupFile(), nullptr), RestoreOutcome::EndsRun);
        g_db = Database::open(sDataPath, dbPassword1());
        p.answer(Answer::Yes);  // compact
        EXPECT_EQ(CompactDataFile(), CompactResult::Completed);
        // The outcomes are looked for first, because overProgress would also be empty if none of
        // them had been shown.
        const QStringList told = p.messages();
        for (const QString& outcome : {"备份数据到'" + backupFile() + "'成功!",
                                       QString("数据恢复成功!现在退出系统,请重新启动系统运行即可。"),
                                       "修复压缩数据成功!：" + sDataPath})
            EXPECT_TRUE(told.contains(outcome)) << outcome.toStdString();
        EXPECT_EQ(p.overProgress, QStringList());
    }
    setCopyProgressFactory({});
    // One progress window for each of the three operations; without this check, a factory that was
    // not used would pass too.
    EXPECT_EQ(made, 3);
}

// ---- Copies ----

TEST_F(MaintenanceTest, CancelledCopyLeavesTheTargetAsItWas) {
    const QString source = dir_.file("source.bin");
    const QString target = dir_.file("target.bin");
    // 3 << 20 is 3,145,728 bytes, more than one chunk, so there is a second call to cancel: call 1
    // returns true, call 2 false.
    writeBytes(source, QByteArray(3 << 20, 'n'));
    writeBytes(target, "old");
    StepProgress cancelSecond([](int call) { return call < 2; });
    EXPECT_EQ(copyFile(source, target, cancelSecond).status, CopyStatus::Cancelled);
    EXPECT_EQ(bytesOf(target), "old");
    // The two files are source and target, so the unfinished copy has been removed.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A restore whose copy is cancelled: no success message, the data file as
    // it was, and the run still ends.
    const QString backup = makeBackupIn(backups());
    // These rows are newer than the backup, so a data file that had been replaced would differ
    // from the bytes taken next.
    addRows(*Database::open(sDataPath, dbPassword1()), 0, 5);
    const QByteArray before = bytesOf(sDataPath);
    ScopedProgress progress(cancelAtOnce);
    p_.clear();
    p_.answer(Answer::Yes);
    EXPECT_EQ(restoreFromBackup(backup, nullptr), RestoreOutcome::EndsRun);
    // The one message is the question about replacing the data file.
    EXPECT_EQ(p_.count(), 1);
    EXPECT_EQ(bytesOf(sDataPath), before);
}

}  // namespace
}  // namespace jxc
