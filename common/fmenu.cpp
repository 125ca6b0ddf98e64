/*
 * Builds three popup menus on one hidden window and carries out their commands on whatever
 * document, list or column is active at the moment of the click. Grid commands change the active
 * document's main grid and its optional second grid together, then renumber the rows. List
 * commands keep their state as dynamic properties on the list itself: the sort column and order,
 * which reapplyListSort reads back after a refill, and the grid line switch, which the cell
 * delegate reads while painting. Column statistics are computed from the cell texts and shown in a
 * message box.
 */
#include "common/fmenu.h"

#include "common/Capitals.h"
#include "common/ListAppearance.h"
#include "common/PrintAdapters.h"
#include "common/fPView.h"
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace jxc {

namespace {

const char* const kSortColumn = "SortColumn";
const char* const kSortOrder = "SortOrder";
const char* const kGridLines = "GridLines";

// Runs one step and drops its exception. Callers wrap steps separately, so that a failing step
// does not keep the following ones from running.
template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Draws the cell borders of a list while its "GridLines" property is set.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the right and bottom edges are drawn, since the neighbouring cells supply the other
    // two. The property is read at each paint, so switching the lines off needs a repaint but no
    // change of delegate.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QWidget* view = option.widget;
        if (!view || !view->property(kGridLines).toBool())
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

// Preview, print or export of lvwActive, titled by its Tag.
void printActiveList(bool preview) {
    // A QPointer, because the list may be destroyed while PrintLvw runs; it then reads as null and
    // the cursor is not reset on a dead widget.
    QPointer<QTreeWidget> list = lvwActive;
    if (!list)
        return;
    if (preview)
        list->setCursor(Qt::WaitCursor);
    PrintLvw(preview, list, listTag(list));
    if (preview && list)
        list->unsetCursor();
}

}  // namespace

fmenu& fmenu::instance() {
    // The window has no parent. Should it be destroyed, the QPointer turns null and the next call
    // builds another.
    static QPointer<fmenu> menu;
    if (!menu)
        menu = new fmenu;
    return *menu;
}

fmenu::fmenu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmenu"));
    setWindowTitle(QStringLiteral("菜单栏"));
    auto* bar = new QMenuBar(this);
    mnuCGJH = bar->addMenu(QStringLiteral("药品"));
    mnuCGJH->setObjectName(QStringLiteral("mnuCGJH"));
    MnuPopMenu = bar->addMenu(QStringLiteral("查看"));
    MnuPopMenu->setObjectName(QStringLiteral("MnuPopMenu"));
    mnuColValue = bar->addMenu(QStringLiteral("列值"));
    mnuColValue->setObjectName(QStringLiteral("mnuColValue"));
    buildGridMenu();
    buildListMenu();
    buildColumnMenu();
}

void fmenu::buildGridMenu() {
    mnuInser = item(mnuCGJH, "mnuInser", QStringLiteral("插入行 &I"));
    mnuCGJH->addSeparator();
    mnuAddRow = item(mnuCGJH, "mnuAddRow", QStringLiteral("增加行 &A"));
    mnuRemove = item(mnuCGJH, "mnuRemove", QStringLiteral("移除行 &R"));
    mnuClearAll = item(mnuCGJH, "mnuClearAll", QStringLiteral("全部清除 &M"));
    mnuCGJH->addSeparator();
    mnuCancel = item(mnuCGJH, "mnuCancel", QStringLiteral("取消 &C"));
    connect(mnuInser, &QAction::triggered, this, [this] { mnuInser_Click(); });
    connect(mnuAddRow, &QAction::triggered, this, [this] { mnuAddRow_Click(); });
    connect(mnuRemove, &QAction::triggered, this, [this] { mnuRemove_Click(); });
    connect(mnuClearAll, &QAction::triggered, this, [this] { mnuClearAll_Click(); });
}

