/*
 * Computes and paints raised, sunken and etched frames, shadows and field borders around a
 * rectangle. The geometry is first made into a list of strokes, which drawStrokes then puts on the
 * painter. For a widget, Draw3D goes from surface pixels to twips, fxControlRect to effect pixels,
 * fxFrameStrokes back to twips, and drawStrokes to surface pixels again. The sunken field skips
 * this and is measured in surface pixels. Colours and effect pixel size sit in one shared state,
 * which ensureInit fills on first use.
 */
#include "common/Draw3D.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace jxc {

namespace {

// px and py are twips per effect pixel; zero means InitFx has not run yet.
struct FxState {
    QColor highlight, face, shadow;
    bool coloursSet = false;
    int px = 0, py = 0;
};

FxState& fx() {
    static FxState state;
    return state;
}

// A screen's twips per pixel as a whole number; 12 (120 dpi) counts as 15.
int effectPixel(double twipsPerPixel) {
    // 96 dpi gives 1440 / 96 = 15, and 144 dpi gives 10. The lower limit of 1 keeps the result
    // usable as a divisor.
    const int v = int(std::lround(twipsPerPixel));
    return v == 12 ? 15 : std::max(1, v);
}

// Whole-number division after rounding both sides, as the effects measure.
int intDiv(double a, int b) { return int(std::nearbyint(a)) / b; }

// Keeps the surface's real scale, 12 at 120 dpi, where effectPixel would make it 15. Without a
// device or a positive resolution, 96 dpi is assumed.
double surfaceTwipsPerPixelX(const QPainter& p) {
    const int dpi = p.device() ? p.device()->logicalDpiX() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

double surfaceTwipsPerPixelY(const QPainter& p) {
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

void ensureInit() {
    if (fx().px == 0 || fx().py == 0)
        InitFx();
}

// Strokes are filled as pixel rectangles, so that what is drawn is exact:
// a pen of width w covers w pixels across, centred on the line as far as a
// whole pixel allows (from w / 2 before it).
void drawStrokes(QPainter& p, const std::vector<FxStroke>& strokes) {
    if (strokes.empty())
        return;
    const double tx = surfaceTwipsPerPixelX(p), ty = surfaceTwipsPerPixelY(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    for (const FxStroke& s : strokes) {
        const auto toPixel = [&](QPoint t) {
            return s.pixels ? t : QPoint(int(std::lround(t.x() / tx)), int(std::lround(t.y() / ty)));
        };
        const QPoint a = toPixel(s.from), b = toPixel(s.to);
        // A width of 4 gives h = 2, so the stroke covers two pixels before the line, the line
        // itself and one after it.
        const int w = std::max(1, s.width), h = w / 2;
        if (s.kind == FxStroke::Box) {
            const QRect r = QRect(a, b).normalized();  // corners included
            // The sides are lengthened by w - 1 so that they fill the corners. A box from 10 to 14
            // with w = 3 covers 9 to 15, which is 5 + 3 - 1 = 7 pixels.
            p.fillRect(QRect(r.left() - h, r.top() - h, r.width() + w - 1, w), s.color);
            p.fillRect(QRect(r.left() - h, r.bottom() - h, r.width() + w - 1, w), s.color);
            p.fillRect(QRect(r.left() - h, r.top() - h, w, r.height() + w - 1), s.color);
            p.fillRect(QRect(r.right() - h, r.top() - h, w, r.height() + w - 1), s.color);
            continue;
        }
        // A line leaves out its end point.
        if (a.y() == b.y() && a.x() != b.x()) {
            // Drawn backwards from 5 to 2, the line starts at 3 and covers 3, 4 and 5; drawn from
            // 2 to 5 it covers 2, 3 and 4. The end point stays out either way.
            const int x = a.x() < b.x() ? a.x() : b.x() + 1;
            p.fillRect(QRect(x, a.y() - h, std::abs(b.x() - a.x()), w), s.color);
        } else if (a.x() == b.x() && a.y() != b.y()) {
            const int y = a.y() < b.y() ? a.y() : b.y() + 1;
            p.fillRect(QRect(a.x() - h, y, w, std::abs(b.y() - a.y())), s.color);
        } else if (a != b) {
            // A slanted line needs a real pen. A line whose two ends coincide matches none of the
            // branches and draws nothing.
            p.setPen(QPen(s.color, w));
            p.drawLine(a, b);
            p.setPen(Qt::NoPen);
        }
    }
    p.restore();
}

}  // namespace

void InitFx() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96;
    InitFx(1440.0 / (dpiX > 0 ? dpiX : 96), 1440.0 / (dpiY > 0 ? dpiY : 96));
}

void InitFx(double screenTwipsPerPixelX, double screenTwipsPerPixelY) {
    FxState& s = fx();
    if (!s.coloursSet) {
        s.highlight = QColor(255, 255, 255);
        s.face = QColor(192, 192, 192);
        s.shadow = QColor(128, 128, 128);
        s.coloursSet = true;
    }
    s.px = effectPixel(screenTwipsPerPixelX);
    s.py = effectPixel(screenTwipsPerPixelY);
}

int fxPixelX() { return fx().px; }
int fxPixelY() { return fx().py; }

// The far edges are inclusive, hence the - 1. With px = 15 and offset 1, x = 100 and width 200
// give left 100 / 15 - 1 = 5 and right 299 / 15 + 1 = 20. Adding in double keeps the sum from
// overflowing an int.
FxRect fxControlRect(const QRect& c, int offset) {
    ensureInit();
    const int px = fx().px, py = fx().py;
    return {intDiv(c.x(), px) - offset, intDiv(c.y(), py) - offset,
            intDiv(double(c.x()) + c.width() - 1, px) + offset, intDiv(double(c.y()) + c.height() - 1, py) + offset};
}

std::vector<FxStroke> fxFrameStrokes(int style, int width, const FxRect& r) {
    ensureInit();
    const FxState& s = fx();
    const int px = s.px, py = s.py;
    const int L = r.left * px, R = r.right * px, T = r.top * py, B = r.bottom * py;
    std::vector<FxStroke> out;
    const auto line = [&](const QColor& c, int w, int x1, int y1, int x2, int y2) {
        out.push_back({FxStroke::Line, c, w, QPoint(x1, y1), QPoint(x2, y2)});
    };
    const auto box = [&](const QColor& c, int w, int x1, int y1, int x2, int y2) {
        out.push_back({FxStroke::Box, c, w, QPoint(x1, y1), QPoint(x2, y2)});
    };
    switch (style) {
    case FxStyle::Raised:
    case FxStyle::Sunken: {
        const QColor& first = style == FxStyle::Raised ? s.highlight : s.shadow;
        const QColor& second = style == FxStyle::Raised ? s.shadow : s.highlight;
        // Each turn draws a ring one effect pixel further out.
        for (int i = 0, xo = 0, yo = 0; i < width; ++i, xo += px, yo += py) {
            line(first, 1, L - xo, T - yo, L - xo, B + yo);
            line(first, 1, L - xo, T - yo, R + xo, T - yo);
            // The extra py makes up for the end point a line leaves out, so the second colour
            // reaches the lower right corner. Being drawn later, it also takes the upper right and
            // lower left corners.
            line(second, 1, R + xo, T - yo, R + xo, B + yo + py);
            line(second, 1, L - xo, B + yo, R + xo + px, B + yo);
        }
        break;
    }
    case FxStyle::EtchedRaised:
    case FxStyle::EtchedSunken: {
        const QColor& first = style == FxStyle::EtchedRaised ? s.highlight : s.shadow;
        const QColor& second = style == FxStyle::EtchedRaised ? s.shadow : s.highlight;
        const int f = (width + 1) / 2 - 1;  // ⌈width / 2⌉ − 1
        const int xo = f * px, yo = f * py;
        // A pen of even width reaches one pixel less after its line than before it, so the right
        // and bottom edges move out by one more. With one surface pixel per effect pixel, the
        // second box starts at R + 1 for both width 1 and width 2.
        const int e = width % 2 == 0 ? 1 : 0;
        box(first, width, L - xo, T - yo, R + xo + (e + 2) * px, B + yo + (e + 2) * py);
        // Lies one effect pixel up and left of the first box and is drawn over it; what still
        // shows of the first gives the etched look.
        box(second, width, L - px - xo, T - py - yo, R + xo + (e + 1) * px, B + yo + (e + 1) * py);
        break;
    }
    case FxStyle::Shadow:
        box(s.highlight, 1, L, T, R, B);
        // A 4 pixel pen centred 3 pixels out covers R + 1 to R + 4 when the scales agree, just
        // outside the highlight box. Starting 8 pixels in makes the shadow seem to fall to the
        // lower right.
        line(s.shadow, 4, R + 3 * px, T + 8 * py, R + 3 * px, B);
        line(s.shadow, 4, L + 8 * px, B + 3 * py, R + 3 * px, B + 3 * py);
        break;
    case FxStyle::Face:
        for (int i = 0, xo = 0, yo = 0; i < width; ++i, xo += px, yo += py)
            box(s.face, 1, L - xo, T - yo, R + xo, B + yo);
        break;
    // SunkenField also ends here with no strokes, so Draw3D has to divert it before calling
    // DrawFrame.
    default:
        break;
    }
    return out;
}

std::vector<FxStroke> fxSunkenFieldStrokes(const QRect& c) {
    // L + W and T + H are the first column and row outside the control, so the frame leaves the
    // control's own pixels free.
    const int L = c.x(), T = c.y(), W = c.width(), H = c.height();
    std::vector<FxStroke> out;
    const auto line = [&](QColor col, int x1, int y1, int x2, int y2) {
        out.push_back({FxStroke::Line, col, 1, QPoint(x1, y1), QPoint(x2, y2), true});
    };
    const QColor black(0, 0, 0), dark(128, 128, 128), light(192, 192, 192), white(255, 255, 255);
    line(black, L - 1, T - 1, L - 1, T + H + 1);
    line(black, L - 1, T - 1, L + W, T - 1);
    line(dark, L - 2, T - 2, L - 2, T + H + 1);
    line(dark, L - 2, T - 2, L + W + 1, T - 2);
    line(light, L, T + H, L + W + 1, T + H);
    line(light, L + W, T - 1, L + W, T + H + 1);
    line(white, L - 1, T + H + 1, L + W + 2, T + H + 1);
    line(white, L + W + 1, T - 1, L + W + 1, T + H + 1);
    return out;
}

void Draw3D(QPainter& surface, const QWidget* control, int offset, int style, int width) {
    if (!control)
        return;
    const QRect g = control->geometry();
    if (style == FxStyle::SunkenField) {
        DrawSunkenField(surface, g);
        return;
    }
    const double tx = surfaceTwipsPerPixelX(surface), ty = surfaceTwipsPerPixelY(surface);
    // The surface's own scale is used so that drawStrokes can undo it. At 120 dpi, x = 100 becomes
    // 1200 twips, 80 effect pixels of 15, then 1200 twips and pixel 100 again.
    const QRect twips(int(std::lround(g.x() * tx)), int(std::lround(g.y() * ty)), int(std::lround(g.width() * tx)),
                      int(std::lround(g.height() * ty)));
    Draw3D(surface, twips, offset, style, width);
}

void Draw3D(QPainter& surface, const QRect& controlTwips, int offset, int style, int width) {
    ensureInit();
    if (style == FxStyle::SunkenField) {
        const double tx = surfaceTwipsPerPixelX(surface), ty = surfaceTwipsPerPixelY(surface);
        DrawSunkenField(surface, QRect(int(std::lround(controlTwips.x() / tx)), int(std::lround(controlTwips.y() / ty)),
                                       int(std::lround(controlTwips.width() / tx)),
                                       int(std::lround(controlTwips.height() / ty))));
        return;
    }
    DrawFrame(surface, style, width, fxControlRect(controlTwips, offset));
}

void DrawFrame(QPainter& surface, int style, int width, const FxRect& rect) {
    drawStrokes(surface, fxFrameStrokes(style, width, rect));
}

void DrawSunkenField(QPainter& surface, const QRect& controlPixels) {
    drawStrokes(surface, fxSunkenFieldStrokes(controlPixels));
}

}  // namespace jxc
