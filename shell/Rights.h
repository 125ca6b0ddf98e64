#pragma once
// Operator rights: Boolean columns of the operator's Users row, named after
// the right (基本资料, 入库单, ...).
#include <QString>

namespace jxc {

// True when the current operator (the row g_rsUser stands on) holds the
// right. A right set to false (or empty) beeps and tells the operator which
// right is missing; a right whose column the data file lacks counts as
// granted; any other failure (no operator row) refuses without a message.
// The row is read at every check, so a change of rights applies at once.
// The program installs it as hookCheckRight (data/Hooks.h), through which the
// lower layers ask it wherever a window opens or anything prints.
bool CheckRight(const QString& rightName);

}  // namespace jxc
