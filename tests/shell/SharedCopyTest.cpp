// Copies of a data file that other copies of the program use at the same
// time: the page copy lets writers in between its steps and still ends with
// a consistent snapshot; temporary files that a killed copy left behind go at
// the next copy or start, and never while a running copy holds them.
#include "data/Globals.h"
#include "data/Secrets.h"
#include "platform/Database.h"
#include "shell/FileCopy.h"
#include "shell/Leftovers.h"
#include "shell/Maintenance.h"
#include "tests/support/Fixture.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace jxc {
namespace {

const QString kWriter = QStringLiteral(JXC_DOC_WRITER);

// Progress that runs a step at each chunk and never cancels.
class EachStep : public CopyProgress {
public:
    explicit EachStep(std::function<void(int call)> step) : step_(std::move(step)) {}
    bool advance(qint64, qint64) override {
        step_(++calls);
        return true;
    }
    int calls = 0;

private:
    std::function<void(int)> step_;
};

// Adds `count` rows to PrintSetup in one transaction; false when the file was
// locked (the busy wait of `db` ran out).
bool addRows(Database& db, int count) {
    static int next = 0;
    try {
        db.beginTrans();
        for (int i = 0; i < count; ++i)
            db.execute("INSERT INTO PrintSetup(Name, Value) VALUES(?, ?)", {QString("row%1").arg(next++), QString(200, 'x')});
        db.commitTrans();
        return true;
    } catch (const DbError& e) {
        db.rollback();
        EXPECT_EQ(e.number(), err::Locked) << e.description().toStdString();
        return false;
    }
}

qint64 scalarIn(const QString& path, const QString& sql) {
    return Database::open(path, dbPassword1(), true)->scalar(sql).toLongLong();
}

// What a consistent copy of a file that receipts are saved to holds; "" when all holds.
QString receiptsInconsistency(const QString& path) {
    auto db = Database::open(path, dbPassword1(), true);
    if (db->scalar("PRAGMA integrity_check").toString() != "ok") return "integrity_check";
    if (db->scalar("SELECT count(*) FROM 入库资料 h WHERE 行数 <> (SELECT count(*) FROM 入库货品 l WHERE l.单号 = h.单号)")
            .toInt() != 0)
        return "a header without all its lines";
    if (db->scalar("SELECT count(*) FROM 入库货品 l WHERE NOT EXISTS (SELECT 1 FROM 入库资料 h WHERE h.单号 = l.单号)")
            .toInt() != 0)
        return "lines without a header";
    if (db->scalar("SELECT count(*) FROM FCKC k WHERE abs(数量 - (SELECT IFNULL(sum(l.数量), 0) FROM 入库货品 l "
                   "JOIN 入库资料 h ON h.单号 = l.单号 WHERE h.库房 = k.库房 AND l.编号 = k.编号 AND l.货号 = k.货号)) > 1e-6")
            .toInt() != 0)
        return "stock differs from the saved lines";
    return {};
}

class SharedCopyTest : public ::testing::Test {
protected:
    SharedCopyTest() {
        QDir().mkpath(dir_.file("data"));
        QDir().mkpath(dir_.file("copies"));
        data_ = test::copyFixture(dir_.file("data"));
    }
    QString copyPath() const { return dir_.file("copies/copy.dat"); }
    CopyResult copyOf(Database& source, CopyProgress& progress) {
        return copyDatabase(source, dbPassword1(), copyPath(), progress,
                            [](const QString& path) { verifyDataFile(path); });
    }

