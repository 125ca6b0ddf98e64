// Every window and dialog of the program on a screen other than the 800 × 600
// one the windows were laid out for. The screen is the offscreen platform's,
// set for each run by a configuration file (tests/app/screens/*.json).
// Each window must fit its screen (or, inside the main window, its MDI area),
// hold every control inside itself, give every input box room for a few
// characters, carry the designed point sizes scaled once, and give its grid
// rows room for their font. Sizes and point sizes are the designed figures
// (twips, points), not the code's own layout tables.
// With JXC_SHOT_DIR set, each window is also saved there as a PNG.
#include "app/Wiring.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "documents/sales/fCHSalePX.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdpd.h"
#include "picking/fAddToGrdrk.h"
#include "common/fFind.h"
#include "printing/TblPrint.h"
#include "printing/Layouts.h"
#include "printing/PrintState.h"
#include "printing/fPrint.h"
#include "shell/MainMenu.h"
#include "shell/Options.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// Designed point sizes of controls, by window and control.
struct PointSize {
    const char* window;
    const char* control;
    double points;
};
const PointSize kPointSizes[] = {
    {"fAddToGrd", "txtEnter", 10.5},     {"fAddToGrd", "txtValue", 10.5},
    {"fAddToGrd", "txtRuKuJia", 9},      {"fAddToGrd", "txtChuKuJia", 9},
    {"fAddToGrdSale", "txtEnter", 10.5}, {"fAddToGrdSale", "txtValue", 10.5},
    {"fAddToGrdSale", "txtChuKuJia", 10.5},
    {"fAddToGrdpd", "txtEnter", 9},      {"fAddToGrdpd", "txtNum1", 9},
    {"fAddToGrdpd", "txtValue", 9},      {"fAddToGrdpd", "txtRuKuJia", 9},
    {"fAddToGrdpd", "txtChuKuJia", 9},
    {"fAddToGrdSel", "txtKC", 12},       {"fAddToGrdSel", "lblDanWei", 10.5},
    {"fCHSalePX", "lblTitle", 15.75},
    {"fAbout", "Label1", 14.25},         // not scaled
};

// Designed sizes in twips of fixed-size windows, and whether the screen scales them.
struct WindowSize {
    const char* window;
    int width, height;
    bool scaled;
};
const WindowSize kWindowSizes[] = {
    {"fAddToGrd", 6000, 4575, true},     {"fAddToGrdSale", 6180, 4605, true},
    {"fAddToGrdpd", 6000, 4500, true},   {"fAddToGrdrk", 6120, 5235, true},
    {"fAddToGrdSel", 11595, 4950, true}, {"fAbout", 7110, 4620, false},
};

// A shop's goods line as the grids show it, by column caption: an 8-digit
// code, a long name, a long 规格, a batch longer than the usual ones, a whole
// expiry date, a quantity, prices with three decimals and amounts.
struct ColumnText {
    const char* caption;
    const char* text;
};
const ColumnText kGoodsLine[] = {
    {"编码", "10010502"},    {"名称", "头孢克肟分散片"}, {"规格", "10ml:0.5g×10支/盒"},  {"货号", "20240315A01"},
    {"效期", "2028-12-31"},  {"单位", "盒"},           {"数量", "1234.5"},      {"盘点前库存", "1234.5"},
    {"盘点后库存", "1234.5"}, {"盘点损益", "1234.5"},   {"进价", "1234.560"},    {"售价", "1234.560"},
    {"售价2", "1234.560"},   {"零售价", "1234.560"},   {"单价", "1234.560"},    {"金额", "1234.56"},
    {"进价合计", "1234.56"}, {"售价合计", "1234.56"},  {"进销差价", "1234.56"}, {"损益金额", "1234.56"},
};

QString bareCaption(QString caption) { return caption.remove(QLatin1Char(' ')); }

// Writes the goods line into row 1 of a document window's grid, column by caption.
void showGoodsLine(DocGrid& grid) {
    if (grid.rows() < 2) grid.setRows(2);
    for (int c = 1; c < grid.cols(); ++c)
        for (const ColumnText& t : kGoodsLine)
            if (bareCaption(grid.textMatrix(0, c)) == QString::fromUtf8(t.caption))
                grid.setTextMatrix(1, c, QString::fromUtf8(t.text));
}

