#pragma once
// Stock documents whose every line moves the stock of one EXISTING batch:
// the requisition and the loss document (lines lower their batch) and the
// stock return (a return to a supplier lowers, a return from a customer
// raises). None of them ever creates a stock row.
//
// - Saving writes the line rows and applies each filled line, converted to
//   loose units, to the batch (warehouse in the box, code, 货号); a missing
//   batch row or goods item fails the whole save, which rolls back.
// - An edit first gives the STORED lines back to the STORED warehouse in the
//   direction of the STORED document (the return's stored type, whatever the
//   type box shows). A stored line whose batch row has gone is not given
//   back: it is reported after the save ("更新库房 '…' 库存失败") and the edit
//   goes on, as the stored document says nothing more of that batch.
// - A reversal gives the stored lines back the same way; there a missing
//   batch row refuses the whole reversal and nothing changes.
//
// The goods look-up fills an empty unit with the loose unit and empty prices
// with the catalogue's prices per loose unit, "0.000".
#include "documents/template/DocModel.h"

namespace jxc {

class BatchDocModel : public DocModel {
public:
    explicit BatchDocModel(DocConfig cfg);

    // Sign of a line's stock change when a document is saved: -1 lowers
    // stock, +1 raises it. `header` holds the document's header fields (the
    // boxes when saving, the stored row when giving back).
    virtual int saveDirection(const QVariantMap& header) const;

protected:
    // A line check that fails before any line passed, while row 1 holds a
    // line, asks "要取消修改吗？"; Yes cancels (in the editing state too,
    // where nothing has been taken off yet).
    void gridCheckFailed(bool kcFound) override;
    void fillFromGoods(int r) override;
    void postLines(SaveContext& ctx) override;
    void takeOffStored(SaveContext& ctx, const StoredDoc& stored) override;

    // The header fields the direction is read from while saving.
    QVariantMap shownHeader() const;
    QString quantityField() const;
};

}  // namespace jxc
