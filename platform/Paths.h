#pragma once
// Where the program keeps the files that belong in its own folder (the
// default data file, dated copies, help). An installed program folder is
// read-only on Linux: then the user's data folder takes its place.
#include <QString>

namespace jxc {

// The folder the executable lives in.
QString installFolder();
// The install folder when it is writable, else the user's data folder (created).
QString programFolder();
// A file of the program folder; falls back to the install folder when the
// file exists only there (the delivered data file of a read-only install).
QString programFile(const QString& name);

}  // namespace jxc
