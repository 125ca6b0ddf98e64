#pragma once
// The shop's data file at the first start, made once in the program folder
// from the delivered, empty data file.
#include "platform/Paths.h"

#include <QString>

namespace jxc {

// The data file of a first start, defaultDataFile(). When it is missing it is
// made from `delivered`: copied under a temporary name beside it (held
// against the cleaning of leftovers while the copy runs), put on disk,
// checked as a backup is (a database password opens it, the integrity check
// passes, its tables are the system's) and only then given its name, and only
// while no file has that name: an existing file is never replaced. Unfinished
// copies that killed starts left behind go first.
// Throws DbError saying why the file can't be made: the folder and why
// nothing can be written there, a full disk, a missing or damaged delivered
// file. Nothing of an unfinished copy stays then.
QString makeDefaultDataFile(const QString& delivered = deliveredDataFile());

}  // namespace jxc
