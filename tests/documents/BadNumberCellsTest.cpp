// A quantity, count or price that is not a plain number, or beyond what a
// shop can mean (|x| ≥ 1e12 after × 整散比), is refused by 确定 in every kind
// of document with its own message naming the row; the line keeps what was
// typed and nothing is stored. A paste into a number editor (Ctrl+V, the
// context menu, a drop) that is not a plain number is not taken at all.
#include "documents/purchasing/fCHyprk.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "tests/documents/AllDocsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace jxc;
using namespace jxc::test;

namespace {

// A number column of a kind: its own message for a bad text, what the range
// message calls it, and whether a value of 0 is refused as well (the value
// of 309 digits reads 0 there).
struct NumberColumn {
    int col;
    QString message;
    QString what;
    bool zeroRefused = false;
};

std::vector<NumberColumn> numberColumns(const QString& kind) {
    const QString qty = "请输入第 2 行的数量!", in = "请输入第 2 行的进价!", price = "请输入第 2 行的价格!";
    if (kind == "receipt") return {{rk::Qty, qty, "数量", true}, {rk::InPrice, in, "进价", true}};
    if (kind == "plan") return {{5, qty, "数量"}, {6, in, "进价"}};
    if (kind == "stocktake")
        return {{pdcol::After, "请输入第 2 行盘点后数量!", "盘点后数量"}, {pdcol::InPrice, in, "进价"}};
    if (kind == "sale")
        return {{salecol::Qty, qty, "数量", true}, {salecol::Price, "请输入第 2 行的单价!", "单价", true}};
    return {{5, qty, "数量"}, {6, price, "进价"}};  // return, loss, requisition, transfer
}

int unitColumn(const QString& kind) {
    return kind == "receipt" ? rk::Unit : kind == "sale" ? salecol::Unit : 4;
}

QString tooLarge(const QString& what) { return "第 2 行的" + what + "超出范围（绝对值必须小于 1000000000000）!"; }

class BadNumberCellsTest : public AllDocsFixture {
protected:
    int headers(const DocModel& m) { return count(m.config().headerTable); }
};

}  // namespace

TEST_F(BadNumberCellsTest, EveryDocumentRefusesCellsThatAreNotPlainNumbers) {
    const QString digits309 = QString(309, u'9');
    const QStringList notNumbers = {"abc", "NaN", "inf", "１２", "😀", "0x10", "1,5", "1e308", "12元", "- 3"};
    for (const DocKind& kind : kinds()) {
        for (const NumberColumn& nc : numberColumns(kind.name)) {
            for (const QString& bad : notNumbers + QStringList{digits309, "1000000000000", "-1000000000000"}) {
                SCOPED_TRACE(QString("%1 column %2 '%3'").arg(kind.name).arg(nc.col).arg(bad.left(12)).toStdString());
                auto m = twoLines(kind);
                m->grid().setTextMatrix(2, nc.col, bad);
                const int stored = headers(*m);
                prompts.clear();
                EXPECT_FALSE(check(*m, kind));
                const bool plain = !notNumbers.contains(bad) && !(nc.zeroRefused && bad == digits309);
                EXPECT_EQ(prompts.lastText(), plain ? tooLarge(nc.what) : nc.message);
                EXPECT_EQ(m->grid().row(), 2);
                EXPECT_EQ(m->grid().col(), nc.col);
                EXPECT_EQ(m->cell(2, nc.col), bad) << "the window keeps what was typed";
                EXPECT_EQ(m->mode(), DocMode::Adding);
                EXPECT_EQ(headers(*m), stored);
            }
        }
    }
}

TEST_F(BadNumberCellsTest, TheBoundAppliesToTheQuantityInLooseUnits) {
    // 50,000,000,000 盒 are 1.2e12 粒 (整散比 24): refused; as many 粒 pass.
    for (const DocKind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const NumberColumn qty = numberColumns(kind.name).front();
        for (const char* unit : {"盒", "粒"}) {
            auto m = twoLines(kind);
            m->grid().setTextMatrix(2, unitColumn(kind.name), unit);
            m->grid().setTextMatrix(2, qty.col, "50000000000");
            prompts.clear();
            if (QString(unit) == "盒") {
                EXPECT_FALSE(check(*m, kind));
                EXPECT_EQ(prompts.lastText(), tooLarge(qty.what));
            } else {
                EXPECT_TRUE(check(*m, kind)) << prompts.messages().join('\n').toStdString();
            }
        }
    }
}

