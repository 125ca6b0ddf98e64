// Column widths saved at one screen size and read at another. CTest runs
// this twice with one settings folder (JXC_WIDTHS_SETTINGS), each time on a
// screen of its own: the first run (JXC_WIDTHS_RUN=first) starts with no
// saved widths, the second (=second) with the widths the first run saved
// when it closed its windows. Both times, in every document window and the
// sales window, every column shows its caption, the text a shop typically
// shows under it and every text it holds, however the lines arrive: the
// first document shown on opening, moving to another document and back,
// 全部, a goods looked up by its code in a new document, and a goods picked
// through the window's pick dialog (its batch chooser too). A name, 规格 or
// maker of 20 characters shows whole; a longer one ends in "…" with the
// whole text in its cell's tooltip.
// The first run drags two column borders of every grid with the mouse: 规格
// narrower, 单位 shut. Its 规格 stays narrow when a long 规格 is shown; the
// second run finds both, at its screen's scale, and 显示所有列 shows 单位
// again.
#include "app/Wiring.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/SettingKeys.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/template/DocWindow.h"
#include "masterdata/DataNavigator.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdpd.h"
#include "picking/fAddToGrdrk.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "common/GridSettings.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "platform/Value.h"
#include "tests/support/BatchChoice.h"
#include "tests/support/DragBorder.h"
#include "tests/support/DrawnTexts.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The goods whose long texts must show whole (20 characters, a maker of 16),
// and one of usual length. Its second batch, and the second line of each
// first document, carry a 规格 of 30 characters: beyond what a column widens to.
const QString kLongCode = QStringLiteral("10010002");
const QString kLongName = QStringLiteral("头孢克肟分散片（儿童型）复方缓释颗粒冲剂");
const QString kLongSpec = QStringLiteral("50mg*6片*2板/盒(铝塑泡罩包装)");
const QString kLongerSpec = QStringLiteral("50mg*6片*2板/盒(铝塑泡罩包装)每板六片装入小纸盒内");
const QString kLongMaker = QStringLiteral("青川明华制药集团安和药业有限公司");
const QString kLongBatch = QStringLiteral("BY2412-0015");
const QString kLongerBatch = QStringLiteral("BY2412-0016");
const QString kShortCode = QStringLiteral("10010502");
// A text of more characters than this may end in "…".
constexpr int kWholeChars = 20;
// Where the first run drags 规格's border to, in twips of the 800 × 600 design screen.
constexpr int kSpecTwips = 1200;

// What a shop typically shows under each caption: an 8-digit code, a name
// of six characters, a 规格, a batch, a whole date, a quantity, prices with
// three decimals and amounts, negative where the column can be.
const std::pair<const char*, const char*> kTypical[] = {
    {"编码", "10010502"},      {"名称", "阿莫西林胶囊"},   {"规格", "0.25g×24粒/盒"}, {"货号", "B2402001"},
    {"效期", "2028-12-31"},    {"单位", "盒"},             {"数量", "1234.5"},         {"盘点前库存", "1234.5"},
    {"盘点后库存", "1234.5"},  {"盘点损益", "-1234.5"},    {"进价", "1234.567"},       {"售价", "1234.567"},
    {"售价2", "1234.567"},     {"零售价", "1234.567"},     {"单价", "1234.567"},       {"金额", "1234.56"},
    {"进价合计", "1234.56"},   {"售价合计", "1234.56"},    {"进销差价", "-1234.56"},   {"损益金额", "-1234.56"},
};

// A document kind: the menu item that opens its window, its tables, its
// quantity field, its header's warehouse and party fields and the field
// that counts its lines.
struct DocKind {
    const char* menu;
    const char* header;
    const char* lines;
    const char* qty;
    QVariantMap headerValues;
    bool batch = true;
};

