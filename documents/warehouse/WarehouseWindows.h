#pragma once
// The transfer window fCHkctb and the stock-take window fCHkcpd: the
// stock-document window over their models, each with its header boxes, its
// layout and its own pick dialog (the shared one for the transfer, the
// stock-take's own for the stock-take).
#include "documents/template/DocWindow.h"
#include "documents/warehouse/fCHkcpdModel.h"
#include "documents/warehouse/fCHkctbModel.h"

#include <functional>
#include <vector>

class QMdiArea;

namespace jxc {

class PickTarget;

// What the two windows share: their layout from a table, the hint, the
// cursor label's name.
class WarehouseWindow : public DocWindow {
    Q_OBJECT
public:
    WarehouseWindow(std::unique_ptr<DocModel> model, QWidget* parent);

protected:
    void placeFrom(const std::vector<DocLayoutItem>& table);
};

class fCHkctb : public WarehouseWindow {
    Q_OBJECT
public:
    explicit fCHkctb(QWidget* parent = nullptr);
    ~fCHkctb() override;

    // The one transfer window: opened in the MDI area (loaded first when it
    // is not open), shown maximised and activated.
    static fCHkctb* open(QMdiArea* area);
    static fCHkctb* instance();
    static std::vector<DocLayoutItem> layoutTable();

    QComboBox* cboMuBiao = nullptr;  // the target warehouse

protected:
    void placeControls() override;
    void fillCombos() override;
    void openPickDialog() override;
    void hidePickDialog(bool unload) override;
    void numberKeyUp(int r) override;
    void SetPrintInfo() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<EntryField> muBiaoField_;
};

class fCHkcpd : public WarehouseWindow {
    Q_OBJECT
public:
    explicit fCHkcpd(QWidget* parent = nullptr);
    ~fCHkcpd() override;

    static fCHkcpd* open(QMdiArea* area);
    static fCHkcpd* instance();
    static std::vector<DocLayoutItem> layoutTable();

    fCHkcpdModel& stockTake() { return static_cast<fCHkcpdModel&>(*model_); }
    // What the stock-take pick dialog acts on: this window.
    PickTarget* pickTarget() { return target_.get(); }

protected:
    void placeControls() override;
    void openPickDialog() override;
    void hidePickDialog(bool unload) override;
    void numberKeyUp(int r) override;
    bool textCellValid(int col) override;
    void SetPrintInfo() override;

private:
    std::unique_ptr<PickTarget> target_;
};

// The hint under both grids.
extern const QString kWarehouseHint;

// Start-up wiring: the menu items "调拨单(出库)" (mnuCH) and "库存盘点单"
// (mnuKcpd) open their windows through setMenuHandler (the main window's,
// which checks the right first); the list window's double-click on a
// transfer or a stock-take locates it in its window (FindDanHao); the
// stock-take pick dialog opens for an empty stock-take grid.
using MenuHandlerSetter = std::function<void(const QString& command, std::function<void()> handler)>;
void installWarehouseWindows(std::function<QMdiArea*()> area, const MenuHandlerSetter& setMenuHandler = {});

}  // namespace jxc