void fmenu::buildListMenu() {
    QMenu* m = MnuPopMenu;
    mnuForeColor = item(m, "mnuForeColor", QStringLiteral("前景色 &F"));
    nnuBackColor = item(m, "nnuBackColor", QStringLiteral("背景色 &B"));
    mnuFont = item(m, "mnuFont", QStringLiteral("字体 &N"));
    m->addSeparator();
    mnuLargeView = item(m, "mnuLargeView", QStringLiteral("大图标 &G"));
    mnuSmallView = item(m, "mnuSmallView", QStringLiteral("小图标 &S"));
    mnuList = item(m, "mnuList", QStringLiteral("列表 &L"));
    mnuReport = item(m, "mnuReport", QStringLiteral("报表 &R"));
    m->addSeparator();
    mnuMuliSel = item(m, "mnuMuliSel", QStringLiteral("多行选择 &M"));
    mnuGridLines = item(m, "mnuGridLines", QStringLiteral("网格行 &E"));
    // The marks belong to the menu: each click flips it and gives the active
    // list the new state.
    mnuMuliSel->setCheckable(true);
    mnuGridLines->setCheckable(true);
    m->addSeparator();
    mnuPreView = item(m, "mnuPreView", QStringLiteral("预览 &V"));
    mnuPrint = item(m, "mnuPrint", QStringLiteral("打印 &P"));
    mnuOut = item(m, "mnuOut", QStringLiteral("输出 &O"));
    m->addSeparator();
    mnuRrush = item(m, "mnuRrush", QStringLiteral("刷新 &H"));

    connect(mnuForeColor, &QAction::triggered, this, [] { SetLvwForeColor(); });
    connect(nnuBackColor, &QAction::triggered, this, [] { SetLvwBackColor(); });
    connect(mnuFont, &QAction::triggered, this, [] { SetLvwFont(); });
    const std::pair<QAction*, int> views[] = {{mnuLargeView, LvwView::LargeIcons},
                                              {mnuSmallView, LvwView::SmallIcons},
                                              {mnuList, LvwView::List},
                                              {mnuReport, LvwView::Report}};
    // The init capture copies the value into each lambda; a structured binding cannot be captured
    // by its plain name in C++17.
    for (const auto& [action, view] : views)
        connect(action, &QAction::triggered, this, [view = view] { SetLvwView(view); });
    connect(mnuMuliSel, &QAction::toggled, this, [](bool on) { setListMultiSelect(lvwActive, on); });
    connect(mnuGridLines, &QAction::toggled, this, [](bool on) { setListGridLines(lvwActive, on); });
    connect(mnuPreView, &QAction::triggered, this, [] { printActiveList(true); });
    connect(mnuPrint, &QAction::triggered, this, [] { printActiveList(false); });
    connect(mnuOut, &QAction::triggered, this, [] {
        if (lvwActive)
            OutList(lvwActive, listTag(lvwActive));
    });
    connect(mnuRrush, &QAction::triggered, this, [] {
        if (fPView* view = fPView::existing())
            guarded([&] { view->refresh(); });
    });
}

void fmenu::buildColumnMenu() {
    QMenu* m = mnuColValue;
    mnuSum = item(m, "mnuSum", QStringLiteral("合计值 &S"));
    mnuMin = item(m, "mnuMin", QStringLiteral("最小值 &I"));
    mnuMax = item(m, "mnuMax", QStringLiteral("最大值 &A"));
    mnuAVG = item(m, "mnuAVG", QStringLiteral("平均值 &V"));
    m->addSeparator();
    mnuAce = item(m, "mnuAce", QStringLiteral("升序 &C"));
    mnuDec = item(m, "mnuDec", QStringLiteral("降序 &D"));
    const std::pair<QAction*, ColumnStat> stats[] = {
        {mnuSum, ColumnStat::Sum}, {mnuMin, ColumnStat::Min}, {mnuMax, ColumnStat::Max}, {mnuAVG, ColumnStat::Average}};
    for (const auto& [action, stat] : stats)
        connect(action, &QAction::triggered, this, [stat = stat] { showColumnStatistic(stat); });
    // hdrActive is read at the click, not when the menu is built. sortList itself turns away a
    // null list or a column out of range.
    connect(mnuAce, &QAction::triggered, this, [] { guarded([] { sortList(lvwActive, hdrActive, Qt::AscendingOrder); }); });
    connect(mnuDec, &QAction::triggered, this, [] { guarded([] { sortList(lvwActive, hdrActive, Qt::DescendingOrder); }); });
}