    test::TempDir dir_;
    QString data_;
};

// ---- The stepped copy ----

TEST_F(SharedCopyTest, WritersGetInBetweenStepsAndTheCopyIsOneMomentOfTheFile) {
    struct Case {
        const char* name;
        std::function<bool(int call)> writesAt;
        int committedAtLeast;
        int writesAfterTheCopy;  // the stored bytes copied, the progress is told once the lock is gone
    };
    const Case cases[] = {
        {"no writer", [](int) { return false; }, 0, 0},
        {"one write between two steps: the copy starts again", [](int call) { return call == 2; }, 1, 0},
        {"a write at every step: the stored bytes are copied in one read lock", [](int) { return true; }, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data_ = test::copyFixture(dir_.file("data"));
        auto source = Database::open(data_, dbPassword1());
        ASSERT_TRUE(addRows(*source, 1000));  // a copy of several steps
        const qint64 before = scalarIn(data_, "SELECT count(*) FROM PrintSetup");
        // Another copy of the program, which gives up at once on a lock.
        auto writer = Database::open(data_, dbPassword1());
        writer->standForAnotherCopy();
        writer->setBusyWait(0);
        int committed = 0, refused = 0;
        EachStep progress([&](int call) {
            if (c.writesAt(call)) (addRows(*writer, 3) ? committed : refused) += 1;
        });
        const CopyResult copy = copyOf(*source, progress);
        ASSERT_TRUE(copy.copied()) << copy.error.toStdString();
        EXPECT_GT(progress.calls, 2);
        // No write waited for the copy (a busy wait of 0 would have refused
        // it), and every write before the end of the copy is in it, whole:
        // the copy is the file as it stood at one moment.
        EXPECT_EQ(refused, 0);
        EXPECT_GE(committed, c.committedAtLeast);
        EXPECT_EQ(scalarIn(copyPath(), "SELECT count(*) FROM PrintSetup"),
                  before + 3 * (committed - c.writesAfterTheCopy));
        EXPECT_EQ(scalarIn(data_, "SELECT count(*) FROM PrintSetup"), before + 3 * committed);
        EXPECT_EQ(QDir(dir_.file("copies")).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.dat"});
    }
}

TEST_F(SharedCopyTest, CopiesWhileOtherProcessesSaveReceiptsAreConsistent) {
    {
        auto db = Database::open(data_, dbPassword1());
        db->execute("UPDATE AutoNum SET Date = ?", {QDate::currentDate()});  // the writers run on the real clock
        db->execute("INSERT INTO 库房资料(编号, 名称) VALUES('01', '主库')");
        db->execute("INSERT INTO 供货单位(编号, 名称, 发生金额) VALUES('1', '供应商甲', 0)");
        for (int i = 0; i < 12; ++i)
            db->execute("INSERT INTO 货品名录(编号, 名称, 规格, 产地, 整量单位, 散量单位, 整散比, 进价, 售价, 售价2, 零售价) "
                        "VALUES(?, ?, '规格', '本地', '箱', '件', 12, ?, ?, ?, ?)",
                        {QString("21%1").arg(i, 2, 10, QChar('0')), QString("货品%1").arg(i), 1.5 + i, 2.5 + i, 2.5 + i,
                         2.5 + i});
    }
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int seed = 1; seed <= 2; ++seed) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(kWriter, {data_, "200", QString::number(seed)});
        ASSERT_TRUE(writers.back()->waitForStarted());
    }
    const auto running = [&] {
        for (auto& w : writers)
            if (w->state() != QProcess::NotRunning && !w->waitForFinished(0)) return true;
        return false;
    };
    auto source = Database::open(data_, dbPassword1());
    int copies = 0;
    qint64 lastCount = -1;
    bool sawProgress = false;
    while (running() && copies < 40) {
        EachStep progress([](int) { QThread::usleep(300); });  // a slower file: writers save during the copy
        const CopyResult copy = copyOf(*source, progress);
        ASSERT_TRUE(copy.copied()) << copy.error.toStdString();
        ++copies;
        SCOPED_TRACE(copies);
        ASSERT_EQ(receiptsInconsistency(copyPath()), "");
        const qint64 saved = scalarIn(copyPath(), "SELECT count(*) FROM 入库资料");
        sawProgress = sawProgress || (lastCount >= 0 && saved > lastCount);
        lastCount = saved;
    }
    for (auto& w : writers) {
        if (w->state() != QProcess::NotRunning) ASSERT_TRUE(w->waitForFinished(60000));
        EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
    }
    EXPECT_GE(copies, 2);
    EXPECT_TRUE(sawProgress);  // the copies were taken while the writers saved
    EXPECT_EQ(receiptsInconsistency(data_), "");
    EXPECT_EQ(scalarIn(data_, "SELECT count(*) FROM 入库资料"), 400);
}

// ---- Leftovers ----

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("leftover");
}