// A warehouse, and the goods of that line with two batches in its stock.
void addGoodsInStock() {
    test::insertRow("库房资料", {{"编号", "01"}, {"名称", "药库"}});
    test::insertRow("货品名录", {{"编号", "10010502"}, {"名称", "头孢克肟分散片"}, {"拼音码", "TBKWFSP"},
                                 {"规格", "10ml:0.5g×10支/盒"}, {"产地", "山东淄博"}, {"整量单位", "盒"},
                                 {"散量单位", "粒"}, {"整散比", 24.0}, {"进价", 0.5}, {"售价", 0.7}, {"零售价", 0.8}});
    for (const auto& [batch, expiry] : {std::pair{"20240315A01", "2028-12-31"}, {"20240315A02", "2029-06-30"}})
        test::addStock("01", "10010502", QString::fromLatin1(batch), 1234.5,
                       {{"名称", "头孢克肟分散片"}, {"规格", "10ml:0.5g×10支/盒"}, {"单位", "粒"}, {"产地", "山东淄博"},
                        {"进货日期", "2026-12-01 00:00:00"}, {"效期", QString::fromLatin1(expiry) + " 00:00:00"},
                        {"进价", 12.345}, {"售价", 15.5}, {"售价2", 15.5}, {"零售价", 18.25}});
    g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
}

// Lists the goods of that line as candidates in a pick dialog.
void listGoods(PickCore* d) {
    if (!d) return;
    d->setInput(QStringLiteral("10010502"));
    d->ListCandidates();
}

// The room Qt's item views leave beside a cell's text, and a header beside its caption.
int cellRoom(const QWidget* v) { return 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1); }
int headerRoom(const QHeaderView* h) { return 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h); }

void expectShownWhole(int width, const QFontMetrics& fm, const QString& text, int room, int column) {
    if (text.trimmed().isEmpty()) return;
    EXPECT_GE(width, fm.horizontalAdvance(text) + room) << "column " << column << " cuts \"" << text.toStdString() << "\"";
}

// Every visible column of a grid or list is as wide as its caption and every
// text it shows; a list box as wide as its entries; a tree shows its nodes whole.
void checkColumns(QWidget* c) {
    if (auto* grid = qobject_cast<QTableView*>(c)) {
        const QAbstractItemModel* m = grid->model();
        const QHeaderView* head = grid->horizontalHeader();
        for (int col = 0; m && col < m->columnCount(); ++col) {
            if (grid->isColumnHidden(col)) continue;
            const int w = grid->columnWidth(col);
            if (!head->isHidden())
                expectShownWhole(w, head->fontMetrics(), m->headerData(col, Qt::Horizontal).toString().trimmed(),
                                 headerRoom(head), col);
            for (int r = 0; r < m->rowCount(); ++r)
                expectShownWhole(w, QFontMetrics(grid->font()), m->index(r, col).data().toString().trimmed(),
                                 cellRoom(grid), col);
        }
    } else if (auto* list = qobject_cast<QTreeWidget*>(c); list && !list->isHeaderHidden()) {
        for (int col = 0; col < list->columnCount(); ++col) {
            if (list->isColumnHidden(col)) continue;
            const int w = list->columnWidth(col);
            expectShownWhole(w, list->header()->fontMetrics(), list->headerItem()->text(col), headerRoom(list->header()),
                             col);
            for (int r = 0; r < list->topLevelItemCount(); ++r) {
                const QTreeWidgetItem* item = list->topLevelItem(r);
                const QVariant own = item->data(col, Qt::FontRole);
                const QFontMetrics fm(own.isValid() ? own.value<QFont>() : list->font());
                expectShownWhole(w, fm, item->text(col), cellRoom(list), col);
            }
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(c)) {
        // Each node shown: indentation, icon and name inside the pane.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect place = tree->visualRect(tree->indexFromItem(*it));
            if (place.isEmpty()) continue;  // under a folded node
            const int icon = (*it)->icon(0).isNull() ? 0 : tree->iconSize().isValid() ? tree->iconSize().width() : 16;
            const int right = place.x() + tree->horizontalScrollBar()->value() + icon +
                              QFontMetrics(tree->font()).horizontalAdvance((*it)->text(0)) + 2 * cellRoom(tree);
            EXPECT_LE(right, tree->viewport()->width()) << "node cut: " << (*it)->text(0).toStdString();
        }
    } else if (auto* box = qobject_cast<QListWidget*>(c)) {
        for (int r = 0; r < box->count(); ++r)
            EXPECT_GE(box->viewport()->width(),
                      QFontMetrics(box->font()).horizontalAdvance(box->item(r)->text()) + cellRoom(box))
                << "entry cut: " << box->item(r)->text().toStdString();
    }
}

