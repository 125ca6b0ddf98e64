#pragma once
// A temporary folder for one test, removed afterwards.
#include <QString>
#include <QTemporaryDir>

namespace jxc::test {

class TempDir {
public:
    TempDir() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace jxc::test
