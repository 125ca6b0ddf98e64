#pragma once
// How the report component lays out a table on paper: which words of a cell
// text are never broken (a code, a batch number, a number, a date), how a
// text wraps between those words, and how wide each column gets.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace jxc {

// Width of a text on one line, in whatever unit the caller lays out in.
using TextMeasure = std::function<double(const QString&)>;

// True for a cell text that is a number: digits with an optional sign,
// decimals and a trailing "%" or "元" ("1475.000", "-3", "12.50%"). A code
// with a leading zero ("0012") is no number.
bool looksNumeric(QStringView text);

// The words of a text that are never broken. A number is one word whole.
// Otherwise blanks separate words; a run of Latin letters, digits and signs
// is one word ("1101000/2", "V240/2", "2027-01-01") together with the
// Chinese characters it holds or ends with ("100片", "50mg*6片*2板",
// "400盒/件"); other Chinese characters stand alone, brackets and closing
// punctuation kept with the character they belong to.
QStringList unbreakableWords(const QString& text);

// The lines of a text within a width: explicit line breaks kept, each line
// filled with whole words; a word wider than the width stands alone on its
// line rather than being broken.
QStringList wrapText(const QString& text, double width, const TextMeasure& measure);

// Column widths within a page width. natural: the width of a column's widest
// text on one line; least: its widest unbreakable word; grows: a text column
// that takes spare width. A table that fits on one line per row gets its
// natural widths, the spare width going to its text columns. A wider one
// keeps its narrow columns whole and caps the wide ones at one common width
// chosen so that the table just fits, never below a column's least width.
// When even the least widths don't fit, the least widths are returned: the
// caller chooses a smaller font or a wider page instead.
std::vector<double> fitWidths(const std::vector<double>& least, const std::vector<double>& natural,
                              const std::vector<bool>& grows, double pageWidth);

// Cell texts are measured at the base size; cells keep a padding on either
// side; measures get a little room for the glyphs of a printer of lower
// resolution, which may come out a little wider.
constexpr double kReportBasePt = 10;
constexpr double kCellPadMm = 1.2;
constexpr double kMeasureSlack = 1.02;

// The font size and column widths of a table on a page width.
struct TableFit {
    double pt = kReportBasePt;
    std::vector<double> widths;  // mm, padding included
    // 3 every row on one line; 2 texts wrap between whole words; 1 the same
    // below 8 points; 0 not even that: words are cut (a last resort).
    int quality = 0;
    double shortfall = 0;  // how much narrower than their one-line widths the columns are, mm
};

// The fit of a table whose columns measure natural and least (as for
// fitWidths, in mm at the base size, padding not included) on a page width
// in mm: the largest size from 10 to 8 points at which every row stays on
// one line; else the largest at which texts wrap between whole words; a
// size below 8 points only when nothing else keeps the words whole.
TableFit bestFit(const std::vector<double>& natural, const std::vector<double>& least, const std::vector<bool>& grows,
                 double pageWidth);
// True when a reads better than b: no wrapping or cutting where b has it,
// else a larger font, else less wrapping.
bool betterFit(const TableFit& a, const TableFit& b);

}  // namespace jxc
