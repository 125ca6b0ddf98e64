#pragma once
// Column widths of the document grids kept in the settings store, so that a
// user's widths and hidden columns survive a restart. Section = the grid's
// Tag, key "Col" followed by the column number from 0, value = the width in
// twips as decimal text. A width below 50 twips means a hidden column.
// The twips are those of the window's design size: the screen scaling of the
// window is taken out when saving and put back when loading, so that a width
// means the same, next to the same text, at every screen size.
#include <QString>
#include <Qt>

class QTableView;
class QWidget;

namespace jxc {

// What the width routines need of a grid. Widths are in pixels; a width of 0
// hides the column, any other width shows it.
class ColumnWidthGrid {
public:
    virtual ~ColumnWidthGrid() = default;
    virtual QString gridTag() const = 0;
    virtual int columnCount() const = 0;
    virtual int columnWidth(int column) const = 0;
    virtual void setColumnWidth(int column, int pixels) = 0;
    virtual void setColumnAlignment(int column, Qt::Alignment alignment) = 0;
    // The factor the window's screen scaling gave the grid's widths and font.
    virtual double widthScale() const { return 1.0; }
    // False for a column whose width is not to be stored (SaveColWidth
    // leaves its entry as it is).
    virtual bool keepsWidth(int column) const {
        (void)column;
        return true;
    }
};

// A QTableView (QTableWidget included) seen as a ColumnWidthGrid. Its Tag is
// the widget's dynamic property "Tag" (see setGridTag).
class TableColumnWidths : public ColumnWidthGrid {
public:
    explicit TableColumnWidths(QTableView* view) : view_(view) {}
    QString gridTag() const override;
    int columnCount() const override;
    int columnWidth(int column) const override;
    void setColumnWidth(int column, int pixels) override;
    // Every cell of the column (the items of a QTableWidget, else the model's
    // alignment role); cells added later get the view's default, left aligned
    // and vertically centred.
    void setColumnAlignment(int column, Qt::Alignment alignment) override;
    // That of the window the view sits in (formScaleX).
    double widthScale() const override;

private:
    QTableView* view_;
};

// The Tag of a grid widget: the section its widths are kept under.
void setGridTag(QWidget* grid, const QString& tag);
QString gridTag(const QWidget* grid);

// Widths below this many twips hide the column.
inline constexpr int kHiddenColumnTwips = 50;
// True when a width in pixels, at the grid's screen scaling, is below that.
bool hidesColumn(int pixels, double widthScale);

// Stores every column's width in design twips under the grid's Tag (a
// hidden column as 0); a column that keeps no width is skipped. A grid without a Tag has nowhere to keep its widths:
// nothing happens.
void SaveColWidth(const ColumnWidthGrid& grid);
void SaveColWidth(QTableView* grid);

// Gives every column its stored width, scaled as the window is (a column
// with no stored width keeps its width; a text that is not a number reads as
// 0; a width beyond the design screen's reads as that screen's), aligns the columns after the first left and vertically centred, and
// hides every column whose width is below 50 twips.
void LoadColWidth(ColumnWidthGrid& grid);
void LoadColWidth(QTableView* grid);

}  // namespace jxc
