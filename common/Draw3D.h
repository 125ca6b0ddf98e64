#pragma once
// Three-dimensional effects (raised and sunken edges, etched frames, a drop
// shadow) drawn around a control onto the surface that contains it, in the
// classic grey palette. The print preview draws its paper shadow with it.
//
// Effects are measured in whole screen pixels of px × py twips (15 × 15 on a
// 96 dpi screen, and also on a 120 dpi one, whose 12 counts as 15), then
// drawn in twips on the surface, so on a 120 dpi surface every pixel step of
// an effect is 1.25 real pixels.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;
class QWidget;

namespace jxc {

// Effect styles of Draw3D and DrawFrame.
namespace FxStyle {
enum : int { Raised = 0, Sunken = 1, EtchedRaised = 2, EtchedSunken = 3, Shadow = 4, Face = 5, SunkenField = 6 };
}

// Sets the three colours the first time and the pixel size in twips every
// time, from the primary screen (or the given twips per pixel).
void InitFx();
void InitFx(double screenTwipsPerPixelX, double screenTwipsPerPixelY);
int fxPixelX();
int fxPixelY();

// A rectangle in effect pixels (left, top, right, bottom, all inclusive).
struct FxRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FxRect&) const = default;
};

// One line or box outline. A line leaves out its end point; a box includes
// both corners. Coordinates are in twips, or in surface pixels when `pixels`.
struct FxStroke {
    enum Kind { Line, Box } kind = Line;
    QColor color;
    int width = 1;  // pen width in surface pixels
    QPoint from, to;
    bool pixels = false;
};

// The rectangle Draw3D frames for a control at the given place in twips.
FxRect fxControlRect(const QRect& controlTwips, int offset);
// What DrawFrame and DrawSunkenField draw, in drawing order.
std::vector<FxStroke> fxFrameStrokes(int style, int width, const FxRect& rect);
std::vector<FxStroke> fxSunkenFieldStrokes(const QRect& controlPixels);

// Draws the effect of `style` (0 to 6, others draw nothing) around a control
// onto the surface painter. The control's place is its geometry in the
// surface's pixels (a child widget of the surface), or given in twips. The
// painter's pen, brush and other state are as before afterwards. Runs InitFx
// first when it never ran.
void Draw3D(QPainter& surface, const QWidget* control, int offset, int style, int width);
void Draw3D(QPainter& surface, const QRect& controlTwips, int offset, int style, int width);
// The effect of styles 0 to 5 around a rectangle in effect pixels.
void DrawFrame(QPainter& surface, int style, int width, const FxRect& rect);
// A two-pixel sunken field frame around a control at the given surface pixels.
void DrawSunkenField(QPainter& surface, const QRect& controlPixels);

}  // namespace jxc
