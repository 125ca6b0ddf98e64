#pragma once
// The system menu of the windows inside the main window, reached by keys.
//
// Every MDI child has its own system menu: Alt+- opens the active child's,
// with 还原(&R) 移动(&M) 大小(&S) 最小化(&N) 最大化(&X) 关闭(&C), so a clerk
// working by keys alone closes a window with Alt+-, C (through the window's
// own closing guard). Ctrl+F4 stays the main menu's key; the menu carries no
// shortcut of its own.
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace jxc {

// Alt+- on keyOwner (the main window) opens the system menu of the area's
// active child; every child the area activates gets the menu's texts.
void installChildSystemMenus(QMdiArea* area, QWidget* keyOwner);
// Gives the child's system menu its texts (done again each time it shows,
// as the frame puts its own items back on every state change).
void prepareSystemMenu(QMdiSubWindow* child);

}  // namespace jxc
