/*
 * Measures how long another process must wait to save while the data file is being copied.
 * appendBackupBenchmark prepares the file, times two copies undisturbed, then starts this same
 * executable as the writer and runs rounds of three kinds of copy, noting when each began and
 * ended. The writer, runBackupWriter, gives out its own timings only after its input is closed, so
 * they are read after the last round and matched to the copies by clock time. Copies made through
 * the engine are also opened and tested by checkCopy.
 */
#include "tools/bench/BackupBench.h"

#include "data/Secrets.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "shell/FileCopy.h"
#include "tools/bench/DataGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace jxc::bench {

namespace {

// About 50 MB of goods, stock and receipts.
const DataSizes kBackupSizes{4000, 5, 5, 14000, 10, 1095};
constexpr int kWriterPauseMs = 2;  // between two of the writer's transactions
constexpr int kAloneMs = 500;      // the writer alone, before the first copy

// A steady clock rather than the time of day, so setting the system's clock can't stretch a save
// or shift it against a copy.
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One transaction of the writer: when it began and how long it took (ns of
// the monotonic clock, which all processes of the machine share).
struct Save {
    qint64 start = 0, length = 0;
};

// The longest transaction that overlapped [from, to], in ms.
double longestSave(const std::vector<Save>& saves, qint64 from, qint64 to, int* count = nullptr) {
    qint64 longest = 0;
    int n = 0;
    // Overlap is enough, and the save then counts with its full length. For a copy from 100 to
    // 200, a save that starts at 90 and takes 20 counts as 20; one that starts at 80 and takes 20
    // ends just at 100 and is left out. With no overlap the result is 0.
    for (const Save& s : saves)
        if (s.start < to && s.start + s.length > from) {
            longest = std::max(longest, s.length);
            ++n;
        }
    if (count) *count = n;
    return longest / 1e6;
}

// Gives the same answer at each step, so the measured time holds no work of a progress display.
class NoProgress : public CopyProgress {
public:
    bool advance(qint64, qint64) override { return true; }
};

// The copy as it was made before: the engine's page copy in one go, inside
// one read transaction of the source.
void copyInOneReadTransaction(Database& source, const QString& target) {
    // Each round writes to the same path, so the last copy must go before a new file is created
    // there.
    QFile::remove(target);
    auto destination = Database::create(target, dbPassword1());
    // In SQLite a plain BEGIN takes no lock yet; the SELECT after it starts the read transaction,
    // which then lasts until the COMMIT below.
    source.execScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master;"));
    sqlite3_backup* backup = sqlite3_backup_init(destination->handle(), "main", source.handle(), "main");
    if (!backup) throw std::runtime_error("backup_init failed");
    // -1 asks for all remaining pages in one call, so success is SQLITE_DONE and not SQLITE_OK.
    // The result is looked at only after the backup is finished and the transaction ended, so a
    // failed step doesn't leave them open.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    source.execScript(QStringLiteral("COMMIT"));
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errstr(rc));
}

// The stored bytes of the file, on disk, with no lock: what the disk alone
// costs the writer while a copy is written.
void copyBytes(const QString& source, const QString& target) {
    QFile in(source), out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("plain copy: can't open the files");
    while (!in.atEnd()) out.write(in.read(1 << 20));
    // flush() hands Qt's buffer to the system and fsync waits for the disk. Without the second,
    // the time could be that of writing to memory.
    out.flush();
    ::fsync(out.handle());
}

// "ok" when the copy is whole and one moment of the file: every save of the
// writer raised the counter and logged its row in one transaction.
QString checkCopy(const QString& path) {
    auto db = Database::open(path, dbPassword1(), true);
    const QString integrity = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok")) return QStringLiteral("integrity: ") + integrity;
    // Both start at zero and grow by one with each save. A copy that mixed two moments could give,
    // say, counter 41 and log 40.
    const qint64 counter = db->scalar(QStringLiteral("SELECT n FROM bench_counter WHERE id = 1")).toLongLong();
    const qint64 logged = db->scalar(QStringLiteral("SELECT count(*) FROM bench_log")).toLongLong();
    return counter == logged ? QStringLiteral("ok") : QStringLiteral("counter %1, log %2").arg(counter).arg(logged);
}

QString backupDataFile(const BenchPlan& plan) {
    const QFileInfo info(plan.dataFile);
    // completeBaseName drops only the last suffix: shop.north.dat gives shop.north-backup.dat.
    const QString path = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-backup.dat"));
    if (!QFileInfo::exists(path)) {
        std::printf("backup data file: %s (generating...)\n", qPrintable(path));
        std::fflush(stdout);
        generateBenchData(path, kBackupSizes);
    }
    // Runs for a kept file too. IF NOT EXISTS and OR IGNORE leave an existing counter and log
    // alone, so the two stay in step from one run to the next.
    Database::open(path, dbPassword1())
        ->execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_counter(id INTEGER PRIMARY KEY, n INTEGER);"
                                    "INSERT OR IGNORE INTO bench_counter VALUES(1, 0);"
                                    "CREATE TABLE IF NOT EXISTS bench_log(id INTEGER PRIMARY KEY, n INTEGER);"));
    return path;
}

