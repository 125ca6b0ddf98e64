// Printing for real: a receipt through QPrinter into a PDF file read back with
// pdftotext, the messages of a print that can't or wouldn't print, and the
// preview window drawn offscreen.
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/PainterSurface.h"
#include "printing/Primitives.h"
#include "printing/TblPrint.h"
#include "printing/fPrint.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/PdfText.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

using test::pdfText;

DocSnapshot receipt(int lines) {
    DocSnapshot s;
    s.header = {{QStringLiteral("cboGHS"), QStringLiteral("岚溪药材公司")},
                {QStringLiteral("dtpDate"), QDate(2026, 12, 17)},
                {QStringLiteral("txtDanHao"), QStringLiteral("RK20261217001")},
                {QStringLiteral("lblRuKuSum"), QStringLiteral("487.50")}};
    for (int i = 1; i <= lines; ++i)
        s.lines.push_back({QString::number(i), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("阿莫西林%1").arg(i), QStringLiteral("0.25g"), QStringLiteral("华北"),
                           QStringLiteral("盒"), QString::number(i), QStringLiteral("1.5"), QString(), QString(),
                           QString(), QStringLiteral("2"), QStringLiteral("B%1").arg(i), QStringLiteral("2027-01-01"),
                           QStringLiteral("Z%1").arg(i), QStringLiteral("华北制药"), QStringLiteral("胶囊"),
                           QStringLiteral("1*24")});
    return s;
}

class PrintOutput : public ::testing::Test {
protected:
    void SetUp() override {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file(QStringLiteral("out.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        setCurrentPrinterSource([this] { return &pdf; });
        saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QStringLiteral("15"));
        sCzyName = QStringLiteral("张三");
    }
    void TearDown() override {
        setCurrentPrinterSource({});
        g_Grd = nullptr;
        g_Prn = nullptr;
    }
    // The preview window of a receipt of `lines` lines in layout 1, six a page.
    std::unique_ptr<fPrint> preview(int lines) {
        saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QStringLiteral("6"));
        TblPrint p;
        p.iPrintMode = pmRuKu1;
        p.oGrd = receipt(lines);
        p.SetInfo();
        auto w = std::make_unique<fPrint>();
        w->ResizePaper();
        w->show();
        return w;
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter prompter;
    QPrinter pdf{QPrinter::HighResolution};
};

}  // namespace

