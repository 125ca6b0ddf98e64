#pragma once
// Which window the operator works in, for windows inside the main window.
//
// An MDI child shares the activation of the main window around it: every
// child sees the main window's WindowActivate and WindowDeactivate, and a
// switch between children (Ctrl+Tab, a click, the 窗口 menu's list) changes
// no top-level activation at all. A child is the operator's window only
// while the main window is active and its frame is the area's active child.
//
//   activation_.follow(this, [this] { Form_Activate(); },
//                      [this] { return bEdit; }, [this] { Form_Deactivate(); });
//
// calls the first function whenever the window becomes the operator's
// window, however the operator got there (a top-level window, or an MDI
// child at any time after it is put into its frame). When the window may
// have stopped being it while the second function (when given) says the
// operator is at work in it, the third is called once the switch is
// complete, and only when another window of the program really took over
// (operatorLeft): a message box or dialog the window itself shows is no
// leaving.
#include <QPointer>

#include <functional>

class QMdiArea;
class QWidget;

namespace jxc {

// The window's top-level window is active and, inside an MDI area, its
// frame is the area's active child.
bool isOperatorsWindow(const QWidget* window);
// Another window of the program is now the operator's: another top-level
// window that is not a modal dialog, or another child of the same area.
bool operatorLeft(const QWidget* window);
// Makes the window the operator's window again: its frame the area's active
// child, its top-level window active.
void returnToWindow(QWidget* window);

// Closing the active child goes back to the child used before it (and
// Ctrl+Tab first to the last one used): the area keeps its children in the
// order they were used, which its window list and arrangements follow too.
void returnToPreviousChild(QMdiArea* area);

// Follows the window's activation as long as it lives (the leave functions
// may be left out). A member of the window whose functions it calls: it
// stops following when the window's own destructor has run, before QWidget's
// destructor, which still sends the window deactivation events.
class ActivationWatch {
public:
    ActivationWatch() = default;
    ActivationWatch(const ActivationWatch&) = delete;
    ActivationWatch& operator=(const ActivationWatch&) = delete;
    ~ActivationWatch();
    void follow(QWidget* window, std::function<void()> activated, std::function<bool()> working = {},
                std::function<void()> left = {});

private:
    QPointer<QObject> follower_;
};

}  // namespace jxc
