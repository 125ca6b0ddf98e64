#pragma once
// Column widths at first sight. Every column of a grid or list is at least
// as wide as its caption and as the text a shop typically shows under it (an
// 8-digit goods code, a name of six characters, a whole date, a batch number,
// a price with three decimals ...) in the font it is shown in. A list that
// holds rows also fits the longest text it shows, within reason. Width left
// over in the view goes to 名称. Widths the operator set (GridWidths) are
// applied after these and win; on the other columns the texts a grid shows
// widen their columns again (widenColumnsForTexts).
#include <QString>
#include <QStringList>
#include <vector>

class QFont;
class QTableView;
class QTreeView;
class QTreeWidget;

namespace jxc {

// The text a shop typically shows under a caption ("编 码" → "10010502");
// blanks in the caption do not count. Empty for a caption of no known content.
QString typicalColumnText(const QString& caption);

// One column to size, in pixels: what its caption and typical content need,
// and the widest text its rows show (0 when it shows none).
struct ColumnNeed {
    QString caption;
    int least = 0;
    int content = 0;
    bool hidden = false;
};

// Widths for the columns: each its least width, or its content when that is
// wider, up to `most` when one is given (> 0); then the width left of
// `available` goes to 名称. Without `most`, columns too wide together for
// `available` are cut, the widest first and all to one width, never below
// their least. Hidden columns get 0.
std::vector<int> fitWidths(const std::vector<ColumnNeed>& columns, int available, int most);

// The captions of a grid's format string ("^|^ 编码 |^  名  称 ;序号|1|2"),
// blanks kept, alignment marks dropped; column 0 takes the caption after ";".
QStringList formatCaptions(const QString& formatString);

// A grid: captions from its visible header, else from row 0 (a grid whose
// first row holds the captions); widths from captions and typical content,
// not from the lines it holds, so they stay put while documents change. A
// column is also as wide as its caption in the format string, blanks and
// all. Every column is shown.
void fitGridColumns(QTableView* grid, const QString& formatString = {});

// A text put into a cell of the grid that is wider than its column widens
// the column to it (up to 20 characters and the cell's margins, also where
// that is more than half the grid: the grid scrolls sideways), so that a
// long name, 规格 or batch shows whole whatever widths were fitted. A column
// is never narrowed, and a column whose width the operator set (GridWidths)
// is left alone. Called by whatever writes the grid's cells.
void widenColumnForText(QTableView* grid, int column, const QString& text);
// The same for every text the grid holds: widths just fitted or loaded make
// room again for the lines already shown.
void widenColumnsForTexts(QTableView* grid);

// How a list treats long texts. Capped: a column fits its texts up to 20
// characters (its margins and the bolder row font included); a longer text
// ends in "…". Shared: every column fits its texts before 名称 takes
// the width left over; only a list too narrow for all of them cuts its
// widest texts, which then show whole in their tooltips; its columns are
// sized by the texts it holds, without room kept for a shop's typical ones.
enum class LongTexts { Capped, Shared };

// A list in report view: widths from captions, typical content and the
// texts of its rows. `rowFont`, when given, is a font rows may take besides
// their own (the batch chooser shows its current row bold).
void fitListColumns(QTreeWidget* list, const QFont* rowFont = nullptr, LongTexts longTexts = LongTexts::Capped);

// The width a tree view needs to show every node it shows whole (the
// frame and a vertical scroll bar included).
int treeWidthForNodes(QTreeView* tree);

}  // namespace jxc
