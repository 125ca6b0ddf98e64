#pragma once
// Opening the master-data windows by class name. Each class has one instance,
// owned (modeless) by the main window; opening it again brings the open
// window forward. The list window reaches them through its double-click
// dispatch, keyed by the table a list came from.
//
//   fMain::setHandler("mnuZLcangKu", [] { openMasterWindow("fZLcangKu", fMain::instance()); });
//   registerMasterDataWindows(mainWindow);   // list-window double-click targets
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;

namespace jxc {

class MasterForm;

using MasterFactory = std::function<MasterForm*(QWidget* owner)>;

// Adds a window class (the built-in seven are known from the start). `table` is
// the source table whose listed rows open it (none when empty); with showWhenNotFound the list
// window shows it even when FindBanHao found nothing (the goods catalogue).
void registerMasterWindowClass(const QString& name, const QString& table, MasterFactory factory,
                               bool showWhenNotFound = false);

// The loaded instance of a class, or nullptr.
MasterForm* masterWindow(const QString& name);
// The instance, loaded now (not shown) when it is not loaded; nullptr for an
// unknown name and for an operator without the right of its menu item.
MasterForm* loadMasterWindow(const QString& name, QWidget* owner);
// Loads when needed, shows the window modeless, brings it forward and gives it the focus.
MasterForm* openMasterWindow(const QString& name, QWidget* owner);

// Registers every known class with the list window's double-click: FindBanHao
// with the row's key in the class's window (loaded first when it is not),
// which is shown and focused when it found the record.
void registerMasterDataWindows(QWidget* owner);

// The main window's menu items for these windows, the class each opens and
// the right it needs ("基本资料", the goods windows "货品名录", the stock rows "入库单").
inline const QString kMasterDataRight = QStringLiteral("基本资料");
inline const QString kGoodsRight = QStringLiteral("货品名录");
inline const QString kStockRowsRight = QStringLiteral("入库单");  // 库存货品资料
struct MasterMenuItem {
    QString menuName;
    QString windowName;
    QString right = kMasterDataRight;
};
const QList<MasterMenuItem>& masterMenuItems();

}  // namespace jxc
