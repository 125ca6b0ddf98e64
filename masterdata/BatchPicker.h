#pragma once
// The stock rows window as the sales window's batch picker. The sales window
// calls it for the line being worked on; the picker holds every stock row of
// every warehouse whose 名称 contains the line's name (zero quantity too),
// the latest received current, modal over the sales window. When the
// operator closes it outside editing, and the sale is being added or edited,
// the shown row's 编号, 名称, 规格 and 货号 (empty texts when no row is
// listed) go to `writeBack`; the sales window
// then puts them into its line and looks the batch up in its own warehouse.
//
//   runBatchPicker(this, mfG.text(r, 2), cboKF->currentText(), bEdit,
//                  [&](const PickedBatch& b) { ... columns 1, 2, 3, 9 ... });
//
// Each call makes a window of its own, unloaded when it closes, so a stock
// rows window the menu opened stays as it is.
#include <functional>

#include "masterdata/fCHKc.h"

namespace jxc {

// The right a picker's 修改, 删除 and 0库存 need.
inline const QString kPickerEditRight = QStringLiteral("入库单");

// Opens the picker over salesWindow (application-modal) and returns at once.
// bSaleEditing is the sales window's bEdit: false makes the picker a viewer
// that writes nothing back.
fCHKc* openBatchPicker(QWidget* salesWindow, const QString& name, const QString& sKF, bool bSaleEditing,
                       BatchWriteBack writeBack);
// The same, returning when the picker has closed.
void runBatchPicker(QWidget* salesWindow, const QString& name, const QString& sKF, bool bSaleEditing,
                    BatchWriteBack writeBack);

}  // namespace jxc
