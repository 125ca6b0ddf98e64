#pragma once
// Calls from the shared routines up to windows of higher layers. The layer
// that owns the window installs the hook at start-up; until then a call does
// nothing (and returns false where it returns a result).
#include <QString>
#include <functional>
#include <memory>

namespace jxc {

class Recordset;

// Opens the pick dialog of a document kind (0 and 10 the shared one,
// 1 the stock-take one, 2 the receipt one) for an empty grid.
extern std::function<void(int iKind)> hookShowPickDialog;
// Shows a statement in the list window under a title (ShowQuery).
extern std::function<void(const QString& sql, const QString& title)> hookShowQuery;
// Prints or previews a table report (money statistics and lists).
extern std::function<void(Recordset& rs, const QString& title, bool preview)> hookPrintTable;

}  // namespace jxc
