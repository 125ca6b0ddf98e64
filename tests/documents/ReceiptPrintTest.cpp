// The receipt window's 打印 and 预览: a stored 25-line receipt printed through
// its standard layout into a PDF file, and the preview window opened over it.
#include "tests/documents/DocFixture.h"

#include "data/SettingKeys.h"
#include "documents/purchasing/fCHyprk.h"
#include "printing/PainterSurface.h"
#include "printing/fPrint.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

using namespace jxc;
using jxc::test::DocFixture;

namespace {

// Each test starts with one stored receipt, saved through a model of its own; the window under
// test then loads it from the database.
class ReceiptPrintTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file("receipt.pdf"));
        // The source hands out the fixture's own printer, so whatever the window prints lands in
        // receipt.pdf.
        setCurrentPrinterSource([this] { return &pdf; });
        // At 15 rows a page the 25 lines take two pages, 15 + 10.
        saveSettingText("Options", "Rows", "15");
        fCHyprkModel saver;
        newReceipt(saver);
        // Row 0 is the heading, so 25 lines need 26 rows.
        saver.grid().setRows(26);
        for (int r = 1; r <= 25; ++r)
            line(saver, r, r % 2 ? "1101" : "1102", r % 2 ? "盒" : "瓶", QString::number(r), "2", "3",
                 QString("P%1").arg(r));
        ASSERT_TRUE(saver.SaveDoc(false));
        // Both tests expect a prompt count of 0, which must cover the window alone.
        prompts.clear();  // the save's questions on default prices
    }
    void TearDown() override {
        // The source captures this fixture and must not outlive its printer.
        setCurrentPrinterSource({});
        DocFixture::TearDown();
    }
    QPrinter pdf{QPrinter::HighResolution};
};

}  // namespace

TEST_F(ReceiptPrintTest, PrintButtonPrintsTheShownReceiptInItsLayout) {
    fCHyprk w;
    w.Form_Load();
    // Clicking a disabled button does nothing, so this must hold before the click.
    ASSERT_TRUE(w.cmd[size_t(DocCommand::Print)]->isEnabled());
    w.cmd[size_t(DocCommand::Print)]->click();
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    const QString text = test::pdfText(pdf.outputFileName());
    // One form feed per page.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_TRUE(text.contains("供应商甲 <1>")) << text.toStdString();
    EXPECT_TRUE(text.contains(w.txtDanHao->text()));
    EXPECT_TRUE(text.contains("2024年04月05日"));
    EXPECT_TRUE(text.contains(w.lblRuKuSum->text()));
    for (int r = 1; r <= 25; ++r)
        EXPECT_TRUE(text.contains(QString("P%1").arg(r))) << r;
    EXPECT_TRUE(text.contains("共:2页；第2页"));
}

TEST_F(ReceiptPrintTest, PreviewButtonOpensThePreviewOverTheReceipt) {
    fCHyprk w;
    w.Form_Load();
    QString seen;
    // Queued before the click, because the modal preview holds the click until it closes; the
    // timer fires inside the preview's event loop. Without a preview, seen stays empty.
    QTimer::singleShot(0, [&seen] {
        if (auto* p = qobject_cast<fPrint*>(QApplication::activeModalWidget())) {
            seen = p->windowTitle() + "|" + p->lastDrawError();
            p->close();
        }
    });
    w.cmd[size_t(DocCommand::Preview)]->click();
    // Nothing after the bar means no drawing error.
    EXPECT_EQ(seen, "单据打印|");
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    EXPECT_TRUE(settingExists("Print1", "sngLeft"));  // stored on closing
}
