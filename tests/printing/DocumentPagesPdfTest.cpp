// The plan, requisition, loss and return pages printed for real through
// TblPrint into a PDF file and read back with pdftotext.
#include "printing/PainterSurface.h"
#include "printing/TblPrint.h"
#include "tests/printing/DocPageFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompter.h"

#include <QPrinter>

using namespace jxc;

namespace {

using test::pdfText;

using DocumentPagesPdf = test::DocPageFixture;

// One goods line goes through four layouts, so a difference in the read-back text comes from the
// layout code and its header. The fixture supplies the database, from which the pages take details
// that the line lacks, such as the approval number.
TEST_F(DocumentPagesPdf, PlanRequisitionLossAndReturnPagesPrintIntoPdfFiles) {
    test::ScriptedPrompter prompter;
    const QStringList line = test::gridLine(
        {"A1000001", "阿莫西林", "0.25g", "盒", "2", "5", "8", "10.00", "16.00", "6.00", "B7"});
    // The return layout prints the line negated: quantity 2 reads -2, the amount 10.00 reads
    // -10.00, and the amount in words starts with the sign for negative.
    struct Case {
        int code;
        QVariantMap header;
        QStringList expected;
    } cases[] = {
        {pmCaiGou1, {{"txtDanHao", "JH200604050"}, {"dtpDate", QDate(2006, 4, 5)}, {"lblMoney", "6.00"}},
         {"XX贸易公司货品采购单", "采购库房：", "JH200604050", "2006年04月05日", "陆元整", "共:1页；第1页"}},
        {pmQingLing1,
         {{"txtDanHao", "QL200604013"}, {"dtpDate", QDate(2006, 4, 1)}, {"cboKF", "01"}, {"lblMoney", "6.00"}},
         {"XX贸易公司货品请领单", "请领库房：", "QL200604013", "B7", "国药准字", "陆元整"}},
        {pmSunHao1,
         {{"txtDanHao", "SH200612013"}, {"dtpDate", QDate(2006, 12, 1)}, {"cboKF", "01"}, {"lblMoney", "6.00"}},
         {"XX贸易公司货品报损单", "报损库房：", "SH200612013", "阿莫西林、抗生素类药品", "(业务)制单：张三"}},
        {pmTuiHuo,
         {{"txtDanHao", "TH200604050"}, {"dtpDate", QDate(2006, 4, 5)}, {"cboKF", "01"}, {"cboLeiXing", "入库退货"},
          {"cboGYS", "某供应商"}, {"lblRuKuSum", "10.00"}, {"lblChuKuSum", "16.00"}},
         {"XX贸易有限公司货品退货单", "供货商：", "某供应商", "TH200604050", "-2", "-10.00", "(负)壹拾元整", "退货原因："}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // The layout code in the name keeps the four cases from overwriting one another in the
        // shared folder.
        pdf.setOutputFileName(dir.file(QStringLiteral("page%1.pdf").arg(c.code)));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The source hands out the address of a printer that lives for one pass of the loop, so it
        // is cleared before the pass ends.
        setCurrentPrinterSource([&] { return &pdf; });
        TblPrint p;
        p.iPrintMode = c.code;
        p.oGrd = DocSnapshot{c.header, {}, {line}};
        p.doPrint();
        setCurrentPrinterSource({});
        EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
        const QString text = pdfText(pdf.outputFileName());
        ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
        // pdftotext ends a page with a form feed, so a single one means a single page.
        EXPECT_EQ(text.count(u'\f'), 1);
        for (const QString& e : c.expected) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }
}

}  // namespace