std::vector<DocKind> docKinds() {
    return {
        {"mnuCHjiHua", "采购计划", "采购货品", "采购数量", {{"行数", 1}}, false},
        {"mnuCHruKu", "入库资料", "入库货品", "数量", {{"行数", 1}, {"库房", "01"}}},
        {"mnuCHqingLing", "货品请领", "请领货品", "请领数量", {{"行数", 1}, {"库房", "01"}}},
        {"mnuCHsunHao", "库存损耗", "损耗货品", "损耗数量", {{"行数", 1}, {"库房", "01"}}},
        {"mnuCH", "库存调拨", "调拨货品", "调拨数量", {{"行数", 1}, {"源库房", "01"}, {"目标库房", "02"}}},
        {"mnuCHTZ", "库存退货", "退货货品", "退货数量", {{"行数", 1}, {"库房", "01"}}},
        {"mnuKcpd", "库存盘点", "盘点明细", "盘点后库存数", {{"盘点行数", 1}, {"盘点库房", "01"}}},
        {"mnuSale1", "货品销售", "销售货品", "数量", {{"行数", 1}, {"库房", "01"}}},
    };
}

// Two warehouses, the two goods with a batch each in stock, and two stored
// documents of every kind: the first (by date) holds the long goods.
void addGoodsAndDocuments() {
    test::insertRow("库房资料", {{"编号", "01"}, {"名称", "药库"}});
    test::insertRow("库房资料", {{"编号", "02"}, {"名称", "门诊药房"}});
    const struct {
        QString code, name, spec, batch;
    } goods[] = {{kLongCode, kLongName, kLongSpec, kLongBatch},
                 {kShortCode, QStringLiteral("阿莫西林胶囊"), QStringLiteral("0.25g×24粒/盒"), QStringLiteral("B2402001")}};
    const auto stock = [](const QString& code, const QString& name, const QString& spec, const QString& batch) {
        test::addStock("01", code, batch, 1234.5,
                       {{"名称", name}, {"规格", spec}, {"单位", "盒"}, {"进货日期", "2026-12-01 00:00:00"},
                        {"效期", "2028-12-31 00:00:00"}, {"进价", 12.345}, {"售价", 15.5}, {"零售价", 18.25},
                        {"生产企业", kLongMaker}});
    };
    for (const auto& g : goods) {
        test::insertRow("货品名录", {{"编号", g.code}, {"名称", g.name}, {"拼音码", "X"}, {"规格", g.spec},
                                     {"生产企业", kLongMaker}, {"整量单位", "盒"}, {"散量单位", "盒"},
                                     {"整散比", 1.0}, {"进价", 12.345}, {"售价", 15.5}, {"零售价", 18.25}});
        stock(g.code, g.name, g.spec, g.batch);
    }
    stock(kLongCode, kLongName, kLongerSpec, kLongerBatch);
    for (const DocKind& k : docKinds()) {
        for (int i = 0; i < 2; ++i) {
            const auto& g = goods[i];
            const QString number = QStringLiteral("%1-%2").arg(QString::fromUtf8(k.lines)).arg(i + 1);
            const QString table = QString::fromUtf8(k.lines);
            QVariantMap header = k.headerValues;
            header.insert("单号", number);
            header.insert("日期", QStringLiteral("2026-12-0%1 00:00:00").arg(i + 1));
            // The first document's second line: the 30-character 规格.
            const int lines = i == 0 ? 2 : 1;
            header.insert(table == "盘点明细" ? "盘点行数" : "行数", lines);
            test::insertRow(QString::fromUtf8(k.header), header);
            for (int n = 1; n <= lines; ++n) {
                QVariantMap line = {{"单号", number}, {"编号", g.code}, {"名称", g.name},
                                    {"规格", n == 1 ? g.spec : kLongerSpec}, {"单位", "盒"},
                                    {QString::fromUtf8(k.qty), 1234.5}, {"进价", 12.345}, {"Dindex", n}};
                if (k.batch) line.insert("货号", n == 1 ? g.batch : kLongerBatch);
                if (table == "盘点明细") {
                    line.insert("盘点前库存数", 1234.5);
                } else {
                    line.insert(table == "销售货品" ? "单价" : "售价", 15.5);
                    line.insert("进价合计", 15240.9);
                }
                if (table == "销售货品" || table == "入库货品") {
                    line.insert("效期", "2028-12-31 00:00:00");
                    line.insert("生产企业", kLongMaker);
                }
                test::insertRow(table, line);
            }
        }
    }
    g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
}

// The room Qt's item views leave beside a cell's text; a grid's cell is a
// pixel narrower than its column for the grid line.
int cellRoom(const QAbstractItemView* view) {
    const auto* table = qobject_cast<const QTableView*>(view);
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
           (table && table->showGrid() ? 1 : 0);
}

