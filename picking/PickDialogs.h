#pragma once
// Start-up wiring of the pick dialogs: the openers behind hookShowPickDialog
// (the grid check of a document without lines) and the main window's goods
// finder.
//
// Kinds: 0 and 10 the shared dialog fAddToGrd for the active document
// window, 2 the receipt dialog fAddToGrdrk for the active receipt window.
// Other dialogs register their own kind with setPickOpener (the stock-take
// dialog kind 1).
#include <QString>
#include <functional>

class QWidget;

namespace jxc {

// Installs hookShowPickDialog; mainWindow gives the window that owns the
// dialogs (the main window of the run).
void installPickDialogs(std::function<QWidget*()> mainWindow);
// The opener of one kind (replaces an opener of that kind).
void setPickOpener(int kind, std::function<void()> opener);
// The owner of the dialogs; nullptr before installPickDialogs.
QWidget* pickDialogOwner();
// The main window's "检索货品": the shared dialog as a finder over the warehouse.
void openGoodsFinder(const QString& warehouse);

}  // namespace jxc