namespace {

// Real pastes into the number editors of the document windows: the clipboard
// filled, Ctrl+V sent to the editor over its cell.
class PastedCellsTest : public AllDocsFixture {
protected:
    void SetUp() override {
        AllDocsFixture::SetUp();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        area.resize(1024, 768);
        area.show();
    }
    void TearDown() override {
        area.closeAllSubWindows();
        AllDocsFixture::TearDown();
    }
    static void press(DocWindow& w, DocCommand c) { w.cmd[size_t(c)]->click(); }
    // Ctrl+V of text over the whole of the editor's text.
    static void paste(QLineEdit* editor, const QString& text) {
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(editor, QKeySequence::Paste);
    }
    // What the window shows of a cell and its totals.
    static QStringList shown(const DocGrid& g, int col, const QList<QLabel*>& totals) {
        QStringList s{g.textMatrix(1, col)};
        for (const QLabel* l : totals) s << l->text();
        return s;
    }

    const QStringList bad = {"abc", "１２", "1e308", "98765432109876543210", "-5", "1.5元"};
    QMdiArea area;
};

}  // namespace

// Receipt, transfer and stock-take: a line of 2 at 进价 0.50 and 售价 0.70
// (stock-take: book 2, count 2 at 0.50); every number cell refuses each bad
// paste and keeps its text and the totals; 7 pasted into the quantity (the
// count) is taken and the totals follow.
TEST_F(PastedCellsTest, APasteThatIsNoPlainNumberIsNotTakenIntoADocumentsNumberCell) {
    struct Case {
        DocWindow* (*open)(QMdiArea*);
        QList<int> numberCols;
        QStringList totals, totalsAfter7;  // 进价, 售价 (盘点前, 盘点后) and the difference, by hand
    } cases[] = {
        {[](QMdiArea* a) -> DocWindow* { return fCHyprk::open(a); }, {rk::Qty, rk::InPrice, rk::OutPrice, rk::Retail},
         {"1.00", "1.40", "0.40"}, {"3.50", "4.90", "1.40"}},
        {[](QMdiArea* a) -> DocWindow* { return fCHkctb::open(a); }, {tbcol::Qty, tbcol::InPrice, tbcol::OutPrice},
         {"1.00", "1.40", "0.40"}, {"3.50", "4.90", "1.40"}},
        {[](QMdiArea* a) -> DocWindow* { return fCHkcpd::open(a); }, {pdcol::After, pdcol::Before, pdcol::InPrice},
         {"1.00", "1.00", "0.00"}, {"1.00", "3.50", "2.50"}},
    };
    for (const Case& c : cases) {
        DocWindow* w = c.open(&area);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->config().windowClass.toStdString());
        w->activateWindow();
        press(*w, DocCommand::New);
        DocGrid& g = *w->grid();
        g.setRow(1);
        ASSERT_TRUE(w->model().FindYaoPingZiLiao("编号", "1101"));
        const bool stockTake = c.numberCols.front() == pdcol::After;
        const std::vector<std::pair<int, QString>> cells =
            w->config().windowClass == "fCHyprk"
                ? std::vector<std::pair<int, QString>>{{rk::Unit, "粒"}, {rk::Qty, "2"}, {rk::InPrice, "0.5"},
                                                       {rk::OutPrice, "0.7"}}
                : stockTake ? std::vector<std::pair<int, QString>>{{4, "粒"}, {5, "2"}, {6, "2"}, {8, "0.5"}}
                            : std::vector<std::pair<int, QString>>{{4, "粒"}, {5, "2"}, {6, "0.5"}, {7, "0.7"}};
        for (const auto& [col, text] : cells) g.setTextMatrix(1, col, text);
        w->model().CeckMoney();
        const QList<QLabel*> totals = {w->lblRuKuSum, w->lblChuKuSum, w->lblMoney};
        ASSERT_EQ(shown(g, c.numberCols.front(), totals).mid(1), c.totals);
        for (int col : c.numberCols) {
            g.setCol(col);
            const QStringList before = shown(g, col, totals);
            for (const QString& text : bad) {
                SCOPED_TRACE(QString("column %1 '%2'").arg(col).arg(text).toStdString());
                const int beeps = prompts.beeps();
                paste(w->txtMoney, text);
                EXPECT_EQ(shown(g, col, totals), before);
                EXPECT_EQ(w->txtMoney->text(), before.front());
                EXPECT_EQ(prompts.beeps(), beeps + 1);
            }
        }
        g.setCol(c.numberCols.front());
        paste(w->txtMoney, " 7\n");  // a copied spreadsheet cell: the number without blanks
        EXPECT_EQ(shown(g, c.numberCols.front(), totals), QStringList{"7"} + c.totalsAfter7);
        press(*w, DocCommand::Cancel);
    }
}

