/*
 * Converts page millimetres to twips, draws texts, lines and boxes on the current output object,
 * and builds the shared document frame and totals from them. PageDraw copies origin and zoom and
 * binds the output object when it is constructed, so the print state must be set before that. Its
 * text methods still go through PrintAtMM and PrintAtTwips, which look up g_Prn again, so the
 * state must not change while a page is drawn. drawDocFrame sets the skipping mode and the data
 * font that drawDocTotals then relies on, so it runs first on the same PageDraw.
 */
#include "printing/Primitives.h"

#include "common/Capitals.h"
#include "data/Globals.h"
#include "platform/Database.h"

#include <stdexcept>

namespace jxc {

namespace {

PrintSurface& output() {
    if (!g_Prn)
        throw std::runtime_error("没有打印输出对象。");
    return *g_Prn;
}

}  // namespace

void PrintAtMM(double x, double y, const QString& text) {
    const double k = kTwipsPerMM * g_sngZoom;
    output().printText(x * k, y * k, text);
}

void PrintAtTwips(double x, double y, const QString& text) {
    output().printText(x, y, text);
}

QString GetDaXie(const QString& amountText) {
    return GetDaXie(Val(amountText));
}

// The limits are 15 mm (850.5 twips) for the first line and 23 mm (1304.1 twips) for the second,
// both times the zoom. The result depends on the current font, so the cell's font must be set
// before the call.
QString SplitPiWen(const QString& text, bool firstLine) {
    QString first, second;
    // These two prefixes split by character count alone: 4 characters, then at most 13 more and a
    // blank. No output object is needed on this path.
    if (text.startsWith(QStringLiteral("国药准字")) || text.startsWith(QStringLiteral("卫食准字"))) {
        first = text.left(4);
        second = text.mid(4, 13) + u' ';
    } else {
        const PrintSurface& out = output();
        const double z = g_sngZoom;
        QString lead = text.left(4);
        // The character that takes the lead past 15 mm stays on the first line; the split comes
        // after it. A text that runs out before that stays whole on the first line and leaves the
        // second empty.
        while (text.size() > lead.size() && out.textWidth(lead) <= 850.5 * z)
            lead += text.at(lead.size());
        if (out.textWidth(lead) > 850.5 * z) {
            first = lead;
            second = text.mid(lead.size());
            // Cutting stops at 6 characters even when they are still wider than 23 mm.
            while (second.size() > 6 && out.textWidth(second) > 1304.1 * z)
                second.chop(1);
        } else {
            first = text;
        }
    }
    return firstLine ? first : second;
}

bool isNumberText(const QString& text) {
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    t.toDouble(&ok);
    return ok;
}

QString formatCell(const QString& text, const QString& pattern) {
    return isNumberText(text) ? Format(text.trimmed().toDouble(), pattern) : text;
}

QString pageMarkText() {
    return QStringLiteral("共:%1页；第%2页").arg(g_iPages).arg(double(g_sngPage));
}

QString nameWithCode(const QString& table, const QString& name) {
    // The table name is put into the SQL text, as an identifier cannot be bound like the partner's
    // name, so only these two names are let through. The check comes first and throws even when no
    // data file is open.
    if (table != QStringLiteral("供货单位") && table != QStringLiteral("分销客户"))
        throw std::invalid_argument("nameWithCode: unknown partner table");
    if (!g_db || name.isEmpty())
        return name;
    const QVariant code = g_db->scalar(QStringLiteral("SELECT 编号 FROM \"%1\" WHERE 名称 = ?").arg(table), {name});
    return code.isNull() ? name : name + QStringLiteral(" <") + code.toString() + u'>';
}

QString printedDate(const QDate& date) {
    return FormatDate(date, QStringLiteral("yyyy年MM月dd日"));
}

Currency lineAmount(const QString& quantity, const QString& price) {
    return Currency::fromDoubleEven(Val(quantity) * Val(price));
}

// ---------------------------------------------------------------------------

PageDraw::PageDraw() : L(g_sngLeft), T(g_sngTop), z(g_sngZoom), out(output()) {}

void PageDraw::font(double points, bool bold, bool underline) {
    out.setFont(PrintFont{points * z, bold, underline});
}

void PageDraw::left(double x, double y, const QString& text) {
    PrintAtMM(L + x, T + y, text);
}

// width() is already in zoomed twips because the font was set as points × z, so it is subtracted
// after the millimetres are converted. At zoom 1, L + x = 100 and a text 567 twips wide begin at
// 5670 - 283.5 = 5386.5.
void PageDraw::centre(double x, double y, const QString& text) {
    PrintAtTwips((L + x) * k() - width(text) / 2, (T + y) * k(), text);
}

void PageDraw::right(double x, double y, const QString& text) {
    PrintAtTwips((L + x) * k() - width(text), (T + y) * k(), text);
}

// A text wider than w gives a negative remainder and sticks out equally on both sides.
void PageDraw::centreOver(double y, const QString& text, double x0, double w) {
    PrintAtTwips((L + x0) * k() + (w * k() - width(text)) / 2, (T + y) * k(), text);
}

void PageDraw::line(double x1, double y1, double x2, double y2) {
    out.line((L + x1) * k(), (T + y1) * k(), (L + x2) * k(), (T + y2) * k());
}

void PageDraw::box(double x1, double y1, double x2, double y2) {
    out.box((L + x1) * k(), (T + y1) * k(), (L + x2) * k(), (T + y2) * k());
}

// Returns an empty text when not even the first character fits. Measures in the current font, so
// set that first.
QString PageDraw::fit(QString text, double mm) const {
    while (!text.isEmpty() && width(text) > mm * k())
        text.chop(1);
    return text;
}

// ---------------------------------------------------------------------------

void drawDocFrame(PageDraw& d, const DocFrame& f, int R) {
    const double p = f.band;
    // Set again for each page, so that a failure in the title block reaches the caller. In
    // pre-printed mode it stays false, and failures in the totals also reach the caller.
    d.skipFailures = false;
    if (!g_bTaoDa) {
        d.font(f.titlePt(), true, true);
        d.centreOver(f.titleY >= 0 ? f.titleY : (f.narrow() ? 2 : 5), f.title);
        d.font(f.labelPt());
        for (const auto& [x, text] : f.headerLabels)
            d.left(x, 12, text);

        d.skipFailures = true;
        const double B = f.tableTop(false);
        d.step([&] {
            d.pen(2 * d.z);
            // The box spans R + 2 bands: heads, R goods lines and totals. With R = 10 and p = 8 it
            // runs from 17 to 17 + 96 = 113 mm below T.
            d.box(0, B, 200, B + (R + 2) * p);
        });
        // A step of its own, so the thin pen comes back even when drawing the box failed.
        d.step([&] { d.pen(1); });
        for (int i = 1; i <= R + 2; ++i)
            d.step([&] { d.line(0, B + i * p, 200, B + i * p); });
        // The separators stop one band short of the box, which leaves the totals band undivided.
        for (double x : f.separators)
            d.step([&] { d.line(x, B, x, B + (R + 1) * p); });
        d.step([&] { d.font(f.labelPt()); });
        for (const DocFrame::Head& h : f.heads)
            d.step([&] { d.left(h.x, B + h.dy, h.text); });
        const double totalsY = B + (R + 1) * p + f.oneLine();
        d.step([&] { d.left(2, totalsY, f.capitalLabel); });
        d.step([&] { d.left(f.smallLabelX, totalsY, QStringLiteral("(小写)：")); });
        d.step([&] { d.left(f.sumLabelX, totalsY, QStringLiteral("本单合计：")); });
        d.step([&] {
            d.font(f.notePt());
            d.left(2, B + (R + 2) * p + 2, f.shuoMing);
        });
        // With R = 10 and p = 8 this is 17 + 104 - 1.5 = 119.5, below the explanatory line at 115.
        const double signY = B + (R + 3) * p - (f.narrow() ? 0 : 1.5);
        d.step([&] {
            d.font(f.labelPt());
            d.left(2, signY, f.shuoMing2);
        });
        d.step([&] { d.left(f.operatorX, signY, QStringLiteral("(业务)制单：") + sCzyName); });
    }
    d.step([&] { d.font(f.dataPt()); });
}

void drawDocTotals(PageDraw& d, const DocFrame& f, int R, Currency pageAmount, const QString& docTotal) {
    const double p = f.band;
    // Must follow the mode: for 5 mm bands and R = 10 the totals stand at 15 + 55 + 1 = 71 on a
    // pre-printed page and at 73 on a plain one.
    const double B = f.tableTop(g_bTaoDa);
    const double y = B + (R + 1) * p + f.oneLine();
    d.step([&] { d.left(f.capitalX, y, GetDaXie(pageAmount.toString())); });
    d.step([&] { d.right(f.amountX, y, Format(pageAmount.toDouble(), QStringLiteral("0.00"))); });
    d.step([&] { d.left(f.totalX, y, docTotal); });
    d.step([&] { d.left(f.pageMarkX, B + (R + 2) * p + f.oneLine(), pageMarkText()); });
}

}  // namespace jxc