// The captions are only text: mnuInser_Click and mnuRemove_Click use grid->row() at the click. The
// row passed here must therefore be the grid's current row, or the menu names a different row from
// the one it changes.
void fmenu::setGridRowCaptions(int row) {
    mnuRemove->setText(QStringLiteral("移除第") + QString::number(row) + QStringLiteral("行"));
    mnuInser->setText(QStringLiteral("在第") + QString::number(row) + QStringLiteral("行前插入行"));
}

void fmenu::popGridMenu(int row, const QPoint& globalPos) {
    setGridRowCaptions(row);
    // popup returns at once, so the chosen command runs after this method has returned.
    mnuCGJH->popup(globalPos);
}

void fmenu::CMoney1(double amount, QString& text) const { text = GetDaXie(amount); }

namespace {

// A blank row before `before` (appended when before < 0) in the active
// document's grid, and in its second grid at the same place, then the row
// numbers again.
void addBlankRow(ActiveDocument* doc, DocGrid* grid, int before) {
    if (DocGrid* second = doc->secondGrid())
        guarded([&] {
            // Done before the main grid grows, so the second grid takes over the current row as it
            // was before the insertion.
            second->setRow(grid->row());
            second->addItem(QString(), before);
        });
    // With `before` 3, the blank row becomes row 3 and the old row 3 moves to 4. It has a guard of
    // its own, so it is added even if the second grid failed.
    guarded([&] { grid->addItem(QString(), before); });
    guarded([&] { doc->SetFistColNum(); });
}

}  // namespace

void fmenu::mnuInser_Click() {
    ActiveDocument* doc = activeDocument();
    DocGrid* grid = doc ? doc->grid() : nullptr;
    if (!grid)
        return;
    const int row = grid->row();
    if (row < 1)  // the caption row: nothing goes above it
        return;
    addBlankRow(doc, grid, row);
}

void fmenu::mnuAddRow_Click() {
    ActiveDocument* doc = activeDocument();
    DocGrid* grid = doc ? doc->grid() : nullptr;
    if (!grid)
        return;
    addBlankRow(doc, grid, -1);
}

void fmenu::mnuRemove_Click() {
    ActiveDocument* doc = activeDocument();
    DocGrid* grid = doc ? doc->grid() : nullptr;
    if (!grid)
        return;
    // Read once, before the removal, because removing can move the current row. In a MemoryGrid of
    // 5 rows, taking out row 4 sets the current row to 3; asking again would then take row 3 from
    // the second grid.
    const int row = grid->row();
    // The second grid loses the row only when the first one did, so that the
    // two keep the same rows when the grid refuses to lose its last line.
    bool removed = false;
    // If removeItem throws, the flag stays false and the second grid is left alone, just as after
    // a refusal.
    guarded([&] { removed = grid->removeItem(row); });
    if (removed)
        if (DocGrid* second = doc->secondGrid())
            guarded([&] {
                second->setRow(row);
                second->removeItem(row);
            });
    guarded([&] { doc->SetFistColNum(); });
}

void fmenu::mnuClearAll_Click() {
    if (ActiveDocument* doc = activeDocument())
        guarded([&] { doc->DoClear(); });
}

