// The shared popup menus: grid rows of the active document, the list menu's
// marks and print commands, and the column statistics.
#include "common/PrintAdapters.h"
#include "common/fPView.h"
#include "common/fmenu.h"
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "tests/support/PrintTrace.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

using test::PrintTrace;
using test::TraceComponent;

// A document window with a grid of captions and numbered lines; the sales
// window also has a second grid.
class FakeDocument : public ActiveDocument {
public:
    // Row 0 holds the captions, so a document of 3 lines needs 4 rows. The second grid is filled
    // even when the document does not offer it, which lets a test see that it was left untouched.
    FakeDocument(int lines, bool withSecond) : grid_(lines + 1, 3), second_(lines + 1, 2) {
        for (int r = 1; r <= lines; ++r) {
            grid_.setTextMatrix(r, 1, QStringLiteral("G%1").arg(r));
            second_.setTextMatrix(r, 1, QStringLiteral("G%1").arg(r));
        }
        hasSecond_ = withSecond;
        // Registers itself as the active document, which is where the menu commands look for their
        // grid. The destructor withdraws it, so no pointer to a closed window remains.
        setActiveDocument(this);
    }
    ~FakeDocument() override { setActiveDocument(nullptr); }
    QWidget* widget() override { return &window_; }
    DocGrid* grid() override { return &grid_; }
    DocGrid* secondGrid() override { return hasSecond_ ? &second_ : nullptr; }
    bool isEditing() const override { return true; }
    QString warehouse() const override { return {}; }
    // Counts the calls and writes the line numbers into column 0, starting below the caption row.
    void SetFistColNum() override {
        ++renumbered;
        for (int r = 1; r < grid_.rows(); ++r)
            grid_.setTextMatrix(r, 0, QString::number(r));
    }
    void DoClear() override { ++cleared; }
    void DoSplash() override {}
    QString caption() const override { return QStringLiteral("货品入库"); }

    // The goods codes of the lines, "-" for a blank line.
    static QString codes(const MemoryGrid& g) {
        // Three lines with a blank second one give "G1 - G3".
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << (g.textMatrix(r, 1).isEmpty() ? QStringLiteral("-") : g.textMatrix(r, 1));
        return out.join(' ');
    }

    MemoryGrid grid_, second_;
    int renumbered = 0, cleared = 0;

private:
    bool hasSecond_;
    QWidget window_;
};

// With row 2 current, the insert puts a blank line before G2. One more blank goes to the end, and
// removing row 3 then takes out G2, leaving "G1 - G3 -". The second grid follows each step if the
// document has one and otherwise keeps its three lines.
TEST(PopupMenu, GridRowCommandsKeepTheSecondGridInStep) {
    fmenu& m = fmenu::instance();
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales);
        FakeDocument doc(3, sales);
        doc.grid_.setRow(2);
        m.mnuInser->trigger();
        EXPECT_EQ(FakeDocument::codes(doc.grid_), "G1 - G2 G3");
        EXPECT_EQ(doc.grid_.textMatrix(4, 0), "4");
        m.mnuAddRow->trigger();
        EXPECT_EQ(FakeDocument::codes(doc.grid_), "G1 - G2 G3 -");
        doc.grid_.setRow(3);
        m.mnuRemove->trigger();
        EXPECT_EQ(FakeDocument::codes(doc.grid_), "G1 - G3 -");
        EXPECT_EQ(FakeDocument::codes(doc.second_), sales ? "G1 - G3 -" : "G1 G2 G3");
        // One renumbering each for the insert, the append and the removal. Clearing and cancelling
        // add none.
        EXPECT_EQ(doc.renumbered, 3);
        m.mnuClearAll->trigger();
        EXPECT_EQ(doc.cleared, 1);
        m.mnuCancel->trigger();
        EXPECT_EQ(doc.renumbered, 3);
    }
}