// Windows the screen does not scale (their designed fonts stay).
bool unscaled(const QString& name) {
    return name == "fAbout" || name == "fHuiZong" || name == "fView" || name == "fMain" || name == "fEnter";
}

// The area a window lives in: the MDI area's viewport for a child of the
// main window, the screen otherwise (in global coordinates).
QRect livingArea(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            return QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    return screenArea();
}

bool insideScrolledContent(QWidget* c, QWidget* window) {
    for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (p->objectName() == QLatin1String("qt_scrollarea_viewport") && p != c->parentWidget()) return true;
        if (qobject_cast<QMdiArea*>(p)) return true;
    }
    return false;
}

int shots = 0;

// The checks of one shown window; `what` names it in failures.
void checkWindow(QWidget* w, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    if (!w || !w->isVisible()) {
        ADD_FAILURE() << "not shown";
        return;
    }
    QApplication::processEvents();
    const QString name = w->objectName();
    const double screenFx = screenSize().width() / 800.0, screenFy = screenSize().height() / 600.0;

    // The window fits its screen or MDI area.
    const QRect area = livingArea(w);
    const QRect outer = w->parentWidget() && !w->isWindow() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size())
                                                           : w->frameGeometry();
    EXPECT_TRUE(area.contains(outer)) << "window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                      << outer.height() << " outside " << area.x() << "," << area.y() << " "
                                      << area.width() << "x" << area.height();

    // Its designed size, scaled by the screen.
    for (const WindowSize& s : kWindowSizes) {
        if (name != QLatin1String(s.window)) continue;
        const double fx = s.scaled ? screenFx : 1, fy = s.scaled ? screenFy : 1;
        EXPECT_NEAR(w->width(), s.width / 15.0 * fx, 2) << "width";
        EXPECT_NEAR(w->height(), s.height / 15.0 * fy, 2) << "height";
    }

    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->isWindow() || !c->isVisibleTo(w) || c->objectName().startsWith(QLatin1String("qt_")) ||
            insideScrolledContent(c, w) || c->width() == 0 || c->height() == 0)
            continue;
        const QString cname = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                         : c->objectName();
        SCOPED_TRACE(cname.toStdString());
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << "control at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                           << r.height() << " outside " << w->width() << "x" << w->height();
        // Fonts are scaled once: nothing beyond the largest designed size (15.75 pt) scaled.
        EXPECT_LE(c->font().pointSizeF(), 16 * screenFx + 0.01) << "font scaled more than once";
        // Input boxes hold a few characters of their font.
        const auto isBox = [](QWidget* b) {
            return qobject_cast<QLineEdit*>(b) || qobject_cast<QComboBox*>(b) || qobject_cast<QAbstractSpinBox*>(b);
        };
        if (isBox(c) && !isBox(c->parentWidget())) {
            EXPECT_GE(c->width(), QFontMetrics(c->font()).horizontalAdvance(QStringLiteral("000")))
                << "input box too narrow";
            EXPECT_GE(c->height(), QFontMetrics(c->font()).height()) << "input box lower than its font";
        }
        // A date box shows its whole date beside its drop-down button.
        if (auto* date = qobject_cast<QDateTimeEdit*>(c)) {
            const auto* field = date->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            EXPECT_GE(field->width(), QFontMetrics(date->font()).horizontalAdvance(date->text()) + 4) << "date cut";
        }
        // A wrapped text shows whole.
        if (auto* label = qobject_cast<QLabel*>(c); label && label->wordWrap() && !label->text().isEmpty())
            EXPECT_LE(QFontMetrics(label->font())
                          .boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text())
                          .height(),
                      label->contentsRect().height())
                << "text cut";
        // Columns show their captions and texts whole.
        {
            SCOPED_TRACE("columns");
            checkColumns(c);
        }
        // Grid rows hold their font.
        if (auto* grid = qobject_cast<QTableView*>(c)) {
            const int least = QFontMetrics(grid->font()).height() + 2;
            EXPECT_GE(grid->verticalHeader()->defaultSectionSize(), least) << "grid rows";
            if (grid->model() && grid->model()->rowCount() > 0) EXPECT_GE(grid->rowHeight(0), least) << "grid row 1";
        }
    }

    // The data view opens as high as its picture; its tree runs from its top
    // (45 twips) to the window's bottom.
    if (name == QLatin1String("fView")) {
        EXPECT_NEAR(w->height(), 8235 / 15.0, 2) << "height";
        QWidget* tree = w->findChild<QWidget*>(QStringLiteral("tvTreeView"));
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isVisibleTo(w));
        EXPECT_NEAR(tree->geometry().bottom(), w->height() - 1, 1);
        EXPECT_NEAR(tree->y(), 45 / 15.0, 1);
    }

    // Designed point sizes, scaled once by the screen's horizontal factor.
    for (const PointSize& p : kPointSizes) {
        if (name != QLatin1String(p.window)) continue;
        const double want = p.points * (unscaled(name) ? 1 : screenFx);
        bool seen = false;
        for (QWidget* c : w->findChildren<QWidget*>(QString::fromLatin1(p.control))) {
            seen = true;
            EXPECT_NEAR(c->font().pointSizeF(), want, 0.05) << p.control;
        }
        EXPECT_TRUE(seen) << p.control;
    }

    const QString dir = qEnvironmentVariable("JXC_SHOT_DIR");
    if (!dir.isEmpty()) {
        const QString file = QStringLiteral("%1-%2x%3-%4.png")
                                 .arg(name.isEmpty() ? QStringLiteral("window") : name)
                                 .arg(screenSize().width())
                                 .arg(screenSize().height())
                                 .arg(++shots);
        w->grab().save(QDir(dir).filePath(file));
    }
}

