#pragma once
// Connects the layers at start-up: the hooks that lower layers declare are
// filled here with the windows and routines of the higher ones.

namespace jxc {

class fMain;

// Everything that does not need the main window.
void installProgramHooks();
// What needs the main window (its MDI area, its ownership of windows); runs
// when the main window loads, before the login.
void installMainWindowHooks(fMain& main);

}  // namespace jxc
