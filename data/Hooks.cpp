#include "data/Hooks.h"

namespace jxc {

std::function<void(int)> hookShowPickDialog;
std::function<void(const QString&, const QString&)> hookShowQuery;
std::function<void(Recordset&, const QString&, bool)> hookPrintTable;

}  // namespace jxc
