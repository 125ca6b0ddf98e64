/*
 * Defines the hooks, empty until assigned, and the rights query over one of them.
 */
#include "data/Hooks.h"

#include "platform/Recordset.h"

namespace jxc {

std::function<void(int)> hookShowPickDialog;
std::function<void(std::unique_ptr<Recordset>, const QString&)> hookShowQuery;
std::function<void(bool, const QStringList&, ReportCells, const QString&, int)> hookPrintTable;
std::function<QProgressBar*()> hookMainProgressBar;

std::function<void()> hookEndProgramNow;
std::function<bool(const QString&)> hookCheckRight;

// The emptiness test must come first: calling an empty std::function throws
// std::bad_function_call.
bool operatorHasRight(const QString& right) { return !hookCheckRight || hookCheckRight(right); }

}  // namespace jxc
