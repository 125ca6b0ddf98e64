#pragma once
// Calls from the main window to windows and routines that other parts of the
// shell and higher layers build. The start-up installs them; until then a call
// does nothing (the main window skips the step, or the question that leads to
// it). Also the program's version and pictures, and the injectable starters
// of outside programs and documents.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

namespace jxc {

class fMain;

// The program's version (major.minor.revision), shown by the splash window and
// the about box.
QString programVersion();
// One character on a rounded, shaded square: the program's icon and the
// pictures of the navigation view.
QPixmap glyphPicture(const QString& glyph, int size, const QColor& colour);
QIcon programIcon();
// The program's names, version and icon for the application: "jxc" for its
// files and the window manager, no display name (the platform would append
// it to every window title, and the main window's title names the program
// already), and the program's name as the caption of boxes that give none.
void nameTheProgram();

// Shows the login dialog modally over the main window. It sets
// fMain::bEnter after a login, or fMain::bUnload when the user gives up
// choosing a data file.
extern std::function<void(fMain& main)> hookShowLogin;

// Shutdown steps of the main window, in the order they run.
extern std::function<void()> hookUnloadSalesWindow;  // closes the sales window when it is loaded
extern std::function<void()> hookRemoveOnlineUser;   // default: removeOnlineUserRow
extern std::function<void()> hookUnloadPickDialogs;  // closes the goods pick dialogs
// The exit backup of the data file: its own messages, failures reported
// through ShowErr. Without it the main window offers no backup at exit.
extern std::function<void()> hookExitBackup;

// Deletes the first NetUser row whose UserName is sCzyName (compared as the
// data file compares text, without regard to letter case). Does nothing
// without an open data file.
void removeOnlineUserRow();

// Starts a program detached, with an argument list (never through a shell);
// false when it could not be started. Tests replace it.
extern std::function<bool(const QString& program, const QStringList& arguments)> hookStartProgram;
// Opens a document or link with the desktop's viewer; false when none opened
// it. Tests replace it.
extern std::function<bool(const QUrl& url)> hookOpenUrl;

}  // namespace jxc
