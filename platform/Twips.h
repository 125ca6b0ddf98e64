#pragma once
// Window and print geometry given in twips (1/1440 inch). The windows were
// laid out on a 96 dpi screen, where 15 twips make one pixel; Qt's logical
// pixels keep that ratio on scaled screens.
#include <QRect>
#include <QString>
#include <QWidget>

namespace jxc {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest whole pixel or twip, halves away from zero.
constexpr int twipsToPixels(double twips) {
    const double px = twips / kTwipsPerPixel;
    return int(px >= 0 ? px + 0.5 : px - 0.5);
}

constexpr int pixelsToTwips(double pixels) {
    const double tw = pixels * kTwipsPerPixel;
    return int(tw >= 0 ? tw + 0.5 : tw - 0.5);
}

// A rectangle given as left, top, width and height in twips, in pixels.
inline QRect rectFromTwips(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Puts a control on its window at a place given in twips and names it.
template <typename W>
W* placeTwips(W* w, QWidget* parent, const QString& name, int left, int top, int width, int height) {
    w->setParent(parent);
    if (!name.isEmpty()) w->setObjectName(name);
    w->setGeometry(rectFromTwips(left, top, width, height));
    return w;
}

}  // namespace jxc
