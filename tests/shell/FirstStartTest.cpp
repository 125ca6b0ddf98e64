// The first start: the shop's data file is made once from the delivered file
// and never replaces one that is there. Where it can't be made (a read-only
// disk, a file where the folder should be, a full disk, a damaged or
// unreadable delivered file) the start says why, and no unfinished file stays
// behind; neither does one that an earlier, killed start left.
#include "data/Globals.h"
#include "data/Secrets.h"
#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "shell/FileCopy.h"
#include "shell/FirstStart.h"
#include "shell/Login.h"
#include "shell/Maintenance.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace jxc {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file in the folder, hidden ones too ("<none>" when it isn't a folder).
QStringList filesIn(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return {"<none>"};
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A small disk of its own (tmpfs) mounted at a folder, in a mount namespace
// of this test's own, so that nothing of it is seen outside the test program
// or outlives it. Where mounting isn't allowed, whyNot() says why.
class ScratchDisk {
public:
    ScratchDisk(const QString& folder, const QString& options) : folder_(QFile::encodeName(folder)) {
        if (!privateMounts()) return;
        QDir().mkpath(folder);
        if (::mount("jxc-test", folder_.constData(), "tmpfs", 0, options.toLatin1().constData()) == 0) mounted_ = true;
        else whyNot_ = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    ~ScratchDisk() {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    bool makeReadOnly() {
        return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    bool privateMounts() {
        static const QString why = [] {
            if (::unshare(CLONE_NEWNS) != 0) return QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("private mounts: ") + QString::fromLocal8Bit(std::strerror(errno));
            return QString();
        }();
        whyNot_ = why;
        return why.isEmpty();
    }
    QByteArray folder_;
    bool mounted_ = false;
    QString whyNot_;
};

// Root reads a file whatever its permissions say. While this lives, the
// thread sets aside the two capabilities that let it, so that a file without
// read permission can't be read; ok() is false where they can't be.
class NoReadOverride {
public:
    NoReadOverride() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~NoReadOverride() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    bool ok() const { return ::geteuid() != 0 || lowered_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

class FirstStartTest : public ::testing::Test {
protected:
    FirstStartTest() {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home()));
        QDir().mkpath(dir_.file("share"));
        deliverAgain();
    }
    ~FirstStartTest() override {
        disk_.reset();  // before the folder it is mounted on goes
        qputenv("XDG_DATA_HOME", saved_);
    }
    QString home() const { return dir_.file("home"); }
    QString folder() const { return home() + "/" + QCoreApplication::applicationName(); }
    QString working() const { return folder() + "/clQtx.dat"; }
    QString delivered() const { return dir_.file("share/clQtx.dat"); }
    void deliverAgain() {
        QFile::remove(delivered());
        QFile::copy(test::fixtureDataFile(), delivered());
    }
    // The data home on a disk of its own; false (with the reason) where that can't be.
    bool homeOnDisk(const QString& options) {
        disk_ = std::make_unique<ScratchDisk>(home(), options);
        why_ = disk_->whyNot();
        return disk_->mounted();
    }
    // `path` (the data home or its folder) where nothing can be written: on
    // a disk of its own made read-only, or, where no disk can be mounted and
    // permissions bind this user, by its permissions. The words of the cause
    // go to readOnlyCause_; false (with the reason) where neither can be.
    bool readOnly(const QString& path) {
        if (homeOnDisk("size=1m")) {
            QDir().mkpath(path);
            readOnlyCause_ = "文件夹 '" + path + "' 所在的磁盘是只读的";
            return disk_->makeReadOnly();
        }
        if (::geteuid() == 0) return false;  // root writes whatever the permissions say
        QDir().mkpath(path);
        readOnlyCause_ = "没有在文件夹 '" + path + "' 中写入的权限";
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    void writableAgain() {
        disk_.reset();
        for (const QString& path : {home(), folder()})
            if (QFileInfo(path).isDir()) QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The message of the failed first start, "" when it made the file.
    QString failure() {
        try {
            EXPECT_EQ(makeDefaultDataFile(delivered()), working());
            return {};
        } catch (const DbError& e) {
            return e.description();
        }
    }

    test::TempDir dir_;
    QByteArray saved_;
    std::unique_ptr<ScratchDisk> disk_;
    QString why_;
    QString readOnlyCause_;
    std::unique_ptr<NoReadOverride> noRead_;
};

TEST_F(FirstStartTest, TheDeliveredFileBecomesTheShopsFileOnceAndNeverReplacesIt) {
    QFile::setPermissions(delivered(), QFileDevice::ReadOwner);  // as installed: read-only
    EXPECT_EQ(failure(), "");
    EXPECT_EQ(bytesOf(working()), bytesOf(delivered()));
    EXPECT_EQ(Database::open(working(), dbPassword1())->scalar("SELECT 姓名 FROM Users").toString(), "admin");
    EXPECT_TRUE(QFileInfo(working()).permissions().testFlag(QFileDevice::WriteOwner));
    EXPECT_EQ(filesIn(folder()), QStringList{"clQtx.dat"});  // no temporary file left

    // From then on it is the shop's: a later start, even with a damaged
    // delivered file or on a disk that can't be written, leaves it alone.
    writeBytes(working(), "the shop's documents");
    QFile::setPermissions(delivered(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeBytes(delivered(), "a damaged delivered file");
    EXPECT_EQ(failure(), "");
    EXPECT_EQ(bytesOf(working()), "the shop's documents");

    // A copy that finds the name taken when it is ready keeps out of the way.
    QFile::remove(working());
    {
        TempBeside copy(working());
        writeBytes(copy.path(), "made by this start");
        writeBytes(working(), "made by another start meanwhile");
        EXPECT_FALSE(copy.placeAsNew());
    }
    EXPECT_EQ(bytesOf(working()), "made by another start meanwhile");
    EXPECT_EQ(filesIn(folder()), QStringList{"clQtx.dat"});
}

// Each way the file can't be made: the message names the folder and the
// cause, the folder holds nothing afterwards, and the next start, once the
// cause is gone, makes the file.
TEST_F(FirstStartTest, WhereTheFileCannotBeMadeTheStartSaysWhyAndLeavesNothing) {
    const QString cannot = "不能建立数据文件 '" + working() + "'：";
    struct Case {
        const char* name;
        std::function<bool()> arrange;  // false: skipped, why_ says why
        std::function<QString()> message;  // after arrange
        std::function<void()> mend;
    } cases[] = {
        {"read-only data home", [&] { return readOnly(home()); },
         [&] { return cannot + readOnlyCause_ + "。"; }, [&] { writableAgain(); }},
        {"read-only data folder", [&] { return readOnly(folder()); },
         [&] { return cannot + readOnlyCause_ + "。"; }, [&] { writableAgain(); }},
        {"a file where the folder should be",
         [&] {
             QDir().mkpath(home());
             writeBytes(folder(), "not a folder");
             return true;
         },
         [&] { return cannot + "'" + folder() + "' 是一个文件，不是文件夹。"; }, [&] { QFile::remove(folder()); }},
        {"a full disk", [&] { return homeOnDisk("size=64k"); },  // the delivered file is larger
         [&] { return cannot + "文件夹 '" + folder() + "' 所在的磁盘空间不足。"; }, [&] { writableAgain(); }},
        {"a damaged delivered file",
         [&] {
             QFile f(delivered());
             if (!f.open(QIODevice::ReadWrite)) return false;
             f.seek(f.size() / 2);
             f.write(QByteArray(2048, '\x5a'));
             return true;
         },
         [&] { return cannot + "随系统提供的数据文件 '" + delivered() + "' 已经损坏，请重新安装本系统。"; }, [&] { deliverAgain(); }},
        {"a delivered file cut short",
         [&] { return QFile::resize(delivered(), QFileInfo(delivered()).size() / 2); },
         [&] { return cannot + "随系统提供的数据文件 '" + delivered() + "' 已经损坏，请重新安装本系统。"; }, [&] { deliverAgain(); }},
        {"no delivered file", [&] { return QFile::remove(delivered()); },
         [&] { return cannot + "找不到随系统提供的数据文件 '" + delivered() + "'，请重新安装本系统。"; },
         [&] { deliverAgain(); }},
        {"an unreadable delivered file",
         [&] {
             noRead_ = std::make_unique<NoReadOverride>();
             if (!noRead_->ok()) why_ = "the capabilities of root could not be set aside";
             return noRead_->ok() && QFile::setPermissions(delivered(), {});
         },
         [&] { return cannot + "不能读取随系统提供的数据文件 '" + delivered() + "'，请重新安装本系统。"; },
         [&] {
             noRead_.reset();
             deliverAgain();
         }},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        why_.clear();
        if (!c.arrange()) {
            ASSERT_FALSE(why_.isEmpty()) << "the case could not be arranged";
            skipped << QString(c.name) + ": " + why_;
            continue;
        }
        EXPECT_EQ(failure(), c.message());
        const QStringList left = filesIn(folder());
        EXPECT_TRUE(left.isEmpty() || left == QStringList{"<none>"}) << left.join(' ').toStdString();

        c.mend();
        EXPECT_EQ(failure(), "");
        EXPECT_EQ(filesIn(folder()), QStringList{"clQtx.dat"});
        QDir(folder()).removeRecursively();
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("; ").toStdString();
}

// Copies that killed starts left behind: a held temporary file whose holder
// is gone, and the visible "clQtx.dat." + six letters of earlier versions
// when its bytes are only the beginning of the delivered file. Other files
// of such a name stay.
TEST_F(FirstStartTest, CopiesThatKilledStartsLeftGoAtTheNextStart) {
    QDir().mkpath(folder());
    const QByteArray empty = bytesOf(delivered());
    writeBytes(folder() + "/.clQtx.dat.k1ll3d", empty.left(5000));
    writeBytes(folder() + "/clQtx.dat.Ab12Cd", empty.left(70000));
    writeBytes(folder() + "/clQtx.dat.Zz99Yy", empty);
    writeBytes(folder() + "/clQtx.dat.backup", "the shop's own copy");
    QByteArray changed = empty.left(3000);
    changed[10] = char(changed[10] ^ 1);
    writeBytes(folder() + "/clQtx.dat.Xy34Zw", changed);

    EXPECT_EQ(failure(), "");
    EXPECT_EQ(filesIn(folder()), QStringList({"clQtx.dat", "clQtx.dat.Xy34Zw", "clQtx.dat.backup"}));
    EXPECT_EQ(bytesOf(working()), empty);
}

// The login asks about a file it can't make as about one it can't open, with
// the cause in place of the engine's "file not found".
TEST_F(FirstStartTest, TheLoginNamesTheCauseAndOffersToEnd) {
    test::TempDir settingsDir;
    ScopedSettingsFolder settings{settingsDir.path()};
    test::ScriptedPrompter prompts;
    QDir().mkpath(home());
    writeBytes(folder(), "not a folder");
    LoginServices services = defaultLoginServices();
    services.defaultDataFile = [this] { return makeDefaultDataFile(delivered()); };
    LoginController login(services);
    prompts.answer(Answer::Yes);
    login.load();
    EXPECT_EQ(prompts.messages(), QStringList("不能建立数据文件 '" + working() + "'：'" + folder()
                                              + "' 是一个文件，不是文件夹。终止系统运行吗?"));
    EXPECT_TRUE(login.gaveUp());
    EXPECT_EQ(bytesOf(folder()), "not a folder");
    sDataPath.clear();
}

}  // namespace
}  // namespace jxc
