#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace jxc {

QString installFolder() { return QCoreApplication::applicationDirPath(); }

QString programFolder() {
    const QString install = installFolder();
    if (QFileInfo(install).isWritable()) return install;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString programFile(const QString& name) {
    const QString inProgram = QDir(programFolder()).filePath(name);
    if (QFileInfo::exists(inProgram)) return inProgram;
    const QString inInstall = QDir(installFolder()).filePath(name);
    return QFileInfo::exists(inInstall) ? inInstall : inProgram;
}

}  // namespace jxc