// The width a text needs in a column: all of it up to 20 characters, else
// 20 of the widest characters.
int needed(const QFontMetrics& fm, const QString& text, int room) {
    const int most = fm.horizontalAdvance(QString(kWholeChars, QChar(0x6C49)));
    const int width = fm.horizontalAdvance(text);
    return (text.size() > kWholeChars ? std::min(width, most) : width) + room;
}

// The texts a grid cuts that it must show; `how` names the way the lines
// came. Captions stand in the header where it is shown, else in row 0.
// Columns under the captions in `operatorSized` keep the operator's width.
QStringList cutTexts(const QTableView* grid, const QString& how, const QStringList& operatorSized = {}) {
    QStringList cut;
    const QAbstractItemModel* m = grid->model();
    const QHeaderView* header = grid->horizontalHeader();
    const bool captionsInHeader = !header->isHidden();
    const QFontMetrics cellFont(grid->font()), headerFont(header->font());
    const int room = cellRoom(grid);
    const int headerRoom = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 1; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const QString caption =
            (captionsInHeader ? m->headerData(c, Qt::Horizontal) : m->index(0, c).data()).toString().trimmed();
        if (operatorSized.contains(QString(caption).remove(' '))) continue;
        // Each text with the width it needs.
        std::vector<std::pair<QString, int>> texts;
        const auto inCell = [&](const QString& t) { texts.push_back({t, needed(cellFont, t, room)}); };
        if (captionsInHeader) texts.push_back({caption, headerFont.horizontalAdvance(caption) + headerRoom});
        else inCell(caption);
        for (const auto& [head, text] : kTypical)
            if (QString(caption).remove(' ') == QString::fromUtf8(head)) inCell(QString::fromUtf8(text));
        for (int r = captionsInHeader ? 0 : 1; r < m->rowCount(); ++r)
            inCell(m->index(r, c).data().toString().trimmed());
        for (const auto& [t, need] : texts)
            if (!t.isEmpty() && grid->columnWidth(c) < need)
                cut << QStringLiteral("%1: %2 \"%3\" %4 of %5 px")
                           .arg(how, caption, t)
                           .arg(grid->columnWidth(c))
                           .arg(need);
    }
    return cut;
}

void expectWhole(const QTableView* grid, const QString& window, const QString& how,
                 const QStringList& operatorSized = {}) {
    const QStringList cut = cutTexts(grid, how, operatorSized);
    EXPECT_TRUE(cut.isEmpty()) << window.toStdString() << " cuts " << cut.size() << " texts:\n"
                               << cut.join('\n').toStdString();
}

// The cell as the view draws it: `whole` drawn as it is, or cut short with
// "…" after as much of it as the cell holds; the view scrolled to it first.
// The tooltip over a cut cell shows the whole text.
void expectDrawn(QAbstractItemView* view, const QModelIndex& cell, const QString& whole, bool cutShort) {
    SCOPED_TRACE(whole.toStdString());
    view->scrollTo(cell);
    const QString drawn = test::drawnTexts(view->viewport()).join(QString());
    if (!cutShort) {
        EXPECT_TRUE(drawn.contains(whole)) << "not drawn whole";
        return;
    }
    EXPECT_FALSE(drawn.contains(whole)) << "drawn whole";
    int shown = whole.size() - 1;
    while (shown > 0 && !drawn.contains(whole.left(shown) + QChar(0x2026))) --shown;
    EXPECT_GT(shown, kWholeChars / 2) << "no \"…\" after the beginning of the text";
    const QPoint at = view->visualRect(cell).center();
    QHelpEvent tip(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), whole) << "tooltip";
    QToolTip::hideText();
}

// The first document's 规格 cells in a grid whose captions are row 0 (else
// the header): the 20-character one drawn whole, the 30-character one cut
// short with "…" and whole in its tooltip.
void expectSpecsDrawn(QTableView* grid, int specColumn) {
    const int first = grid->horizontalHeader()->isHidden() ? 1 : 0;
    const QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->index(first, specColumn).data().toString(), kLongSpec);
    ASSERT_EQ(m->index(first + 1, specColumn).data().toString(), kLongerSpec);
    expectDrawn(grid, m->index(first, specColumn), kLongSpec, false);
    expectDrawn(grid, m->index(first + 1, specColumn), kLongerSpec, true);
    grid->horizontalScrollBar()->setValue(0);
}