// Checks the dialog that comes up modally while `run` runs, then closes it.
void checkModal(const QString& what, const std::function<void()>& run, const std::function<void(QWidget*)>& close = {},
                const std::function<void(QWidget*)>& prepare = {}) {
    bool seen = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen) return;
        seen = true;
        t.stop();
        if (prepare) prepare(modal);
        checkWindow(modal, what);
        if (close) close(modal);
        else test::closeModal(modal);
    });
    t.start(20);
    run();
    EXPECT_TRUE(seen) << what.toStdString() << ": no dialog came up";
}

// Every menu item's window: modal dialogs as they come up, then the new
// top-level windows and MDI children.
void checkMenuWindows(fMain& main, test::ScriptedPrompter& prompts) {
    QTimer modalCheck;
    QString current;
    QObject::connect(&modalCheck, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        static QPointer<QWidget> last;
        if (last == modal) return;
        last = modal;
        if (auto* doc = dynamic_cast<ActiveDocument*>(modal)) showGoodsLine(*doc->grid());
        checkWindow(modal, current + " / " + modal->objectName());
        if (auto* sale = qobject_cast<fCHSalePX*>(modal)) {
            sale->cek->setChecked(true);
            checkWindow(modal, current + " / retail");
            sale->cek->setChecked(false);
        }
        test::closeModal(modal);
    });
    modalCheck.start(20);
    for (const MenuDef& menu : mainMenus()) {
        for (const MenuItemDef& item : menu.items) {
            if (!test::choosableMenuItem(item)) continue;
            current = item.name;
            const QWidgetList before = QApplication::topLevelWidgets();
            prompts.clear();
            if (item.name == "mnuToolsFindYP") prompts.answerText(QStringLiteral("01"));
            main.run(item.name);
            QApplication::processEvents();
            for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
                if (!sub->isVisible() || !sub->widget()) continue;
                if (auto* doc = dynamic_cast<ActiveDocument*>(sub->widget())) showGoodsLine(*doc->grid());
                checkWindow(sub->widget(), item.name + " / " + sub->widget()->objectName());
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && w != &main) {
                    checkWindow(w, item.name + " / " + w->objectName());
                    w->close();
                }
            if (item.checkable) main.run(item.name);  // a view item: shown, then hidden again
            main.mdiArea()->closeAllSubWindows();
            QApplication::processEvents();
        }
    }
}

