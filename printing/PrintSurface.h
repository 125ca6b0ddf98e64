#pragma once
// The one output object every printed page is drawn on: the printer (or a PDF
// file), the paper box of the print preview, or a recording kept by tests.
//
// The surface measures in twips of its own paper (1440 to the inch, 56.7 to
// the millimetre at zoom 1). Page routines do not call it directly: they draw
// through PageDraw (printing/Primitives.h) in millimetres from the page origin
// (L, T), which multiplies positions and font sizes by the zoom. The same page
// routine therefore serves every backend.
//
// Text widths come from real font metrics of the target device (the printer's
// in print and preview alike), so a text that is cut or split to fit a column
// is cut at the same place on paper and on screen.
#include <QString>
#include <memory>
#include <vector>

class QPaintDevice;
class QFont;

namespace jxc {

// Twips in one millimetre, as the page layouts count them.
inline constexpr double kTwipsPerMM = 56.7;

// The font of the next texts: size in points as set on the surface (the page's
// size times the zoom), bold and underline. The typeface is the program's
// Chinese font.
struct PrintFont {
    double size = 9;
    bool bold = false;
    bool underline = false;
    bool operator==(const PrintFont&) const = default;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    void setFont(const PrintFont& f) { font_ = f; }
    const PrintFont& font() const { return font_; }
    void setFontSize(double size) { font_.size = size; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    // Pen width of lines and boxes, in device pixels of the paper's resolution
    // at 1440 dots per inch (1 is the thinnest line).
    void setDrawWidth(double width) { drawWidth_ = width; }
    double drawWidth() const { return drawWidth_; }

    // Width of a text in the current font, in twips of this surface.
    virtual double textWidth(const QString& text) const = 0;
    // A text with its top-left corner at (x, y) twips.
    virtual void printText(double x, double y, const QString& text) = 0;
    // A straight line, and a rectangle outline between two corners, in twips.
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void box(double x1, double y1, double x2, double y2) = 0;

    // The printer: every page is ended as a print job of its own, and the page
    // loops draw every page. Anything else (the preview) gets the first page.
    virtual bool isPrinter() const { return false; }
    // Ends the document drawn since the last end (one printed page).
    virtual void endDoc() {}

protected:
    PrintFont font_;
    double drawWidth_ = 1;
};

// The QFont of a PrintFont (the program's Chinese typeface, unhinted so that
// widths scale with the size).
QFont printQFont(const PrintFont& f);
// Width in twips of a text in a font, measured with the metrics of a device
// (nullptr: a device of 1440 dots per inch).
double measureTwips(const PrintFont& f, const QString& text, const QPaintDevice* device = nullptr);

// ---------------------------------------------------------------------------
// Recording backend: keeps every text, line and box with its place in
// millimetres of the surface (twips ÷ 56.7, so at zoom z a page position p
// shows as p × z) and the font and pen in force. Ends of documents are kept
// too, so the pages can be told apart.

struct PrintItem {
    enum Kind { Text, Line, Box, EndDoc };
    Kind kind = Text;
    QString text;
    double x = 0, y = 0;    // mm: text top-left, line start, box corner
    double x2 = 0, y2 = 0;  // mm: line end, opposite box corner
    PrintFont font;
    double drawWidth = 1;
};

class RecordingSurface : public PrintSurface {
public:
    // printer: whether the loops treat it as the printer (all pages) or as a
    // preview (first page only). Text is measured with the metrics of
    // `metrics` (a printer, say), or of a 1440 dpi device when null.
    explicit RecordingSurface(bool printer = true, const QPaintDevice* metrics = nullptr)
        : printer_(printer), metrics_(metrics) {}

    double textWidth(const QString& text) const override { return measureTwips(font_, text, metrics_); }
    void printText(double x, double y, const QString& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void box(double x1, double y1, double x2, double y2) override;
    bool isPrinter() const override { return printer_; }
    void endDoc() override;

    const std::vector<PrintItem>& items() const { return items_; }
    // The items of one page (1-based; pages are separated by EndDoc).
    std::vector<PrintItem> page(int n) const;
    int pageCount() const;  // pages ended, plus a last one drawn but not ended
    // Texts only, in drawing order.
    std::vector<PrintItem> texts() const;
    // The first text item equal to `text` (nullptr when none).
    const PrintItem* findText(const QString& text) const;
    void clear() { items_.clear(); }

private:
    bool printer_;
    const QPaintDevice* metrics_;
    std::vector<PrintItem> items_;
};

}  // namespace jxc
