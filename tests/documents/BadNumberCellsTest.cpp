// A quantity, count or price that is not a plain number, or beyond what a
// shop can mean (|x| ≥ 1e12 after × 整散比), is refused by 确定 in every kind
// of document with its own message naming the row; the line keeps what was
// typed and nothing is stored. Pasting into the cell editor (the key filter
// does not see it) is refused the same way.
#include "documents/warehouse/WarehouseWindows.h"
#include "tests/documents/AllDocsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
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
    // Pastes text into the number editor of cell (row, col) with Ctrl+V.
    static void paste(DocWindow& w, int row, int col, const QString& text) {
        w.grid()->setRow(row);
        w.grid()->setCol(col);
        ASSERT_TRUE(w.txtMoney->isVisible());
        w.txtMoney->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(w.txtMoney, QKeySequence::Paste);
        EXPECT_EQ(w.grid()->textMatrix(row, col), text) << "the paste reached the cell";
    }

    QMdiArea area;
};

}  // namespace

TEST_F(PastedCellsTest, APastedCountOrQuantityIsRefusedAndStockStaysAsItWas) {
    const QByteArray fileBefore = fileBytes();
    struct Case {
        DocWindow* (*open)(QMdiArea*);
        int qtyCol;
        QString pasted, message;
    } cases[] = {
        {[](QMdiArea* a) -> DocWindow* { return fCHkcpd::open(a); }, pdcol::After, "abc", "请输入第 1 行盘点后数量!"},
        {[](QMdiArea* a) -> DocWindow* { return fCHkctb::open(a); }, tbcol::Qty, "１２", "请输入第 1 行的数量!"},
    };
    for (const Case& c : cases) {
        DocWindow* w = c.open(&area);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->config().windowClass.toStdString());
        w->activateWindow();
        press(*w, DocCommand::New);
        w->model().setText("cboMuBiao", "02");
        w->grid()->setRow(1);
        ASSERT_TRUE(w->model().FindYaoPingZiLiao("编号", "1101"));
        w->grid()->setTextMatrix(1, 4, "粒");
        w->grid()->setTextMatrix(1, w->config().colBatch, "B1");
        w->grid()->setTextMatrix(1, 5, "1000");
        w->grid()->setTextMatrix(1, 6, "0.5");
        paste(*w, 1, c.qtyCol, c.pasted);
        prompts.clear();
        prompts.answer(Answer::OK).answer(Answer::No);  // the warning; 要取消修改吗？ (no line passed yet): keep it
        press(*w, DocCommand::New);  // 确定
        EXPECT_EQ(prompts.messages(), QStringList({c.message, "要取消修改吗？"}));
        EXPECT_EQ(w->model().mode(), DocMode::Adding);
        EXPECT_EQ(w->grid()->textMatrix(1, c.qtyCol), c.pasted);
        EXPECT_EQ(count(w->config().headerTable), 0);
        press(*w, DocCommand::Cancel);
    }
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 1000);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 0);
    EXPECT_EQ(fileBytes(), fileBefore);
}