// Two rows are the captions and one line, the least a grid keeps. The command still renumbers the
// lines.
TEST(PopupMenu, TheLastLineIsNotRemoved) {
    FakeDocument doc(1, true);
    doc.grid_.setRow(1);
    fmenu::instance().mnuRemove->trigger();
    EXPECT_EQ(doc.grid_.rows(), 2);
    EXPECT_EQ(doc.second_.rows(), 2);  // the second grid keeps its line too
    EXPECT_EQ(doc.renumbered, 1);
}

TEST(PopupMenu, GridCommandsWithoutADocumentDoNothing) {
    // The document registers its own address when constructed, so it is built in place, and the
    // optional lets it be destroyed before the commands run.
    std::optional<FakeDocument> doc(std::in_place, 2, false);
    doc.reset();  // the window closed
    fmenu& m = fmenu::instance();
    for (QAction* a : {m.mnuInser, m.mnuAddRow, m.mnuRemove, m.mnuClearAll})
        a->trigger();
    EXPECT_EQ(activeDocument(), nullptr);
}

TEST(PopupMenu, RowCaptionsAndMenuNames) {
    fmenu& m = fmenu::instance();
    EXPECT_EQ(m.windowTitle(), "菜单栏");
    EXPECT_EQ(m.mnuCGJH->title(), "药品");
    EXPECT_EQ(m.MnuPopMenu->title(), "查看");
    EXPECT_EQ(m.mnuColValue->title(), "列值");
    EXPECT_EQ(m.nnuBackColor->text(), "背景色 &B");
    m.setGridRowCaptions(5);
    EXPECT_EQ(m.mnuRemove->text(), "移除第5行");
    EXPECT_EQ(m.mnuInser->text(), "在第5行前插入行");
    QString words;
    // The words come back through the second argument. For 1409.5 the missing tens are read as 零,
    // the half becomes 伍角, and 整 closes an amount without smaller units.
    m.CMoney1(1409.5, words);
    EXPECT_EQ(words, "壹仟肆佰零玖元伍角整");
}

// The owner deletes the list, and the list deletes its rows. Callers must therefore not use the
// list once the owner is gone.
QTreeWidget* makeList(QWidget* owner, const std::vector<QStringList>& rows) {
    auto* list = new QTreeWidget(owner);
    list->setHeaderLabels({"名称", "金额"});
    for (const QStringList& r : rows)
        list->addTopLevelItem(new QTreeWidgetItem(r));
    return list;
}

TEST(PopupMenu, ColumnStatisticsShowTheirTexts) {
    test::ScriptedPrompter prompter;
    QWidget owner;
    // Text that is not a number counts as 0, and 1,234 is read up to the comma as 1. The sum is
    // 12.5 + 0 - 2 + 1 = 11.5, and the average divides by all four rows: 11.5 / 4 = 2.875.
    QTreeWidget* list = makeList(&owner, {{"a", "12.50"}, {"b", "abc"}, {"c", "-2"}, {"d", "1,234"}});
    // The column commands work on these two globals, the active list and the index of the active
    // column, so both are set before a command is triggered.
    lvwActive = list;
    hdrActive = 1;
    fmenu& m = fmenu::instance();
    const struct {
        QAction* item;
        const char* text;
    } cases[] = {{m.mnuSum, "金额 合计数:11.5"},
                 {m.mnuMin, "金额 最小数:-2"},
                 {m.mnuMax, "金额 最大数:12.5"},
                 {m.mnuAVG, "金额 平均数:2.875"}};
    for (const auto& c : cases) {
        c.item->trigger();
        EXPECT_EQ(prompter.lastText(), c.text);
        EXPECT_EQ(prompter.last().icon, Icon::Information);
    }

    prompter.clear();
    hdrActive = 0;  // the first column holds the items' own texts: nothing
    m.mnuSum->trigger();
    EXPECT_EQ(prompter.count(), 0);

    QTreeWidget* empty = makeList(&owner, {});
    lvwActive = empty;
    hdrActive = 1;
    // An empty list has no average, so no message appears, while its sum is reported as 0.
    m.mnuAVG->trigger();
    EXPECT_EQ(prompter.count(), 0);
    m.mnuSum->trigger();
    EXPECT_EQ(prompter.lastText(), "金额 合计数:0");

    lvwActive = list;  // sorting compares texts: "-2" "1,234" "12.50" "abc"
    m.mnuDec->trigger();
    EXPECT_EQ(list->topLevelItem(0)->text(1), "abc");
    m.mnuAce->trigger();
    EXPECT_EQ(list->topLevelItem(0)->text(1), "-2");
    // The lists are deleted with the owner at the end of the test, so the global must not keep
    // pointing at one.
    lvwActive = nullptr;
}