// The batch chooser as it comes up: every text of 20 characters or fewer
// whole, in its row's font (the current row bold) and the bold font too; the
// 30-character 规格 ends in "…" with the whole text in its tooltip.
void expectBatchChooserWhole(fAddToGrdSel& s) {
    QTreeWidget* list = s.Lvw;
    QFont bold = list->font();
    bold.setBold(true);
    const int room = cellRoom(list);
    int longer = -1, specColumn = -1;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list->topLevelItem(r);
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c) || item->text(c).isEmpty()) continue;
            const QString t = item->text(c);
            if (t == kLongerSpec) longer = r, specColumn = c;
            const QVariant own = item->data(c, Qt::FontRole);
            const int need = std::max(needed(QFontMetrics(own.isValid() ? own.value<QFont>() : list->font()), t, room),
                                      needed(QFontMetrics(bold), t, room));
            EXPECT_GE(list->columnWidth(c), need) << "batch chooser cuts \"" << t.toStdString() << "\"";
        }
    }
    ASSERT_GE(longer, 0) << "no batch of the 30-character 规格";
    expectDrawn(list, list->model()->index(longer, specColumn), kLongerSpec, true);
}

// A new document whose line comes through the window's pick dialog: "+" in
// the code cell, the goods typed, and its batch typed (receipt) or chosen
// with a quantity.
void pickThroughDialog(DocWindow& w, const QStringList& sized) {
    w.cmdNew_Click();
    if (w.cboKF) w.cboKF->setEditText(QStringLiteral("01"));
    w.grid()->setRow(1);
    w.grid()->setCol(1);
    QTest::keyClick(w.txtBianMa, Qt::Key_Plus);
    const QString name = w.objectName();
    PickCore* d = name == "fCHyprk"   ? static_cast<PickCore*>(fAddToGrdrk::instance())
                  : name == "fCHkcpd" ? static_cast<PickCore*>(fAddToGrdpd::instance())
                                      : static_cast<PickCore*>(fAddToGrd::instance());
    ASSERT_NE(d, nullptr);
    d->activated();
    d->setInput(kLongCode);
    if (auto* receipt = qobject_cast<fAddToGrdrk*>(d)) {
        receipt->txtNum->setText(QStringLiteral("2"));
        receipt->txtPiHao->setText(kLongBatch);
        d->focusOn(receipt->lstBeiXuan, false);
    } else {
        d->focusOn(d->cboDanWei, false);
        test::chooseBatch(kLongBatch, QStringLiteral("2"), expectBatchChooserWhole);
    }
    for (int i = 0; i < 8 && w.grid()->textMatrix(1, 1).isEmpty(); ++i) d->keyEnter();
    ASSERT_EQ(w.grid()->textMatrix(1, 2), kLongName) << "no line picked";
    expectWhole(w.mfG, name, "picked", sized);
    w.cmdCancel_Click();
}

// Shows the second document, of usual texts, and gives the columns their
// widths afresh as 显示所有列 on and off does: fitted, then the saved ones.
// Long texts shown next must widen the columns again.
template <class Window>
void showOtherDocumentAfresh(Window& w) {
    w.Dta->data().moveFirst();
    w.Dta->data().moveNext();
    w.cekCol->setChecked(true);
    w.cekCol->setChecked(false);
}

// Pixels of the design screen's twips on a window scaled by `factor`.
double designPixels(int twips, double factor) { return twips / 15.0 * factor; }

// The operator's widths of the first run: 规格 dragged to kSpecTwips of the
// design screen, 单位 dragged shut, on the document with the long 规格
// (shown by `showLong`); showing it again leaves 规格 as dragged.
void dragOperatorWidths(QTableView* grid, double factor, const std::function<void()>& showLong) {
    const int spec = test::columnUnder(grid, "规格"), unit = test::columnUnder(grid, "单位");
    const int specWidth = int(std::lround(designPixels(kSpecTwips, factor)));
    showLong();
    ASSERT_GT(grid->columnWidth(spec), specWidth) << "规格 is to be narrowed";
    test::dragBorder(grid, spec, specWidth);
    EXPECT_EQ(grid->columnWidth(spec), specWidth) << "规格 dragged";
    test::dragBorder(grid, unit, 0);
    EXPECT_TRUE(grid->isColumnHidden(unit)) << "单位 dragged shut";
    showLong();
    ASSERT_EQ(grid->model()->index(grid->horizontalHeader()->isHidden() ? 2 : 1, spec).data().toString(), kLongerSpec);
    EXPECT_EQ(grid->columnWidth(spec), specWidth) << "the long 规格 widened the operator's 规格";
}

