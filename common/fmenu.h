#pragma once
// The shared popup menus, held by one hidden window "菜单栏" that is made the
// first time it is touched and never shown. Every command acts on a
// program-wide active object (data/Globals.h), not on the window that popped
// the menu: the grid commands on the active document window, the list
// commands on lvwActive, the column commands on column hdrActive of lvwActive.
//
// A list's title for printing and export is its dynamic property "Tag".
#include <QString>
#include <QWidget>
#include <Qt>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QTreeWidget;

namespace jxc {

class fmenu : public QWidget {
    Q_OBJECT
public:
    static fmenu& instance();

    // Document grid rows, on the active document (its second grid kept in step).
    QMenu* mnuCGJH = nullptr;
    QAction *mnuInser = nullptr, *mnuAddRow = nullptr, *mnuRemove = nullptr, *mnuClearAll = nullptr,
            *mnuCancel = nullptr;
    // Lists, on lvwActive.
    QMenu* MnuPopMenu = nullptr;
    QAction *mnuForeColor = nullptr, *nnuBackColor = nullptr, *mnuFont = nullptr, *mnuLargeView = nullptr,
            *mnuSmallView = nullptr, *mnuList = nullptr, *mnuReport = nullptr, *mnuMuliSel = nullptr,
            *mnuGridLines = nullptr, *mnuPreView = nullptr, *mnuPrint = nullptr, *mnuOut = nullptr,
            *mnuRrush = nullptr;
    // Column values, on column hdrActive of lvwActive.
    QMenu* mnuColValue = nullptr;
    QAction *mnuSum = nullptr, *mnuMin = nullptr, *mnuMax = nullptr, *mnuAVG = nullptr, *mnuAce = nullptr,
            *mnuDec = nullptr;

    // The grid menu for grid row `row`: "在第5行前插入行" and "移除第5行" (the
    // captions stay until the next pop), popped at the global position.
    void setGridRowCaptions(int row);
    void popGridMenu(int row, const QPoint& globalPos);

    // The money words the document printing asks for: the amount in Chinese
    // capital numerals (common/Capitals.h).
    void CMoney1(double amount, QString& text) const;

    // The grid commands. Each step's failure is ignored.
    void mnuInser_Click();
    void mnuAddRow_Click();
    void mnuRemove_Click();
    void mnuClearAll_Click();

private:
    explicit fmenu(QWidget* parent = nullptr);
    void buildGridMenu();
    void buildListMenu();
    void buildColumnMenu();
};

// The four column statistics: the numbers the cells begin with (Val).
enum class ColumnStat { Sum, Min, Max, Average };
// Column `column` (from 0) of the list; nothing for the first column (its
// cells are the items' own texts), a column that does not exist, and the
// minimum, maximum and average of a list without rows (whose sum is 0).
std::optional<double> columnStatistic(const QTreeWidget* list, int column, ColumnStat stat);
// The message for a statistic: caption, " 合计数:" (" 最小数:", " 最大数:",
// " 平均数:") and the number in its general form.
QString columnStatisticText(const QString& caption, ColumnStat stat, double value);
// Computes a statistic of column hdrActive of lvwActive and shows it with the
// information icon; shows nothing when it cannot be computed.
void showColumnStatistic(ColumnStat stat);

// Sorts the list by the column's texts; the order stays in force for the
// pages filled afterwards until the list's columns are rebuilt.
void sortList(QTreeWidget* list, int column, Qt::SortOrder order);
void reapplyListSort(QTreeWidget* list);
void clearListSort(QTreeWidget* list);

// Multiple selection (Ctrl/Shift) or single selection; grid lines on or off.
void setListMultiSelect(QTreeWidget* list, bool on);
void setListGridLines(QTreeWidget* list, bool on);
bool listGridLines(const QTreeWidget* list);

// The list's title ("Tag"), used by the print and export commands.
QString listTag(const QTreeWidget* list);

}  // namespace jxc
