#pragma once
// What the purchase plan, stock return, loss and requisition windows share
// on the stock-document window: their controls placed from a layout table
// (twips; the windows are compared with it when rendered), the shared pick
// dialog fAddToGrd opened from the grid, the print names of the user-defined
// layout and one window of each kind in the MDI area.
#include "documents/template/DocWindow.h"
#include "documents/template/OpenDocWindow.h"

#include <QPointer>
#include <functional>

class QMdiArea;

namespace jxc {

class FamilyDocWindow : public DocWindow {
    Q_OBJECT
public:
    FamilyDocWindow(std::unique_ptr<DocModel> model, std::vector<DocLayoutItem> layout, QWidget* parent = nullptr);

    const std::vector<DocLayoutItem>& layoutTable() const { return layout_; }

    // The header box of a control name (nullptr when the window has none).
    QLineEdit* lineBox(const char* control) const;

protected:
    void placeControls() override;
    void openPickDialog() override;
    void hidePickDialog(bool unload) override;
    // The print names of the user-defined layout: the three totals, 货品会计,
    // 仓管员, the third signature under its name, 备注, 单号, 单号日期 and, when
    // warehouseName is given, the name of the warehouse in cboKF under it
    // (the name is listed without a value when no warehouse has that code).
    void setPrintNames(const QString& thirdName, const QString& thirdControl, const QString& warehouseName);

private:
    std::vector<DocLayoutItem> layout_;
};

}  // namespace jxc

namespace jxc {

// The twelve buttons in one column: `left`, from `top`, each `height` high
// with `gap` between them (twips), in the order of the commands.
void appendButtonColumn(std::vector<DocLayoutItem>& items, int left, int top, int width, int height, int gap);
// The rows every window of the family shares below its header boxes: the
// grid, the three totals with their captions, 显示所有列, the cursor with its
// label and the hint, from the grid's top; the buttons and the background.
void appendBody(std::vector<DocLayoutItem>& items, int gridTop, int gridWidth, int gridHeight, int windowWidth,
                int windowHeight, int buttonsLeft);

}  // namespace jxc
