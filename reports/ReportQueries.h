#pragma once
// The statements of the query windows, built apart from the windows: each
// window's conditions go in, one SQL text with its bound values comes out.
// Box texts reach the engine only as bound values; table, field and sort
// names come only from the fixed lists below. Periods are taken to the
// minute and include both ends.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace jxc::reports {

struct SqlQuery {
    QString sql;
    QVariantList params;
};

// A bound of a period as stored dates compare: "yyyy-MM-dd hh:mm:00".
QString minuteBound(const QDateTime& t);
// True when a condition box sets no condition: empty, or its "all" item.
bool noCondition(const QString& text, const QString& allItem = {});
// VB IsNumeric on a typed text: a number, blanks around it allowed.
bool isNumberText(const QString& text);
// The text as a LIKE pattern matched literally (ESCAPE '\').
QString likeText(const QString& text);

// The conditions of a statement, joined with AND behind " WHERE ".
class Where {
public:
    Where& add(const QString& condition, const QVariantList& params = {});
    Where& equals(const QString& field, const QString& value);  // text compared as keys are, case aside
    Where& period(const QString& field, const QDateTime& start, const QDateTime& end);
    QString sql() const;
    const QVariantList& params() const { return params_; }

private:
    QStringList parts_;
    QVariantList params_;
};

// ---- Document summaries (one dialog, seven document kinds)
struct SummaryKind {
    int iTag = 0;
    QString table;          // header table
    QString caption;        // dialog caption
    QString listTitle;      // list window title
    QString optionsFrame;   // caption of the second box's frame, "" when there is none
    QString warehouseField; // "" for the purchase plan
    QString lineTable;      // the matching line table
};
// Kinds 1 to 7; nullptr for any other.
const SummaryKind* summaryKind(int iTag);

struct SummaryConditions {
    int iTag = 0;
    QString warehouse;  // code, "所有库房" or ""
    QString options;    // supplier name, target warehouse code or customer name
    QDateTime start, end;
};
// nullopt when the warehouse box is empty (the dialog then keeps the focus there).
std::optional<SqlQuery> summaryQuery(const SummaryConditions& c);

// ---- Purchase and sales record queries
enum class RecordKind { Receipts, Sales };
struct RecordWindowDef {
    QString caption, goodsFrame, partnerLabel, partnerAll, operatorLabel, dateFrame, button, listTitle, monthEndNote;
    QStringList orderItems;
};
const RecordWindowDef& recordWindowDef(RecordKind kind);

struct RecordConditions {
    RecordKind kind = RecordKind::Receipts;
    QString goods, partner, operatorName, warehouse;
    QDateTime start, end;
    QString orderBy;  // one of the window's sort items, or ""
};
SqlQuery recordQuery(const RecordConditions& c);

// ---- Stock report
struct StockConditions {
    QString warehouse;  // code, "所有库房" or ""
    QDateTime start, end;
    bool hideZero = false;
};
SqlQuery stockListQuery(const StockConditions& c);      // 库存明细
SqlQuery stockTableQuery(const StockConditions& c);     // 库存报表
// The same rows in the table's own order, for a caller that orders them itself.
SqlQuery stockTableRowsQuery(const StockConditions& c);
SqlQuery stockCategoryQuery(const StockConditions& c);  // 分类统计 (zero rows kept)

// ---- Statistics sheets (layout codes 300 receipts, 200 sales, 400 transfers)
struct SheetWindowDef {
    int code = 0;
    QString windowName, caption, table, head, periodFrame;
    QString partnerLabel, partnerField, partnerAll;
    QString personLabel, personField;
    QString warehouseLabel, warehouseField;
    QString findCaption;
    QStringList orderItems;
    int settingsTab = 0;  // 0-based tab of the settings dialog
};
const SheetWindowDef& sheetWindowDef(int code);

struct SheetConditions {
    int code = 300;
    QString partner, person, warehouse;
    QDateTime start, end;
    QString orderBy;
};
SqlQuery sheetQuery(const SheetConditions& c);

// ---- Data view
SqlQuery aboveLimitQuery();
SqlQuery belowLimitQuery();
SqlQuery expiredQuery(const QDate& today);
SqlQuery warehouseStockQuery(const QString& warehouseCode);
SqlQuery middleCategoryQuery(const QString& daLei);
SqlQuery smallCategoryQuery(const QString& daLei, const QString& zhongLei);
SqlQuery goodsByPrefixQuery(const QString& prefix);
SqlQuery wholeTableQuery(const QString& table);  // the name quoted as an identifier

}  // namespace jxc::reports
