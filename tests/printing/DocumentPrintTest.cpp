// Printing from a document window by its layout choice: 0 the generic grid
// print with the window's print names, 1 and 2 the document's own layouts,
// others nothing (told to the user).
#include "common/PrintAdapters.h"
#include "common/ReportPrinter.h"
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "printing/DocumentPrint.h"
#include "printing/Layouts.h"
#include "printing/PainterSurface.h"
#include "printing/fPrint.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Runs printDocument against a PDF printer in a temporary folder. A test stores a layout choice,
// prints or previews, then looks at the file, the messages to the user and the number of callback
// calls.
class DocumentPrint : public ::testing::Test {
protected:
    void SetUp() override {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file(QStringLiteral("layout.pdf")));
        // The print setup chose a PDF file.
        setCurrentPrinterSource([this] { return &pdf; });
        // Row 0 holds the captions and row 1 the sole goods line. Its 2 in column 6 times 1.5 in
        // column 7 gives the 3.00 that the header carries as its sum.
        grid.setTextMatrix(0, 1, QStringLiteral("编码"));
        grid.setTextMatrix(0, 2, QStringLiteral("名称"));
        grid.setTextMatrix(1, 1, QStringLiteral("A001"));
        grid.setTextMatrix(1, 2, QStringLiteral("阿莫西林"));
        grid.setTextMatrix(1, 6, QStringLiteral("2"));
        grid.setTextMatrix(1, 7, QStringLiteral("1.5"));
    }
    void TearDown() override {
        // The source captured this fixture, so it has to go before the printer member is
        // destroyed.
        setCurrentPrinterSource({});
        releaseReportComponent();
        colPrintNames.clear();
        colPrintValues.clear();
    }
    // Writes to the same settings section that spec names; otherwise printDocument would not see
    // the choice.
    void setChoice(const QString& geShi) {
        saveSettingText(QStringLiteral("PrintRuKuDan"), QStringLiteral("GeShi"), geShi);
    }
    void print() {
        // The second argument false means print, true means preview. The callback fills the global
        // print names and values, which TearDown empties again so that they don't reach the next
        // test.
        printDocument(spec, false, grid, header, [this] {
            ++setPrintInfoCalls;
            colPrintNames = QStringList{QStringLiteral("进价合计")};
            colPrintValues = QVariantMap{{QStringLiteral("进价合计"), QStringLiteral("3.00")}};
        });
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // settings and the printer use it, and must outlast both.
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter prompter;
    QPrinter pdf{QPrinter::HighResolution};
    MemoryGrid grid{12, 18};
    QVariantMap header{{QStringLiteral("txtDanHao"), QStringLiteral("RK20261217001")},
                       {QStringLiteral("dtpDate"), QDate(2026, 12, 17)},
                       {QStringLiteral("lblRuKuSum"), QStringLiteral("3.00")}};
    // The settings section, the printed title, then the layout codes for choice 1 and choice 2.
    DocumentPrintSpec spec{QStringLiteral("PrintRuKuDan"), QStringLiteral("货品入库单"), pmRuKu1, pmRuKu2};
    int setPrintInfoCalls = 0;
};

}  // namespace

TEST_F(DocumentPrint, ChoicesPickTheirLayoutCodes) {
    // Reads the setting again on each call, so a new choice counts at once.
    const auto code = [this] { return layoutCodeOf(spec, layoutChoice(QStringLiteral("PrintRuKuDan"))); };
    EXPECT_EQ(code(), pmRuKu1);  // never set
    // The number at the start of the text decides and the description after it is ignored. Code 0
    // means that no layout belongs to the choice: 1.5 is neither cut to 1 nor rounded to 2.
    struct Case {
        const char* geShi;
        int code;
    } cases[] = {
        {"1-标准(24cm*14cm)(推荐)", pmRuKu1}, {"2-格式2(24.1cm*9.3cm)(推荐)", pmRuKu2}, {"3", 0},
        // A hand-edited fraction is no choice of layout 1 or 2.
        {"1.5", 0}, {"2.7", 0}, {"0.5", 0},
    };
    for (const Case& c : cases) {
        setChoice(QString::fromUtf8(c.geShi));
        EXPECT_EQ(code(), c.code) << c.geShi;
    }
}

TEST_F(DocumentPrint, WithoutAChoiceTheStandardLayoutPrints) {
    print();
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    const QString text = test::pdfText(pdf.outputFileName());
    EXPECT_TRUE(text.contains(QStringLiteral("XX贸易公司货品验收进仓单"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RK20261217001")));
    // A layout of the document's own takes its data from the grid and header, so the callback for
    // the generic print stays unused.
    EXPECT_EQ(setPrintInfoCalls, 0);
}

// The generic print needs the window's print names, hence one callback call. The title from spec
// and the goods name from the grid must both reach the PDF.
TEST_F(DocumentPrint, ChoiceZeroSendsTheGridToTheGenericPrintOnThePrinterOfThePrintSetup) {
    setChoice(QStringLiteral("0-自定义格式"));
    print();
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    EXPECT_EQ(setPrintInfoCalls, 1);
    const QString text = test::pdfText(pdf.outputFileName());
    EXPECT_TRUE(text.contains(QStringLiteral("货品入库单"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("阿莫西林")));
}

TEST_F(DocumentPrint, AChoiceWithoutALayoutIsTold) {
    setChoice(QStringLiteral("3"));
    print();
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("没有可打印的页面格式")));
    // The refusal comes before printing starts, so not even an empty PDF is left behind.
    EXPECT_FALSE(QFile::exists(pdf.outputFileName()));
}

// The first layout keeps its settings in section Print1. A left margin of "x" is no number; the
// read fails, and printDocument turns the failure into one message instead of letting it out to
// the window.
TEST_F(DocumentPrint, AnUnreadableLayoutSettingGoesToTheErrorReport) {
    saveSettingText(QStringLiteral("Print1"), QStringLiteral("sngLeft"), QStringLiteral("x"));
    printDocument(spec, true, grid, header);  // the preview's settings can't be read
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("sngLeft"))) << prompter.lastText().toStdString();
}

TEST_F(DocumentPrint, PreviewOpensTheModalWindowAndStoresTheSettingsOnClose) {
    QString seen;
    // The preview blocks inside printDocument until its window closes, so the timer must be set
    // beforehand. It fires in the modal window's event loop, notes the title and closes the
    // window; without it the test would hang.
    QTimer::singleShot(0, [&seen] {
        if (auto* w = qobject_cast<fPrint*>(QApplication::activeModalWidget())) {
            seen = w->windowTitle();
            w->close();
        }
    });
    printDocument(spec, true, grid, header);
    EXPECT_EQ(seen, QStringLiteral("单据打印"));
    EXPECT_EQ(prompter.count(), 0);
    // Nothing was changed in the window, so closing it stores the defaults of a layout that was
    // not set up: left margin 1 and pre-printed mode off.
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print1"), QStringLiteral("sngLeft")), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(kAppName, QStringLiteral("Print1"), QStringLiteral("bTaoDa")), QStringLiteral("False"));
}
