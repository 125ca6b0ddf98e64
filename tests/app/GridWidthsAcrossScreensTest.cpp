// Column widths saved at one screen size and read at another. CTest runs
// this twice with one settings folder (JXC_WIDTHS_SETTINGS), each time on a
// screen of its own: the first run (JXC_WIDTHS_RUN=first) starts with no
// saved widths, the second (=second) with the widths the first run saved
// when it closed its windows. Both times, in every document window and the
// sales window, every column shows its caption, the text a shop typically
// shows under it and every text it holds, however the lines arrive: the
// first document shown on opening, moving to another document and back,
// 全部, a goods looked up by its code in a new document, and a goods picked
// through the window's pick dialog. A long name,
// 规格 or batch widens its column up to half the grid or 20 characters.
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
#include "tests/support/BatchChoice.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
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
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// The goods whose long texts must show whole, and one of usual length.
const QString kLongCode = QStringLiteral("10010002");
const QString kLongName = QStringLiteral("头孢克肟分散片(儿童型)复方缓释颗粒");
const QString kLongSpec = QStringLiteral("50mg*6片*2板/盒(铝塑泡罩)");
const QString kLongBatch = QStringLiteral("BY2412-0015");
const QString kShortCode = QStringLiteral("10010502");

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
    for (const auto& g : goods) {
        test::insertRow("货品名录", {{"编号", g.code}, {"名称", g.name}, {"拼音码", "X"}, {"规格", g.spec},
                                     {"整量单位", "盒"}, {"散量单位", "盒"}, {"整散比", 1.0}, {"进价", 12.345},
                                     {"售价", 15.5}, {"零售价", 18.25}});
        test::addStock("01", g.code, g.batch, 1234.5,
                       {{"名称", g.name}, {"规格", g.spec}, {"单位", "盒"}, {"进货日期", "2026-12-01 00:00:00"},
                        {"效期", "2028-12-31 00:00:00"}, {"进价", 12.345}, {"售价", 15.5}, {"零售价", 18.25}});
    }
    for (const DocKind& k : docKinds()) {
        for (int i = 0; i < 2; ++i) {
            const auto& g = goods[i];
            const QString number = QStringLiteral("%1-%2").arg(QString::fromUtf8(k.lines)).arg(i + 1);
            QVariantMap header = k.headerValues;
            header.insert("单号", number);
            header.insert("日期", QStringLiteral("2026-12-0%1 00:00:00").arg(i + 1));
            test::insertRow(QString::fromUtf8(k.header), header);
            QVariantMap line = {{"单号", number}, {"编号", g.code}, {"名称", g.name}, {"规格", g.spec},
                                {"单位", "盒"},   {QString::fromUtf8(k.qty), 1234.5}, {"进价", 12.345}, {"Dindex", 1}};
            if (k.batch) line.insert("货号", g.batch);
            const QString table = QString::fromUtf8(k.lines);
            if (table == "盘点明细") {
                line.insert("盘点前库存数", 1234.5);
            } else {
                line.insert(table == "销售货品" ? "单价" : "售价", 15.5);
                line.insert("进价合计", 15240.9);
            }
            if (table == "销售货品" || table == "入库货品") line.insert("效期", "2028-12-31 00:00:00");
            test::insertRow(QString::fromUtf8(k.lines), line);
        }
    }
    g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
}

