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
    ActivationFollower(QWidget* window, std::function<void()> activated, std::function<bool()> working,
                       std::function<void()> left)
        : QObject(window), window_(window), activated_(std::move(activated)), working_(std::move(working)),
          left_(std::move(left)) {
        window->installEventFilter(this);
        watchFrame();
    }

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
        if (!left_ || leavePending_ || (working_ && !working_())) return;
        leavePending_ = true;
        QTimer::singleShot(0, this, [this] {
            leavePending_ = false;
            if (operatorLeft(window_)) left_();
        });
    }

    void watchFrame() {
        QMdiSubWindow* frame = frameOf(window_);
        if (frame == frame_) return;
        if (frame_) disconnect(frame_, nullptr, this, nullptr);
        frame_ = frame;
        if (!frame) return;
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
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

// Watches the children of one area for their closing.
class CloseFollower : public QObject {
public:
    explicit CloseFollower(QMdiArea* area) : QObject(area), area_(area) {}

    void watch(QMdiSubWindow* child) {
        if (child->property(kWatched).toBool()) return;
        child->setProperty(kWatched, true);
        child->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* closing = qobject_cast<QMdiSubWindow*>(watched);
        if (!closing || event->type() != QEvent::Close || area_->activeSubWindow() != closing) return false;
        // The children used before it, most recent last, taken now: the
        // focus that Qt moves on while the child goes may activate any other.
        QList<QPointer<QMdiSubWindow>> used;
        for (QMdiSubWindow* c : area_->subWindowList(QMdiArea::ActivationHistoryOrder))
            if (c != closing) used << c;
        QPointer<QMdiSubWindow> guard(closing);
        QTimer::singleShot(0, this, [this, used, guard] {
            if (guard && guard->isVisible()) return;  // the close was refused
            for (auto it = used.crbegin(); it != used.crend(); ++it)
                if (*it && (*it)->isVisible() && !(*it)->isMinimized()) return area_->setActiveSubWindow(*it);
        });
        return false;
    }

private:
    static constexpr const char* kWatched = "jxcCloseWatched";
    QMdiArea* area_;
};

}  // namespace

void returnToPreviousChild(QMdiArea* area) {
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    auto* follower = new CloseFollower(area);
    QObject::connect(area, &QMdiArea::subWindowActivated, follower, [follower](QMdiSubWindow* child) {
        if (child) follower->watch(child);
    });
}

bool isOperatorsWindow(const QWidget* window) {
    if (!window->isActiveWindow()) return false;
    // The frame's own state: it is set before the area hears of the switch.
    QMdiSubWindow* frame = frameOf(window);
    return !frame || frame->windowState().testFlag(Qt::WindowActive);
}

bool operatorLeft(const QWidget* window) {
    QWidget* now = QApplication::activeWindow();
    if (!now || QApplication::activeModalWidget()) return false;
    if (now != window->window()) return true;
    QMdiSubWindow* frame = frameOf(window);
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    return area && area->activeSubWindow() && !frame->windowState().testFlag(Qt::WindowActive);
}

void returnToWindow(QWidget* window) {
    if (QMdiSubWindow* frame = frameOf(window))
        if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
    window->activateWindow();
}

ActivationWatch::~ActivationWatch() { delete follower_.data(); }

void ActivationWatch::follow(QWidget* window, std::function<void()> activated, std::function<bool()> working,
                             std::function<void()> left) {
    delete follower_.data();
    follower_ = new ActivationFollower(window, std::move(activated), std::move(working), std::move(left));
}

}  // namespace jxc
