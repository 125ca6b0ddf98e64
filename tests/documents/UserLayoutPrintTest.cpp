// A stock return printed in the user-defined layout (GeShi 0) from its
// window, with the print setup on a PDF file: the file holds the grid, and
// every goods code and batch number stands whole on its row's line.
#include "common/CurrentPrinter.h"
#include "common/PrintAdapters.h"
#include "data/SettingKeys.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "tests/documents/BatchDocFixture.h"
#include "tests/support/PdfText.h"

#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QStandardPaths>

using namespace jxc;

namespace {

// Prints one saved eight-line return through the window's own print command and reads the
// resulting PDF back as text. SetUp seeds the customer, goods and batches, then makes the
// fixture's printer the program's current printer; TearDown undoes that global state. The test
// prints twice over the same document and output file, changing only the page setup between the
// passes, and looks for each row by its code, batch and number.
class UserLayoutPrintTest : public test::BatchDocFixture {
protected:
    void SetUp() override {
        BatchDocFixture::SetUp();
        // Skipping returns from SetUp here, but TearDown still runs, so it has to cope with no
        // window and no printer source.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
        exec("INSERT INTO 分销客户 (编号, 名称) VALUES ('7', '某药店')");
        for (int i = 0; i < 8; ++i) {
            exec("INSERT INTO 货品名录 (编号, 名称, 规格, 整量单位, 散量单位, 整散比, 进价, 售价) VALUES (?, ?, ?, '盒', '盒', 1, ?, ?)",
                 {code(i), QString("复方氨酚烷胺胶囊（%1）").arg(i), "0.25g*24粒", 1180.5 + i, 1475.25 + i});
            addStock("01", code(i), batch(i), 1000);
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file("return.pdf"));
        // The source hands out a pointer to this fixture's member, so TearDown must clear it
        // before the fixture is destroyed.
        setCurrentPrinterSource([this] { return &printer; });
    }
    void TearDown() override {
        if (fCHkctz* w = fCHkctz::instance()) {
            // A failed assertion can end the test in the middle of an entry, so the mode is put
            // back before the window is deleted.
            w->model().setMode(DocMode::Browse);
            delete w;
        }
        setCurrentPrinterSource({});
        releaseReportComponent();
        colPrintNames.clear();
        colPrintValues.clear();
        BatchDocFixture::TearDown();
    }
    // Adding 2 gives 11010002 to 11010009 for i = 0 to 7; a larger i would lengthen the code.
    static QString code(int i) { return QString("1101000%1").arg(i + 2); }
    static QString batch(int i) { return QString("V240%1").arg(i + 2); }

    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(UserLayoutPrintTest, StockReturnKeepsCodesAndBatchesWhole) {
    saveSettingText("PrintTuiHuo", "GeShi", "0-自定义格式(不推荐)");
    fCHkctz* w = fCHkctz::open(nullptr);
    ASSERT_TRUE(w);
    w->cmdNew_Click();
    w->cboLeiXing->setCurrentText(kReturnFromCustomer);
    w->cboKF->setEditText("01");
    w->cboGYS->setEditText("某药店");
    for (int i = 0; i < 8; ++i) typeLine(w->model(), i + 1, code(i), "盒", QString::number(1128 + i), batch(i));
    ASSERT_TRUE(w->model().SaveDoc(false)) << p.messages().join('\n').toStdString();
    w->cmdAll_Click();

    // Without page settings for the title the page turns; with a portrait
    // page kept for it the font gets smaller. Either way nothing is broken.
    for (bool keptPortrait : {false, true}) {
        SCOPED_TRACE(keptPortrait);
        if (keptPortrait) {
            g_rsPrintSetup = Recordset::open(g_db, "SELECT * FROM PrintSetup");
            ReportPrinter::savePageLayout(*g_rsPrintSetup, "库存退货单",
                                          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        }
        // Without this, a second pass that printed nothing would read the first pass's PDF and
        // still succeed.
        QFile::remove(printer.outputFileName());
        p.clear();
        w->cmdPrint_Click();
        EXPECT_EQ(p.count(), 0) << p.lastText().toStdString();

        const QString text = test::pdfText(printer.outputFileName());
        ASSERT_TRUE(text.contains("库存退货单")) << text.toStdString();
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            bool found = false;
            for (const QString& line : text.split('\n')) {
                // Whole words are compared, so a code cut short or wrapped onto another line does
                // not match: row 0 needs 11010002, V2402 and 1128 together on one line.
                const QStringList words = line.split(' ', Qt::SkipEmptyParts);
                found = found || (words.contains(code(i)) && words.contains(batch(i)) &&
                                  words.contains(QString::number(1128 + i)));
            }
            EXPECT_TRUE(found) << text.toStdString();
        }
    }
    g_rsPrintSetup.reset();
}

}  // namespace
