#include "shell/Leftovers.h"

#include "data/Globals.h"
#include "platform/DbError.h"
#include "platform/Paths.h"
#include "shell/FileCopy.h"
#include "shell/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace jxc {

namespace {

const QString kJournal = QStringLiteral("-journal");
constexpr int kNameLetters = 6;
constexpr off_t kHeldByte = off_t(1) << 62;

enum class Lock { Taken, Held, Unsupported };

// Takes the write lock on the held byte, without waiting.
Lock lockHeldByte(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kHeldByte;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Lock::Taken;
    return errno == EAGAIN || errno == EACCES ? Lock::Held : Lock::Unsupported;
}

// The files this process holds, by device and inode. The cleaner never opens
// them: closing a descriptor of a file drops every fcntl lock the process
// holds on it, the engine's locks on a copy in progress among them.
using FileId = std::pair<dev_t, ino_t>;
std::mutex g_heldMutex;
std::set<FileId> g_held;

bool idOf(const QByteArray& path, FileId& id) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool heldHere(const FileId& id) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    return g_held.count(id) > 0;
}

QString randomLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < kNameLetters; ++i) s += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// "." + name + "." + six letters or digits, with or without "-journal".
QRegularExpression tempNames(const QString& namePattern) {
    return QRegularExpression(QStringLiteral("^\\.(%1)\\.[A-Za-z0-9]{%2}(-journal)?$").arg(namePattern).arg(kNameLetters));
}

// Removes a temporary file and its journal when no copy holds its lock:
// the lock is taken, the name is checked to still be that file, and the
// files go while the lock is held, so a copy that opens the name meanwhile
// finds it gone. Returns how many files went.
int removeUnheld(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    FileId id;
    if (!idOf(name, id) || heldHere(id)) return 0;
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    int removed = 0;
    struct stat st {};
    FileId now;
    if (lockHeldByte(fd) == Lock::Taken && ::fstat(fd, &st) == 0 && idOf(name, now)
        && now == FileId(st.st_dev, st.st_ino)) {
        if (::unlink(QFile::encodeName(path + kJournal).constData()) == 0) ++removed;
        if (::unlink(name.constData()) == 0) ++removed;
    }
    ::close(fd);
    return removed;
}

// The temporary files in `folder` whose target's name matches `namePattern`.
int removeMatching(const QString& folder, const QString& namePattern) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return 0;
    const QRegularExpression pattern = tempNames(namePattern);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    int removed = 0;
    for (const QString& name : names) {
        if (!pattern.match(name).hasMatch()) continue;
        if (!name.endsWith(kJournal)) {
            removed += removeUnheld(dir.filePath(name));
            continue;
        }
        // A journal goes with its file; one whose file is gone belongs to no copy.
        const QString file = dir.filePath(name.chopped(kJournal.size()));
        if (names.contains(name.chopped(kJournal.size())) || QFileInfo::exists(file)) continue;
        if (QFile::remove(dir.filePath(name))) ++removed;
    }
    return removed;
}

}  // namespace

bool lockAsHeld(int fd) { return lockHeldByte(fd) == Lock::Taken; }

HeldTempFile createHeldTempBeside(const QString& target) {
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    for (int attempt = 0; attempt < 100; ++attempt) {
        HeldTempFile file;
        file.path = dir.filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + randomLetters());
        const QByteArray name = QFile::encodeName(file.path);
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw DbError(kFileAccessError, folderWriteProblem(dir.absolutePath(), errno));
        }
        // A cleaner may have taken the new file for a leftover between its
        // creation and the lock: then it is gone (or held) and another name
        // is tried. Where nothing can be locked, no cleaner removes it either.
        struct stat st {};
        FileId now;
        if (lockHeldByte(fd) != Lock::Held && ::fstat(fd, &st) == 0 && idOf(name, now)
            && now == FileId(st.st_dev, st.st_ino)) {
            std::lock_guard<std::mutex> lock(g_heldMutex);
            g_held.insert(now);
            file.lockFd = fd;
            return file;
        }
        ::close(fd);
    }
    throw DbError(kFileAccessError, QStringLiteral("不能在 '%1' 中创建临时文件。")
                                        .arg(QDir::toNativeSeparators(dir.absolutePath())));
}

void releaseHeldTemp(HeldTempFile& file) {
    if (file.lockFd < 0) return;
    struct stat st {};
    if (::fstat(file.lockFd, &st) == 0) {
        std::lock_guard<std::mutex> lock(g_heldMutex);
        g_held.erase(FileId(st.st_dev, st.st_ino));
    }
    ::close(file.lockFd);
    file.lockFd = -1;
}

int removeLeftoversOf(const QString& target) {
    if (target.isEmpty()) return 0;
    const QFileInfo info(target);
    return removeMatching(info.absolutePath(), QRegularExpression::escape(info.fileName()));
}

int removeUnfinishedCopiesOf(const QString& target, const QString& source) {
    const QFileInfo info(target);
    const QRegularExpression names(
        QStringLiteral("^%1\\.[A-Za-z0-9]{%2}$").arg(QRegularExpression::escape(info.fileName())).arg(kNameLetters));
    QFile whole(source);
    if (!whole.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = whole.readAll();
    int removed = 0;
    for (const QFileInfo& file : info.absoluteDir().entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        if (!names.match(file.fileName()).hasMatch() || file.size() > bytes.size()) continue;
        QFile copy(file.absoluteFilePath());
        if (!copy.open(QIODevice::ReadOnly) || !bytes.startsWith(copy.readAll())) continue;
        copy.close();
        if (QFile::remove(file.absoluteFilePath())) ++removed;
    }
    return removed;
}

int removeStartLeftovers() {
    return removeLeftoversOf(sDataPath) + removeMatching(maintenanceFolder(), QStringLiteral("[0-9]{6}\\.dat"));
}

}  // namespace jxc
