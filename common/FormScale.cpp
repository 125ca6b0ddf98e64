#include "common/FormScale.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <vector>

namespace jxc {

namespace {

int scaled(int value, float factor) { return int(std::lround(value * double(factor))); }

QFont scaledFont(QFont font, float factor) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), factor)));
    return font;
}

}  // namespace

void ResizeForm(QWidget* window) {
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        ResizeForm(window, screen->geometry().size());
}

void ResizeForm(QWidget* window, QSize screenPixels) {
    if (!window || (screenPixels.width() == 800 && screenPixels.height() == 600))
        return;
    const float fx = float(screenPixels.width()) / 800.0f;
    const float fy = float(screenPixels.height()) / 600.0f;
    window->resize(scaled(window->width(), fx), scaled(window->height(), fy));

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
        c.widget->setGeometry(scaled(g.x(), fx), scaled(g.y(), fy), scaled(g.width(), fx), scaled(g.height(), fy));
        c.widget->setFont(scaledFont(c.font, fx));
    }
}

void InitForm(QWidget* window) {
    if (!window)
        return;
    ResizeForm(window);
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    frame->move(twipsToPixels(100), twipsToPixels(100));
}

bool IsWinNT() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

}  // namespace jxc
