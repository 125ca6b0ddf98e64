#pragma once
// Where the program keeps its files. Its own folder (the default data file,
// the exit backup, the dated copies, exported lists) is the user's data
// folder, apart from the build and the installation, so that removing or
// rebuilding the program never takes the shop's data with it. The
// installation only ships the delivered, empty data file beside the program.
#include <QString>

namespace jxc {

// The folder the executable lives in.
QString installFolder();
// The user's data folder ($XDG_DATA_HOME/<program name>, by default
// ~/.local/share/jxc/), created when missing and possible.
QString programFolder();
// A file of the program folder; falls back to the install folder when the
// file exists only there (a help file shipped with the program).
QString programFile(const QString& name);
// The delivered, empty data file shipped with the program: share/jxc/clQtx.dat
// beside the folder of the executable (build/share/jxc/ in the build tree).
QString deliveredDataFile();
// The data file a first start makes and opens: clQtx.dat in the program folder.
QString defaultDataFile();

// Why nothing can be written into `folder`, in the operator's words, from the
// error number `errnum` of the system call that failed there: a read-only
// disk, no permission, a full disk, ... The text names the folder and has no
// closing full stop, so that callers can go on after it.
QString folderWriteProblem(const QString& folder, int errnum);
// Makes `folder` and the folders above it that are missing. Returns why it
// can't be made (a file where a folder should be, a folder that can't be
// written into), naming the folder in the way; empty when it exists.
QString makeFolder(const QString& folder);

}  // namespace jxc
