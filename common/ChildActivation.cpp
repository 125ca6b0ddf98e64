/*
 * Tells a window when it becomes the one the operator works in and when another has taken over.
 * ActivationWatch::follow attaches an ActivationFollower, which listens both to the window's own
 * events and to the state of its MDI frame. Arrivals are confirmed by isOperatorsWindow at once;
 * departures wait for the event loop and are then judged by operatorLeft.
 */
#include "common/ChildActivation.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace jxc {

namespace {

QMdiSubWindow* frameOf(const QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

// Watches one window: its own activation events and, once it sits in an MDI
// frame, the frame's active state.
class ActivationFollower : public QObject {
public:
    // The window is the follower's parent, so the follower cannot outlive it. A window already in
    // a frame is picked up here, a later one through ParentChange.
    ActivationFollower(QWidget* window, std::function<void()> activated, std::function<bool()> working,
                       std::function<void()> left)
        : QObject(window), window_(window), activated_(std::move(activated)), working_(std::move(working)),
          left_(std::move(left)) {
        window->installEventFilter(this);
        watchFrame();
    }

    // Returns false in every case: the follower only observes, and the window still receives its
    // events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::ParentChange: watchFrame(); break;
        case QEvent::WindowActivate:
            if (isOperatorsWindow(window_)) activated_();
            break;
        case QEvent::WindowDeactivate: mayHaveLeft(); break;
        default: break;
        }
        return false;
    }

private:
    // Decided once the switch is complete: only another window of the
    // program counts, not a message box or dialog the window itself shows.
    // Asked once however many deactivations the switch brings.
    void mayHaveLeft() {
        // working_ is asked at the moment of deactivation, not when the timer fires.
        if (!left_ || leavePending_ || (working_ && !working_())) return;
        leavePending_ = true;
        // With the follower as context, the pending call is dropped if the follower is deleted
        // first.
        QTimer::singleShot(0, this, [this] {
            leavePending_ = false;
            if (operatorLeft(window_)) left_();
        });
    }

    void watchFrame() {
        QMdiSubWindow* frame = frameOf(window_);
        // The same frame is not connected twice, which would report each switch twice.
        if (frame == frame_) return;
        if (frame_) disconnect(frame_, nullptr, this, nullptr);
        frame_ = frame;
        if (!frame) return;
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
            // The signal also comes for maximizing or minimizing, so only a change of the active
            // flag counts.
            const bool before = was.testFlag(Qt::WindowActive), after = now.testFlag(Qt::WindowActive);
            if (after && !before && isOperatorsWindow(window_)) activated_();
            else if (before && !after) mayHaveLeft();
        });
    }

    QWidget* window_;
    QPointer<QMdiSubWindow> frame_;
    std::function<void()> activated_;
    std::function<bool()> working_;
    std::function<void()> left_;
    bool leavePending_ = false;
};

}  // namespace

void returnToPreviousChild(QMdiArea* area) { area->setActivationOrder(QMdiArea::ActivationHistoryOrder); }

bool isOperatorsWindow(const QWidget* window) {
    if (!window->isActiveWindow()) return false;
    // The frame's own state: it is set before the area hears of the switch.
    QMdiSubWindow* frame = frameOf(window);
    return !frame || frame->windowState().testFlag(Qt::WindowActive);
}

bool operatorLeft(const QWidget* window) {
    QWidget* now = QApplication::activeWindow();
    // No active window means that another program has the focus, which is not leaving.
    if (!now || QApplication::activeModalWidget()) return false;
    if (now != window->window()) return true;
    QMdiSubWindow* frame = frameOf(window);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // An area without an active child does not count as left either: no other child has taken
    // over.
    return area && area->activeSubWindow() && !frame->windowState().testFlag(Qt::WindowActive);
}

void returnToWindow(QWidget* window) {
    if (QMdiSubWindow* frame = frameOf(window))
        if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
    window->activateWindow();
}

// The QPointer is null if the window has already deleted its follower, and deleting null does
// nothing.
ActivationWatch::~ActivationWatch() { delete follower_.data(); }

void ActivationWatch::follow(QWidget* window, std::function<void()> activated, std::function<bool()> working,
                             std::function<void()> left) {
    // The old follower goes first, so a second call replaces the functions instead of adding to
    // them.
    delete follower_.data();
    follower_ = new ActivationFollower(window, std::move(activated), std::move(working), std::move(left));
}

}  // namespace jxc
