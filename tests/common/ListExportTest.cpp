/*
 * Runs list exports through OutList with a scripted save dialog and reads the written files back
 * from a temporary folder. A CSV file is compared as decoded text after its byte order mark, an
 * .xlsx file by searching the XML members inside its zip. The file name the prompter answers must
 * be queued before OutList is called, and numeric columns must be marked before that too, because
 * both are read during the export. The CSV escaping of formulas is checked on writeCsv directly,
 * without a list or a dialog.
 */
#include "common/ListExport.h"
#include "common/PrintAdapters.h"

#include "data/Fillers.h"
#include "platform/Paths.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
        // Pwd stands in the middle, so dropping its caption without its cells, or the reverse,
        // would shift the later columns and show in the comparison.
        list.setHeaderLabels({"编号", "名称", "Pwd", "单价", "备注"});
        // An item constructed with the list as parent belongs to the list and is deleted with it.
        new QTreeWidgetItem(&list, {"0102", "阿莫西林, 胶囊", "s3cret", "12.5", "说\"明\""});
        new QTreeWidgetItem(&list, {"A2", "维生素C", "hush", "-3", "两行\n文字"});
    }
};

// A member of an .xlsx file (a zip), read with unzip or Python; empty when
// neither is installed.
QString zipMember(const QString& zip, const QString& member) {
    QProcess p;
    if (!QStandardPaths::findExecutable("unzip").isEmpty()) {
        // The arguments go to the program as a list, without a shell, so file names with Chinese
        // characters or spaces need no quoting.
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

// The name offered ends in .xlsx, but the answer ends in .csv and a CSV file results: the
// extension of the chosen path picks the format. The slash in the title becomes an underscore,
// since it would otherwise split the name into a folder and a file.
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
    // The mark is three bytes long, hence mid(3). Quotes inside a cell are doubled, so 说"明" is
    // written as "说""明""". The line break within a cell stays a bare \n, while rows end in \r\n.
    // The Pwd column is missing from the caption row and from both data rows.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              "编号,名称,单价,备注\r\n"
              "0102,\"阿莫西林, 胶囊\",12.5,\"说\"\"明\"\"\"\r\n"
              "A2,维生素C,-3,\"两行\n文字\"\r\n");
}

// A cell that begins with =, +, - or @ gets a leading apostrophe unless the whole text is a
// number. So -3.5 and +5 pass unchanged, while -A1 and +86 138 are prefixed. The apostrophe goes
// in before the CSV quoting, as the first case shows.
TEST(CsvCells, FormulasBecomeTextNumbersAndTextStay) {
    test::TempDir dir;
    const struct {
        const char* cell;
        const char* written;
    } cases[] = {
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+86 138", "'+86 138"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-A1", "'-A1"},
        {"-3.5", "-3.5"},  // a negative number stays a number
        {"+5", "+5"},
        {"阿莫西林", "阿莫西林"},
        {"", ""},
    };
    ListTable table{{"名称"}, {}, {}};
    for (const auto& c : cases) table.rows.push_back({QString::fromUtf8(c.cell)});
    const QString path = dir.file("f.csv");
    writeCsv(path, table);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n");
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines.value(int(i) + 1), QString::fromUtf8(cases[i].written)) << cases[i].cell;
}

// Numbers only in columns whose field holds numbers: a barcode and codes
// with leading zeros stay text, quantities and prices are numbers.
TEST_F(ExportedList, XlsxCellTypesFollowTheFields) {
    QTreeWidget codes;
    codes.setHeaderLabels({"编号", "数量", "单价"});
    new QTreeWidgetItem(&codes, {"6901234567890", "12", "3.5"});
    new QTreeWidgetItem(&codes, {"0012", "-3", "0.125"});
    new QTreeWidgetItem(&codes, {"11000001", "1", "2"});
    // One type per column, in column order. 编号 is declared text although its cells look like
    // numbers.
    markNumericColumns(&codes, {FieldType::Text, FieldType::Double, FieldType::Double});
    const QString path = dir.file("codes.xlsx");
    prompter.answerPath(path);
    OutList(&codes, "编码");
    const QString sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    if (sheet.isEmpty())
        GTEST_SKIP() << "neither unzip nor python3 can read the file back";
    // In sheet XML a cell with t="s" holds an index into the shared strings, and a cell without a
    // type is a number. The closing quote after the reference keeps A2 from matching A20.
    const auto cellType = [&](const QString& ref) {
        const QRegularExpression re("<c r=\"" + ref + "\"([^>]*)>");
        const auto m = re.match(sheet);
        return !m.hasMatch() ? QString("missing") : m.captured(1).contains("t=\"s\"") ? QString("text") : QString("number");
    };
    for (const char* ref : {"A2", "A3", "A4"}) EXPECT_EQ(cellType(ref), "text") << ref;
    for (const char* ref : {"B2", "B3", "B4", "C2", "C3", "C4"}) EXPECT_EQ(cellType(ref), "number") << ref;
    const QString strings = zipMember(path, "xl/sharedStrings.xml");
    // As a number, 0012 would come back as 12; finding the full codes among the shared strings
    // shows that their digits were kept.
    for (const char* code : {"6901234567890", "0012", "11000001"}) EXPECT_TRUE(strings.contains(code)) << code;
    EXPECT_TRUE(sheet.contains("<v>0.125</v>"));
}

TEST_F(ExportedList, XlsxHoldsTextsNumbersAndNoPassword) {
    // The types count all five columns of the list, the Pwd column included, even though that
    // column is left out of the file.
    markNumericColumns(&list, {FieldType::Text, FieldType::Text, FieldType::Text, FieldType::Double, FieldType::Text});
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
    // Neither the caption nor a value of the password column may reach the file.
    EXPECT_FALSE(strings.contains("s3cret") || strings.contains("hush") || strings.contains("Pwd"));
    EXPECT_TRUE(sheet.contains("<v>12.5</v>"));  // numbers stay numbers, codes stay text
    EXPECT_TRUE(sheet.contains("<v>-3</v>"));
    // 102 is what the code 0102 would turn into if it were stored as a number.
    EXPECT_FALSE(sheet.contains("<v>102</v>"));
    // The title given to OutList is looked for in workbook.xml, where the sheet names are kept.
    EXPECT_TRUE(zipMember(path, "xl/workbook.xml").contains("库存列表"));
}

TEST_F(ExportedList, CancelWritesNothingAndFailuresAreReported) {
    // An empty path stands for a cancelled dialog: no message and no file.
    prompter.answerPath("");
    OutList(&list, "库存列表");
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // An existing file stays as it was when the export fails.
    const QString blocked = dir.file("no/such/folder/x.csv");
    // The parent folders do not exist, so the file cannot be opened for writing. Exactly one
    // message follows, with the error number on its first line and the reason after it.
    prompter.answerPath(blocked);
    OutList(&list, "库存列表");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith("错误号：5\n无法写入文件"));
}

}  // namespace
}  // namespace jxc
