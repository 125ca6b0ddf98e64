#pragma once
// Shared routines that show data: the report list filler, the combo-box
// fillers and the behaviour of code-name boxes ("编号—名称"), the record
// position caption of a document cursor, the query list and locating a
// document by its number.
#include "platform/DataControl.h"
#include "platform/Recordset.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QComboBox;
class QTreeWidget;

namespace jxc {

// The dash between code and name in a code-name item (U+2014 EM DASH).
inline const QString kCodeNameDash = QStringLiteral("\u2014");

// Fills a flat list (one column per field not hidden in bHideCol, titled with
// the field's name; one item per row) from the recordset's first row on.
// Cells: Null empty, 性别 "女"/"男", PWD (any letter case, any column)
// "隐藏", Booleans "是"/"否", Double "0.00##", else the plain text. The first
// shown column gets the plain text (PWD still masked). Asks once whether to
// go on after row 5001 and stops after row 10001 when more rows remain.
// Returns false when the recordset has no rows. Never reports a failure.
bool LvwFill(Recordset& rs, QTreeWidget* lvw);

// A date in the lists' short form (the Chinese short date, "2024/3/5"), and
// that form as a date picker's display format, whatever the system's locale.
QString shortDateText(const QDate& d);
QString shortDateFormat();
// The list text of a date as the data file holds it ('YYYY-MM-DD' or
// 'YYYY-MM-DD HH:MM:SS'): the short date, with the time when it is not
// midnight; nothing for any other value.
std::optional<QString> storedDateText(const QVariant& stored);
std::optional<QString> storedDateText(const QString& stored);

// The list fillers mark each column whose field holds numbers (quantities,
// prices, amounts) in the list's header under this role (Qt::UserRole + 7);
// the export writes only those cells as numbers, codes stay text.
inline constexpr int kNumericColumnRole = 0x0100 + 7;
bool isNumericField(FieldType type);
// A value that the lists show in a number form: one of a floating field, or a
// floating value of a computed column (which has no declared type).
bool isFloatingValue(FieldType type, const QVariant& v);
// Marks the columns of a list from the types of the fields shown, in order.
void markNumericColumns(QTreeWidget* list, const std::vector<FieldType>& shownTypes);

// Appends one "编号—名称" item per warehouse of g_rsKF (left at its end).
void KFCboFill(QComboBox* cbo);
// Appends one "编号—名称" item per row of the recordset, from its first row.
void BanHaoCboFill(QComboBox* cbo, Recordset& rs);
// Appends the non-Null values of a field (the first one when fieldName is
// empty) of every row: of `source` (a table name or a statement with bound
// `params`) opened as a snapshot when it is not empty, else of `rs`. A source
// that cannot be opened is reported through ShowErr and adds nothing.
void CboFill(QComboBox* cbo, const QString& source, Recordset* rs, const QString& fieldName,
             const QVariantList& params = {});

// Makes the combo box an editable entry box whose text is what it shows:
// Enter, or leaving the box, never puts another text in its place. Qt's
// inline completion is off: it keeps the completion of what was typed into
// the box last, and Enter on a whole selected text (a proposal the save
// chain put there) replaced that text with the stale completion. When
// editing ends (Enter in the box, or leaving it) a text equal to an item,
// letter case included, makes that item current; a text that is no item
// stays as it is and is never added to the list. The code-name boxes
// complete through CboAutoFind instead.
void makeEntryCombo(QComboBox* cbo);

// When an item is selected, reduces the box's text to the item's code (the
// text before the first dash), or with bName to the name after it (left as
// it is when that is empty). A text typed or set after the choice, which no
// longer reads as the item, counts as no item selected and stays.
void CboSplit(QComboBox* cbo, bool bName);
// Type-ahead: completes what was typed up to the caret with the first item
// that begins with it (case ignored) and selects the completed tail; with no
// match the typed text stays and no item is selected.
void CboAutoFind(QComboBox* cbo);

// The cursor's caption: "3/12" (position/prefix+count), "3/查询结果:12", or the
// prefix alone when the cursor has no rows.
void ShowDtaCaption(DataControl& dta, const QString& prefix);

// Opens the statement as a snapshot and lists it in the list window under the
// title (through hookShowQuery), every column shown. A statement that cannot
// be opened is reported through ShowErr and the list window stays as it was.
void ShowQuery(const QString& sql, const QString& title, const QVariantList& params = {});

// What FindDanHao needs of a stock-document window.
struct DocWindowRef {
    DataControl& dta;                 // Dta, the header cursor (rows carry 单号)
    bool& bEdit;                      // while true the window's reposition handler does nothing
    std::function<void()> doSplash;   // shows the document under the cursor
};

// The name of a goods' middle category: the Prod_Type row whose Dept_No is
// the code's first character and whose 编号 its second (bound as values).
// "" when there is no such row or its name is Null: the goods' lines and
// pages then show an empty category, without a message. A failing query throws.
QString goodsCategoryName(const QString& goodsCode);

// Moves the window's header cursor to the document numbered sDanHao (asked
// for when empty). Not found: back to the document shown before (the nearest
// that exists when another copy voided it meanwhile) and, with
// warnMissing, a warning (the list window gives its own); the same when
// another copy voids it between the find and the window's read, the window
// then showing the nearest document. Returns true when found and shown.
bool FindDanHao(const DocWindowRef& win, const QString& sDanHao, bool warnMissing = true);
// The warning of a document that is not there: "没有找到单据 'n' ！".
QString missingDocText(const QString& sDanHao);

}  // namespace jxc
