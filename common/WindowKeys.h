#pragma once
// The keys a window answers itself, ahead of the main window's menu bar and
// of the focused control. A document window lives inside the main window
// (an MDI child is no dialog), so neither Qt's default button nor its
// mnemonic rules do this by themselves.
//
//   claimWindowKeys(window);             // its own Alt+letter keys first
//   setDefaultButton(window, cmdNew);    // Enter presses cmdNew
//   keepEnterKey(txtBianMa);             // this control handles Enter itself
//
// Access keys: while the focus is inside a claiming window, Alt+letter goes
// to the window's own buttons (push buttons and check boxes whose caption
// carries "&letter"), never to the main window's menu mnemonics. One visible
// button with the letter is pressed (a disabled one swallows the key); two
// or more take the focus in turn, as shared access keys do, and Enter then
// presses the focused one. Letters no button of the window carries are left
// to the menu bar.
//
// Default button: Enter (Return or the keypad's Enter) typed in any control
// of the window but a command button presses the default button while it is
// enabled and visible; the focused control does not receive the key. On a
// command button Enter presses that button. A control marked by keepEnterKey
// receives Enter itself. The window's focus widget decides: keys typed into
// another window (a dialog, a popup list) are not touched.
class QAbstractButton;
class QWidget;

namespace jxc {

void claimWindowKeys(QWidget* window);
void setDefaultButton(QWidget* window, QAbstractButton* button);
void keepEnterKey(QWidget* control);

}  // namespace jxc
