#include "shell/FileCopy.h"

#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <filesystem>
#include <sqlite3.h>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace jxc {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;  // one chunk of a byte copy
constexpr int kPagesPerStep = 64;         // one step of a page copy: the longest a writer waits for it
constexpr int kRestartsBeforeSnapshot = 2;  // then the stored bytes are copied in one read lock
constexpr qint64 kHeldBytes = 128 << 20;    // of them read into memory before any is written
constexpr int kProgressSteps = 1000;

CopyProgressFactory g_factory;

class ProgressWindow : public CopyProgress {
public:
    ProgressWindow(QWidget* owner, const QString& label)
        : dialog_(label, QStringLiteral("取消"), 0, kProgressSteps, owner) {
        dialog_.setWindowTitle(defaultCaption());
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(300);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    bool advance(qint64 done, qint64 total) override {
        dialog_.setValue(total > 0 ? int(done * kProgressSteps / total) : kProgressSteps);
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

QString describe(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->description();
    return QString::fromUtf8(e.what());
}

CopyResult failed(const QString& error) { return {CopyStatus::Failed, error}; }

// A failed step of the engine's page copy (its message is not kept on
// either connection).
[[noreturn]] void stepFailed(int rc) {
    const int number = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB ? err::NotDatabase
                       : (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? err::Locked
                                                                                    : err::Generic;
    throw DbError(number, QStringLiteral("复制数据时出错：") + QString::fromUtf8(sqlite3_errstr(rc)));
}

void syncToDisk(QFile& file) {
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
#endif
}

void syncToDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(kFileAccessError,
                      QStringLiteral("不能读取文件 '%1'：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    syncToDisk(file);
}

enum class StepEnd { Done, Cancelled, SourceKeptChanging };

// Steps an engine backup to its end, a bounded number of pages at a time.
// When the source connection holds no transaction, each step takes the
// source's read lock and lets it go again, so other copies' writers get in
// between two steps. A write of another connection makes the engine start
// again from the first page at its next step, so the finished copy is always
// the state of one moment; after `restartsAllowed` such restarts (< 0: no
// limit) the pass gives up. Throws DbError on an engine failure.
StepEnd stepBackup(sqlite3_backup* backup, CopyProgress& progress, int restartsAllowed) {
    int copiedBefore = 0;
    int restarts = 0;
    for (;;) {
        const int rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_DONE) return StepEnd::Done;
        if (rc != SQLITE_OK) stepFailed(rc);
        const int total = sqlite3_backup_pagecount(backup);
        const int copied = total - sqlite3_backup_remaining(backup);
        if (copied <= copiedBefore && restartsAllowed >= 0 && ++restarts > restartsAllowed)
            return StepEnd::SourceKeptChanging;
        copiedBefore = copied;
        if (!progress.advance(copied, total)) return StepEnd::Cancelled;
    }
}

// Runs the engine's page copy from source into destination; an unfinished
// copy leaves the destination as it was.
StepEnd runBackup(Database& destination, Database& source, CopyProgress& progress, int restartsAllowed = -1) {
    sqlite3_backup* backup = sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
    if (!backup) destination.raise(sqlite3_extended_errcode(destination.handle()));
    StepEnd end;
    try {
        end = stepBackup(backup, progress, restartsAllowed);
    } catch (...) {
        sqlite3_backup_finish(backup);  // rolls the destination back
        throw;
    }
    const int rc = sqlite3_backup_finish(backup);
    if (end == StepEnd::Done && rc != SQLITE_OK) stepFailed(rc);
    return end;
}

CopyStatus statusOf(StepEnd end) { return end == StepEnd::Done ? CopyStatus::Copied : CopyStatus::Cancelled; }

// Writes the chunks to `out` and lets them go.
void writeChunks(QFile& out, std::vector<QByteArray>& chunks) {
    for (const QByteArray& chunk : chunks)
        if (out.write(chunk) != chunk.size())
            throw DbError(kFileAccessError, QStringLiteral("写入 '%1' 时出错：%2")
                                                .arg(QDir::toNativeSeparators(out.fileName()), out.errorString()));
    chunks.clear();
}

// Reads the stored bytes of the source file, as they stand, inside one read
// transaction of `source`. The data file has a rollback journal (a
// read-write open puts it in that mode, or fails): no writer changes the
// file while the read lock is held, and with it held the file is whole (the
// engine has rolled back any journal a killed writer left). The copy keeps
// the source's key. The bytes are read through the engine's own descriptor
// of the file: a descriptor of our own, closed, would drop the engine's locks
// on it. Every writer waits for the lock, so it does nothing but read: the
// bytes stay in memory (up to kHeldBytes; beyond that they are written on the
// way) and are written once the lock is gone; the progress is told after.
qint64 readStoredBytes(Database& source, QFile& out, std::vector<QByteArray>& chunks) {
    const ReadTransaction snapshot(source);
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(source.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK || !file || !file->pMethods) stepFailed(rc == SQLITE_OK ? SQLITE_ERROR : rc);
    sqlite3_int64 total = 0;
    if (const int sizeRc = file->pMethods->xFileSize(file, &total); sizeRc != SQLITE_OK) stepFailed(sizeRc);
    for (sqlite3_int64 done = 0; done < total;) {
        if (qint64(chunks.size()) * kChunkBytes >= kHeldBytes) writeChunks(out, chunks);
        QByteArray chunk(int(std::min<sqlite3_int64>(kChunkBytes, total - done)), Qt::Uninitialized);
        if (const int readRc = file->pMethods->xRead(file, chunk.data(), int(chunk.size()), done); readRc != SQLITE_OK)
            stepFailed(readRc);
        done += chunk.size();
        chunks.push_back(std::move(chunk));
    }
    return total;
}

// The stored bytes into the file `path`, on disk once the read lock is gone.
CopyStatus copyStoredBytesInto(Database& source, const QString& path, CopyProgress& progress) {
    QFile out(path);
    const auto fail = [&](const QString& what) {
        return DbError(kFileAccessError, what.arg(QDir::toNativeSeparators(path), out.errorString()));
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw fail(QStringLiteral("不能写入文件 '%1'：%2"));
    std::vector<QByteArray> chunks;
    const qint64 total = readStoredBytes(source, out, chunks);
    writeChunks(out, chunks);
    if (!out.flush()) throw fail(QStringLiteral("写入 '%1' 时出错：%2"));
    syncToDisk(out);
    return progress.advance(total, total) ? CopyStatus::Copied : CopyStatus::Cancelled;
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

std::unique_ptr<CopyProgress> makeCopyProgress(QWidget* owner, const QString& label) {
    if (g_factory) return g_factory(owner, label);
    return std::make_unique<ProgressWindow>(owner, label);
}

void setCopyProgressFactory(CopyProgressFactory factory) { g_factory = std::move(factory); }

// ---- TempBeside ----

TempBeside::TempBeside(const QString& target) : target_(target) {
    removeLeftoversOf(target);
    file_ = createHeldTempBeside(target);
}

TempBeside::~TempBeside() {
    if (!moved_) {
        QFile::remove(file_.path + QStringLiteral("-journal"));
        QFile::remove(file_.path);
    }
    releaseHeldTemp(file_);
}

void TempBeside::replaceTarget() {
    if (QFileInfo::exists(target_)) QFile::setPermissions(file_.path, QFile::permissions(target_));
    std::error_code ec;
    std::filesystem::rename(fsPath(file_.path), fsPath(target_), ec);
    if (ec)
        throw DbError(kFileAccessError, QStringLiteral("不能用新文件替换 '%1'：%2")
                                            .arg(QDir::toNativeSeparators(target_), QString::fromLocal8Bit(ec.message())));
    moved_ = true;
    releaseHeldTemp(file_);
}

bool TempBeside::placeAsNew() {
    const QByteArray from = QFile::encodeName(file_.path), to = QFile::encodeName(target_);
    int error = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without that rename: a second name, then the first
        // goes; without links either, a rename once the name is seen free.
        error = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
        if (error == 0) ::unlink(from.constData());
        else if (error != EEXIST)
            error = QFileInfo::exists(target_) ? EEXIST : ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (error == EEXIST) return false;
    if (error != 0) throw DbError(kFileAccessError, folderWriteProblem(QFileInfo(target_).absolutePath(), error));
    moved_ = true;
    releaseHeldTemp(file_);
    return true;
}

// ---- Copies ----

CopyResult copyFile(const QString& source, const QString& target, CopyProgress& progress, const CopyCheck& check) {
    try {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("不能读取文件 '%1'：%2").arg(QDir::toNativeSeparators(source), in.errorString()));
        TempBeside temp(target);
        QFile out(temp.path());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failed(QStringLiteral("不能写入文件 '%1'：%2").arg(QDir::toNativeSeparators(temp.path()), out.errorString()));
        const qint64 total = in.size();
        qint64 done = 0;
        QByteArray chunk;
        while (!in.atEnd()) {
            chunk = in.read(kChunkBytes);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                return failed(QStringLiteral("读取 '%1' 时出错：%2").arg(QDir::toNativeSeparators(source), in.errorString()));
            if (out.write(chunk) != chunk.size())
                return failed(QStringLiteral("写入 '%1' 时出错：%2").arg(QDir::toNativeSeparators(target), out.errorString()));
            done += chunk.size();
            if (!progress.advance(done, total)) return {CopyStatus::Cancelled, {}};
        }
        if (!out.flush())
            return failed(QStringLiteral("写入 '%1' 时出错：%2").arg(QDir::toNativeSeparators(target), out.errorString()));
        syncToDisk(out);
        out.close();
        if (check) check(temp.path());
        temp.replaceTarget();
        return {CopyStatus::Copied, {}};
    } catch (const std::exception& e) {
        return failed(describe(e));
    }
}

CopyResult copyDatabase(Database& source, const QString& key, const QString& target, CopyProgress& progress,
                        const CopyCheck& check) {
    try {
        TempBeside temp(target);
        StepEnd end;
        {
            const std::shared_ptr<Database> destination = Database::create(temp.path(), key, true);
            // What writing the copy costs would otherwise fall into a step,
            // while the source's read lock is held: the key is derived now
            // (on the first write), the copy is written in small pieces with
            // neither a journal nor a wait for the disk (a copy that doesn't
            // finish is thrown away; a finished one is put on disk below).
            destination->execScript(QStringLiteral(
                "PRAGMA user_version=0; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=256;"));
            end = runBackup(*destination, source, progress, kRestartsBeforeSnapshot);
        }
        CopyStatus status = statusOf(end);
        if (end == StepEnd::Done) syncToDisk(temp.path());
        if (end == StepEnd::SourceKeptChanging) {
            // Writers kept changing the source under the stepped copy.
            status = copyStoredBytesInto(source, temp.path(), progress);
            if (status == CopyStatus::Copied) Database::open(temp.path(), key, true);  // the copy keeps the source's key
        }
        if (status != CopyStatus::Copied) return {status, {}};
        if (check) check(temp.path());
        temp.replaceTarget();
        return {CopyStatus::Copied, {}};
    } catch (const std::exception& e) {
        return failed(describe(e));
    }
}

CopyResult overwriteDatabase(Database& target, Database& source, CopyProgress& progress) {
    try {
        return {statusOf(runBackup(target, source, progress)), {}};
    } catch (const std::exception& e) {
        return failed(describe(e));
    }
}

}  // namespace jxc