std::vector<Save> readSaves(QProcess& writer) {
    std::vector<Save> saves;
    const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        // The piece after the last newline is empty and splits into one field, so it drops out
        // here.
        if (f.size() == 2) saves.push_back({f[0].toLongLong(), f[1].toLongLong()});
    }
    return saves;
}

}  // namespace

int runBackupWriter(const QString& dataFile) {
    QTemporaryDir settings;
    setSettingsFolder(settings.path());
    try {
        auto db = Database::open(dataFile, dbPassword1());
        std::atomic<bool> stop{false};
        // fgets blocks, so it gets a thread of its own and the saving loop only looks at a flag.
        // Text that arrives is ignored; the end of the input, also when the parent process dies,
        // sets the flag.
        std::thread input([&stop] {
            char buf[64];
            while (std::fgets(buf, sizeof buf, stdin)) {
            }
            stop = true;
        });
        // Sent once the file is open, since the parent starts measuring after this line. Output to
        // a pipe is buffered, so without the flush the parent would wait in vain.
        std::printf("ready\n");
        std::fflush(stdout);
        // Kept in memory until the loop ends. Printing between saves could fill the pipe and block
        // the writer while the parent is busy copying.
        std::vector<Save> saves;
        while (!stop) {
            // Taken before beginTrans, so waiting for a lock counts wherever in the transaction it
            // happens.
            const qint64 start = nowNs();
            db->beginTrans();
            db->execute(QStringLiteral("UPDATE bench_counter SET n = n + 1 WHERE id = 1"));
            db->execute(QStringLiteral("INSERT INTO bench_log(n) SELECT n FROM bench_counter WHERE id = 1"));
            db->commitTrans();
            saves.push_back({start, nowNs() - start});
            QThread::msleep(kWriterPauseMs);
        }
        input.join();
        for (const Save& s : saves) std::printf("%lld %lld\n", s.start, s.length);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "backup writer: %s\n", e.what());
        return 2;
    }
    return 0;
}

