#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace jxc {

namespace {
const QString kDataFileName = QStringLiteral("clQtx.dat");
}

QString installFolder() { return QCoreApplication::applicationDirPath(); }

QString programFolder() {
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

QString deliveredDataFile() {
    return QDir::cleanPath(installFolder() + QStringLiteral("/../share/jxc/") + kDataFileName);
}

QString defaultDataFile(const QString& delivered) {
    const QString working = QDir(programFolder()).filePath(kDataFileName);
    if (QFileInfo::exists(working) || !QFileInfo::exists(delivered)) return working;
    // Copy beside the target and rename: a start that is killed half-way
    // leaves no half file under the data file's name.
    QTemporaryFile copy(working + QStringLiteral(".XXXXXX"));
    QFile source(delivered);
    if (!copy.open() || !source.open(QIODevice::ReadOnly)) return working;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) return working;
    }
    if (!copy.flush()) return working;
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // rename() refuses an existing target: a copy started at the same moment wins.
    if (copy.rename(working)) copy.setAutoRemove(false);
    return working;
}

}  // namespace jxc
