#include "shell/FirstStart.h"

#include "platform/DbError.h"
#include "shell/FileCopy.h"
#include "shell/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace jxc {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString cannotRead(const QString& delivered) {
    return QStringLiteral("不能读取随系统提供的数据文件 '%1'，请重新安装本系统").arg(native(delivered));
}

DbError cannotMake(const QString& working, int number, const QString& why) {
    return DbError(number, QStringLiteral("不能建立数据文件 '%1'：%2。").arg(native(working), why));
}

// Writes what is left of `source` into the existing file `path` and puts it
// on disk. Returns the error number of the first write that failed, 0 when
// all of it is on disk; a failed read of the source throws.
int writeAll(QFile& source, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    while (error == 0 && !source.atEnd()) {
        const QByteArray chunk = source.read(kChunkBytes);
        if (chunk.isEmpty()) {
            ::close(fd);
            throw DbError(kFileAccessError, cannotRead(source.fileName()));
        }
        for (qsizetype done = 0; error == 0 && done < chunk.size();) {
            const ssize_t n = ::write(fd, chunk.constData() + done, size_t(chunk.size() - done));
            if (n >= 0) done += n;
            else if (errno != EINTR) error = errno;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

QString makeDefaultDataFile(const QString& delivered) {
    const QString working = defaultDataFile();
    if (QFileInfo::exists(working)) return working;
    const QString folder = QFileInfo(working).absolutePath();
    QFile source(delivered);
    if (!QFileInfo(delivered).isFile())
        throw cannotMake(working, err::FileNotFound,
                         QStringLiteral("找不到随系统提供的数据文件 '%1'，请重新安装本系统").arg(native(delivered)));
    if (const QString problem = makeFolder(folder); !problem.isEmpty())
        throw cannotMake(working, kFileAccessError, problem);
    if (!source.open(QIODevice::ReadOnly))
        throw cannotMake(working, kFileAccessError, cannotRead(delivered));
    removeUnfinishedCopiesOf(working, delivered);
    try {
        TempBeside copy(working);
        if (const int error = writeAll(source, copy.path()))
            throw DbError(kFileAccessError, folderWriteProblem(folder, error));
        try {
            verifyDataFile(copy.path());
        } catch (const std::exception&) {
            // What the check found is the engine's wording; the operator needs the file and what to do.
            throw DbError(err::NotDatabase,
                          QStringLiteral("随系统提供的数据文件 '%1' 已经损坏，请重新安装本系统").arg(native(delivered)));
        }
        QFile::setPermissions(copy.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther);
        copy.placeAsNew();  // false: a start at the same moment made it first, and that one is kept
    } catch (const DbError& e) {
        throw cannotMake(working, e.number(), e.description());
    }
    return working;
}

}  // namespace jxc
