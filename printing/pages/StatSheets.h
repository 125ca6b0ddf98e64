#pragma once
// The printed statistics sheets (layout codes 200 sales, 300 goods-in, 400
// transfers): a ruled table 200 mm wide with one band per document, R bands
// a page, the page's sums in capitals and in figures, two explanatory lines
// and a page mark.
//
// A statistics window hands the sheet its OWN query result: it points
// g_TongJi at the rows it holds for as long as the print or the preview
// runs (ScopedSheet), so one window never prints another's result.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace jxc {

class Statement;

// The documents of a sheet: the query's column names and its rows.
struct SheetRows {
    QStringList fields;
    std::vector<QVariantList> rows;

    int count() const { return int(rows.size()); }
    // The value of a field by name (letter case aside); throws 3265 for a
    // field the result does not have.
    QVariant value(int row, const QString& field) const;
    // Every row of a prepared statement, read to its end.
    static SheetRows read(Statement& st);
};

// The sheet being printed, or nullptr.
extern const SheetRows* g_TongJi;
struct ScopedSheet {
    explicit ScopedSheet(const SheetRows* rows) : before_(g_TongJi) { g_TongJi = rows; }
    ~ScopedSheet() { g_TongJi = before_; }
    ScopedSheet(const ScopedSheet&) = delete;
    ScopedSheet& operator=(const ScopedSheet&) = delete;

private:
    const SheetRows* before_;
};

// The sheet loop's counters, apart from the document loop's.
extern int g_iRows2;     // R, bands per page
extern int g_iPages2;    // P, pages of the run
extern float g_sngPage2; // page being drawn, 0 between runs

// Bands per page from a GeShi text: its leading number to the nearest whole
// number (a half to the even one), 1 when that is 0 or less.
int sheetRowsFromText(const QString& geShi);
// Bands per page of all three sheets: GeShi of the section PrintSaleTongJi.
int sheetRowsPerPage();
// The section a sheet reads its texts from.
QString sheetSection(int code);

// The sheet page loop: pages of g_iRows2 bands over g_TongJi, each drawn by
// the page of the code; every page is a print job of its own on the printer,
// only page 1 elsewhere (the preview). Documents are counted in full width, so
// a long period prints every page. g_sngPage2 is 0 whenever it ends.
void DoPrintTongJi(int code);

}  // namespace jxc
