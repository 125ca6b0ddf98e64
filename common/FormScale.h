#pragma once
// Screen scaling and the standard start of the data and document windows,
// which were laid out for an 800 × 600 screen.
#include <QPointF>
#include <QSize>

class QLabel;
class QWidget;

namespace jxc {

// The size a window is scaled to: the MDI area it is a child of (where it is
// shown maximised), else the screen it is on (the primary screen before it
// is shown). On the 800 × 600 design screen, the screen.
QSize scalingArea(const QWidget* window);
// The horizontal and vertical factors of that area against 800 × 600.
QPointF scaleFactors(const QWidget* window);

// Stretches a window and its controls from 800 × 600 to its scaling area
// (above): the window's size and, for every control inside it, its position,
// size and font size (horizontal factor also for the font). On an 800 × 600
// screen nothing changes. Menus and separate windows owned by it are left
// alone.
void ResizeForm(QWidget* window);
// The same for a given screen size in pixels.
void ResizeForm(QWidget* window, QSize screenPixels);

// The horizontal factor ResizeForm applied to the window that holds
// `widget` (the widget itself or its nearest scaled container); 1 where
// nothing was scaled. Stored column widths are kept in the window's design
// size through it.
double formScaleX(const QWidget* widget);

// A wrapped text that its font would cut off takes a smaller font (down to
// 60 % of it, never below 6 points). ResizeForm does this for every wrapped
// label of the window it scales.
void fitWrappedText(QLabel* label);

// The standard start of a data or document window: ResizeForm, then the
// window (its MDI frame when it sits in one) moves to 100, 100 twips.
void InitForm(QWidget* window);

// True on the Windows NT family. Every Windows this program runs on is of
// that family; on other systems it is false, so that callers show the
// platform's own printer setup dialog rather than the Windows control panel.
bool IsWinNT();

}  // namespace jxc
