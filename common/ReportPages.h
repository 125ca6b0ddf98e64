#pragma once
// The pages of a printed report: the table measured once (column widths for
// the fit), the rows of each page found as far as they are asked for (a
// preview shows its first page before the last is known, and lays out the
// rest in the background), and the drawing of one page in millimetres on any
// painter: the title, the captions repeated, the rows, the summary items
// under the last row and a footer with the operator, the page number and the
// date.
#include "common/ReportLayout.h"
#include "data/ReportCell.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace jxc {

// Widths and heights of one font in millimetres, measured on a 1200-dpi
// device. Texts of Latin letters, digits and Chinese characters are first
// bounded by the sum of their characters' advances: a bound that decides
// already is not followed by the exact measure. Without kerning the bound
// is the exact width to the last bit (advances are whole 64ths of a device
// pixel, added up without rounding), so that a text as wide as the widest
// of its column is not measured again.
class ReportMeasure {
public:
    explicit ReportMeasure(const QFont& f);
    double operator()(const QString& text) const;  // exact, widest line
    // Never less than the exact width; negative when the text has characters
    // that are not bounded so (it is then measured exactly).
    double upperBound(const QString& text) const;
    double lineHeight() const;

private:
    QFontMetricsF fm_;
    mutable std::vector<float> advance_;  // per character, device pixels; negative: not yet measured
};

// A table measured at the base size, ready to be laid out on any page.
struct MeasuredTable {
    bool record = false;  // one record as name and value pairs
    QStringList heads;
    size_t cols = 0, rows = 0;
    std::vector<bool> numeric;
    std::vector<double> natural, least;  // per column, mm
    const ReportCell& cell(size_t r, size_t c) const { return (*cells)[r * cols + c]; }
    // The cells, row after row: the caller's, or a record's pairs kept here.
    const ReportCells* cells = nullptr;
    ReportCells pairs;
};

// Measures the cells (a record's pairs, else the table's rows without the
// blank rows at its end) for the column fit.
std::unique_ptr<MeasuredTable> measureTable(const QStringList& captions, const ReportCells& cells, bool record);

// What a page shows besides the table.
struct PageTexts {
    QString title;
    QString operatorName;  // empty: no 制表人
    QString date;          // 打印日期
    QStringList summary;   // "caption：value" items under the last row
    bool ruled = false;    // every cell framed (document grids, records)
};

class ReportPages {
public:
    // The table fitted as `fit` says on a printable area of `area` mm.
    ReportPages(const MeasuredTable& table, TableFit fit, PageTexts texts, QSizeF area);
    ~ReportPages();

    // Lays out up to `rows` more rows; true once every page is known.
    bool layOut(size_t rows = std::numeric_limits<size_t>::max());
    bool complete() const { return complete_; }
    // Pages whose rows are settled; all pages once complete.
    int knownPages() const { return int(pages_.size()); }
    // The rows laid out so far, for a progress figure.
    size_t rowsLaidOut() const { return next_; }
    // Draws a known page (from 0) with its top left at the painter's origin,
    // `dpm` device pixels a millimetre. `total` 0: the page count is not yet
    // known and the footer leaves it out.
    void drawPage(QPainter& p, double dpm, int page, int total) const;

private:
    bool oneLine(const QString& text, size_t c, bool head) const;
    QStringList cellLines(const QString& text, size_t c, bool head) const;
    size_t rowLineCount(size_t r) const;
    double rowHeight(size_t r) const;

    const MeasuredTable& t_;
    TableFit fit_;
    PageTexts texts_;
    QSizeF area_;
    QFont bodyFont_, headFont_, titleFont_, footFont_;
    ReportMeasure body_, head_, title_, foot_;
    double scale_ = 1;
    std::vector<QStringList> headLines_;
    QStringList titleLines_;
    double lineH_ = 0, headH_ = 0, titleH_ = 0, footH_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    double itemH_ = 0, summaryH_ = 0, tableW_ = 0;
    std::vector<std::vector<int>> summaryLines_;
    // Pages found so far: their first and end rows; a page of the summary
    // alone holds no rows.
    std::vector<std::pair<size_t, size_t>> pages_;
    size_t first_ = 0, next_ = 0;
    double y_ = 0;
    bool complete_ = false;
};

}  // namespace jxc
