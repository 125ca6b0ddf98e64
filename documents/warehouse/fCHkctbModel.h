#pragma once
// The transfer as a document of the template: its configuration and its own
// steps (source and target must differ; every line leaves the source
// warehouse and enters the target one; an edit or a reversal gives the
// stored lines back to the stored warehouses).
#include "documents/template/DocModel.h"
#include "documents/warehouse/WarehouseStock.h"

namespace jxc {

const DocConfig& transferConfig();

class fCHkctbModel : public DocModel {
public:
    fCHkctbModel();

    // Totals over the filled lines only, so the header always equals the stored lines.
    MoneySums lineSums(bool filledOnly) override;

protected:
    bool checkChain() override;
    // A line check failing before any line passed offers to drop the document.
    void gridCheckFailed(bool kcFound) override { askToCancel(kcFound); }
    void postLines(SaveContext& ctx) override;
    void takeOffStored(SaveContext& ctx, const StoredDoc& stored) override;
};

}  // namespace jxc
