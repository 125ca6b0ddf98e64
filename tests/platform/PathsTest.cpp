// The shop's data folder: the program folder is the user's data folder, and
// the data file of a first start is made there once from the delivered file.
#include "platform/Paths.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.file("data").toLocal8Bit());
    }
    void TearDown() override {
        QFile::setPermissions(delivered(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("XDG_DATA_HOME", saved_);
    }
    QString delivered() const { return home_.file("share/clQtx.dat"); }
    void deliver(const QByteArray& bytes) {
        QDir().mkpath(home_.file("share"));
        QFile f(delivered());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QFile::setPermissions(delivered(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    test::TempDir home_;
    QByteArray saved_;
};

TEST_F(PathsTest, TheProgramFolderIsTheUsersDataFolder) {
    const QString expected = home_.file("data/") + QCoreApplication::applicationName();
    EXPECT_EQ(programFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());  // made when missing
    EXPECT_NE(programFolder(), installFolder());
}

TEST_F(PathsTest, AFirstStartCopiesTheDeliveredFileOnceAndNeverReplacesIt) {
    const QByteArray shipped(3 * (1 << 20) + 17, 'd');  // more than one chunk of the copy
    deliver(shipped);
    const QString working = QDir(programFolder()).filePath("clQtx.dat");

    EXPECT_EQ(defaultDataFile(delivered()), working);
    EXPECT_EQ(bytesOf(working), shipped);
    EXPECT_TRUE(QFileInfo(working).isWritable()) << "a read-only delivered file gives a working file the shop can write";
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"clQtx.dat"});  // no temporary left

    // The shop's data from then on: a later start (or a newer delivered file) leaves it alone.
    {
        QFile f(working);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the shop's documents");
    }
    QFile::setPermissions(delivered(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    deliver("a newer empty file");
    EXPECT_EQ(defaultDataFile(delivered()), working);
    EXPECT_EQ(bytesOf(working), "the shop's documents");
    EXPECT_EQ(bytesOf(delivered()), "a newer empty file");
}

TEST_F(PathsTest, WithoutADeliveredFileNothingIsMade) {
    const QString working = QDir(programFolder()).filePath("clQtx.dat");
    EXPECT_EQ(defaultDataFile(home_.file("share/none.dat")), working);  // the opening reports it
    EXPECT_FALSE(QFileInfo::exists(working));
}

}  // namespace