// The texts a grid cuts that it must show; `how` names the way the lines
// came. Captions stand in the header where it is shown, else in row 0; a
// text longer than the widening limit (half the grid, 20 characters) needs
// only the limit.
QStringList cutTexts(const QTableView* grid, const QString& how) {
    QStringList cut;
    const QAbstractItemModel* m = grid->model();
    const QHeaderView* header = grid->horizontalHeader();
    const bool captionsInHeader = !header->isHidden();
    const QFontMetrics cellFont(grid->font()), headerFont(header->font());
    const int cellRoom = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int headerRoom = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int limit = std::min(grid->viewport()->width() / 2, cellFont.horizontalAdvance(QString(20, QChar(0x6C49))));
    for (int c = 1; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const QString caption =
            (captionsInHeader ? m->headerData(c, Qt::Horizontal) : m->index(0, c).data()).toString().trimmed();
        // Each text with the width it needs.
        std::vector<std::pair<QString, int>> texts;
        const auto inCell = [&](const QString& t) {
            texts.push_back({t, std::min(cellFont.horizontalAdvance(t) + cellRoom, limit)});
        };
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

void expectWhole(const QTableView* grid, const QString& window, const QString& how) {
    const QStringList cut = cutTexts(grid, how);
    EXPECT_TRUE(cut.isEmpty()) << window.toStdString() << " cuts " << cut.size() << " texts:\n"
                               << cut.join('\n').toStdString();
}

// A new document whose line comes through the window's pick dialog: "+" in
// the code cell, the goods typed, and its batch typed (receipt) or chosen
// with a quantity.
void pickThroughDialog(DocWindow& w) {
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
        test::chooseBatch(kLongBatch, QStringLiteral("2"));
    }
    for (int i = 0; i < 8 && w.grid()->textMatrix(1, 1).isEmpty(); ++i) d->keyEnter();
    ASSERT_EQ(w.grid()->textMatrix(1, 2), kLongName) << "no line picked";
    expectWhole(w.mfG, name, "picked");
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

// The column of a document grid under a caption.
int columnOf(DocWindow& w, const QString& caption) {
    for (int c = 1; c < w.grid()->cols(); ++c)
        if (w.grid()->textMatrix(0, c).remove(' ') == caption) return c;
    ADD_FAILURE() << "no column " << caption.toStdString();
    return 0;
}

// The operator's own widths in the loss window: 单位 dragged to a quarter of
// the grid, 售价合计 dragged shut. Set in the first run; the second finds
// them so at its screen size.
void dragWidths(DocWindow& w) {
    w.mfG->setColumnWidth(columnOf(w, "单位"), w.mfG->width() / 4);
    w.mfG->setColumnWidth(columnOf(w, "售价合计"), 0);
}
void expectDraggedWidths(DocWindow& w) {
    EXPECT_NEAR(w.mfG->columnWidth(columnOf(w, "单位")), w.mfG->width() / 4.0, 2) << "dragged width";
    EXPECT_TRUE(w.mfG->isColumnHidden(columnOf(w, "售价合计"))) << "hidden column";
}

// A document window: shown on opening, moved off and back, 全部, a look-up
// and a pick in a new document; then closed, which saves its widths.
void useDocumentWindow(fMain& main, const DocKind& kind, bool firstRun) {
    main.run(QString::fromUtf8(kind.menu));
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr) << kind.menu;
    auto* w = qobject_cast<DocWindow*>(sub->widget());
    ASSERT_NE(w, nullptr) << kind.menu;
    const QString name = w->objectName();
    const QTableView* grid = w->mfG;
    ASSERT_EQ(w->grid()->textMatrix(1, 2), kLongName) << kind.menu;
    expectWhole(grid, name, "opened");
    const bool dragged = name == QLatin1String("fCHypsh");
    if (dragged && !firstRun) expectDraggedWidths(*w);
    showOtherDocumentAfresh(*w);
    ASSERT_NE(w->grid()->textMatrix(1, 2), kLongName);
    w->Dta->data().movePrevious();
    expectWhole(grid, name, "moved back");
    showOtherDocumentAfresh(*w);
    w->cmdAll_Click();
    expectWhole(grid, name, "全部");
    showOtherDocumentAfresh(*w);
    w->cmdNew_Click();
    w->grid()->setRow(1);
    w->grid()->setCol(1);
    w->FindYaoPingZiLiao(QStringLiteral("编号"), kLongCode);
    ASSERT_EQ(w->grid()->textMatrix(1, 2), kLongName) << kind.menu << " look-up";
    expectWhole(grid, name, "looked up");
    w->cmdCancel_Click();
    showOtherDocumentAfresh(*w);
    pickThroughDialog(*w);
    if (dragged && firstRun) dragWidths(*w);
    sub->close();
    QApplication::processEvents();
}

// The sales window, modal as the menu opens it: shown, moved off and back,
// 全部, and a goods picked into a new sale.
void useSalesWindow(fMain& main) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<fCHSalePX*>(QApplication::activeModalWidget());
        if (!w) return;
        seen = true;
        EXPECT_EQ(w->grid()->textMatrix(1, 2), kLongName);
        expectWhole(w->mfG, "fCHSalePX", "opened");
        showOtherDocumentAfresh(*w);
        EXPECT_NE(w->grid()->textMatrix(1, 2), kLongName);
        w->Dta->data().movePrevious();
        expectWhole(w->mfG, "fCHSalePX", "moved back");
        showOtherDocumentAfresh(*w);
        w->loadAll();
        expectWhole(w->mfG, "fCHSalePX", "全部");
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
            test::chooseBatch(kLongBatch, QStringLiteral("2"));
            for (int i = 0; i < 8 && !w->model.lines.isFilled(1); ++i) d.keyEnter();
            EXPECT_EQ(w->grid()->textMatrix(1, 2), kLongName) << "no line picked";
            expectWhole(w->mfG, "fCHSalePX", "picked");
            d.keyEscape();
        }
        w->cmdCancel->click();
        w->close();
    });
    main.run(QStringLiteral("mnuSale1"));
    EXPECT_TRUE(seen) << "the sales window did not come up";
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
        if (QString::fromUtf8(k.menu) == "mnuSale1") useSalesWindow(*main);
        else useDocumentWindow(*main, k, run == QLatin1String("first"));
    }

    fAddToGrdSel::testDriver = nullptr;
    prompts.answer(Answer::Yes);  // 退出系统吗
    main->close();
    delete main;
    releaseConnection();
}

}  // namespace
