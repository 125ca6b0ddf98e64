#pragma once
// The stock return (fCHkctz, 库存退货/退货货品, "TH") on the stock-document
// template. Its type box decides the direction of every line: "入库退货"
// (goods back to a supplier) lowers the batch, any other type (销售退货,
// goods back from a customer) raises it. An edit and a reversal give the
// stored lines back by the STORED type and warehouse.
#include "documents/issue/BatchDocModel.h"

namespace jxc {

inline const QString kReturnToSupplier = QStringLiteral("入库退货");
inline const QString kReturnFromCustomer = QStringLiteral("销售退货");

DocConfig returnConfig();

class fCHkctzModel : public BatchDocModel {
public:
    fCHkctzModel();
    int saveDirection(const QVariantMap& header) const override;
};

}  // namespace jxc
