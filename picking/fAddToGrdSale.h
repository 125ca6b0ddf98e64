#pragma once
// The sales pick dialog: the pick core bound to the sales window (the active
// document that is a pick target with the caption "货品销售"), always modal
// over it. Its stock checks and its batch choice always apply; the default
// unit follows the window's mode (the loose unit in retail mode); the
// purchase price stays hidden (a double-click on the price shows it); a unit
// change keeps the marks; the line goes into columns 1, 2, 5, 6, 7, 9 and 15
// and the sales window's look-up completes it from the chosen batch.
#include "picking/PickCore.h"

namespace jxc {

class fAddToGrdSale : public PickCore {
    Q_OBJECT
public:
    explicit fAddToGrdSale(QWidget* parent = nullptr);
    ~fAddToGrdSale() override;

    PickTarget* target() override;
    void ClearTag() override;

    // sKF := the warehouse code, then shown modally over the sales window
    // (which made itself frmActive); returns when the dialog closes.
    static void openFor(QWidget* salesWindow, const QString& warehouse);
    // The dialog being shown, or null.
    static fAddToGrdSale* instance();
    // Unloads the dialog when it is loaded (after a save, on closing).
    static void unload();

    // The places of the controls, in twips.
    static std::vector<LayoutItem> layoutTable();

    static inline const QString kSalesCaption = QStringLiteral("货品销售");

protected:
    QString defaultUnit(const GoodsItem& g) const override;
    void unitChanged() override;
    bool stockFilterApplies() override { return true; }
    void enterOnGoods() override;
    void lineColumns(DocGrid& grid, int r) override;
    // The sales grid writes its one price itself and has no unit chooser.
    QList<std::pair<QLineEdit*, int>> priceColumns() const override { return {}; }
    void completeLine(PickTarget& t) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace jxc
