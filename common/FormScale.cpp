#include "common/FormScale.h"

#include "platform/Twips.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace jxc {

namespace {

// The factor ResizeForm applied, kept on the window it scaled.
const char* const kScaleXProperty = "formScaleX";
// The window's restored size, kept on the window.
const char* const kRestoredSizeProperty = "restoredSize";

int scaled(int value, float factor) { return int(std::lround(value * double(factor))); }

QFont scaledFont(QFont font, float factor) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), factor)));
    return font;
}

bool isInputBox(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

void fitWrappedText(QLabel* label) {
    QFont font = label->font();
    const double least = std::max(6.0, font.pointSizeF() * 0.6);
    const auto textHeight = [&] {
        return QFontMetrics(font).boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text()).height();
    };
    if (font.pointSizeF() <= 0 || label->text().isEmpty())
        return;
    while (textHeight() > label->contentsRect().height() && font.pointSizeF() - 0.25 >= least)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
}

QSize scalingArea(const QWidget* window) {
    if (!window)
        return {};
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    if (screenSize == QSize(800, 600))
        return screenSize;  // the design screen: nothing is scaled
    // A child of the main window's MDI area is shown maximised there: the
    // area, not the whole screen, is what it must fill.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        if (QMdiArea* area = sub->mdiArea(); area && area->isVisible())
            return area->viewport()->size();
    return screenSize;
}

QPointF scaleFactors(const QWidget* window) {
    const QSize area = scalingArea(window);
    if (!area.isValid())
        return {1.0, 1.0};
    return {double(float(area.width()) / 800.0f), double(float(area.height()) / 600.0f)};
}

double formScaleX(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant fx = w->property(kScaleXProperty);
        if (fx.isValid()) return fx.toDouble();
    }
    return 1.0;
}

void ResizeForm(QWidget* window) {
    const QSize area = scalingArea(window);
    if (area.isValid())
        ResizeForm(window, area);
}

void ResizeForm(QWidget* window, QSize screenPixels) {
    if (!window || (screenPixels.width() == 800 && screenPixels.height() == 600))
        return;
    const float fx = float(screenPixels.width()) / 800.0f;
    const float fy = float(screenPixels.height()) / 600.0f;
    window->resize(scaled(window->width(), fx), scaled(window->height(), fy));
    // A window scaled again grows again: the factor that counts is the product.
    const QVariant before = window->property(kScaleXProperty);
    window->setProperty(kScaleXProperty, (before.isValid() ? before.toDouble() : 1.0) * double(fx));

    // The controls in the window's order. Fonts are read before any is
    // changed: a Qt control inherits its container's font, which must not be
    // scaled twice.
    struct Control {
        QWidget* widget;
        QFont font;
    };
    std::vector<Control> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
            continue;
        controls.push_back({w, w->font()});
    }
    for (const Control& c : controls) {
        const QRect g = c.widget->geometry();
        const QFont font = scaledFont(c.font, fx);
        int height = scaled(g.height(), fy);
        // A wide screen grows the font more than the height: an input box
        // keeps room for a line of its font.
        if (isInputBox(c.widget) && !isInputBox(c.widget->parentWidget()))
            height = std::max(height, QFontMetrics(font).height() + 2);
        c.widget->setGeometry(scaled(g.x(), fx), scaled(g.y(), fy), scaled(g.width(), fx), height);
        c.widget->setFont(font);
    }
    // A wide screen grows the font more than the height: a wrapped text (a
    // hint) takes a smaller font where its scaled one would cut it off.
    for (const Control& c : controls)
        if (auto* label = qobject_cast<QLabel*>(c.widget); label && label->wordWrap())
            fitWrappedText(label);
}

void InitForm(QWidget* window) {
    if (!window)
        return;
    if (!window->property(kRestoredSizeProperty).isValid())
        setRestoredSize(window, scaledByScreen(window, window->size()));
    ResizeForm(window);
    if (qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        placeChildWindow(window);
    } else {
        window->move(twipsToPixels(100), twipsToPixels(100));
        keepOnScreen(window);
    }
}

// ---- The restored size