TEST(AllWindows, FitTheScreenWithTheirControlsInsideAndFontsScaledOnce) {
    ASSERT_NE(screenSize(), QSize(800, 600)) << "run on a screen other than the design screen";
    test::NewUserFiles files;
    test::ScriptedPrompter prompts;

    installProgramHooks();
    auto* main = new fMain;
    bool optionsSeen = false;
    const bool loginSeen = test::loadAndLogIn(
        *main, [](fEnter& login) { checkWindow(&login, QStringLiteral("login")); },
        [&optionsSeen](Options& options) {
            optionsSeen = true;
            checkWindow(&options, QStringLiteral("options"));
        });
    ASSERT_TRUE(loginSeen);
    ASSERT_TRUE(main->bEnter);
    EXPECT_TRUE(optionsSeen);
    checkWindow(main, QStringLiteral("main window"));
    addGoodsInStock();

    checkMenuWindows(*main, prompts);

    // The pick dialogs and the batch chooser, over the document windows they serve.
    main->run(QStringLiteral("mnuCHjiHua"));
    hookShowPickDialog(0);
    listGoods(fAddToGrd::instance());
    checkWindow(fAddToGrd::instance(), QStringLiteral("shared pick dialog"));
    if (fAddToGrd::instance()) fAddToGrd::instance()->unloadDialog();
    main->run(QStringLiteral("mnuCHruKu"));
    hookShowPickDialog(2);
    listGoods(fAddToGrdrk::instance());
    checkWindow(fAddToGrdrk::instance(), QStringLiteral("receipt pick dialog"));
    fAddToGrdrk::unloadInstance();
    fAddToGrdpd::open(main, false);
    listGoods(fAddToGrdpd::instance());
    checkWindow(fAddToGrdpd::instance(), QStringLiteral("stock-take pick dialog"));
    fAddToGrdpd::instance()->unloadDialog();
    checkModal(QStringLiteral("sales pick dialog"), [main] { fAddToGrdSale::openFor(main, QStringLiteral("01")); },
               [](QWidget* d) { static_cast<fAddToGrdSale*>(d)->unloadDialog(); },
               [](QWidget* d) { listGoods(static_cast<fAddToGrdSale*>(d)); });
    fAddToGrdSel::testDriver = [](fAddToGrdSel& s) {
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        checkWindow(&s, QStringLiteral("batch chooser"));
    };
    {
        // Filled as the pick dialogs fill it: the goods' two batches.
        fAddToGrdSel chooser(main);
        auto rs = Recordset::open(g_db,
                                  "SELECT 编号, 名称, 规格, 数量, 单位, 货号, 进货日期, 效期, 进价, 售价, 售价2, 零售价, "
                                  "生产企业, 包装规格, 备注 FROM FCKC WHERE 编号 = '10010502'",
                                  Recordset::Type::Snapshot);
        bHideCol.assign(size_t(rs->fieldCount()) + 1, false);
        LvwFill(*rs, chooser.Lvw);
        ASSERT_EQ(chooser.Lvw->topLevelItemCount(), 2);
        chooser.run();
    }
    fAddToGrdSel::testDriver = nullptr;
    main->mdiArea()->closeAllSubWindows();

    // The filter dialog over the receipts, and the preview and page setup.
    {
        fFind& find = fFind::instance();
        find.CboView->setEditText(QStringLiteral("入库资料"));
        checkModal(QStringLiteral("filter dialog"), [&find, main] { find.showModal(main); });
    }
    {
        TblPrint p;
        p.iPrintMode = pmRuKu1;
        p.SetInfo();
        fPrint preview(main);
        preview.ResizePaper();
        preview.setWindowState(Qt::WindowMaximized);
        preview.show();
        checkWindow(&preview, QStringLiteral("preview and page setup"));
    }

    prompts.answer(Answer::Yes);  // 退出系统吗
    main->close();
    delete main;
    releaseConnection();
}

}  // namespace