// Another process that holds the lock of `path` as a running copy does, until
// the object ends.
class HolderProcess {
public:
    explicit HolderProcess(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDWR);
            char c = fd >= 0 && lockAsHeld(fd) ? 'y' : 'n';
            if (::write(ready[1], &c, 1) == 1) (void)::read(release[0], &c, 1);  // until the parent lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char c = 'n';
        locked_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~HolderProcess() { end(); }
    bool locked() const { return locked_; }
    void end() {
        if (pid_ <= 0) return;
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// True when another process finds the lock of `path` taken.
bool heldForOthers(const QString& path) { return !HolderProcess(path).locked(); }

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST_F(SharedCopyTest, LeftoversOfKilledCopiesGoButNotWhatARunningCopyHoldsNorOtherFiles) {
    const QString folder = dir_.file("data");
    const QStringList leftovers = {".clQtx.dat.Ab12Cd", ".clQtx.dat.Ab12Cd-journal", ".clQtx.dat.zz9999-journal"};
    const QStringList others = {
        "clQtx.dat.Ab12Cd",    // not hidden
        ".clQtx.dat.Ab12C",    // five letters
        ".clQtx.dat.Ab12Cde",  // seven letters
        ".clQtx.dat.Ab-2Cd",   // not a letter or digit
        ".clQtx.dat.bak",      ".clQtx.dat.Ab12Cd-wal", ".other.dat.Ab12Cd", ".clQtx.dat2.Ab12Cd", ".clQtx.datx.Ab12Cd",
    };
    // Held by a running copy in this process, and by another process.
    TempBeside ownCopy(data_);
    for (const QString& name : leftovers + others) touch(QDir(folder).filePath(name));
    const QString held = QDir(folder).filePath(".clQtx.dat.Held01");
    touch(held);
    HolderProcess holder(held);
    ASSERT_TRUE(holder.locked());

    EXPECT_EQ(removeLeftoversOf(data_), leftovers.size());
    QStringList expected = others + QStringList{"clQtx.dat", QFileInfo(ownCopy.path()).fileName(), ".clQtx.dat.Held01"};
    expected.sort();
    EXPECT_EQ(filesIn(folder), expected);

    // Once the other process has ended, its file is a leftover too.
    holder.end();
    EXPECT_EQ(removeLeftoversOf(data_), 1);
    EXPECT_FALSE(QFile::exists(held));
    EXPECT_TRUE(QFile::exists(ownCopy.path()));
}

TEST_F(SharedCopyTest, ACopyKeepsItsLockWhileTheEngineOpensAndClosesItsFile) {
    TempBeside temp(data_);
    Database::create(temp.path(), dbPassword1(), true)->execScript("CREATE TABLE t(a); INSERT INTO t VALUES(1);");
    Database::open(temp.path(), dbPassword1(), true)->scalar("SELECT count(*) FROM t");
    EXPECT_TRUE(heldForOthers(temp.path()));  // both connections closed: the lock is still held
}

TEST_F(SharedCopyTest, LeftoversGoAtTheNextCopyAndAtStart) {
    const QString maintenance = dir_.file("work");
    QDir().mkpath(maintenance);
    setMaintenanceFolder(maintenance);
    sDataPath = data_;
    const QString copyLeftover = dir_.file("copies/.copy.dat.k1ll3d");
    const QStringList startLeftovers = {dir_.file("data/.clQtx.dat.QwErTy"), maintenance + "/.240304.dat.Zx81Ab",
                                        maintenance + "/.240305.dat.Zx81Ab-journal"};
    for (const QString& path : startLeftovers + QStringList{copyLeftover, maintenance + "/.backup.dat.Zx81Ab"})
        touch(path);

    EachStep progress([](int) {});
    auto source = Database::open(data_, dbPassword1());
    ASSERT_TRUE(copyOf(*source, progress).copied());
    EXPECT_EQ(filesIn(dir_.file("copies")), QStringList{"copy.dat"});

    EXPECT_EQ(removeStartLeftovers(), startLeftovers.size());
    EXPECT_EQ(filesIn(dir_.file("data")), QStringList{"clQtx.dat"});
    EXPECT_EQ(filesIn(maintenance), QStringList{".backup.dat.Zx81Ab"});  // not a name of ours
    setMaintenanceFolder({});
    sDataPath.clear();
}

}  // namespace
}  // namespace jxc