// The second run: the operator's widths at this screen's scale; 显示所有列
// shows 单位 again and, cleared, the operator's widths come back.
void expectOperatorWidths(QTableView* grid, double factor, QCheckBox* showAll) {
    const int spec = test::columnUnder(grid, "规格"), unit = test::columnUnder(grid, "单位");
    const auto expectDragged = [&](const char* when) {
        EXPECT_NEAR(grid->columnWidth(spec), designPixels(kSpecTwips, factor), 1.0) << "规格 " << when;
        EXPECT_TRUE(grid->isColumnHidden(unit)) << "单位 " << when;
    };
    expectDragged("at the start");
    showAll->setChecked(true);
    EXPECT_FALSE(grid->isColumnHidden(unit)) << "显示所有列 shows 单位";
    EXPECT_GT(grid->columnWidth(unit), 0);
    showAll->setChecked(false);
    expectDragged("after 显示所有列");
}

// The settings after a window closed: 规格 in design twips as the operator
// dragged it, 单位 shut, and nothing for 名称, which only the long texts widened.
struct StoredColumns {
    QString tag;
    int spec = 0, unit = 0, name = 0;
};
StoredColumns storedColumns(const QTableView* grid) {
    return {gridTag(grid), test::columnUnder(grid, "规格"), test::columnUnder(grid, "单位"), test::columnUnder(grid, "名称")};
}
void expectStored(const StoredColumns& s) {
    SCOPED_TRACE(s.tag.toStdString());
    EXPECT_NEAR(Val(GetSetting(kAppName, s.tag, gridColumnKey(s.spec))), kSpecTwips, 8);
    ASSERT_TRUE(HasSetting(kAppName, s.tag, gridColumnKey(s.unit)));
    EXPECT_LT(Val(GetSetting(kAppName, s.tag, gridColumnKey(s.unit))), kHiddenColumnTwips);
    EXPECT_FALSE(HasSetting(kAppName, s.tag, gridColumnKey(s.name))) << "the widening was stored";
}

// A document window: shown on opening, moved off and back, 全部, a look-up
// and a pick in a new document; the operator's widths dragged (first run)
// or found (second); then closed, which saves its widths.
void useDocumentWindow(fMain& main, const DocKind& kind, bool firstRun) {
    main.run(QString::fromUtf8(kind.menu));
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr) << kind.menu;
    auto* w = qobject_cast<DocWindow*>(sub->widget());
    ASSERT_NE(w, nullptr) << kind.menu;
    const QString name = w->objectName();
    QTableView* grid = w->mfG;
    const double factor = main.mdiArea()->viewport()->width() / 800.0;
    const QStringList sized = firstRun ? QStringList() : QStringList{"规格"};
    ASSERT_EQ(w->grid()->textMatrix(1, 2), kLongName) << kind.menu;
    expectWhole(grid, name, "opened", sized);
    if (firstRun) expectSpecsDrawn(grid, test::columnUnder(grid, "规格"));
    else expectOperatorWidths(grid, factor, w->cekCol);
    showOtherDocumentAfresh(*w);
    ASSERT_NE(w->grid()->textMatrix(1, 2), kLongName);
    w->Dta->data().movePrevious();
    expectWhole(grid, name, "moved back", sized);
    showOtherDocumentAfresh(*w);
    w->cmdAll_Click();
    expectWhole(grid, name, "全部", sized);
    showOtherDocumentAfresh(*w);
    w->cmdNew_Click();
    w->grid()->setRow(1);
    w->grid()->setCol(1);
    w->FindYaoPingZiLiao(QStringLiteral("编号"), kLongCode);
    ASSERT_EQ(w->grid()->textMatrix(1, 2), kLongName) << kind.menu << " look-up";
    expectWhole(grid, name, "looked up", sized);
    w->cmdCancel_Click();
    showOtherDocumentAfresh(*w);
    pickThroughDialog(*w, sized);
    if (firstRun)
        dragOperatorWidths(grid, factor, [w] {
            w->Dta->data().moveLast();
            w->Dta->data().moveFirst();
        });
    const StoredColumns stored = storedColumns(grid);
    sub->close();
    QApplication::processEvents();
    expectStored(stored);
}

