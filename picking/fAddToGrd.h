#pragma once
// The shared goods pick dialog: appends lines to the grid of the purchase
// plan, stock return, requisition, loss and transfer windows, whichever the
// active document window frmActive is when the dialog acts. Opened from the
// main window's "检索货品" it is its own target (frmActive is the dialog) and
// serves as a goods finder that writes nothing.
//
// The policy over PickCore, by the target's caption:
//   "采购计划"  no stock checks, no batch choice, no zero-stock filter (box disabled)
//   "库存退货"  no stock checks; batches with 数量 0 offered; chooser as a count (8)
//   others      every check; chooser as an issue (0)
#include "picking/PickCore.h"

#include <memory>

namespace jxc {

class ActiveDocumentTarget;

class fAddToGrd : public PickCore {
    Q_OBJECT
public:
    explicit fAddToGrd(QWidget* parent = nullptr);
    ~fAddToGrd() override;

    PickTarget* target() override;

    // The one dialog of the program; nullptr while it is not loaded.
    static fAddToGrd* instance();
    // Loads the dialog (owned by mainWindow) when it is not loaded.
    static fAddToGrd* load(QWidget* mainWindow);
    // What a document window does to open it: sKF := its warehouse code
    // (left as it is when keepWarehouse), frmActive := the window, then shown
    // modeless (or modal over the window when modal).
    static void openFor(QWidget* mainWindow, const QString& warehouse, bool keepWarehouse, bool modal);
    // The finder: frmActive := the dialog, sKF := warehouse, shown modeless.
    static void openFinder(QWidget* mainWindow, const QString& warehouse);
    // A document window leaving its adding or editing state hides the dialog.
    static void hideDialog();

    static std::vector<LayoutItem> layoutTable();
    // The part of it above the entry band (the zero-stock box, the candidate
    // list, the hint and the details frame), which the sale and stock-take
    // dialogs share before their own bands.
    static std::vector<LayoutItem> listAndDetailsLayout();
    static inline const QString kTip = QStringLiteral(
        "   没有找到药品资料.输入编号、拼音码、药品名称、或厂家后敲回车。示例查找阿莫西林胶囊： (1)输入编码‘10010502’；"
        "(2)确定阿莫西林胶囊的编码前两位为10，键入10后回车，再在备选药品中选中；(3)输入名称的关键字‘西林’后回车；"
        "(4)输入‘阿莫+’后回车，再在备选药品中选中,后面‘+’号表示找出首字包含‘阿莫’字的所有药品；(5)输入拼音码‘amxljn’回车检索。");

protected:
    void afterActivation() override;
    bool stockFilterApplies() override;

private:
    QString targetCaption();
    std::unique_ptr<ActiveDocumentTarget> adapter_;
};

}  // namespace jxc
