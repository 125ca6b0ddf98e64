// Printing on a real print queue of the test's own: a document's jobs carry
// its kind and number as title; a queue that refuses jobs, or one deleted
// after the print setup chose it, is told with the printer's name, in the
// same words and alone, for the document layouts, the user-defined layout,
// the list window and the reports, and the program goes on.
#include "common/CurrentPrinter.h"
#include "common/PrintAdapters.h"
#include "common/fPView.h"
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "printing/DocumentPrint.h"
#include "printing/Layouts.h"
#include "tests/support/PrintQueue.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace jxc;

#ifdef JXC_HAVE_CUPS
namespace {

using test::Listener;
using test::PrivateCups;

class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PrivateCups::cupsdPath().isEmpty() || !QFileInfo::exists("/usr/lib/cups/daemon/cups-exec"))
            GTEST_SKIP() << "no CUPS scheduler on this machine to run a test queue";
        ASSERT_NE(device.port(), 0);
        cups = std::make_unique<PrivateCups>(device.port());
        ASSERT_TRUE(cups->running()) << cups->log().toStdString();
        printer.setPrinterName("jxcdrawer");
        ASSERT_EQ(printer.printerName(), "jxcdrawer");
        setCurrentPrinterSource([this] { return &printer; });
        grid.setTextMatrix(0, 1, "编码");
        grid.setTextMatrix(0, 2, "名称");
        grid.setTextMatrix(1, 1, "A001");
        grid.setTextMatrix(1, 2, "阿莫西林");
        grid.setTextMatrix(1, 6, "2");
        grid.setTextMatrix(1, 7, "1.5");
    }
    void TearDown() override {
        setCurrentPrinterSource({});
        releaseReportComponent();
        colPrintNames.clear();
        colPrintValues.clear();
        delete fPView::existing();
        cups.reset();
    }
    // The three ways a print reaches the printer.
    void printDocumentIn(const char* geShi) {
        saveSettingText("PrintRuKuDan", "GeShi", geShi);
        printDocument(spec, false, grid, header, [] {
            colPrintNames = QStringList{"进价合计"};
            colPrintValues = QVariantMap{{"进价合计", "3.00"}};
        });
    }
    void printReport() { PrintTable(false, {"编号", "名称"}, reportCells({"A001", "阿莫西林"}), "货品库存表", 4); }
    // The list window's 打印 button on a listed row.
    void printListWindow() {
        fPView& list = fPView::instance();
        list.Lvw->clear();
        list.Lvw->setHeaderLabels({"编号", "名称"});
        new QTreeWidgetItem(list.Lvw, QStringList{"A001", "阿莫西林"});
        list.cmdPrint->click();
    }
    // Every message told the failure alone, as a print failure is shown.
    void expectToldAlone(const QString& told, int times) {
        EXPECT_EQ(prompter.messages(), QStringList(QList<QString>(times, told)));
        for (const auto& call : prompter.calls()) EXPECT_EQ(call.icon, Icon::Critical);
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter prompter;
    Listener device;
    std::unique_ptr<PrivateCups> cups;
    QPrinter printer{QPrinter::HighResolution};
    MemoryGrid grid{12, 18};
    QVariantMap header{{"txtDanHao", "RK20261217001"}, {"dtpDate", QDate(2026, 12, 17)}, {"lblRuKuSum", "3.00"}};
    DocumentPrintSpec spec{"PrintRuKuDan", "货品入库单", pmRuKu1, pmRuKu2};
};

}  // namespace

TEST_F(PrintQueueTest, JobsReachTheQueueUnderTheDocumentsKindAndNumber) {
    printDocumentIn("1");
    printDocumentIn("0");
    printReport();
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    EXPECT_EQ(PrivateCups::jobTitles("jxcdrawer"), QStringList({"货品入库单 RK20261217001", "货品入库单", "货品库存表"}));
    EXPECT_EQ(printer.docName(), "") << "the printer keeps no document's title";
}

TEST_F(PrintQueueTest, AQueueThatRefusesJobsIsToldByName) {
    ASSERT_TRUE(cups->reject("jxcdrawer"));
    const QString told = "打印机“jxcdrawer”没有打印：打印机拒绝接受新的打印任务。请检查打印机后重新打印。";
    struct Case {
        const char* path;
        std::function<void()> print;
    } cases[] = {
        {"document layout", [this] { printDocumentIn("1"); }},
        {"user-defined layout", [this] { printDocumentIn("0"); }},
        {"list window", [this] { printListWindow(); }},
        {"report", [this] { printReport(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        prompter.clear();
        c.print();
        expectToldAlone(told, 1);
    }
    EXPECT_TRUE(PrivateCups::jobTitles("jxcdrawer").isEmpty());
    // Taking jobs again, the queue prints as before: the program went on.
    ASSERT_TRUE(cups->accept("jxcdrawer"));
    prompter.clear();
    printDocumentIn("1");
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    EXPECT_EQ(PrivateCups::jobTitles("jxcdrawer"), QStringList{"货品入库单 RK20261217001"});
}

TEST_F(PrintQueueTest, AQueueDeletedAfterTheSetupChoseItIsToldByName) {
    ASSERT_TRUE(cups->remove("jxcdrawer"));
    const QString told = "打印机“jxcdrawer”没有打印：打印机不存在或已被删除。请检查打印机后重新打印。";
    printDocumentIn("1");
    printListWindow();
    printReport();
    expectToldAlone(told, 3);
}
#endif
