// The shop's data folder: the program folder is the user's data folder, made
// where it can be; where it can't, the folder in the way is named.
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
    void TearDown() override { qputenv("XDG_DATA_HOME", saved_); }
    void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    test::TempDir home_;
    QByteArray saved_;
};

TEST_F(PathsTest, TheProgramFolderIsTheUsersDataFolder) {
    const QString expected = home_.file("data/") + QCoreApplication::applicationName();
    EXPECT_EQ(programFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());  // made when missing
    EXPECT_NE(programFolder(), installFolder());
    EXPECT_EQ(defaultDataFile(), expected + "/clQtx.dat");
}

TEST_F(PathsTest, AFolderIsMadeWithItsParentsOrTheFileInTheWayIsNamed) {
    EXPECT_EQ(makeFolder(home_.file("a/b/c")), "");
    EXPECT_TRUE(QFileInfo(home_.file("a/b/c")).isDir());
    EXPECT_EQ(makeFolder(home_.file("a/b/c")), "");  // already there

    touch(home_.file("a/file"));
    const QString inTheWay = "'" + home_.file("a/file") + "' 是一个文件，不是文件夹";
    EXPECT_EQ(makeFolder(home_.file("a/file")), inTheWay);
    EXPECT_EQ(makeFolder(home_.file("a/file/x/y")), inTheWay);
    EXPECT_FALSE(QFileInfo::exists(home_.file("a/file/x")));
}

}  // namespace
