#pragma once
// When a modal dialog or message box closes, the window the operator worked
// in before it asks to be active again, and with it its focus widget takes
// the keys. Left to the window manager, the activation can be lost when
// several modal windows close in one go (the first start's notice, the
// options dialog it belongs to and the login under both): its fallback picks
// a window that is closing too, and then no window is active and no menu key
// reaches the main window until it is clicked.

namespace jxc {

// Installs the rule once for the whole application (after QApplication).
void returnActivationAfterDialogs();

}  // namespace jxc