std::optional<double> columnStatistic(const QTreeWidget* list, int column, ColumnStat stat) {
    if (!list || column < 1 || column >= list->columnCount())
        return std::nullopt;
    const int rows = list->topLevelItemCount();
    // Leaving here also keeps the code below from reading a first item that does not exist and
    // from dividing by zero.
    if (rows == 0) {
        if (stat == ColumnStat::Sum)
            return 0.0;
        return std::nullopt;
    }
    double sum = 0;
    // Both extremes start from the first row rather than from 0, so a column holding -4 and -2
    // gives the maximum -2.
    double low = Val(list->topLevelItem(0)->text(column));
    double high = low;
    for (int r = 0; r < rows; ++r) {
        const double v = Val(list->topLevelItem(r)->text(column));
        sum += v;
        if (v < low)
            low = v;
        if (v > high)
            high = v;
    }
    switch (stat) {
    case ColumnStat::Sum: return sum;
    case ColumnStat::Min: return low;
    case ColumnStat::Max: return high;
    // Each top-level row counts in the divisor, whatever its text: 3, 5 and 10 give 18 / 3 = 6.
    case ColumnStat::Average: return sum / rows;
    }
    return std::nullopt;
}

QString columnStatisticText(const QString& caption, ColumnStat stat, double value) {
    // Indexed by the enumerator's value, so the labels must stay in the order of ColumnStat, from
    // Sum at 0 to Average at 3.
    static const QString labels[] = {QStringLiteral(" 合计数:"), QStringLiteral(" 最小数:"),
                                     QStringLiteral(" 最大数:"), QStringLiteral(" 平均数:")};
    return caption + labels[int(stat)] + Format(value, QString());
}

void showColumnStatistic(ColumnStat stat) {
    QTreeWidget* list = lvwActive;
    // A value comes back only for a list that exists and a column within it, so the header lookup
    // below needs no check of its own.
    const std::optional<double> value = columnStatistic(list, hdrActive, stat);
    if (!value)
        return;
    const QString caption = list->headerItem()->text(hdrActive);
    prompter().msgBox(columnStatisticText(caption, stat, *value), Buttons::OK, Icon::Information);
}

void sortList(QTreeWidget* list, int column, Qt::SortOrder order) {
    if (!list || column < 0 || column >= list->columnCount())
        return;
    // Sorting happens once and does not hold for rows added later, so the choice is stored on the
    // list for reapplyListSort to repeat.
    list->setProperty(kSortColumn, column);
    list->setProperty(kSortOrder, int(order));
    list->sortItems(column, order);
}

void reapplyListSort(QTreeWidget* list) {
    if (!list)
        return;
    const QVariant column = list->property(kSortColumn);
    // An invalid column means no sort was chosen or it was cleared. The range check covers a list
    // rebuilt with fewer columns: a stored column 6 is ignored when only 4 remain.
    if (column.isValid() && column.toInt() < list->columnCount())
        list->sortItems(column.toInt(), Qt::SortOrder(list->property(kSortOrder).toInt()));
}

void clearListSort(QTreeWidget* list) {
    if (!list)
        return;
    // Setting an invalid QVariant removes a dynamic property, which is what reapplyListSort tests
    // for. The rows keep their present order. Without this call, a stored number could sort an
    // unrelated column after a rebuild.
    list->setProperty(kSortColumn, QVariant());
    list->setProperty(kSortOrder, QVariant());
}

void setListMultiSelect(QTreeWidget* list, bool on) {
    if (list)
        list->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void setListGridLines(QTreeWidget* list, bool on) {
    if (!list)
        return;
    list->setProperty(kGridLines, on);
    // The delegate is installed the first time the lines are switched on and stays when they go
    // off. The cast keeps repeated switching from creating more of them. The view does not own its
    // delegate, so the list is made its parent and destroys it.
    if (on && !dynamic_cast<GridLineDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new GridLineDelegate(list));
    // Changing a dynamic property does not redraw the cells, so the repaint is requested here.
    list->viewport()->update();
}

// A list whose lines were never switched has no such property, and the invalid value reads as
// false.
bool listGridLines(const QTreeWidget* list) { return list && list->property(kGridLines).toBool(); }

QString listTag(const QTreeWidget* list) { return list ? list->property("Tag").toString() : QString(); }

}  // namespace jxc
