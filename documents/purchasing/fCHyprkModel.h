#pragma once
// The goods receipt as a document of the template: its configuration and its
// own steps (the catalogue look-up of 18-column lines, the supplier check,
// the price questions before the save, the line posting that adds stock and
// creates new batch rows, the supplier's running amount, and taking a stored
// receipt's effects off for an edit or a reversal).
#include "documents/template/DocModel.h"

#include <QHash>
#include <QMap>

namespace jxc {

// The receipt's grid columns.
namespace rk {
enum : int {
    Code = 1, Name, Spec, Origin, Unit, Qty, InPrice, Amount, OutPrice, OutPrice2, Retail,
    Batch, Expiry, Approval, Maker, Category, Packing, ColumnCount
};
}

const DocConfig& receiptConfig();

class fCHyprkModel : public DocModel {
public:
    fCHyprkModel();

    // Adds (bAdd) or takes off the amount on the running amount 发生金额 of the
    // supplier named sGYS; a name without a supplier row adds a notice.
    static void EditGYS(SaveContext& ctx, bool bAdd, const QString& sGYS, double dblValue);
    // 金额 (column 8) := 数量 × 进价, "0.00".
    void lineAmounts(int r) override;

    static const QString kNewSupplierItem;  // "<新增供应商>"
    static const QString kNoBatch;          // " ": goods kept without batch number
    static const QDate kNoBatchExpiry;      // 2050-01-01

protected:
    bool checkChain() override;
    bool beforeTransaction(bool bReplace) override;
    void postLines(SaveContext& ctx) override;
    void takeOffStored(SaveContext& ctx, const StoredDoc& stored) override;
    void completeLine(int row, LineRow& line) const override;
    void fillFromGoods(int r) override;

private:
    // What the save needs of a goods item, read once per item and save.
    struct GoodsFacts {
        QString name, whole, loose;
        QVariant ratio, in, out;
    };
    const GoodsFacts* facts(Database& db, const QString& code);
    // The line's quantity in the loose unit (the ledger's ToSanLiang rule;
    // a missing item or a bad 整散比 is thrown by the ledger's own check).
    double looseQuantity(Database& db, const QString& code, const QString& unit, double qty);

    QHash<QString, GoodsFacts> facts_;
    // Catalogue prices the operator agreed to change: code → field → value.
    QMap<QString, QMap<QString, double>> priceWrites_;
};

}  // namespace jxc
