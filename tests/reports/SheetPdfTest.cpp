// The three statistics windows print their own result into a real PDF file,
// read back with pdftotext.
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "printing/PainterSurface.h"
#include "printing/Primitives.h"
#include "reports/fTongJi.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QDateTimeEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::at;

namespace {

// The windows print through the pdf member, which SetUp installs as the current printer; TearDown
// must take it away again before the member is destroyed.
class SheetPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        g_db = test::reportDatabase();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        setCurrentPrinterSource([this] { return &pdf; });
    }
    void TearDown() override {
        setCurrentPrinterSource({});
        g_Prn = nullptr;
        releaseConnection();
    }
    // The window's query over the fixture's period, printed into a file of its own.
    QString printed(fTongJi& w, const QString& file) {
        pdf.setOutputFileName(dir.file(file));
        // The dates come before the search, since a changed end date turns printing off until
        // cmdFind has run again, and click() on a disabled button does nothing.
        w.dtpTimeStart->setDateTime(at("2024-03-05 08:00"));
        w.dtpEnd->setDateTime(at("2024-03-06 17:30"));
        w.cmdFind->click();
        w.cmdPrint->click();
        // A message shown on the way fails the test and is quoted; the text of the PDF is returned
        // all the same.
        EXPECT_EQ(p.count(), 0) << p.lastText().toStdString();
        return test::pdfText(pdf.outputFileName());
    }
    test::TempDir dir;
    // Uses dir while being constructed, so it must stay declared below it.
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter p;
    // Fixes the print date expected on the sheet, 2024-03-09.
    ScopedTestClock clock{QDateTime(QDate(2024, 3, 9), QTime(9, 0))};
    QPrinter pdf{QPrinter::HighResolution};
};

TEST_F(SheetPdf, EachWindowPrintsItsOwnSheet) {
    saveSettingText("PrintSaleTongJi", "GeShi", "2");  // rows per page of every sheet
    fTongJi ruKu(300), sale(200), diaoBo(400);
    sale.cmdFind->click();  // a later query of another window changes nothing below

    const QString r = printed(ruKu, "ruku.pdf");
    ASSERT_FALSE(r.isEmpty());
    // pdftotext ends each page with a form feed, so two pages give two.
    EXPECT_EQ(r.count(u'\f'), 2);  // three documents, two a page
    EXPECT_TRUE(r.contains("XX贸易有限公司入库统计明细(此标题可设置)"));
    EXPECT_TRUE(r.contains("RK1") && r.contains("RK2") && r.contains("RK3"));
    EXPECT_FALSE(r.contains("XS1"));
    EXPECT_TRUE(r.contains("400.00"));  // page 1: 100 + 300
    // Page 2 holds RK3 alone, so its amount in words is that of 200.
    EXPECT_TRUE(r.contains(GetDaXie(200.0)));
    EXPECT_TRUE(r.contains("共:2页；第2页"));
    EXPECT_TRUE(r.contains("打印日期：2024-03-09"));

    const QString s = printed(sale, "sale.pdf");
    EXPECT_TRUE(s.contains("XX贸易有限公司销售统计明细(此标题可设置)"));
    // XS3 is the third sale in the period and stands on page 2, so finding both numbers covers
    // both pages.
    EXPECT_TRUE(s.contains("XS1") && s.contains("XS3"));
    EXPECT_TRUE(s.contains("O'Brien%诊所"));
    EXPECT_TRUE(s.contains("40.00"));  // page 1: 30 + 10

    const QString d = printed(diaoBo, "diaobo.pdf");
    EXPECT_TRUE(d.contains("本页差价金额(大写)："));
    EXPECT_TRUE(d.contains("DB1") && d.contains("DB3"));
    EXPECT_TRUE(d.contains("0.00"));  // page 1: 2 + (-2)
    EXPECT_TRUE(d.contains("共:2页；第1页"));
}

}  // namespace
