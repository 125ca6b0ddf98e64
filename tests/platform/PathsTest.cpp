// The shop's data folder: the program folder is the user's data folder, made
// where it can be; where it can't, the folder in the way is named.
#include "platform/Paths.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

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

// A folder this user may not write into: the cause in the operator's words,
// and nothing made. Root writes whatever the permissions say, so a run as
// root runs this test again as the unprivileged user nobody.
TEST_F(PathsTest, AFolderThatMayNotBeWrittenIsNamedWithTheCause) {
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty()) GTEST_SKIP() << "runs as root, and setpriv (util-linux) is missing to run it as nobody";
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                              QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name())});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAll());
        if (!out.contains("[==========]"))  // the program did not run as nobody
            GTEST_SKIP() << "runs as root, and could not run again as nobody: " << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    const QString locked = home_.file("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(makeFolder(locked + "/a/b"), "没有在文件夹 '" + locked + "' 中写入的权限");
    EXPECT_FALSE(QFileInfo::exists(locked + "/a"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