TEST(PopupMenu, MarksBelongToTheMenu) {
    QWidget owner;
    QTreeWidget* first = makeList(&owner, {{"a", "1"}});
    QTreeWidget* second = makeList(&owner, {{"b", "2"}});
    fmenu& m = fmenu::instance();
    // The menu is a single instance shared by the tests, so this one depends on the mark being off
    // at the start.
    ASSERT_FALSE(m.mnuMuliSel->isChecked());
    lvwActive = first;
    m.mnuMuliSel->trigger();
    m.mnuGridLines->trigger();
    EXPECT_EQ(first->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(listGridLines(first));
    lvwActive = second;
    EXPECT_TRUE(m.mnuMuliSel->isChecked());
    // The mark is still set from the first list, so triggering it here switches it off and applies
    // that to the second list. The first list keeps the mode and grid lines it was given.
    m.mnuMuliSel->trigger();
    m.mnuGridLines->trigger();
    EXPECT_FALSE(m.mnuMuliSel->isChecked());
    EXPECT_EQ(second->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(listGridLines(second));
    EXPECT_EQ(first->selectionMode(), QAbstractItemView::ExtendedSelection);
    lvwActive = nullptr;
}

// What the print commands handed to the report component.
TEST(PopupMenu, PrintCommandsUseTheListsTitle) {
    // The factory makes a new component for a print job, while the shared trace outlives it and
    // can be read afterwards.
    auto trace = std::make_shared<PrintTrace>();
    setReportComponentFactory([trace] { return std::make_unique<TraceComponent>(trace); });
    QWidget owner;
    QTreeWidget* list = makeList(&owner, {{"a", "1"}});
    // The print commands take the report title from this property of the list.
    list->setProperty("Tag", "库存货品");
    lvwActive = list;
    fmenu::instance().mnuPreView->trigger();
    EXPECT_EQ(trace->calls, QStringList({"list", "preview", "title 库存货品"}));
    trace->calls.clear();
    fmenu::instance().mnuPrint->trigger();
    EXPECT_EQ(trace->calls, QStringList({"list", "print", "title 库存货品", "out"}));

    // 所选 of the list window: the selected rows in list order under every caption.
    fPView& view = fPView::instance();
    view.setStitle("选中的行");
    view.Lvw->setHeaderLabels({"编号", "名称"});
    view.Lvw->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const char* code : {"1", "2", "3"})
        view.Lvw->addTopLevelItem(new QTreeWidgetItem(QStringList{code, QString("货品") + code}));
    // The rows are selected last one first, so that the expected order 1, 3 can come just from
    // their place in the list.
    view.Lvw->topLevelItem(2)->setSelected(true);
    view.Lvw->topLevelItem(0)->setSelected(true);
    trace->calls.clear();
    view.cmdSet->click();
    EXPECT_EQ(trace->calls, QStringList({"preview", "title 选中的行"}));
    EXPECT_EQ(trace->captions, QStringList({"编号", "名称"}));
    EXPECT_EQ(trace->cells, QStringList({"1", "货品1", "3", "货品3"}));
    // Removes the window, the factory and the active list, all of which are global state that
    // later tests would otherwise inherit.
    delete fPView::existing();
    setReportComponentFactory({});
    lvwActive = nullptr;
}

}  // namespace
}  // namespace jxc
