// The two retail layouts: the narrow receipt (five goods lines a page) and
// the seed ticket (one goods line a ticket, its amount written place by
// place into ruled boxes and again on the total line).
#include "data/SettingKeys.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "printing/pages/RetailPages.h"

#include <algorithm>
#include <cstdlib>

namespace jxc {

namespace {

enum Col { Seq = 0, Code, Name, Spec, Origin, Unit, Qty, Price, Amount };

QString text(const char* key, int code) {
    return settingText(QStringLiteral("PrintLinShu"), QString::fromUtf8(key), SettingReader::Print, code);
}

// The first `n` characters of a name, with "．" when it was longer.
QString cutName(const QString& name, int n) {
    return name.size() > n ? name.left(n) + QStringLiteral("．") : name;
}

QString shortDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A cell of the receipt's table: the rules it lies between and where its
// text is placed (mm). A figure is never cut: a cut figure would print a
// wrong amount.
enum class Align { Left, Centre, Right };
struct Cell {
    double from, to;
    double x;
    Align align;
    bool figure = false;
};

// Draws a text inside its cell. In 9 pt at its place when it fits between
// the rules; else slid inside them, in a smaller font as far as needed (its
// middle kept on the line's): a text down to 6 pt and then cut at the
// cell's edge, a figure as small as it takes. The data font is set again
// afterwards.
void drawInCell(PageDraw& d, const Cell& c, double y, QString text) {
    constexpr double dataPt = 9, pad = 0.5, mmPerPt = 25.4 / 72;
    const double leastPt = c.figure ? 1 : 6;
    const double lo = c.from + pad, room = c.to - pad - lo;
    double pt = dataPt;
    d.font(pt);
    while (d.widthMM(text) > room && pt > leastPt) d.font(pt -= 0.5);
    text = d.fit(text, room);
    const double w = d.widthMM(text);
    const double at = c.align == Align::Left ? c.x : c.align == Align::Centre ? c.x - w / 2 : c.x - w;
    d.left(std::clamp(at, lo, lo + room - w), y + (dataPt - pt) * mmPerPt / 2, text);
    d.font(dataPt);
}

void LinShuPage(int firstRow) {
    PageDraw d;
    const DocSnapshot& doc = *g_Grd;
    d.skipFailures = false;
    if (!g_bTaoDa) {
        d.font(12, false, true);
        d.centreOver(3, text("Title", pmLinShu), 0, 93);
        d.font(9);
        d.left(2, 7.8, QStringLiteral("日期："));
        d.left(55, 7.8, QStringLiteral("单号："));
        d.skipFailures = true;
        d.step([&] {
            d.pen(2 * d.z);
            d.box(0, 12, 96, 40);
        });
        d.step([&] { d.pen(1); });
        for (double y = 16; y <= 40; y += 4) d.step([&] { d.line(0, y, 96, y); });
        for (double x : {8.0, 38.0, 51.0, 58.0, 72.0, 79.0}) d.step([&] { d.line(x, 12, x, 36); });
        const std::pair<double, const char*> heads[] = {{1, "序号"},    {18, "货品名称"}, {40, "规格"}, {51.5, "单位"},
                                                        {62.5, "单价"}, {72.5, "数量"},   {82.5, "金 额"}};
        d.step([&] { d.font(9); });
        for (const auto& [x, h] : heads) d.step([&] { d.left(x, 12.6, QString::fromUtf8(h)); });
        d.step([&] { d.left(2, 36.3, QStringLiteral("本页金额(大写)：")); });
        d.step([&] { d.left(75, 36.3, QStringLiteral("￥：")); });
        d.step([&] {
            d.font(8);
            d.left(2, 41, text("ShuoMing", pmLinShu));
        });
        d.step([&] {
            d.font(9);
            d.left(57, 41, QStringLiteral("本单合计："));
        });
        d.step([&] {
            d.font(8);
            d.left(2, 45, text("ShuoMing2", pmLinShu));
        });
    }
    d.step([&] { d.font(9); });
    d.step([&] { d.left(13, 7.8, shortDate(doc.date(QStringLiteral("dtpDate")))); });
    d.step([&] { d.left(65, 7.8, doc.text(QStringLiteral("txtDanHao"))); });

    // Five lines a page, whatever the loop's rows per page.
    Currency pageAmount;
    for (int n = 1; n <= 5; ++n) {
        const int line = firstRow + n - 1;
        if (line > doc.lineCount()) break;
        const QStringList& c = doc.lines[size_t(line - 1)];
        const double y = 12 + 4 * n + 0.6;
        // Each text stays between its column's rules; 规格 is cut only there.
        d.step([&] { drawInCell(d, {0, 8, 4, Align::Centre, true}, y, c.value(Seq)); });
        d.step([&] { drawInCell(d, {8, 38, 23, Align::Centre}, y, cutName(c.value(Name), 9)); });
        d.step([&] { drawInCell(d, {38, 51, 38.5, Align::Left}, y, c.value(Spec)); });
        d.step([&] { drawInCell(d, {51, 58, 53, Align::Left}, y, c.value(Unit)); });
        d.step([&] {
            drawInCell(d, {58, 72, 70, Align::Right, true}, y, formatCell(c.value(Price), QStringLiteral("0.000")));
        });
        d.step([&] { drawInCell(d, {72, 79, 78, Align::Right, true}, y, c.value(Qty)); });
        d.step([&] {
            drawInCell(d, {79, 96, 93, Align::Right, true}, y, formatCell(c.value(Amount), QStringLiteral("0.00")));
        });
        pageAmount += Currency::fromDouble(Val(c.value(Amount)));
    }
    // The amount in capitals ends before "￥：", the figures after it.
    d.step([&] { drawInCell(d, {28.5, 75, 29, Align::Left, true}, 36.3, GetDaXie(pageAmount.toString())); });
    d.step([&] {
        drawInCell(d, {75 + d.widthMM(QStringLiteral("￥：")), 96, 93, Align::Right, true}, 36.3,
                   Format(pageAmount.toDouble(), QStringLiteral("0.00")));
    });
    d.step([&] { d.left(71.5, 41, doc.text(QStringLiteral("lblChuKuSum"))); });
    d.step([&] { d.left(90, 41, QStringLiteral("P%1/%2").arg(double(g_sngPage)).arg(g_iPages)); });
}

const double kPlaceUnitX[7] = {36.5, 45.5, 54.5, 63.5, 72.5, 82.5, 91.5};
const double kPlaceFigureX[7] = {33, 42, 51, 60, 69, 79, 88};
const char* const kPlaceNames[7] = {"万", "千", "百", "十", "元", "角", "分"};

void ZhongZiPage(int firstRow) {
    PageDraw d;
    const DocSnapshot& doc = *g_Grd;
    d.skipFailures = false;
    if (!g_bTaoDa) {
        d.font(14, false, true);
        d.centreOver(6, text("Title", pmZhongZi), 0, 79);
        d.font(10);
        d.left(30, 14, QStringLiteral("年"));
        d.left(42, 14, QStringLiteral("月"));
        d.left(54, 14, QStringLiteral("日"));
        d.left(71, 8, QStringLiteral("编号："));
        d.left(71, 14, QStringLiteral("单位：元/KG"));
        d.skipFailures = true;
        d.step([&] {
            d.pen(2 * d.z);
            d.box(0, 20, 95, 55);
        });
        d.step([&] { d.pen(1); });
        d.step([&] { d.line(0, 28, 95, 28); });
        d.step([&] { d.line(15, 20, 15, 28); });
        d.step([&] { d.left(1, 22, QStringLiteral("客户名称")); });
        d.step([&] { d.line(0, 39, 95, 39); });
        d.step([&] { d.line(0, 47, 95, 47); });
        for (double x : {29.0, 48.0, 67.0}) d.step([&] { d.line(x, 28, x, 47); });
        d.step([&] { d.left(4, 33, QStringLiteral("品     名")); });
        d.step([&] { d.left(32, 33, QStringLiteral("数   量")); });
        d.step([&] { d.left(52, 33, QStringLiteral("单   价")); });
        d.step([&] { d.left(74, 29, QStringLiteral("合款(元)")); });
        d.step([&] { d.line(67, 33.5, 95, 33.5); });
        for (double x = 71; x <= 95; x += 4) d.step([&] { d.line(x, 33.5, x, 47); });
        for (int i = 0; i < 7; ++i) d.step([&] { d.left(67.5 + 4 * i, 35, QString::fromUtf8(kPlaceNames[i])); });
        d.step([&] { d.left(2, 50, QStringLiteral("大写金额  ￥：")); });
        for (int i = 0; i < 7; ++i) d.step([&] { d.left(kPlaceUnitX[i], 50, QString::fromUtf8(kPlaceNames[i])); });
        d.step([&] { d.left(1, 57, QStringLiteral("付货人:")); });
        d.step([&] { d.left(38, 57, QStringLiteral("收款人:")); });
        d.step([&] {
            d.font(9);
            d.right(95, 57, text("ShuoMing", pmZhongZi).left(8));
        });
        d.step([&] { d.left(2, 63, text("ShuoMing2", pmZhongZi).left(25)); });
    }
    d.step([&] { d.font(9); });
    const QDate date = doc.date(QStringLiteral("dtpDate"));
    d.step([&] { d.left(20, 14, FormatDate(date, QStringLiteral("yyyy"))); });
    d.step([&] { d.left(37, 14, FormatDate(date, QStringLiteral("MM"))); });
    d.step([&] { d.left(49, 14, FormatDate(date, QStringLiteral("dd"))); });
    d.step([&] { d.left(80, 8, doc.text(QStringLiteral("txtDanHao"))); });
    d.step([&] { d.left(18, 22, doc.text(QStringLiteral("cboKeHu"))); });

    Currency amount;
    if (firstRow >= 1 && firstRow <= doc.lineCount()) {
        const QStringList& c = doc.lines[size_t(firstRow - 1)];
        d.step([&] { d.centre(15, 42, cutName(c.value(Name), 9)); });
        d.step([&] { d.right(64, 42, formatCell(c.value(Price), QStringLiteral("0.000"))); });
        d.step([&] { d.right(45, 42, c.value(Qty)); });
        for (const SeedDigit& digit : seedDigits(formatCell(c.value(Amount), QStringLiteral("0.00"))))
            d.step([&] { d.left(digit.x, digit.y, digit.ch); });
        d.step([&] { d.line(87, 44, 95, 44); });
        amount = Currency::fromDouble(Val(c.value(Amount)));
    }
    d.skipFailures = true;
    const QStringList figures = seedPlaceFigures(amount);
    for (int i = 0; i < 7; ++i) d.step([&] { d.left(kPlaceFigureX[i], 50, figures[i]); });
    d.step([&] { d.left(16, 57, doc.text(QStringLiteral("txtCangGuanYuan"))); });
}

}  // namespace

std::vector<SeedDigit> seedDigits(const QString& s) {
    std::vector<SeedDigit> out;
    int d = 0;
    for (int i = s.size() - 1; i >= 0; --i) {
        const QChar ch = s.at(i);
        if (ch == u'.') {
            out.push_back({86, 42, QStringLiteral(".")});
            continue;
        }
        ++d;
        out.push_back({96.0 - 4 * d, d <= 2 ? 40.5 : 42, QString(ch)});
    }
    return out;
}

QStringList seedPlaceFigures(Currency amount) {
    // Whole fen in 64 bits: no amount overflows a place, and the sign stays.
    const std::int64_t units = std::llabs(amount.units());
    const std::int64_t fen = units / 100 + (units % 100 >= 50 ? 1 : 0);
    // 万 takes every figure above the thousands.
    QStringList out = {QString::number(fen / 1000000),     QString::number(fen / 100000 % 10),
                       QString::number(fen / 10000 % 10), QString::number(fen / 1000 % 10),
                       QString::number(fen / 100 % 10),   QString::number(fen / 10 % 10),
                       QString::number(fen % 10)};
    if (amount.units() < 0 && fen != 0) {
        // The minus sign goes on the highest place that is not 0.
        int first = 0;
        while (first < 6 && out[first] == QLatin1String("0")) ++first;
        out[first].prepend(u'-');
    }
    return out;
}

JXC_PRINT_PAGE(pmLinShu, LinShuPage);
JXC_PRINT_PAGE(pmZhongZi, ZhongZiPage);

}  // namespace jxc
