#include "common/FormScale.h"

#include "platform/Twips.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>
#include <vector>

namespace jxc {

namespace {

// The factor ResizeForm applied, kept on the window it scaled.
const char* const kScaleXProperty = "formScaleX";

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
