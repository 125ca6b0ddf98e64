#include "common/WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace jxc {

namespace {

const char* const kClaims = "jxcClaimsKeys";
const char* const kDefault = "jxcDefaultButton";
const char* const kKeepsEnter = "jxcKeepsEnter";

// The claiming window around w (w itself or a parent within w's window),
// or nullptr: a popup (a combo's list, a calendar) is a window of its own.
QWidget* claimantOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->property(kClaims).toBool()) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool isCommandButton(QWidget* w) { return qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w); }

// Alt+letter (or digit) alone: the key of an access key, else 0.
int accessKey(const QKeyEvent* k) {
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier) return 0;
    const int key = k->key();
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ? key : 0;
}

// The window's shown buttons whose caption carries the access key, in the
// order they were made (the order of the button column).
QList<QAbstractButton*> buttonsWithKey(QWidget* window, int key) {
    QList<QAbstractButton*> found;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->window() == window->window() && QKeySequence::mnemonic(b->text()) == wanted)
            found << b;
    return found;
}

// Presses the button of the access key, or moves the focus on among several.
void useAccessKey(QWidget* window, int key) {
    QList<QAbstractButton*> buttons = buttonsWithKey(window, key);
    buttons.removeIf([](QAbstractButton* b) { return !b->isEnabled(); });
    if (buttons.isEmpty()) return;
    if (buttons.size() == 1) {
        buttons.first()->setFocus(Qt::ShortcutFocusReason);
        buttons.first()->click();
        return;
    }
    const qsizetype at = buttons.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    buttons.at((at + 1) % buttons.size())->setFocus(Qt::ShortcutFocusReason);
}

// Enter in the window: true when the key was used here.
bool useEnter(QWidget* window, QWidget* focus) {
    if (focus->property(kKeepsEnter).toBool()) return false;
    if (isCommandButton(focus)) {
        auto* b = static_cast<QAbstractButton*>(focus);
        if (!b->isEnabled()) return false;
        b->click();
        return true;
    }
    auto* def = qobject_cast<QAbstractButton*>(window->property(kDefault).value<QObject*>());
    if (!def || !def->isEnabled() || !def->isVisibleTo(window)) return false;
    def->click();
    return true;
}

class WindowKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || watched != focus) return false;
        QWidget* window = claimantOf(focus);
        if (!window) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (const int key = accessKey(k)) {
            if (buttonsWithKey(window, key).isEmpty()) return false;
            // The override keeps the menu bar's mnemonic from firing; the
            // key press that follows is the window's.
            k->accept();
            if (type == QEvent::KeyPress) useAccessKey(window, key);
            return true;
        }
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (type != QEvent::KeyPress || !enter) return false;
        return useEnter(window, focus);
    }
};

void installFilter() {
    static QPointer<WindowKeyFilter> filter;
    if (filter || !qApp) return;
    filter = new WindowKeyFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace

void claimWindowKeys(QWidget* window) {
    installFilter();
    window->setProperty(kClaims, true);
}

void setDefaultButton(QWidget* window, QAbstractButton* button) {
    claimWindowKeys(window);
    window->setProperty(kDefault, QVariant::fromValue<QObject*>(button));
}

void keepEnterKey(QWidget* control) { control->setProperty(kKeepsEnter, true); }

}  // namespace jxc