// The sales window, modal as the menu opens it: shown, moved off and back,
// 全部, and a goods picked into a new sale; the operator's widths dragged
// on its header (first run) or found (second).
void useSalesWindow(fMain& main, bool firstRun) {
    bool seen = false;
    StoredColumns stored;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<fCHSalePX*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        const double factor = w->screen()->geometry().width() / 800.0;
        const QStringList sized = firstRun ? QStringList() : QStringList{"规格"};
        EXPECT_EQ(w->grid()->textMatrix(1, 2), kLongName);
        expectWhole(w->mfG, "fCHSalePX", "opened", sized);
        if (firstRun) expectSpecsDrawn(w->mfG, test::columnUnder(w->mfG, "规格"));
        else expectOperatorWidths(w->mfG, factor, w->cekCol);
        showOtherDocumentAfresh(*w);
        EXPECT_NE(w->grid()->textMatrix(1, 2), kLongName);
        w->Dta->data().movePrevious();
        expectWhole(w->mfG, "fCHSalePX", "moved back", sized);
        showOtherDocumentAfresh(*w);
        w->loadAll();
        expectWhole(w->mfG, "fCHSalePX", "全部", sized);
        // A new sale whose line comes through the sales pick dialog.
        showOtherDocumentAfresh(*w);
        w->cmdNew->click();
        w->cboKF->setEditText(QStringLiteral("01"));
        {
            fAddToGrdSale d(w);
            setActiveDocument(w);
            d.activated();
            d.setInput(kLongCode);
            d.focusOn(d.cboDanWei, false);
            test::chooseBatch(kLongBatch, QStringLiteral("2"), expectBatchChooserWhole);
            for (int i = 0; i < 8 && !w->model.lines.isFilled(1); ++i) d.keyEnter();
            EXPECT_EQ(w->grid()->textMatrix(1, 2), kLongName) << "no line picked";
            expectWhole(w->mfG, "fCHSalePX", "picked", sized);
            d.keyEscape();
        }
        w->cmdCancel->click();
        if (firstRun)
            dragOperatorWidths(w->mfG, factor, [w] {
                w->Dta->data().moveLast();
                w->Dta->data().moveFirst();
            });
        stored = storedColumns(w->mfG);
        w->close();
    });
    main.run(QStringLiteral("mnuSale1"));
    EXPECT_TRUE(seen) << "the sales window did not come up";
    if (seen) expectStored(stored);
}

TEST(GridWidthsAcrossScreens, EveryColumnShowsItsTexts) {
    const QString folder = qEnvironmentVariable("JXC_WIDTHS_SETTINGS");
    const QString run = qEnvironmentVariable("JXC_WIDTHS_RUN");
    ASSERT_FALSE(folder.isEmpty()) << "JXC_WIDTHS_SETTINGS names the settings folder both runs share";
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_NE(screen, QSize(800, 600)) << "run on a screen other than the design screen";
    if (run == QLatin1String("first")) QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    ScopedSettingsFolder settings(folder);
    // Each run has its own data folder: the first run's remembered data file went with it.
    DeleteSetting(kAppName, programFolderSection(), QStringLiteral("DataPath"));
    const QString delivered = test::copyFixture(programFolder());
    const auto removeDelivered = qScopeGuard([&delivered] { QFile::remove(delivered); });
    test::ScriptedPrompter prompts;
    fAddToGrdSel::testDriver = [](fAddToGrdSel&) {};  // a batch choice is left unmade

    installProgramHooks();
    auto* main = new fMain;
    ASSERT_TRUE(test::loadAndLogIn(*main));
    addGoodsAndDocuments();
    for (const DocKind& k : docKinds()) {
        SCOPED_TRACE(k.menu);
        if (QString::fromUtf8(k.menu) == "mnuSale1") useSalesWindow(*main, run == QLatin1String("first"));
        else useDocumentWindow(*main, k, run == QLatin1String("first"));
    }

    fAddToGrdSel::testDriver = nullptr;
    prompts.answer(Answer::Yes);  // 退出系统吗
    main->close();
    delete main;
    releaseConnection();
}

}  // namespace
