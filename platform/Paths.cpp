/*
 * Works out file locations from two roots, the folder of the executable and the user's data
 * folder, and makes folders with a reason when that fails. The path functions build on the two
 * root functions and ask the system anew at each call. makeFolder takes its texts from
 * folderWriteProblem and fileInTheWay.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>

namespace jxc {

namespace {
const QString kDataFileName = QStringLiteral("clQtx.dat");

QString fileInTheWay(const QString& path) {
    return QStringLiteral("'%1' 是一个文件，不是文件夹").arg(QDir::toNativeSeparators(path));
}
}  // namespace

QString installFolder() { return QCoreApplication::applicationDirPath(); }

QString programFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

// The program folder wins when both hold the file. When neither does, its path is still returned,
// so the result may name a file that does not exist.
QString programFile(const QString& name) {
    const QString inProgram = QDir(programFolder()).filePath(name);
    if (QFileInfo::exists(inProgram)) return inProgram;
    const QString inInstall = QDir(installFolder()).filePath(name);
    return QFileInfo::exists(inInstall) ? inInstall : inProgram;
}

QString deliveredDataFile() {
    return QDir::cleanPath(installFolder() + QStringLiteral("/../share/jxc/") + kDataFileName);
}

QString defaultDataFile() { return QDir(programFolder()).filePath(kDataFileName); }

QString folderWriteProblem(const QString& folder, int errnum) {
    const QString f = QDir::toNativeSeparators(folder);
    switch (errnum) {
    case EROFS: return QStringLiteral("文件夹 '%1' 所在的磁盘是只读的").arg(f);
    case EACCES:
    case EPERM: return QStringLiteral("没有在文件夹 '%1' 中写入的权限").arg(f);
    case ENOSPC: return QStringLiteral("文件夹 '%1' 所在的磁盘空间不足").arg(f);
    case EDQUOT: return QStringLiteral("文件夹 '%1' 所在磁盘的使用配额已满").arg(f);
    case ENOTDIR: return fileInTheWay(folder);
    default:
        // The system's own wording is English: its error number instead.
        return QStringLiteral("不能写入文件夹 '%1'（系统错误号 %2）").arg(f).arg(errnum);
    }
}

QString makeFolder(const QString& folder) {
    // The folders to make, from the nearest one that exists down.
    QStringList missing;
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    // Climbs until something exists: with only /a there, /a/b/c leaves /a/b and /a/b/c in
    // `missing`, parents first, as mkdir makes one level at a time.
    while (!QFileInfo::exists(existing)) {
        missing.prepend(existing);
        const QString up = QFileInfo(existing).path();
        // The root is its own parent; without this the climb would not end.
        if (up == existing) break;
        existing = up;
    }
    if (!QFileInfo(existing).isDir()) return fileInTheWay(existing);
    for (const QString& path : missing) {
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) continue;
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        // Names the parent, because that is the folder mkdir had to write into.
        if (error != EEXIST) return folderWriteProblem(QFileInfo(path).path(), error);
        if (!QFileInfo(path).isDir()) return fileInTheWay(path);  // a dangling link, or made meanwhile
    }
    return {};
}

}  // namespace jxc
