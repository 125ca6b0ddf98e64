#pragma once
// The purchase plan (fCHcgjh, 采购计划/采购货品, "JH") on the stock-document
// template. A plan names no warehouse and no partner and never touches stock
// or a running amount: its save writes header, lines and the day counter;
// its edit replaces them; 删除 deletes it (there is no reversal).
#include "documents/template/DocModel.h"

namespace jxc {

DocConfig planConfig();

}  // namespace jxc
