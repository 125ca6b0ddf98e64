#pragma once
// Drawing primitives of the printed pages and the frame the document pages
// share.
//
// Units: x and y are millimetres; PageDraw measures them from the page origin
// (L, T), PrintAtMM from the output object's corner. One millimetre is
// 56.7 × z twips on the output object (z = g_sngZoom), and a font of p points
// is set as p × z, so a page shrinks in the preview exactly as it is drawn on
// paper. A text's position is its top-left corner.
#include "common/Capitals.h"
#include "platform/Value.h"
#include "printing/PrintState.h"
#include "printing/PrintSurface.h"

#include <QString>
#include <utility>
#include <vector>

namespace jxc {

// Text at (x, y) mm from the output object's corner (callers add L and T).
void PrintAtMM(double x, double y, const QString& text);
// Text at (x, y) twips.
void PrintAtTwips(double x, double y, const QString& text);
// Chinese capital amount words of the number a text begins with (Val).
QString GetDaXie(const QString& amountText);
// First (firstLine true) or second line of an approval number split over the
// two text lines of a cell, measured in the output object's current font.
QString SplitPiWen(const QString& text, bool firstLine);

// VB IsNumeric of a cell text: blanks around a whole decimal number.
bool isNumberText(const QString& text);
// A cell in a number pattern ("0.00", "0.000"); a text that is no number is
// returned unchanged.
QString formatCell(const QString& text, const QString& pattern);
// The page mark: 共:3页；第1页.
QString pageMarkText();
// A partner's name as the pages print it: "某某药业 <0012>" when the table
// (供货单位 or 分销客户) holds a row of that name, else the name alone. No
// open data file counts as not found; a failing look-up throws.
QString nameWithCode(const QString& table, const QString& name);
// The document date as the pages print it: yyyy年MM月dd日.
QString printedDate(const QDate& date);

// Drawing on the output object of the print state, in mm from (L, T).
class PageDraw {
public:
    // Takes L, T, the zoom and the output object for this page.
    PageDraw();

    const double L, T, z;
    PrintSurface& out;

    // Font in points (set as points × z).
    void font(double points, bool bold = false, bool underline = false);
    // Pen width in pixels; the pages pass 2 × z for the outer box, 1 elsewhere.
    void pen(double width) { out.setDrawWidth(width); }
    double k() const { return kTwipsPerMM * z; }

    // Width of a text in the current font, in twips of the output and in
    // page millimetres.
    double width(const QString& text) const { return out.textWidth(text); }
    double widthMM(const QString& text) const { return width(text) / k(); }

    void left(double x, double y, const QString& text);    // begins at x
    void centre(double x, double y, const QString& text);  // middle on x
    void right(double x, double y, const QString& text);   // ends at x
    // Centred over `w` mm of the table beginning at x0.
    void centreOver(double y, const QString& text, double x0 = 0, double w = 200);
    void line(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2);

    // The text with its last character dropped while it is wider than mm.
    QString fit(QString text, double mm) const;

    // Runs one drawing or reading step; when skipping, a failing step is left
    // out and drawing goes on (plain mode after the title block).
    template <typename F>
    void step(F&& f) {
        if (!skipFailures) {
            f();
            return;
        }
        try {
            f();
        } catch (...) {
        }
    }
    bool skipFailures = false;
};

// The frame of the document pages: a title over a ruled table 200 mm wide,
// header labels, a heads band, R goods bands of p mm, a totals band,
// explanatory lines, the signature and operator lines and the page mark.
// The family (5 mm or 8 mm bands) fixes fonts and offsets; the layout gives
// the places and texts.
struct DocFrame {
    double band = 8;  // p: 5 or 8
    QString title;
    double titleY = -1;  // below T; default 2 (5 mm) or 5 (8 mm)
    std::vector<std::pair<double, QString>> headerLabels;  // x, text at T + 12
    std::vector<double> separators;                        // column rules, x
    struct Head {
        double x;
        double dy;  // below the table top
        QString text;
    };
    std::vector<Head> heads;
    QString capitalLabel = QStringLiteral("本页金额(大写)：");  // the totals band's first label
    double smallLabelX = 0;  // "(小写)："
    double sumLabelX = 0;    // "本单合计："
    QString shuoMing;        // first explanatory line
    QString shuoMing2;       // signature line
    double operatorX = 0;    // "(业务)制单：" & operator
    double capitalX = 0;     // page amount in capitals (left)
    double amountX = 0;      // page amount in figures (right)
    double totalX = 0;       // document total (left)
    double pageMarkX = 0;

    bool narrow() const { return band < 6; }
    double titlePt() const { return narrow() ? 14 : 16; }
    double labelPt() const { return narrow() ? 9 : 10; }
    double dataPt() const { return labelPt(); }
    double notePt() const { return narrow() ? 8 : 9; }
    // The table top below T: 17, or 15 for a 5 mm page in pre-printed mode.
    double tableTop(bool taoDa) const { return taoDa && narrow() ? 15 : 17; }
    // Offsets within a band: one-line texts, the two lines of a two-line text.
    double oneLine() const { return narrow() ? 1 : 2; }
    static constexpr double upperLine = 0.8;
    static constexpr double lowerLine = 4.2;
    // Heads of one line, and the two lines of a two-line head.
    Head headAt(double x, const QString& text) const { return Head{x, oneLine(), text}; }
};

// Plain mode: the title block (not skipped), then with skipping the box,
// rules, separators, heads, totals labels, explanatory, signature and operator
// lines. Nothing in pre-printed mode. Leaves the data font set (both modes).
void drawDocFrame(PageDraw& d, const DocFrame& f, int R);
// The totals values and the page mark (both modes): capitals and figures of
// the page amount, the document total as given, the page mark.
void drawDocTotals(PageDraw& d, const DocFrame& f, int R, Currency pageAmount, const QString& docTotal);
// The quantity × price of a line as currency (Val of both cells), rounded
// half to even to four decimals as the documents round their line amounts.
Currency lineAmount(const QString& quantity, const QString& price);

}  // namespace jxc