namespace {

QSize viewportSize(const QMdiArea* area) {
    return area && area->isVisible() ? area->viewport()->size() : QSize();
}

// The border and title of a frame that is neither maximised nor minimised;
// a maximised frame in the main window has none, so they are kept from the
// last time the frame was normal.
const char* const kNormalMarginsProperty = "normalFrameMargins";

QMargins normalMargins(const QMdiSubWindow* frame) {
    if (!frame->isMaximized() && !frame->isMinimized()) {
        const QMargins m = frame->contentsMargins();
        const_cast<QMdiSubWindow*>(frame)->setProperty(kNormalMarginsProperty, QVariant::fromValue(m));
        return m;
    }
    return frame->property(kNormalMarginsProperty).value<QMargins>();
}

// The frame's size at the window's restored size, fitted into the area.
QSize restoredFrameSize(const QMdiSubWindow* frame) {
    const QMargins m = normalMargins(frame);
    QSize size = restoredSize(frame->widget()) + QSize(m.left() + m.right(), m.top() + m.bottom());
    if (const QSize area = viewportSize(frame->mdiArea()); area.isValid())
        size = size.boundedTo(area);
    return size.expandedTo(frame->minimumSizeHint());
}

// The frame of a window inside the main window: asks for the window's
// restored size, so that 重叠 and the area's first placement give it that.
class ChildFrame : public QMdiSubWindow {
public:
    QSize sizeHint() const override { return widget() ? restoredFrameSize(this) : QMdiSubWindow::sizeHint(); }
};

// Keeps a top-level window that is shown neither maximised nor minimised
// inside its screen's free area, its frame included (the frame is known only
// once the window is shown, the restored size only once the platform gave it).
class ScreenFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The platform gives a restored window its size after the state change.
        const QEvent::Type t = e->type();
        if (t == QEvent::Show || t == QEvent::WindowStateChange || t == QEvent::Resize || t == QEvent::Move) {
            QPointer<QWidget> w = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, w, [w] { fit(w); });
        }
        return false;
    }

private:
    static void fit(QWidget* w) {
        if (!w || !w->isVisible() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                           Qt::WindowFullScreen)))
            return;
        QScreen* screen = w->screen();
        if (!screen) return;
        const QRect free = screen->availableGeometry();
        const QSize frame = w->frameGeometry().size() - w->size();
        const QSize inner = w->size().boundedTo(free.size() - frame);
        QRect outer(w->frameGeometry().topLeft(), inner + frame);
        outer.moveLeft(std::clamp(outer.left(), free.left(), free.left() + free.width() - outer.width()));
        outer.moveTop(std::clamp(outer.top(), free.top(), free.top() + free.height() - outer.height()));
        if (inner != w->size()) w->resize(inner);
        if (outer.topLeft() != w->frameGeometry().topLeft()) w->move(outer.topLeft());
    }
};

}  // namespace

void keepOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || window->property("jxcKeptOnScreen").toBool()) return;
    window->setProperty("jxcKeptOnScreen", true);
    window->installEventFilter(new ScreenFit(window));
}

QSize restoredSize(const QWidget* window) {
    if (!window) return {};
    const QVariant kept = window->property(kRestoredSizeProperty);
    return kept.isValid() ? kept.toSize() : window->size();
}

void setRestoredSize(QWidget* window, QSize size) {
    if (window) window->setProperty(kRestoredSizeProperty, size);
}

QSize scaledByScreen(const QWidget* window, QSize designPixels) {
    QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return designPixels;
    const QSize s = screen->geometry().size();
    const float fx = float(s.width()) / 800.0f, fy = float(s.height()) / 600.0f;
    return {scaled(designPixels.width(), fx), scaled(designPixels.height(), fy)};
}

QMdiSubWindow* addChildWindow(QMdiArea* area, QWidget* window) {
    if (!area || !window) return nullptr;
    // As QMdiArea::addSubWindow makes a frame: it goes when it is closed.
    auto* frame = new ChildFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWidget(window);
    area->addSubWindow(frame);
    return frame;
}

void placeChildWindow(QWidget* window) {
    auto* frame = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    if (!frame || frame->isMaximized() || frame->isMinimized()) return;
    frame->setGeometry(QRect(QPoint(twipsToPixels(100), twipsToPixels(100)), restoredFrameSize(frame)));
    keepInsideArea(frame);
}

void keepInsideArea(QMdiSubWindow* frame) {
    const QSize area = frame ? viewportSize(frame->mdiArea()) : QSize();
    if (!area.isValid() || frame->isMaximized() || frame->isMinimized()) return;
    QRect g = frame->geometry();
    g.setSize(g.size().boundedTo(area));
    g.moveTopLeft({std::clamp(g.left(), 0, area.width() - g.width()), std::clamp(g.top(), 0, area.height() - g.height())});
    if (g != frame->geometry()) frame->setGeometry(g);
}

bool IsWinNT() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

}  // namespace jxc
