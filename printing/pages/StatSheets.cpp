/*
 * Prints the statistics sheets for sales, goods receipts and transfers from a row set held in
 * memory, one layout table per sheet. A query result is copied into rows, the caller points
 * g_TongJi at them, and DoPrintTongJi splits them into pages and draws each one. The row count,
 * page count and current page are globals that the page drawing reads, so they must be set before
 * it runs. One record cursor is carried from page to page, which requires the pages to be drawn in
 * order.
 */
#include "printing/pages/StatSheets.h"

#include "data/ErrorReporter.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"

#include <cmath>
#include <functional>

namespace jxc {

// Not owned here: the rows must outlive the print run. Null means there is nothing to print.
const SheetRows* g_TongJi = nullptr;
int g_iRows2 = 0;
int g_iPages2 = 0;
// Counted up before each page is drawn and set back to 0 when the run ends, so it is the number of
// the page in progress.
float g_sngPage2 = 0;

// The name is compared without regard to case and the first match wins. An unknown field throws,
// which a skipping step turns into a blank cell.
QVariant SheetRows::value(int row, const QString& field) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return rows.at(size_t(row)).value(i);
    throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目 '%1'。").arg(field));
}

// Runs the statement to its end and copies every value, so the result no longer needs it. The
// names are taken before the first row, so an empty result still knows its fields.
SheetRows SheetRows::read(Statement& st) {
    SheetRows out;
    for (int i = 0; i < st.columnCount(); ++i) out.fields << st.columnName(i);
    while (st.next()) {
        QVariantList row;
        row.reserve(out.fields.size());
        for (int i = 0; i < out.fields.size(); ++i) row << st.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

// The result lies between 1 and 32767, so the page count can divide by it. Halves go to the even
// number: 12.5 gives 12, 13.5 gives 14, and 0.5 gives 0 and therefore 1.
int sheetRowsFromText(const QString& geShi) {
    const double v = std::nearbyint(Val(geShi));  // the default rounding mode goes half to even
    if (v <= 0) return 1;
    return v > 32767 ? 32767 : int(v);
}

// The three sheets share this one setting, whichever of them is printed.
int sheetRowsPerPage() {
    return sheetRowsFromText(
        settingText(QStringLiteral("PrintSaleTongJi"), QStringLiteral("GeShi"), SettingReader::Print, pmSaleTongJi));
}

QString sheetSection(int code) {
    return code == pmSaleTongJi ? QStringLiteral("PrintSaleTongJi")
           : code == pmDiaoBoTongJi ? QStringLiteral("PrintDiaoBoTongJi")
                                    : QStringLiteral("PrintRuKuTongJi");
}

namespace {

enum class Align { Left, Centre, Right };

// x is the left edge, the middle or the right edge of the text, depending on align. maxChars has
// no effect on money or date cells.
struct Cell {
    double x;
    Align align;
    const char16_t* field;
    int maxChars = 0;    // 0: whole
    bool money = false;  // "0.00"
};

// Field names must match the column names of the rows. A head without a cell, such as 备 注, leaves
// its column empty.
struct SheetLayout {
    std::vector<double> separators;
    std::vector<std::pair<double, const char16_t*>> heads;
    const char16_t* capitalLabel;
    double smallLabelX;
    std::vector<Cell> cells;
    // The page sums: field and where its figure ends; the first is also in capitals.
    std::vector<std::pair<const char16_t*, double>> sums;
};

// The tables are built on the first call and live on, so the returned reference stays valid. A
// code that is neither sales nor transfer gets the receipt layout.
const SheetLayout& layoutOf(int code) {
    static const SheetLayout sale{
        {20, 45, 120, 135, 156},
        {{4, u"日 期"}, {27, u"单 号"}, {80, u"客   户"}, {122, u"签收人"}, {138, u"销售金额"}, {170, u"备 注"}},
        u"本页金额(大写)：",
        120,
        {{10, Align::Centre, u"日期"},
         {33, Align::Centre, u"单号"},
         {48, Align::Left, u"客户", 20},
         {122, Align::Left, u"签收人"},
         {155, Align::Right, u"销售金额", 0, true}},
        {{u"销售金额", 155}}};
    static const SheetLayout ruKu{
        {20, 45, 110, 125, 140, 155, 175},
        {{4, u"日 期"}, {27, u"单 号"}, {70, u"供 货 商"}, {112, u"货品会计"}, {127, u"仓管员"}, {142, u"采购员"},
         {158, u"进价合计"}, {182, u"备 注"}},
        u"本页金额(大写)：",
        140,
        {{10, Align::Centre, u"日期"},
         {33, Align::Centre, u"单号"},
         {48, Align::Left, u"供货商", 17},
         {111, Align::Left, u"货品会计"},
         {127, Align::Left, u"仓管员"},
         {142, Align::Left, u"采购员"},
         {175, Align::Right, u"进价合计", 0, true}},
        {{u"进价合计", 175}}};
    // 差价合计 leads the sums although its column is the last of the three, because the first sum is
    // the one written in capitals.
    static const SheetLayout diaoBo{
        {20, 45, 60, 75, 92, 110, 125, 140, 155, 175},
        {{4, u"日 期"}, {27, u"单 号"}, {47.5, u"源库房"}, {60.5, u"目标库房"}, {77, u"进价金额"}, {94, u"售价金额"},
         {111, u"货品会计"}, {127, u"仓管员"}, {142, u"接收人"}, {158, u"差价金额"}, {182, u"备 注"}},
        u"本页差价金额(大写)：",
        140,
        {{10, Align::Centre, u"日期"},
         {33, Align::Centre, u"单号"},
         {48, Align::Left, u"源库房"},
         {63, Align::Left, u"目标库房"},
         {92, Align::Right, u"进价合计", 0, true},
         {110, Align::Right, u"售价合计", 0, true},
         {112, Align::Left, u"货品会计"},
         {127, Align::Left, u"仓管员"},
         {142, Align::Left, u"接收人"},
         {175, Align::Right, u"差价合计", 0, true}},
        {{u"差价合计", 175}, {u"进价合计", 92}, {u"售价合计", 110}}};
    return code == pmSaleTongJi ? sale : code == pmDiaoBoTongJi ? diaoBo : ruKu;
}

QString f(const char16_t* s) { return QString::fromUtf16(s); }

// A stored date as the general date form shows it: the date alone at midnight.
QString dateText(const QVariant& v) {
    QString t = v.toString();
    // The suffix is 9 characters long: "2024-03-05 00:00:00" becomes "2024-03-05", while any other
    // time stays.
    if (t.endsWith(QStringLiteral(" 00:00:00"))) t.chop(9);
    return t;
}

QString cellText(const Cell& c, const QVariant& v) {
    // Thrown inside a skipping step, so an empty value leaves only its own cell blank.
    if (v.isNull()) throw DbError(err::NullValue, QStringLiteral("无效使用 Null"));
    if (c.money) return Format(v.toDouble(), QStringLiteral("0.00"));
    if (f(c.field) == QStringLiteral("日期")) return dateText(v);
    const QString t = v.toString();
    return c.maxChars > 0 ? t.left(c.maxChars) : t;
}

// One page of a sheet, from the record `first` (1-based) on; `cursor` is the
// 0-based current record, left after the last one drawn.
void drawSheetPage(int code, int first, int& cursor) {
    const SheetLayout& lay = layoutOf(code);
    const SheetRows& rs = *g_TongJi;
    const int R = g_iRows2;
    const QString section = sheetSection(code);
    const auto text = [&](const char* key) {
        return settingText(section, QLatin1String(key), SettingReader::Print, code);
    };
    PageDraw d;

    // Title block: a failure here ends the run.
    d.font(16, true, true);
    d.centreOver(2, text("Title"));
    d.font(10);
    d.centreOver(8, text("Title2"));
    d.left(0, 12, QStringLiteral("打印日期：") + today().toString(QStringLiteral("yyyy-MM-dd")));

    // From the table top on, a failing step is skipped.
    d.skipFailures = true;
    // Head, R lines and totals make R + 2 bands: with 20 rows the frame ends at 193 and the totals
    // text sits at 187.
    const double y0 = 17, totalsY = y0 + 8 * (R + 1) + 2;
    d.step([&] {
        d.pen(2 * d.z);
        d.box(0, y0, 200, y0 + 8 * (R + 2));
    });
    d.step([&] { d.pen(1); });
    for (int i = 1; i <= R + 2; ++i) d.step([&] { d.line(0, y0 + 8 * i, 200, y0 + 8 * i); });
    // The separators stop above the totals band.
    for (double x : lay.separators) d.step([&] { d.line(x, y0, x, y0 + 8 * (R + 1)); });
    d.step([&] { d.font(10); });
    for (const auto& [x, head] : lay.heads) d.step([&] { d.left(x, y0 + 2, f(head)); });
    d.step([&] { d.left(2, totalsY, f(lay.capitalLabel)); });
    d.step([&] { d.left(lay.smallLabelX, totalsY, QStringLiteral("(小写)：")); });
    d.step([&] { d.font(9); });
    d.step([&] { d.left(2, y0 + 8 * (R + 2) + 2, text("ShuoMing2")); });
    d.step([&] { d.left(2, y0 + 8 * (R + 3), text("ShuoMing3")); });
    // The notes used 9 pt; records and totals return to 10 pt.
    d.step([&] { d.font(10); });

    // Starts at zero on each page, so the sums are page sums.
    std::vector<Currency> sums(lay.sums.size());
    // i is the record number from 1 and c the band below the heads; the first record's text is at
    // 17 + 8 + 2 = 27.
    for (int i = first, c = 1; i <= first + R - 1; ++i, ++c) {
        if (i > rs.count() || cursor >= rs.count()) break;
        const double y = y0 + 8 * c + 2;
        for (const Cell& cell : lay.cells)
            d.step([&] {
                const QString t = cellText(cell, rs.value(cursor, f(cell.field)));
                if (cell.align == Align::Left) d.left(cell.x, y, t);
                else if (cell.align == Align::Centre) d.centre(cell.x, y, t);
                else d.right(cell.x, y, t);
            });
        // Separate from the cell steps, so an amount is still added when drawing its cell failed.
        for (size_t k = 0; k < lay.sums.size(); ++k)
            d.step([&] {
                const QVariant v = rs.value(cursor, f(lay.sums[k].first));
                if (v.isNull()) return;  // an empty amount adds nothing
                sums[k] = sums[k] + Currency::fromDouble(v.toDouble());
            });
        // Outside the steps, so the next record follows even if parts of this one failed.
        ++cursor;
    }

    // Relies on every layout having at least one sum.
    d.step([&] { d.left(39, totalsY, GetDaXie(sums[0].toString())); });
    for (size_t k = 0; k < lay.sums.size(); ++k)
        d.step([&] { d.right(lay.sums[k].second, totalsY, Format(sums[k].toDouble(), QStringLiteral("0.00"))); });
    d.step([&] {
        d.left(176, y0 + 8 * (R + 2) + 2,
               QStringLiteral("共:%1页；第%2页").arg(g_iPages2).arg(qlonglong(std::lround(g_sngPage2))));
    });
}

}  // namespace

void DoPrintTongJi(int code) {
    // The destructor runs on every way out, early returns and exceptions included. Without it a
    // run after a 3-page one would begin as page 4 and skip records.
    struct ResetPage {
        ~ResetPage() { g_sngPage2 = 0; }
    } reset;
    g_iRows2 = sheetRowsPerPage();
    if (!g_TongJi || !g_Prn) return;
    const int n = g_TongJi->count();
    int cursor = 0;  // the first record
    // Rounded up: 45 records at 20 rows give 2 + 1 = 3 pages. With no records there are 0 pages
    // and nothing is drawn.
    g_iPages2 = n / g_iRows2 + (n % g_iRows2 ? 1 : 0);
    for (int page = 1; page <= g_iPages2; ++page) {
        g_sngPage2 += 1;
        // Page 3 at 20 rows begins with record 60 - 19 = 41.
        const int first = g_iRows2 * int(g_sngPage2) - (g_iRows2 - 1);
        if (code == pmSaleTongJi || code == pmRuKuTongJi || code == pmDiaoBoTongJi) drawSheetPage(code, first, cursor);
        if (!g_Prn->isPrinter()) return;  // the preview shows page 1
        // Called after each page, not once after the loop.
        g_Prn->endDoc();
    }
}

// One loop serves the three codes; the code it receives picks the layout and the settings section.
JXC_PRINT_SHEET_LOOP(pmSaleTongJi, DoPrintTongJi);
JXC_PRINT_SHEET_LOOP(pmRuKuTongJi, DoPrintTongJi);
JXC_PRINT_SHEET_LOOP(pmDiaoBoTongJi, DoPrintTongJi);

}  // namespace jxc
