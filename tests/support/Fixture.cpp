/*
 * Builds one data file per test program on first use and hands out writable copies of it, so that
 * no test alters the shared one.
 */
#include "tests/support/Fixture.h"

#include "data/Schema.h"
#include "data/Secrets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace jxc::test {

QString fixtureDataFile() {
    // Removed with its folder when the test program ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        // A throw leaves path uninitialised, so the next call runs the lambda again.
        if (!dir.isValid()) throw std::runtime_error("no temporary folder for the fixture data file");
        const QString p = dir.filePath("fixture.dat");
        createDeliveredFile(p);
        return p;
    }();
    return path;
}

QString copyFixture(const QString& dir) {
    const QString target = QDir(dir).filePath("clQtx.dat");
    // QFile::copy does not overwrite, so a copy left by an earlier call has to go first.
    QFile::remove(target);
    if (!QFile::copy(fixtureDataFile(), target))
        throw std::runtime_error("cannot copy the fixture data file to " + target.toStdString());
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

std::shared_ptr<Database> openCopy(const QString& dir) { return Database::open(copyFixture(dir), dbPassword1()); }

}  // namespace jxc::test
