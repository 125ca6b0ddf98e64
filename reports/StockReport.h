#pragma once
// The stock report's two printed tables, computed apart from the window: the
// stock table "货品库存表" (one line per stock row with its value at purchase
// and at sale price, the warehouse and the two totals under it) and the stock
// value by top goods category "库存货值分类统计".
#include "data/ReportCell.h"
#include "reports/ReportQueries.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <optional>

namespace jxc {
class Database;
}

namespace jxc::reports {

struct PrintedTable {
    QStringList captions;
    ReportCells cells;        // captions.size() per row, as printed
    QStringList footerNames;  // the summary items printed under the table ...
    QVariantMap footerValues; // ... keyed by their own captions
};

// A failing step: answer true to go on with the next step, false to end the
// command (the window asks through ShowErr with the continue question).
using AskContinue = std::function<bool(const std::exception&)>;

// One cell as the window's AddText writes it: Null "", format 0 the value as
// stored, 4 "0.000", any other "0.0###".
QVariant stockCell(const QVariant& value, int iXiaoShu);

// The stock table of the rows the conditions select. nullopt when there is
// no row (nothing is printed) or when a failing step was answered with No.
// A step that fails and is passed over leaves its cell empty and adds
// nothing to the totals.
std::optional<PrintedTable> stockTable(Database& db, const StockConditions& c, const AskContinue& ask);

// What the category statistics met.
struct CategoryRun {
    enum class End { Printed, NoCategories, Stopped } end = End::Printed;
    PrintedTable table;
};
// Asked for a stock row whose code begins with no category code: true ends
// the run without output, false leaves the row out of every sum.
using AskMissingCategory = std::function<bool(const QString& categoryCode)>;

// The stock value by top category (the first character of a goods code),
// categories in code order, every category listed; the zero-stock box does
// not apply. The three grand totals go under the table.
CategoryRun stockByCategory(Database& db, const StockConditions& c, const AskMissingCategory& askMissing,
                            const AskContinue& ask);

}  // namespace jxc::reports
