#include "platform/ActivationReturn.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace jxc {

namespace {

// A window of its own: a main window or a dialog, not a menu, tooltip or splash.
bool ownWindow(const QWidget* w) {
    return w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

// The nearest shown window at or above w.
QWidget* shownWindowFrom(QWidget* w) {
    while (w && !w->isVisible()) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

class ActivationReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !ownWindow(w)) return false;
        if (e->type() == QEvent::Show) shown(w);
        else hidden(w);
        return false;
    }

private:
    void shown(QWidget* w) {
        back_ = nullptr;  // a window that comes up takes the activation itself
        if (!w->isModal()) return;
        QWidget* active = QApplication::activeWindow();
        QWidget* before = active && active != w && active->isVisible() ? active : nullptr;
        if (!before && w->parentWidget()) before = shownWindowFrom(w->parentWidget()->window());
        returnTo_.insert(w, before);
    }

    void hidden(QWidget* w) {
        if (!returnTo_.contains(w)) return;
        QWidget* before = returnTo_.take(w);
        back_ = shownWindowFrom(before ? before : (w->parentWidget() ? w->parentWidget()->window() : nullptr));
        // After the other windows closing in the same turn are gone.
        if (!queued_) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] {
                queued_ = false;
                activateBack();
            });
        }
    }

    void activateBack() {
        QWidget* back = shownWindowFrom(back_);
        back_ = nullptr;
        if (!back) return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) back = modal;
        // Asked even when Qt counts it active already: Qt hears of the window
        // manager's focus changes only later, so right after a burst of
        // closing windows its view may be out of date.
        back->activateWindow();
    }

    QHash<QWidget*, QPointer<QWidget>> returnTo_;  // each shown modal window: the window before it
    QPointer<QWidget> back_;
    bool queued_ = false;
};

}  // namespace

void returnActivationAfterDialogs() {
    static ActivationReturn* installed = nullptr;
    if (installed || !qApp) return;
    installed = new ActivationReturn(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace jxc
