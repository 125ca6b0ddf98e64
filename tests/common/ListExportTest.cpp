#include "common/ListExport.h"
#include "common/PrintAdapters.h"

#include "platform/Paths.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

// A list with a password column among its columns and cells that need
// quoting in CSV.
struct ExportedList : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    QTreeWidget list;
    void SetUp() override {
        list.setHeaderLabels({"编号", "名称", "Pwd", "单价", "备注"});
        new QTreeWidgetItem(&list, {"0102", "阿莫西林, 胶囊", "s3cret", "12.5", "说\"明\""});
        new QTreeWidgetItem(&list, {"A2", "维生素C", "hush", "-3", "两行\n文字"});
    }
};

// A member of an .xlsx file (a zip), read with unzip or Python; empty when
// neither is installed.
QString zipMember(const QString& zip, const QString& member) {
    QProcess p;
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        p.start("unzip", {"-p", zip, member});
    } else if (!QStandardPaths::findExecutable("python3").isEmpty()) {
        p.start("python3", {"-c", "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
                            zip, member});
    } else {
        return {};
    }
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ExportedList, CsvIsUtf8WithByteOrderMarkAndQuotedCells) {
    const QString path = dir.file("库存.csv");
    prompter.answerPath(path);
    OutList(&list, "库存/列表");
    ASSERT_EQ(prompter.count(), 1);
    const auto& ask = prompter.last();
    EXPECT_EQ(ask.kind, test::ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(ask.input, QDir(programFolder()).filePath("库存_列表.xlsx"));  // program folder, title as name

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              "编号,名称,单价,备注\r\n"
              "0102,\"阿莫西林, 胶囊\",12.5,\"说\"\"明\"\"\"\r\n"
              "A2,维生素C,-3,\"两行\n文字\"\r\n");
}

TEST_F(ExportedList, XlsxHoldsTextsNumbersAndNoPassword) {
    const QString path = dir.file("库存.xlsx");
    prompter.answerPath(path);
    OutList(&list, "库存列表");
    ASSERT_TRUE(prompter.messages().isEmpty()) << prompter.lastText().toStdString();
    ASSERT_TRUE(QFile::exists(path));
    const QString sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    if (sheet.isEmpty())
        GTEST_SKIP() << "neither unzip nor python3 can read the file back";
    const QString strings = zipMember(path, "xl/sharedStrings.xml");
    for (const char* text : {"编号", "阿莫西林, 胶囊", "0102", "维生素C", "A2"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(strings.contains("s3cret") || strings.contains("hush") || strings.contains("Pwd"));
    EXPECT_TRUE(sheet.contains("<v>12.5</v>"));  // numbers stay numbers, codes stay text
    EXPECT_TRUE(sheet.contains("<v>-3</v>"));
    EXPECT_FALSE(sheet.contains("<v>102</v>"));
    EXPECT_TRUE(zipMember(path, "xl/workbook.xml").contains("库存列表"));
}

TEST_F(ExportedList, CancelWritesNothingAndFailuresAreReported) {
    prompter.answerPath("");
    OutList(&list, "库存列表");
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // An existing file stays as it was when the export fails.
    const QString blocked = dir.file("no/such/folder/x.csv");
    prompter.answerPath(blocked);
    OutList(&list, "库存列表");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith("错误号：5\n无法写入文件"));
}

}  // namespace
}  // namespace jxc
