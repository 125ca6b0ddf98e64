#pragma once
// Where a double-click on a row of the list window leads: the windows of the
// higher layers register, per source table, a function that opens the record
// with the row's key. A table with no registered window does nothing.
#include <QString>
#include <functional>

namespace jxc {

// The hints (tooltips) a caller gives the list before it is filled; the hint
// chooses the key every row carries and, for goods, the window it opens.
inline const QString kDocumentListHint = QStringLiteral("选中项目双击列表显示该单据！");
inline const QString kGoodsListHint = QStringLiteral("选中项目双击列表显示该货品名录！");
inline const QString kMasterListHint = QStringLiteral("选中项目双击或 点击右键可选择更多操作！");

// The table the goods catalogue registers under; rows of a list with the
// goods hint open it whatever the list's source.
inline const QString kGoodsTable = QStringLiteral("货品名录");

// Opens the record with the key in its window. The contract by kind of table:
// - document header tables (isDocumentHeaderTable): locate the document
//   (FindDanHao); when found show the window modeless with the focus and
//   return true; return false when not found (the list window then warns);
// - the goods catalogue (kGoodsTable): position on the goods code (FindBanHao)
//   and show the window with the focus whatever that returned;
// - other master-data tables: FindBanHao; show the window with the focus and
//   return true only when it was found.
// A window that is not open is opened first.
using ListTargetOpen = std::function<bool(const QString& key)>;

// Registers the window for a table; an empty function removes it. `right` is
// the operator right the window's menu item asks for: every opening from a
// list (a double-click, the data view, a document located by its number)
// asks it first, and a refusal opens nothing and warns of nothing more.
void registerListTarget(const QString& table, ListTargetOpen open, const QString& right = {});
bool hasListTarget(const QString& table);
void clearListTargets();

// The header tables of the eight document kinds, whose lists are keyed by 单号.
bool isDocumentHeaderTable(const QString& table);

// A double-click on a row keyed `key` of a list of `source` with the hint
// `hint`: the document window of a header table (warning "没有找到单号'key'"
// when it does not find the document), else the goods catalogue for a list
// with the goods hint, else the window registered for the table. Failures of
// the window are ignored. Returns true when a registered window was called or
// refused for want of its right.
bool openListTarget(const QString& source, const QString& hint, const QString& key);

}  // namespace jxc
