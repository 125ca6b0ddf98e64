#pragma once
// The sale as a document of the template: its configuration over the one
// line model (mfG with its cost grid mfg2), the totals of CalcMoney, the
// look-up from stock, the checks of 确定, and the save steps: line rows,
// stock taken from each batch, the customer's running amount; an edit and a
// void give a stored sale back from its stored rows in the same transaction.
#include "documents/sales/SaleLines.h"
#include "documents/template/DocModel.h"

namespace jxc {

const DocConfig& saleConfig();

class SaleModel : public DocModel {
public:
    SaleModel();

    // The lines: mfG and mfg2 are lines.mfG() and lines.mfg2().
    SaleLines lines;
    // The mode: cek ticked (retail).
    bool retail = false;

    // Recomputes every row's amount, cost and margin (SaleLines::CalcMoney)
    // and sums the costs and amounts (of the filled lines with filledOnly).
    MoneySums lineSums(bool filledOnly) override;
    void CalcMoney() { CeckMoney(false); }
    // Completes the current line from its batch (FindYaoPingZiLiao without
    // arguments); without bAsk a miss asks nothing.
    bool FindYaoPingZiLiao(bool bAsk = true);
    // The checks of 确定: number, warehouse and customer, the lines, the
    // signatures once each while adding, the tendered amount once in retail
    // mode. A grid without lines calls onNoLines (the pick dialog).
    bool CheckSale();
    // Clears the confirm-once marks of the signatures and 交来.
    void ClearTag();

    // Adds the amount to the running amount 发生金额 of the customer named
    // sName (bAdd false, a sale) or takes it off (bAdd true, a void); a
    // name without a customer row gives a notice shown after the commit.
    static void EditGYS(SaveContext& ctx, bool bAdd, const QString& sName, double dblValue);
    static QString customerMissingText(const QString& name);

    std::function<void()> onNoLines;
    std::function<void(const QString&)> onTip;

protected:
    QVariantMap headerRow(const SaveContext& ctx) const override;
    void postLines(SaveContext& ctx) override;
    void takeOffStored(SaveContext& ctx, const StoredDoc& stored) override;
    void completeLine(int row, LineRow& line) const override;
};

}  // namespace jxc
