// The settings store: empty versus missing entries, sections that are folder
// paths, Chinese text, deletion, and visibility to another store instance.
#include "platform/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace jxc;

namespace {

// Every test shares this name, and since it isn't ASCII each of them also sends Chinese text
// through the store's handling of application names.
const QString kApp = QStringLiteral("澄岭通用进销存系统");

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder
// and leaves nothing behind for the next.
class SettingsTest : public ::testing::Test {
protected:
    // Must stay declared before folder_: members are built in order and folder_ reads dir_.path().
    // Destruction runs in reverse, so the folder override ends before the directory is removed.
    QTemporaryDir dir_;
    ScopedSettingsFolder folder_{dir_.path()};
};

TEST_F(SettingsTest, MissingEntryGivesTheDefaultAndEmptyEntryGivesEmpty) {
    // The last argument is what a missing entry reads as. HasSetting is asked after that read, so
    // a read that stored its default would be caught.
    EXPECT_EQ(GetSetting(kApp, "Options", "BackUpPath", "def"), QStringLiteral("def"));
    EXPECT_FALSE(HasSetting(kApp, "Options", "BackUpPath"));
    EXPECT_TRUE(GetSetting(kApp, "Options", "BackUpPath").isEmpty());

    // A null string still creates an entry, and from then on "def" must no longer come back. Null
    // and empty compare equal in Qt, so the check below accepts either.
    SaveSetting(kApp, "Options", "BackUpPath", QString());
    EXPECT_TRUE(HasSetting(kApp, "Options", "BackUpPath"));
    EXPECT_EQ(GetSetting(kApp, "Options", "BackUpPath", "def"), QString());

    SaveSetting(kApp, "Options", "BackUpPath", "/backup");
    EXPECT_EQ(GetSetting(kApp, "Options", "BackUpPath", "def"), QStringLiteral("/backup"));
}

TEST_F(SettingsTest, FolderPathSectionsAreDistinct) {
    // The names differ in one detail at a time: a longer last part, a trailing slash, a parent
    // folder, the direction of the slashes. QSettings treats slashes as group separators and an
    // INI file gives "General", brackets, "=" and ";" their own meaning, so raw names would
    // collide or be misread.
    const QString sections[] = {
        QStringLiteral("/opt/jxc"),
        QStringLiteral("/opt/jxc2"),
        QStringLiteral("/opt/jxc/"),
        QStringLiteral("/opt"),
        QStringLiteral("C:\\Program Files\\x"),
        QStringLiteral("C:/Program Files/x"),
        QStringLiteral("C:\\Program Files\\x\\y"),
        QStringLiteral("D:\\进销存 100%"),
        QStringLiteral("General"),
        QStringLiteral("[a]=b;c#d"),
    };
    // All sections are written before the first is read. If two names shared one place, the later
    // write would replace the earlier value, and since each value contains its own section name
    // the read would show it.
    for (const QString& s : sections)
        SaveSetting(kApp, s, "DataPath", s + QStringLiteral("|data"));
    for (const QString& s : sections)
        EXPECT_EQ(GetSetting(kApp, s, "DataPath"), s + QStringLiteral("|data")) << s.toStdString();

    // The section named after a folder is not split into groups.
    EXPECT_FALSE(HasSetting(kApp, "/opt", "jxc/DataPath"));
    EXPECT_FALSE(HasSetting(kApp, "C:", "Program Files"));
    // Deletion must match the whole name: the longer sibling, the same path with a trailing slash
    // and the parent all keep their entries.
    DeleteSetting(kApp, "/opt/jxc");
    EXPECT_FALSE(HasSetting(kApp, "/opt/jxc", "DataPath"));
    EXPECT_TRUE(HasSetting(kApp, "/opt/jxc2", "DataPath"));
    EXPECT_TRUE(HasSetting(kApp, "/opt/jxc/", "DataPath"));
    EXPECT_TRUE(HasSetting(kApp, "/opt", "DataPath"));
}

// A file that holds a secret is readable by its owner alone.
TEST_F(SettingsTest, AFileHoldingASecretIsTheOwnersAlone) {
    // Only read and write bits of group and others are in the mask; the owner's own bits don't
    // affect the result.
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther;
    // An ordinary entry creates the file first, so the secret arrives in a file that already
    // exists and its permissions have to be narrowed then.
    SaveSetting(kApp, "Options", "Rows", "10");
    SaveSetting(kApp, "Secrets", "DbPassword1", "geheim");
    EXPECT_EQ(QFile::permissions(settingsFile(kApp)) & others, QFile::Permissions());
    SaveSetting(kApp, "Options", "Rows", "12");  // later writes keep it so
    EXPECT_EQ(QFile::permissions(settingsFile(kApp)) & others, QFile::Permissions());
    EXPECT_EQ(GetSetting(kApp, "Secrets", "DbPassword1"), "geheim");
}

TEST_F(SettingsTest, TextRoundTrips) {
    // Most values hold something the INI form or QSettings treats specially: commas separate
    // lists, "@Variant(" marks a serialized value, ";" begins a comment, a backslash escapes, and
    // outer blanks or line ends are easily lost.
    const QString values[] = {
        QStringLiteral("XX贸易公司货品验收进仓单(此标题可在选项设置)"),
        QStringLiteral("验收结论：以上货品质量均为合格，准予进仓。           验收人：       仓管员： "),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("a,b,c"),
        QStringLiteral("line 1\r\nline 2\nline 3"),
        QStringLiteral("@Variant(x)"),
        QStringLiteral("\"quoted\" \\ back"),
        QStringLiteral("semi;colon #hash =equal"),
        QStringLiteral("1-标准(24cm*14cm)"),
    };
    // The counter names the keys K0 to K8. It restarts at 0 before the reading loop so that each
    // value meets its own key again.
    int i = 0;
    for (const QString& v : values)
        SaveSetting(kApp, "PrintRuKuDan", QStringLiteral("K%1").arg(i++), v);
    i = 0;
    for (const QString& v : values)
        EXPECT_EQ(GetSetting(kApp, "PrintRuKuDan", QStringLiteral("K%1").arg(i++)), v) << v.toStdString();
}

TEST_F(SettingsTest, DeleteSettingRemovesOneEntryOrTheSection) {
    SaveSetting(kApp, "RuKu", "Col0", "300");
    SaveSetting(kApp, "RuKu", "Col1", "1200");
    SaveSetting(kApp, "Sale", "Col0", "400");

    // With a key only that entry goes; without one, as below, the whole section goes. Sale has a
    // Col0 too and must keep it in both cases.
    DeleteSetting(kApp, "RuKu", "Col0");
    EXPECT_FALSE(HasSetting(kApp, "RuKu", "Col0"));
    EXPECT_EQ(GetSetting(kApp, "RuKu", "Col1"), QStringLiteral("1200"));

    DeleteSetting(kApp, "RuKu");
    EXPECT_FALSE(HasSetting(kApp, "RuKu", "Col1"));
    EXPECT_EQ(GetSetting(kApp, "Sale", "Col0"), QStringLiteral("400"));

    DeleteSetting(kApp, "NoSuchSection", "NoKey");  // nothing to delete is no failure
    EXPECT_EQ(GetSetting(kApp, "Sale", "Col0"), QStringLiteral("400"));
}

TEST_F(SettingsTest, ApplicationsAreSeparateAndWritesAreVisibleAtOnce) {
    SaveSetting(kApp, "System", "Title", "A");
    // The slash would act as a directory separator in a plain file name, so this name also checks
    // that such an application can be stored and read.
    SaveSetting("Other/App", "System", "Title", "B");
    EXPECT_EQ(GetSetting(kApp, "System", "Title"), QStringLiteral("A"));
    EXPECT_EQ(GetSetting("Other/App", "System", "Title"), QStringLiteral("B"));

    // The file is on disk already, readable by any other reader.
    const QString file = settingsFile(kApp);
    // These are ASSERTs because the steps below need the file. The path check also shows that the
    // test works in its temporary folder and not in the user's own settings.
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(file.startsWith(dir_.path()));
    // Reading the bytes with QFile goes round the store, so a value still held in memory would not
    // be found.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains("Title=A"));

    // A change made by another writer of the file is seen by the next read.
    {
        // QSettings writes its pending changes when destroyed, so the inner block has to close
        // before the store reads again.
        QSettings other(file, QSettings::IniFormat);
        other.setValue("System/Title", "C");
    }
    EXPECT_EQ(GetSetting(kApp, "System", "Title"), QStringLiteral("C"));
}

// No fixture here, because the test nests its own overrides. Both directories are declared before
// them and so outlive them.
TEST(SettingsFolder, ScopedFolderRestoresThePreviousOne) {
    QTemporaryDir a;
    QTemporaryDir b;
    ScopedSettingsFolder outer(a.path());
    SaveSetting(kApp, "System", "Title", "in a");
    {
        // The entry saved in the first folder must be invisible while the second is active. When
        // the block ends, the outer folder has to return, not the default one.
        ScopedSettingsFolder inner(b.path());
        EXPECT_EQ(settingsFolder(), b.path());
        EXPECT_EQ(GetSetting(kApp, "System", "Title", "missing"), QStringLiteral("missing"));
    }
    EXPECT_EQ(settingsFolder(), a.path());
    EXPECT_EQ(GetSetting(kApp, "System", "Title"), QStringLiteral("in a"));
}

}  // namespace