void appendBackupBenchmark(const BenchPlan& plan, std::vector<ResultRow>& rows) {
    // Upper and lower case are alike, but the full name is needed: "backupcopy" selects the case,
    // "Backup" does not.
    if (!plan.only.isEmpty() && !plan.only.contains(QStringLiteral("BackupCopy"), Qt::CaseInsensitive)) return;
    const QString data = backupDataFile(plan);
    // Beside the data file, so that source and copies are normally on the same disk. The folder
    // goes when this function ends.
    QTemporaryDir copies(QFileInfo(data).absolutePath() + QStringLiteral("/jxcbench-copies-XXXXXX"));
    const QString target = copies.filePath(QStringLiteral("copy.dat"));

    // With nobody writing, the stepped copy goes through in one pass.
    double quiet[2] = {0, 0};
    {
        auto source = Database::open(data, dbPassword1());
        NoProgress progress;
        quiet[0] = timeIt([&] { copyDatabase(*source, dbPassword1(), target, progress); }).wall;
        quiet[1] = timeIt([&] { copyInOneReadTransaction(*source, target); }).wall;
    }

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kBackupWriterOption), data});
    // Reading the line also takes it out of the output, which leaves only the timings for
    // readSaves.
    if (!writer.waitForReadyRead(60000) || !writer.readLine().startsWith("ready"))
        throw std::runtime_error("the writer process did not start");
    const qint64 aloneFrom = nowNs();
    QThread::msleep(kAloneMs);
    const qint64 aloneTo = nowNs();

    // The program's copy, the copy as it was, and the same bytes written
    // with no lock at all: the writer's own saves then wait only for the disk.
    enum Kind { Stepped, OneLock, NoLock };
    struct Round {
        Elapsed time;
        qint64 from, to;
    };
    std::vector<Round> rounds[3];
    // Indexed by Kind: Stepped is 0 and OneLock is 1. NoLock is 2 and has no place here, so it
    // must be kept out below.
    QString checks[2];
    for (int i = 0; i < plan.rounds; ++i) {
        for (int k = 0; k < 3; ++k) {
            // The order turns with each round, so that no kind keeps the same place: R B N, then B
            // N R, then N R B.
            const Kind kind = Kind((i + k) % 3);
            // Opened before the clock starts and anew for each copy, so opening isn't timed and no
            // connection brings along pages it cached for an earlier copy.
            auto source = Database::open(data, dbPassword1());
            const qint64 from = nowNs();
            const Elapsed time = timeIt([&] {
                if (kind == OneLock) return copyInOneReadTransaction(*source, target);
                if (kind == NoLock) return copyBytes(data, target);
                NoProgress progress;
                const CopyResult copy = copyDatabase(*source, dbPassword1(), target, progress);
                if (!copy.copied()) throw std::runtime_error(copy.error.toStdString());
            });
            // The end is taken before checkCopy reads the file, so saves made during the check
            // don't count for the copy.
            rounds[kind].push_back({time, from, nowNs()});
            // The first failure stays: once the text is something other than "ok", later copies of
            // that kind are not checked.
            if (kind != NoLock && (checks[kind].isEmpty() || checks[kind] == QLatin1String("ok")))
                checks[kind] = checkCopy(target);
            QThread::msleep(200);  // the writer alone again between two copies
        }
    }
    writer.closeWriteChannel();
    // While it waits, QProcess also takes in what the writer prints, so a long list of saves can't
    // stall the writer at a full pipe.
    if (!writer.waitForFinished(60000) || writer.exitCode() != 0)
        throw std::runtime_error("the writer process failed: " + writer.readAllStandardError().toStdString());
    const std::vector<Save> saves = readSaves(writer);

    // Adds one wait for each round, in round order, because the table printed below looks them up
    // by round number.
    const auto summary = [&](Kind kind, std::vector<double>& waits, int& during) {
        std::vector<double> wall, cpu;
        during = 0;
        for (const Round& r : rounds[kind]) {
            int n = 0;
            waits.push_back(longestSave(saves, r.from, r.to, &n));
            during += n;
            wall.push_back(r.time.wall);
            cpu.push_back(r.time.cpu);
        }
        return Elapsed{median(wall), median(cpu)};
    };
    std::vector<double> waits[3];
    int during[3] = {0, 0, 0};
    ResultRow row;
    row.name = QStringLiteral("BackupCopy");
    row.iterations = QStringLiteral("%1 MB, 1 writer process").arg(QFileInfo(data).size() / 1e6, 0, 'f', 0);
    row.routine_ = summary(Stepped, waits[Stepped], during[Stepped]);
    row.baseline_ = summary(OneLock, waits[OneLock], during[OneLock]);
    const Elapsed noLock = summary(NoLock, waits[NoLock], during[NoLock]);
    const double alone = longestSave(saves, aloneFrom, aloneTo);
    row.check = QStringLiteral("writer's longest wait R %1 ms, B %2 ms; saves during R %3, B %4; copy R %5, B %6")
                    .arg(median(waits[Stepped]), 0, 'f', 1)
                    .arg(median(waits[OneLock]), 0, 'f', 1)
                    .arg(during[Stepped])
                    .arg(during[OneLock])
                    .arg(checks[Stepped], checks[OneLock]);
    std::printf("BackupCopy, each round: copy ms / the writer's longest save ms while it ran\n"
                "  (R the program's copy, B in one read transaction, N the same bytes written with no lock)\n");
    for (int i = 0; i < plan.rounds; ++i)
        std::printf("  R %7.1f / %7.1f    B %7.1f / %7.1f    N %7.1f / %7.1f\n", rounds[Stepped][i].time.wall * 1000,
                    waits[Stepped][i], rounds[OneLock][i].time.wall * 1000, waits[OneLock][i],
                    rounds[NoLock][i].time.wall * 1000, waits[NoLock][i]);
    std::printf("  medians: R %.1f / %.1f    B %.1f / %.1f    N %.1f / %.1f; the writer alone: longest save %.1f ms\n",
                row.routine_.wall * 1000, median(waits[Stepped]), row.baseline_.wall * 1000, median(waits[OneLock]),
                noLock.wall * 1000, median(waits[NoLock]), alone);
    std::printf("  with nobody writing (one copy each): R %.1f ms, B %.1f ms\n\n", quiet[0] * 1000, quiet[1] * 1000);
    std::fflush(stdout);
    rows.push_back(row);
}

}  // namespace jxc::bench
