/*
 * Runs the real report code and reads back what it produced. The PdfReports tests print into a PDF
 * file in a temporary folder and take its text out with pdftotext; the others check word wrapping,
 * the recognition of numbers, the page layouts kept in PrintSetup and the preview window. Preview
 * and progress windows are modal and hold up the test's own code, so timers armed beforehand look
 * into them from inside their event loop.
 */
#include "common/PrintAdapters.h"
#include "common/ReportPrinter.h"
#include "common/ReportLayout.h"
#include "common/ReportPreview.h"
#include "common/CurrentPrinter.h"

#include "data/Globals.h"
#include "platform/Clock.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QtTest/QTest>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

using test::pdfText;

// Prints through the adapters on a printer the print setup set to a PDF file
// of the test's folder.
struct PdfReports : ::testing::Test {
    // Has to stand before pdf, which is initialised from it; members are initialised in the order
    // of their declaration.
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    // Fixes the print date, which the page footers show as 2024-03-15.
    ScopedTestClock clock{QDateTime(QDate(2024, 3, 15), QTime(9, 0))};
    QString pdf = dir.file("report.pdf");
    QPrinter printer{QPrinter::HighResolution};
    void SetUp() override {
        // A skip leaves SetUp here, but GoogleTest still runs TearDown, which therefore must not
        // count on the lines below having run.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The source hands out a pointer to a member of this fixture, so it is taken back in
        // TearDown before the printer is destroyed.
        setCurrentPrinterSource([this] { return &printer; });
        sCzyName = QStringLiteral("王会计");
    }
    void TearDown() override {
        setCurrentPrinterSource({});
        // The adapters keep their component between prints; releasing it lets the next test start
        // with a new one.
        releaseReportComponent();
        colPrintNames.clear();
        colPrintValues.clear();
        sCzyName.clear();
    }
};

