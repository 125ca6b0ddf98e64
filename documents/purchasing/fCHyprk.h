#pragma once
// The goods receipt window: the stock-document window over the receipt
// model, with the supplier combo, its 18-column grid and its own pick dialog.
#include "documents/purchasing/fCHyprkModel.h"
#include "documents/template/DocWindow.h"

class QMdiArea;

namespace jxc {

class fCHyprk : public DocWindow {
    Q_OBJECT
public:
    explicit fCHyprk(QWidget* parent = nullptr);

    // The one receipt window: opened in the MDI area (loaded first when it is
    // not open), shown maximised and activated.
    static fCHyprk* open(QMdiArea* area);
    static fCHyprk* instance();

    QComboBox* cboGHS = nullptr;
    QLineEdit* txtYaoPingKaiJi = nullptr;
    QLineEdit* txtCangGuanYuan = nullptr;
    QLineEdit* txtCaiGouYuan = nullptr;

    static const QString kHint;

protected:
    void placeControls() override;
    void fillCombos() override;
    void openPickDialog() override;
    void hidePickDialog(bool unload) override;
    void numberKeyUp(int r) override;
    void SetPrintInfo() override;
};

// The list window's double-click on a receipt: the window locates it (FindDanHao).
// The menu item (and with it the navigation link) is wired in app/Wiring.cpp.
void installReceiptWindow(std::function<QMdiArea*()> area);

}  // namespace jxc