// The sale: 2 粒 of B1 at 0.70; quantity and price refuse each bad paste; the
// batch cell, free text, takes any.
TEST_F(PastedCellsTest, APasteThatIsNoPlainNumberIsNotTakenIntoASalesNumberCell) {
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    SaleLines& l = w.model.lines;
    l.setRow(1);
    l.setCell(1, salecol::Code, "1101");
    l.setCell(1, salecol::Batch, "B1");
    ASSERT_TRUE(w.FindYaoPingZiLiao(false));
    l.setCell(1, salecol::Qty, "2");
    w.CalcMoney();
    const QList<QLabel*> totals = {w.lblChuKuSum, w.lblRMB};
    ASSERT_EQ(shown(l.mfG(), salecol::Price, totals), QStringList({"0.7", "1.40", "￥：1.40"}));
    for (int col : {salecol::Qty, salecol::Price}) {
        l.setCol(col);
        const QStringList before = shown(l.mfG(), col, totals);
        for (const QString& text : bad) {
            SCOPED_TRACE(QString("column %1 '%2'").arg(col).arg(text).toStdString());
            const int beeps = prompts.beeps();
            paste(w.txtMoney, text);
            EXPECT_EQ(shown(l.mfG(), col, totals), before);
            EXPECT_EQ(prompts.beeps(), beeps + 1);
        }
    }
    l.setCol(salecol::Qty);
    paste(w.txtMoney, "7");
    EXPECT_EQ(shown(l.mfG(), salecol::Qty, totals), QStringList({"7", "4.90", "￥：4.90"}));
    l.setCol(salecol::Batch);
    paste(w.txtMoney, "abc");
    EXPECT_EQ(l.cell(1, salecol::Batch), "abc");
}

// The editor's context menu and a drop go through the same filter.
TEST_F(PastedCellsTest, TheContextMenuAndADropAreFilteredAsAPaste) {
    DocWindow* w = fCHkctb::open(&area);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    press(*w, DocCommand::New);
    DocGrid& g = *w->grid();
    g.setRow(1);
    ASSERT_TRUE(w->model().FindYaoPingZiLiao("编号", "1101"));
    g.setTextMatrix(1, tbcol::Qty, "2");
    g.setCol(tbcol::Qty);
    QLineEdit* e = w->txtMoney;
    ASSERT_TRUE(e->isVisible());

    // The menu's 粘贴 item.
    const auto pasteFromMenu = [e](const QString& text) {
        QApplication::clipboard()->setText(text);
        e->selectAll();
        bool found = false;
        QTimer::singleShot(0, [&found] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QLineEdit::tr("&Paste"))) found = true, a->trigger();
            menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), e->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(e, &menuEvent);
        EXPECT_TRUE(found) << "the menu has its paste item";
    };
    pasteFromMenu("abc");
    EXPECT_EQ(g.textMatrix(1, tbcol::Qty), "2");
    pasteFromMenu("3");
    EXPECT_EQ(g.textMatrix(1, tbcol::Qty), "3");

    // Text dropped at the end of the editor's text.
    const auto drop = [e](const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(e->width() - 2, e->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);  // the line edit becomes the drop target
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &dropEvent);
        return dropEvent.isAccepted();
    };
    EXPECT_FALSE(drop("1e308"));
    EXPECT_EQ(g.textMatrix(1, tbcol::Qty), "3");
    EXPECT_TRUE(drop("5"));
    EXPECT_EQ(g.textMatrix(1, tbcol::Qty), "35");
}
