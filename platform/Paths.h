#pragma once
// Where the program keeps its files. The Parts' "program folder" (the default
// data file, the exit backup, dated copies, exported lists) is the user's
// data folder, apart from the build or the installation, so that removing or
// rebuilding the program never takes the shop's data with it. The program
// itself only ships the delivered, empty data file beside it.
#include <QString>

namespace jxc {

// The folder the executable lives in.
QString installFolder();
// The user's data folder ($XDG_DATA_HOME/<program name>, by default
// ~/.local/share/jxc/), created when missing.
QString programFolder();
// A file of the program folder; falls back to the install folder when the
// file exists only there (a help file shipped with the program).
QString programFile(const QString& name);
// The delivered, empty data file shipped with the program: share/jxc/clQtx.dat
// beside the folder of the executable (build/share/jxc/ in the build tree).
QString deliveredDataFile();
// The data file a first start opens: clQtx.dat in the program folder. When it
// is missing it is made once from `delivered` (a copy the user may write,
// renamed into place whole); an existing file is never replaced. Returns the
// path even when nothing could be made, so the opening reports what is wrong.
QString defaultDataFile(const QString& delivered = deliveredDataFile());

}  // namespace jxc
