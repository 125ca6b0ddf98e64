#pragma once
// The configurations of the issue documents on the stock-document template:
// the loss document (fCHypsh, 库存损耗/损耗货品, "SH") and the requisition
// (fCHypql, 货品请领/请领货品, "QL"). Both lower an existing batch per line
// (BatchDocModel). The grid columns are shared with the stock return and,
// without the batch column, with the purchase plan.
#include "documents/template/DocConfig.h"

namespace jxc {

// 序号, 编码, 名称, 规格, 单位, 数量 (stored as qtyField), 进价, 售价, 进价合计,
// 售价合计, 进销差价 and, with withBatch, 货号 (column 11, text editor).
QList<DocColumn> lineColumns(const QString& qtyField, bool withBatch);

DocConfig lossConfig();
DocConfig requisitionConfig();

}  // namespace jxc
