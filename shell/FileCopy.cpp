#include "shell/FileCopy.h"

#include "platform/Database.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <filesystem>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace jxc {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;  // one chunk of a byte copy
constexpr int kPagesPerStep = 64;         // one chunk of a page copy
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

// Steps an engine backup to its end; false when the progress cancelled.
// Throws DbError on an engine failure.
bool stepBackup(sqlite3_backup* backup, CopyProgress& progress) {
    for (;;) {
        const int rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_OK) stepFailed(rc);
        const int total = sqlite3_backup_pagecount(backup);
        if (!progress.advance(total - sqlite3_backup_remaining(backup), total)) return false;
    }
}

// Runs the engine's page copy from source into destination.
CopyStatus runBackup(Database& destination, Database& source, CopyProgress& progress) {
    sqlite3_backup* backup = sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
    if (!backup) destination.raise(sqlite3_extended_errcode(destination.handle()));
    bool done = false;
    try {
        done = stepBackup(backup, progress);
    } catch (...) {
        sqlite3_backup_finish(backup);  // rolls the destination back
        throw;
    }
    const int rc = sqlite3_backup_finish(backup);
    if (done && rc != SQLITE_OK) stepFailed(rc);
    return done ? CopyStatus::Copied : CopyStatus::Cancelled;
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

void syncToDisk(QFile& file) {
#ifdef Q_OS_UNIX
    ::fsync(file.handle());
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
    const QFileInfo info(target);
    QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        throw DbError(kFileAccessError, QStringLiteral("不能在 '%1' 中创建临时文件：%2")
                                            .arg(QDir::toNativeSeparators(info.absolutePath()), file.errorString()));
    path_ = file.fileName();
}

TempBeside::~TempBeside() {
    if (moved_) return;
    QFile::remove(path_);
    QFile::remove(path_ + QStringLiteral("-journal"));
}

void TempBeside::replaceTarget() {
    if (QFileInfo::exists(target_)) QFile::setPermissions(path_, QFile::permissions(target_));
    std::error_code ec;
    std::filesystem::rename(fsPath(path_), fsPath(target_), ec);
    if (ec)
        throw DbError(kFileAccessError, QStringLiteral("不能用新文件替换 '%1'：%2")
                                            .arg(QDir::toNativeSeparators(target_), QString::fromLocal8Bit(ec.message())));
    moved_ = true;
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
        CopyStatus status;
        {
            QFile::remove(temp.path());  // the engine makes the new file under the same name
            std::shared_ptr<Database> destination = Database::create(temp.path(), key);
            source.execScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master;"));
            try {
                status = runBackup(*destination, source, progress);
            } catch (...) {
                source.execScript(QStringLiteral("ROLLBACK"));
                throw;
            }
            source.execScript(QStringLiteral("COMMIT"));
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
        return {runBackup(target, source, progress), {}};
    } catch (const std::exception& e) {
        return failed(describe(e));
    }
}

}  // namespace jxc