TEST_F(PdfReports, ThreePageTableWithSummaryAndPageNumbersButNoPasswords) {
    const QStringList captions{"序号", "货品名称", "pwd", "货品金额(入价)", "差率(差/进)"};
    QVariantList cells;
    // 100 rows of five cells. The amounts add up to 10.5 * 5050 = 53025, the figure given in the
    // summary below.
    for (int i = 1; i <= 100; ++i)
        cells << i << QStringLiteral("阿莫西林胶囊%1号").arg(i) << QStringLiteral("secret%1").arg(i) << i * 10.5
              << QStringLiteral("%1.00%").arg(i);
    colPrintNames = QStringList{"进价合计", "售价合计", "库房"};
    // One total is a number and one a text: 53025.0 has to gain its two decimals, and "60000.00"
    // must come out as it is.
    colPrintValues = QVariantMap{{"进价合计", 53025.0}, {"售价合计", "60000.00"}, {"库房", "01—总库"}};
    PrintTable(false, captions, reportCells(cells), "库房入库货品分类统计", 4);
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();

    // Blanks as pdftotext lays them out don't matter.
    const QString text = pdfText(pdf).remove(' ');
    // pdftotext ends each page with a form feed, so the empty part after the last one is skipped;
    // otherwise three pages would count as four.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains("库房入库货品分类统计")) << p;
        EXPECT_TRUE(pages[p].contains("货品金额(入价)")) << p;  // captions on every page
        EXPECT_TRUE(pages[p].contains(QStringLiteral("第%1页共3页").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains("打印日期：2024-03-15")) << p;
    }
    for (const char* cell : {"阿莫西林胶囊1号", "阿莫西林胶囊100号", "1050.00", "100.00%"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell;
    // The summary is looked for on the last page, under the end of the table.
    EXPECT_TRUE(pages[2].contains("进价合计：53025.00"));
    EXPECT_TRUE(pages[2].contains("售价合计：60000.00"));
    EXPECT_TRUE(pages[2].contains("库房：01—总库"));
    // Neither the values of the password column nor its caption may reach the paper, in whatever
    // letter case.
    EXPECT_FALSE(text.contains("secret", Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains("pwd", Qt::CaseInsensitive));
}

TEST_F(PdfReports, ListAndRecordLeaveOutThePasswordWhereverItStands) {
    QTreeWidget list;
    // Two password columns, one of them first and one with blanks and mixed case, so the match can
    // depend neither on position nor on spelling.
    list.setHeaderLabels({"PWD", "操作员", "  Pwd ", "电话"});
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(&list, {QStringLiteral("hidden%1").arg(i), QStringLiteral("操作员%1").arg(i),
                                    QStringLiteral("hush%1").arg(i), QStringLiteral("1380000000%1").arg(i)});
    // Summary items left from an earlier print don't belong under a list or a record.
    colPrintNames = QStringList{"单号"};
    colPrintValues = QVariantMap{{"单号", "RK20240315"}};
    PrintLvw(false, &list, "操作员列表");
    QString text = pdfText(pdf);
    // PrintLvw does hand the summary items to its component, as the adapter tests show, so it is
    // the report made from a list that has to leave them out.
    EXPECT_FALSE(text.contains("RK20240315"));
    EXPECT_TRUE(text.contains("制表人：王会计"));
    EXPECT_TRUE(text.contains("操作员2"));
    EXPECT_TRUE(text.contains("13800000002"));
    EXPECT_FALSE(text.contains("hidden") || text.contains("hush") || text.contains("pwd", Qt::CaseInsensitive));

    test::TempDir dbDir;
    auto db = test::openCopy(dbDir.path());
    db->execScript("CREATE TABLE 人员 (编号 TEXT, PWD TEXT, 姓名 TEXT, 备注 TEXT)");
    db->execute("INSERT INTO 人员 VALUES (?, ?, ?, ?)", {"A01", "topsecret", "李四", QVariant()});
    auto rs = Recordset::open(db, "SELECT * FROM 人员", Recordset::Type::Snapshot);
    // Without this the text of the list printed before could be read again if the record printed
    // nothing.
    QFile::remove(pdf);
    PrintRecord(false, rs.get(), "人员资料");
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains("人员资料"));
    EXPECT_TRUE(text.contains("姓名"));
    EXPECT_TRUE(text.contains("李四"));
    // The field is Null, but its caption is still printed.
    EXPECT_TRUE(text.contains("备注"));
    EXPECT_FALSE(text.contains("topsecret") || text.contains("PWD") || text.contains("RK20240315"));
}

// The list has no rows, and its single column is left out as a password. The operator is told so,
// and no file may be started.
TEST_F(PdfReports, NothingToPrintIsSaid) {
    QTreeWidget list;
    list.setHeaderLabels({"pwd"});
    PrintLvw(false, &list, "只有密码");
    EXPECT_EQ(prompter.lastText(), "没有可打印的内容！");
    EXPECT_FALSE(QFile::exists(pdf));
}

// A PDF file that cannot be written, or no printer at all: a list and a
// report tell it as a document's print does, the text alone.
TEST_F(PdfReports, AFailedPrintIsToldAloneOnEveryPath) {
    QTreeWidget list;
    list.setHeaderLabels({"编号", "名称"});
    new QTreeWidgetItem(&list, QStringList{"A001", "阿莫西林"});
    // The first path lies in a folder that does not exist, so printing cannot start. For the
    // second, an empty name turns Qt's output to a file off.
    const struct {
        QString file;  // the PDF file the setup chose; empty: no printer
        QString told;
    } cases[] = {
        {dir.file("没有这个文件夹/report.pdf"), "无法开始打印，请检查打印机是否可用。"},
        {QString(), "没有可用的打印机，请先在系统中添加打印机。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        printer.setOutputFileName(c.file);
        // Both cases share one prompter, and the exact comparison below would otherwise see the
        // messages of the first case again.
        prompter.clear();
        PrintLvw(false, &list, "货品名录");
        PrintTable(false, {"编号", "名称"}, reportCells({"A001", "阿莫西林"}), "货品库存表", 4);
        // One message from each adapter, without the "错误号" line that other errors carry.
        EXPECT_EQ(prompter.messages(), QStringList({c.told, c.told}));
        for (const auto& call : prompter.calls()) EXPECT_EQ(call.icon, Icon::Critical);
    }
}

// The expected words show the rules. A blank separates words and belongs to none; Chinese
// characters may part anywhere, but a number keeps the unit after it, as in 2盒. An opening bracket
// stays with the character after it, closing brackets and commas with the one before, so （进口），
// gives "（进" and "口），".
TEST(ReportLayout, TextsWrapOnlyBetweenWholeWords) {
    struct Case {
        const char* text;
        QStringList words;
    } cases[] = {
        {"11010002", {"11010002"}},
        {"-1475.000", {"-1475.000"}},
        {"V2402", {"V2402"}},
        {"AB-12/3 批号", {"AB-12/3", "批", "号"}},
        {"国药准字H20003289", {"国", "药", "准", "字", "H20003289"}},
        {"50mg*6片*2板", {"50mg*6片*2板"}},
        {"400盒/件", {"400盒/件"}},
        {"头孢（进口），2盒", {"头", "孢", "（进", "口），", "2盒"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unbreakableWords(QString::fromUtf8(c.text)), c.words) << c.text;

    // One unit a character: lines fill with whole words; a word wider than
    // the width stands alone rather than being broken.
    const TextMeasure chars = [](const QString& s) { return double(s.size()); };
    // "AB-12/3" takes 7 of 8 units, so a blank and 批 no longer fit. The last code is exactly 8
    // wide and still fits its line.
    EXPECT_EQ(wrapText("AB-12/3 批号 11010002", 8, chars), (QStringList{"AB-12/3", "批号", "11010002"}));
    // The first four characters fill a line. V2402 is 5 wide: it fits neither beside 片 nor within
    // the width, so it stands alone and unbroken.
    EXPECT_EQ(wrapText("复方甘草片V2402", 4, chars), (QStringList{"复方甘草", "片", "V2402"}));
    EXPECT_EQ(wrapText("1475.00", 3, chars), QStringList{"1475.00"});
    // Numbers are set right and never broken; codes and texts are not numbers.
    for (const char* number : {"12.50%", "0.5", "15.5元", "-3", "+7", "0", "-0", "5.", ".5", "-.25%", "1475.000",
                               "12\n"})
        EXPECT_TRUE(looksNumeric(QString::fromUtf8(number))) << number;
    // A leading zero before another digit marks a code, so 0012 is no number although 0 and 0.5
    // are. One line break at the end is accepted above, a blank or a second line break is not.
    // Full-width digits, exponents and thousands separators are refused too.
    for (const char* other : {"0012", "00.5", "1101000/2", "V240", "", ".", "-", "%", "1e5", "1,000", "12 ", " 12",
                              "１２", "12%%", "12元%", "1.2.3", "12\n\n", "--1"})
        EXPECT_FALSE(looksNumeric(QString::fromUtf8(other))) << other;
}

TEST(ReportPageSettings, KeptPerTitleInPrintSetup) {
    test::TempDir dir;
    auto db = test::openCopy(dir.path());
    auto rs = Recordset::open(db, "SELECT * FROM PrintSetup");
    QPageLayout layout;
    EXPECT_FALSE(ReportPrinter::loadPageLayout(*rs, "货品库存表", layout));

    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 12, 10, 12),
                                QPageLayout::Millimeter);
    ReportPrinter::savePageLayout(*rs, "货品库存表", landscape);
    ReportPrinter::savePageLayout(*rs, "货品库存表", landscape);  // replaces, no second row
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PrintSetup").toInt(), 1);
    // Read through a new recordset, so the check covers what the table holds and not the state of
    // the cursor that saved it.
    auto again = Recordset::open(db, "SELECT * FROM PrintSetup");
    ASSERT_TRUE(ReportPrinter::loadPageLayout(*again, "货品库存表", layout));
    // Compares page size, orientation and margins.
    EXPECT_TRUE(layout.isEquivalentTo(landscape));

    // Printing under that title uses the kept settings.
    ReportPrinter printer;
    // Starts false, so a true value can only come from the call.
    bool found = false;
    printer.openWithSettings(true, again.get(), "货品库存表", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// Runs `inspect` on the preview window once it is up, then closes it.
void whenPreviewShows(std::function<void(ReportPreview&)> inspect) {
    // Call this before opening the preview, since the opening call does not return until the
    // window closes. The timer fires once that window's event loop runs. The function is copied
    // into the timer, but locals it refers to must live until then.
    QTimer::singleShot(0, [inspect] {
        auto* dialog = dynamic_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspect(*dialog);
        // Runs even when a failed check returned early from inspect, so the modal loop ends and
        // the test goes on.
        dialog->reject();
    });
}

// Gives two cells a row, numbered from 0: for n = 2 they are 0, 货品0, 1, 货品1.
QVariantList numberedRows(int n) {
    QVariantList cells;
    for (int i = 0; i < n; ++i)
        cells << i << QStringLiteral("货品%1").arg(i);
    return cells;
}

TEST(ReportPreview, ShowsThePagesAndKeepsWhatTheOperatorChanged) {
    test::TempDir dir;
    auto db = test::openCopy(dir.path());
    auto setup = Recordset::open(db, "SELECT * FROM PrintSetup");
    ReportPrinter report;
    report.setTitle("货品库存表");
    ASSERT_TRUE(report.buildTable({"序号", "名称"}, reportCells(numberedRows(90))));
    report.setPreview(true);

    // Without the print-setup right the page layout can't be changed.
    report.setSetupAllowed(false);
    // The results are copied out, because the window can no longer be asked once openWithSettings
    // has returned.
    int pages = 0, last = 0;
    whenPreviewShows([&](ReportPreview& d) {
        // The count is 0 until the pages have been laid out; this waits with events running.
        QTRY_VERIFY(d.pageCount() > 0);
        pages = d.pageCount();
        d.action("末页")->trigger();
        last = d.currentPage();
        for (const char* hidden : {"横向", "纵向", "页面设置"})
            EXPECT_FALSE(d.action(hidden)->isVisible()) << hidden;
    });
    // Starts true, so that the false expected below is known to have been set by the call.
    bool found = true;
    report.openWithSettings(true, setup.get(), "货品库存表", found);
    EXPECT_FALSE(found);
    EXPECT_EQ(pages, 3);
    // Pages are counted from 0, so the last of three is page 2.
    EXPECT_EQ(last, 2);

    // With it, a change made in the preview is kept for the title.
    report.setSetupAllowed(true);
    // The window is closed by reject, not by an accepting button; the changed orientation must be
    // kept all the same.
    whenPreviewShows([&](ReportPreview& d) {
        ASSERT_TRUE(d.action("横向")->isVisible());
        d.action("横向")->trigger();
    });
    report.openWithSettings(true, setup.get(), "货品库存表", found);
    QPageLayout kept;
    auto reread = Recordset::open(db, "SELECT * FROM PrintSetup");
    ASSERT_TRUE(ReportPrinter::loadPageLayout(*reread, "货品库存表", kept));
    EXPECT_EQ(kept.orientation(), QPageLayout::Landscape);
}

// A long report shows its first page before the others are laid out; the
// page count comes in the background and agrees with the pages printed.
TEST_F(PdfReports, LongReportPreviewsItsFirstPageAtOnceAndPrintsWithProgress) {
    ReportPrinter report;
    report.setTitle("货品库存表");
    ASSERT_TRUE(report.buildTable({"序号", "名称"}, reportCells(numberedRows(6000))));
    // This is the fixture's own printer, handed out by the source set in SetUp, so the report ends
    // up in the PDF file.
    QPrinter& target = currentPrinter();
    // Built directly instead of through openWithSettings. No event loop runs between here and the
    // next check, so the background count cannot have finished yet.
    ReportPreview preview(
        target, [&](const QPageLayout& page) { return report.pagesOn(page); }, [](QPrinter&) {}, true, "货品库存表");
    EXPECT_EQ(preview.pageCount(), 0);  // not yet known
    EXPECT_EQ(preview.findChild<QLabel*>("pageLabel")->text(), "第 1 页 / 共 … 页");
    EXPECT_FALSE(preview.shownImage().isNull());
    preview.showPage(5);  // a later page is laid out as it is asked for
    EXPECT_EQ(preview.currentPage(), 5);
    // Runs the event loop, in which the count of the remaining pages gets done.
    QTRY_VERIFY(preview.pageCount() > 0);
    const int pages = preview.pageCount();
    EXPECT_EQ(preview.findChild<QLabel*>("pageLabel")->text(), QStringLiteral("第 6 页 / 共 %1 页").arg(pages));

    // Printed, every page goes out under a progress window.
    QString label;
    QTimer watch;
    // Polls every millisecond, since the progress window exists only while printWithProgress is
    // running.
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Keeps the first label seen; later ticks leave it alone.
        if (auto* w = dynamic_cast<QProgressDialog*>(QApplication::activeModalWidget()); w && label.isEmpty())
            label = w->labelText();
    });
    watch.start();
    report.printWithProgress(target);
    watch.stop();
    EXPECT_TRUE(label.startsWith("正在打印“货品库存表”")) << label.toStdString();
    // One form feed a page, so this compares the printed pages with the preview's count.
    EXPECT_EQ(pdfText(pdf).count('\f'), pages);
    EXPECT_TRUE(pdfText(pdf).remove(QLatin1Char(' ')).contains(QStringLiteral("第%1页共%1页").arg(pages)));

    // 取消 stops the print and leaves no half-written file.
    QFile::remove(pdf);
    // Adds a second handler to the same timer. The first is still connected but does nothing more,
    // as its label is filled.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Waits for a progress of 3, so the print is cancelled while under way and not before it
        // began.
        if (auto* w = dynamic_cast<QProgressDialog*>(QApplication::activeModalWidget()); w && w->value() >= 3)
            w->cancel();
    });
    watch.start();
    report.printWithProgress(target);
    watch.stop();
    EXPECT_FALSE(QFile::exists(pdf));
    // Cancelling is the operator's own choice and brings no message.
    EXPECT_EQ(prompter.count(), 0);
}

}  // namespace
}  // namespace jxc
