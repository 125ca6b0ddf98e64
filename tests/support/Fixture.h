#pragma once
// Data files for tests. One standard data file is made per test program by
// the code that makes the delivered file; tests work on copies of it, since
// deriving the key on every open costs more than copying the file.
#include "platform/Database.h"

#include <QString>
#include <memory>

namespace jxc::test {

// The shared, freshly made data file of this test program (do not change it).
QString fixtureDataFile();
// Copies the fixture into `dir` as "clQtx.dat" and returns the copy's path.
QString copyFixture(const QString& dir);
// Copies the fixture into `dir` and opens the copy with the first database password.
std::shared_ptr<Database> openCopy(const QString& dir);

}  // namespace jxc::test