TEST_F(PrintOutput, ReceiptPrintedIntoAPdfFile) {
    TblPrint p;
    p.iPrintMode = pmRuKu1;
    p.oGrd = receipt(25);
    p.doPrint();
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    const QString text = pdfText(pdf.outputFileName());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    EXPECT_EQ(text.count(u'\f'), 2);  // two pages
    for (int i = 1; i <= 25; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    // Page sums: 1.5 × (1 + ... + 15) and 1.5 × (16 + ... + 25), in capitals.
    EXPECT_TRUE(text.contains(QStringLiteral("壹佰捌拾元整"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("叁佰零柒元伍角整")));
    EXPECT_TRUE(text.contains(QStringLiteral("共:2页；第2页")));
    EXPECT_TRUE(text.contains(QStringLiteral("岚溪药材公司")));
    EXPECT_EQ(g_sngPage, 0);
    EXPECT_EQ(g_sngZoom, 1);  // the stored ratio of a layout never set up
}

TEST_F(PrintOutput, PrintsThatWouldPrintNothingAreTold) {
    struct Case {
        int code;
        int lines;
        const char16_t* rows;
        const char16_t* says;
    };
    const Case cases[] = {
        {pmDiaoBo2, 3, u"10", u"没有可打印的页面格式"},
        {0, 3, u"10", u"没有可打印的页面格式"},
        {pmRuKu1, 3, u"0", u"行数"},
        {pmRuKu1, 0, u"10", u"没有货品行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        saveSettingText(QStringLiteral("Options"), QStringLiteral("Rows"), QString::fromUtf16(c.rows));
        prompter.clear();
        TblPrint p;
        p.iPrintMode = c.code;
        p.oGrd = receipt(c.lines);
        p.doPrint();
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_TRUE(prompter.lastText().contains(QString::fromUtf16(c.says))) << prompter.lastText().toStdString();
        EXPECT_EQ(prompter.last().icon, Icon::Exclamation);
        EXPECT_FALSE(QFile::exists(pdf.outputFileName()));
    }
}

TEST_F(PrintOutput, NoPrinterIsReportedAsAFailure) {
    QPrinter none(QPrinter::HighResolution);
    none.setOutputFormat(QPrinter::NativeFormat);
    none.setPrinterName(QString());
    setCurrentPrinterSource([&none] { return &none; });
    if (printerUsable(none))
        GTEST_SKIP() << "this machine has a default print queue";
    TblPrint p;
    p.iPrintMode = pmRuKu2;
    p.oGrd = receipt(3);
    p.doPrint();
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_EQ(prompter.last().icon, Icon::Critical);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("打印机")));
    EXPECT_EQ(g_sngPage, 0);
}

TEST_F(PrintOutput, PreviewWindowShowsTheFirstPageAndKeepsItsSettings) {
    pdf.setPageSize(QPageSize(QSizeF(240, 140), QPageSize::Millimeter, QStringLiteral("单据"), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    saveSettingText(QStringLiteral("Print1"), QStringLiteral("sngLeft"), QStringLiteral("4"));
    const std::unique_ptr<fPrint> preview8 = preview(8);
    fPrint& w = *preview8;
    // At 100 % the box is two thirds of the whole page (screen measure).
    EXPECT_NEAR(g_sngZoom, 2.0 / 3, 1e-3);
    EXPECT_NEAR(w.picP->width(), 240 / 1.5 * 56.7 / 15, 2);
    EXPECT_NEAR(w.picP->height(), 140 / 1.5 * 56.7 / 15, 2);
    EXPECT_EQ(w.txtLeft->text(), QStringLiteral("4"));
    EXPECT_EQ(w.txtBi->text(), QStringLiteral("100"));
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(w.lastDrawError().isEmpty()) << w.lastDrawError().toStdString();
    const QString shots = qEnvironmentVariable("JXC_SHOT_DIR");
    if (!shots.isEmpty())
        shot.save(shots + QStringLiteral("/fPrint.png"));
    // The paper box holds dark ink (the page), the desk around it is grey.
    const QImage paper = w.picP->grab().toImage();
    int dark = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            dark += qGray(paper.pixel(x, y)) < 100;
    EXPECT_GT(dark, 500);
    EXPECT_EQ(g_sngPage, 0);  // only page 1 was drawn

    // A margin arrow moves the page and redraws; the ratio box steps by 5.
    w.UpDown3->upButton()->click();
    EXPECT_EQ(g_sngTop, 1);
    EXPECT_EQ(w.txtTop->text(), QStringLiteral("1"));
    w.UpdBi->upButton()->click();
    EXPECT_EQ(w.txtBi->text(), QStringLiteral("105"));
    EXPECT_NEAR(g_sngZoom, 2.0 / 3 * 1.05, 1e-3);

    // 打印 prints every page at zoom 1 and keeps the preview's zoom.
    w.cmdPrint->click();
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    EXPECT_EQ(pdfText(pdf.outputFileName()).count(u'\f'), 2);
    EXPECT_NEAR(g_sngZoom, 2.0 / 3 * 1.05, 1e-3);

    // 套打资料 redraws the data alone: less ink on the paper, and it is kept.
    w.cekTaoDa->click();
    EXPECT_TRUE(g_bTaoDa);
    const QImage taoDa = w.picP->grab().toImage();
    int darkTaoDa = 0;
    for (int y = 0; y < taoDa.height(); ++y)
        for (int x = 0; x < taoDa.width(); ++x)
            darkTaoDa += qGray(taoDa.pixel(x, y)) < 100;
    EXPECT_GT(darkTaoDa, 100);
    EXPECT_LT(darkTaoDa, dark / 2);

    // Closing stores the five settings of the layout.
    w.close();
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print1"), QStringLiteral("bTaoDa")), QStringLiteral("True"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print1"), QStringLiteral("sngTop")), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print1"), QStringLiteral("sngLeft")), QStringLiteral("4"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print1"), QStringLiteral("sngBi")), QStringLiteral("1.05"));
}

TEST_F(PrintOutput, PreviewShowsTheRightSideThePrinterPrints) {
    // An A4 page with the printer's own margins: the receipt's right-hand
    // columns (approval number, packing, the document total) from 164 mm on.
    const std::unique_ptr<fPrint> preview6 = preview(6);
    fPrint& w = *preview6;
    const QImage paper = w.picP->grab().toImage();
    if (const QString shots = qEnvironmentVariable("JXC_SHOT_DIR"); !shots.isEmpty())
        w.grab().save(shots + QStringLiteral("/fPrint-A4.png"));
    const double pxPerMm = 56.7 * g_sngZoom / 15;
    const double left = pdf.pageLayout().paintRect(QPageLayout::Millimeter).left() + g_sngLeft;
    EXPECT_GE(paper.width(), int((left + 200) * pxPerMm));
    // Ink between 164 and 200 mm of the page: the columns that were cut off.
    int dark = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = int((left + 164) * pxPerMm); x < std::min(paper.width(), int((left + 200) * pxPerMm)); ++x)
            dark += qGray(paper.pixel(x, y)) < 100;
    EXPECT_GT(dark, 800);
    w.close();
}
