/*
 * Turns the conditions chosen in the query windows into SQL text with bound parameters, and holds
 * the fixed texts of those windows; nothing here runs a query. Most builders collect their
 * conditions in a Where, which keeps the placeholders and their values in the same order, and
 * withWhere() sets the clause between the SELECT head and the sort order. Condition values travel
 * as parameters, while a sort column is used only if the window's definition lists it.
 */
#include "reports/ReportQueries.h"

#include "common/FilterBuilder.h"
#include "platform/Database.h"

#include <array>

namespace jxc::reports {

namespace {

QString q(const QString& name) { return Database::quoteId(name); }
QString qq(const QString& table, const QString& field) { return q(table) + QLatin1Char('.') + q(field); }

const QString kAllKF = QStringLiteral("所有库房");
const QString kAllCZY = QStringLiteral("所有操作员");

// Neither head nor tail may hold a placeholder, because callers pass on the parameters of the
// Where alone.
QString withWhere(QString head, const Where& w, const QString& tail = {}) { return head + w.sql() + tail; }

}  // namespace

// The seconds are a literal 00, so 18:30:45 becomes 18:30:00. As an end bound that leaves out a
// document of 18:30:20.
QString minuteBound(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:00")); }

// Empty text or the list's "all" entry means no filter. With an empty allItem only empty text
// counts.
bool noCondition(const QString& text, const QString& allItem) {
    return text.isEmpty() || (!allItem.isEmpty() && text == allItem);
}

bool isNumberText(const QString& text) {
    double value = 0;
    return parseNumber(text, value);
}

QString likeText(const QString& text) { return likeLiteral(text); }

// The brackets keep a condition that contains OR whole once the parts are joined with AND. The
// values must come in the order of the condition's placeholders.
Where& Where::add(const QString& condition, const QVariantList& params) {
    parts_ << QLatin1Char('(') + condition + QLatin1Char(')');
    params_ << params;
    return *this;
}

// The field goes into the SQL as it stands, so the caller quotes it. NOCASE ignores case for ASCII
// letters only.
Where& Where::equals(const QString& field, const QString& value) {
    return add(field + QStringLiteral(" = ? COLLATE NOCASE"), {value});
}

// BETWEEN includes both ends. The field may be an expression, which stockWhere() uses for its
// unary plus.
Where& Where::period(const QString& field, const QDateTime& start, const QDateTime& end) {
    return add(field + QStringLiteral(" BETWEEN ? AND ?"), {minuteBound(start), minuteBound(end)});
}

// Without conditions the result is empty, so a head stays a complete statement. Otherwise it
// begins with a space and can be appended directly, as in " WHERE (a) AND (b)".
QString Where::sql() const {
    return parts_.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts_.join(QStringLiteral(" AND "));
}

// ---------------------------------------------------------------------------
// Document summaries

const SummaryKind* summaryKind(int iTag) {
    // The place in the table is the key: number n sits at index n - 1. A new kind goes at the end,
    // and the array size and the range check below grow with it.
    static const std::array<SummaryKind, 7> kinds = {{
        {1, "采购计划", "采购计划汇总", "采购计划汇总表", "", "", "采购货品"},
        {2, "入库资料", "入库资料汇总", "入库资料汇总表", "供应商", "库房", "入库货品"},
        {3, "货品请领", "请领资料汇总", "请领资料汇总表", "", "库房", "请领货品"},
        {4, "库存损耗", "库存损耗汇总", "库存损耗汇总表", "", "库房", "损耗货品"},
        {5, "库存调拨", "库存调拨汇总", "库存调拨汇总表", "目标库房", "源库房", "调拨货品"},
        {6, "库存盘点", "库存盘点汇总", "库存盘点汇总表", "", "盘点库房", "盘点明细"},
        {7, "货品销售", "销售汇总", "库存销售汇总表", "客户", "库房", "销售货品"},
    }};
    if (iTag < 1 || iTag > 7) return nullptr;
    return &kinds[size_t(iTag - 1)];
}

// Gives no query for an unknown number or an empty warehouse; "all warehouses" has to be given as
// its own text.
std::optional<SqlQuery> summaryQuery(const SummaryConditions& c) {
    const SummaryKind* kind = summaryKind(c.iTag);
    if (!kind || c.warehouse.isEmpty()) return std::nullopt;
    Where w;
    w.period(q("日期"), c.start, c.end);
    // Purchase plans (1) have no warehouse field, so their warehouse is not filtered. For
    // transfers (5) options names the target warehouse and is looked at only when one source
    // warehouse is chosen.
    if (c.warehouse != kAllKF && c.iTag != 1) {
        w.equals(q(kind->warehouseField), c.warehouse);
        if (c.iTag == 5 && !noCondition(c.options, kAllKF)) w.equals(q("目标库房"), c.options);
    }
    if (c.iTag == 2 && !noCondition(c.options, QStringLiteral("所有供应商"))) w.equals(q("供货商"), c.options);
    // The customer has no "all" entry here; only empty text turns the filter off.
    if (c.iTag == 7 && !c.options.isEmpty()) w.equals(q("客户"), c.options);
    return SqlQuery{withWhere(QStringLiteral("SELECT * FROM ") + q(kind->table), w), w.params()};
}

// ---------------------------------------------------------------------------
// Record queries

const RecordWindowDef& recordWindowDef(RecordKind kind) {
    // The last list holds the sort items. recordQuery() sorts by these and no others, so each must
    // be a column of the header or line table.
    static const RecordWindowDef receipts{
        "货品购进入库查询", "药品", "供货商:", "所有供货商", "采购员:", "入库时间", "执行入库查询", "货品入库记录",
        "  若入库药品资料已被执行月结清除资料，将不可在此查询。",
        {"编号", "日期", "供货商", "进价合计", "货品会计", "仓管员", "采购员"}};
    static const RecordWindowDef sales{
        "货品销售查询", "货品", "客户:", "所有客户", "发货人:", "销售时间", "执行销售查询", "货品销售记录",
        "  若销售货品资料已被执行月结清除资料，将不可在此查询。", {"编号", "日期", "客户", "金额", "库房", "发货人"}};
    return kind == RecordKind::Receipts ? receipts : sales;
}

// Gives one row per goods line, with the fields of its document repeated on each. A document
// without lines gives one row whose line fields are NULL.
SqlQuery recordQuery(const RecordConditions& c) {
    const bool receipts = c.kind == RecordKind::Receipts;
    const QString h = receipts ? QStringLiteral("入库资料") : QStringLiteral("货品销售");
    const QString l = receipts ? QStringLiteral("入库货品") : QStringLiteral("销售货品");
    const QString partnerField = receipts ? QStringLiteral("供货商") : QStringLiteral("客户");
    const QString operatorField = receipts ? QStringLiteral("采购员") : QStringLiteral("发货人");
    const QStringList headCols = receipts ? QStringList{"单号", "供货商", "日期", "仓管员", "采购员"}
                                          : QStringList{"单号", "客户", "日期"};
    const QStringList lineCols =
        receipts ? QStringList{"编号", "名称", "规格", "单位", "数量", "进价", "售价", "售价2", "零售价",
                               "货号", "效期", "批文", "产地", "生产企业", "分类", "包装规格"}
                 : QStringList{"编号", "名称", "规格", "单位", "数量", "单价", "金额", "零售价", "货号",
                               "效期", "批文", "产地", "生产企业", "分类", "包装规格"};
    QStringList cols;
    for (const QString& f : headCols) cols << qq(h, f);
    for (const QString& f : lineCols) cols << qq(l, f);
    // Every header of the period, with or without lines.
    const QString head = QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + q(h)
                         + QStringLiteral(" LEFT JOIN ") + q(l) + QStringLiteral(" ON ") + qq(l, "单号")
                         + QStringLiteral(" = ") + qq(h, "单号");

    Where w;
    w.period(qq(h, "日期"), c.start, c.end);
    // A number is taken as the beginning of a goods code, other text as any part of a name: 1001
    // looks for 1001%, 阿莫 for %阿莫%. Either condition drops documents without lines, since NULL
    // matches no LIKE.
    if (!noCondition(c.goods, QStringLiteral("任意货品"))) {
        if (isNumberText(c.goods))
            w.add(qq(l, "编号") + QStringLiteral(" LIKE ? ESCAPE '\\'"), {likeText(c.goods) + QLatin1Char('%')});
        else
            w.add(qq(l, "名称") + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                  {QLatin1Char('%') + likeText(c.goods) + QLatin1Char('%')});
    }
    // The "all" text comes from the window's own definition, so the entry shown and the entry
    // recognised cannot drift apart.
    if (!noCondition(c.partner, recordWindowDef(c.kind).partnerAll)) w.equals(qq(h, partnerField), c.partner);
    if (!noCondition(c.operatorName, kAllCZY)) w.equals(qq(h, operatorField), c.operatorName);
    if (!noCondition(c.warehouse, kAllKF)) w.equals(qq(h, "库房"), c.warehouse);

    QString order;
    // A sort text that is not in the list leaves the rows unsorted. This check also limits what
    // can get into the SQL as a column name.
    if (recordWindowDef(c.kind).orderItems.contains(c.orderBy)) {
        // Goods code and the line amount are the line's; everything else the header's.
        const bool line = c.orderBy == QStringLiteral("编号") || c.orderBy == QStringLiteral("进价合计")
                          || c.orderBy == QStringLiteral("金额");
        order = QStringLiteral(" ORDER BY ") + qq(line ? l : h, c.orderBy);
    }
    return {withWhere(head, w, order), w.params()};
}

// ---------------------------------------------------------------------------
// Stock report

namespace {

// A report that reads every row it selects scans the table (`scan`): the
// index on 进货日期 would fetch the rows one by one, twice as slow when the
// period covers most of the stock. The unary plus keeps the index out.
Where stockWhere(const StockConditions& c, bool applyZero, bool scan) {
    // hideZero takes effect only if the caller sets applyZero as well; the category query does
    // not.
    Where w;
    w.period(scan ? QStringLiteral("+") + q("进货日期") : q("进货日期"), c.start, c.end);
    if (!noCondition(c.warehouse, kAllKF)) w.equals(q("库房"), c.warehouse);
    if (applyZero && c.hideZero) w.add(q("数量") + QStringLiteral(" <> 0"));
    return w;
}

}  // namespace

// Filters on the plain date column, so its index can serve both the period and the first sort key.
SqlQuery stockListQuery(const StockConditions& c) {
    const Where w = stockWhere(c, true, false);
    return {withWhere(QStringLiteral("SELECT 库房,编号,名称,规格,单位,产地,进货日期,货号,进价,售价,售价2,零售价,数量,"
                                     "进价*数量 AS 进价合计,售价*数量 AS 售价合计,生产企业,批文,备注 FROM FCKC"),
                      w, QStringLiteral(" ORDER BY 进货日期,数量")),
            w.params()};
}

// Rows come in no set order; stockTableQuery() adds the sorting for those who need it.
SqlQuery stockTableRowsQuery(const StockConditions& c) {
    const Where w = stockWhere(c, true, true);
    return {withWhere(QStringLiteral("SELECT 库房,编号,名称,规格,数量,单位,货号,进货日期,效期,进价,售价,备注 FROM FCKC"), w),
            w.params()};
}

SqlQuery stockTableQuery(const StockConditions& c) {
    SqlQuery q = stockTableRowsQuery(c);
    // Can be appended because the rows query ends with its WHERE clause, and it adds no
    // placeholder, so the parameters still fit. The plus keeps the date index out of the sorting
    // too.
    q.sql += QStringLiteral(" ORDER BY +进货日期,编号,数量");
    return q;
}

SqlQuery stockCategoryQuery(const StockConditions& c) {
    // The index on 进货日期 holds every field read here: no row is fetched.
    const Where w = stockWhere(c, false, false);
    // Reads zero quantities whatever hideZero says. A further column that the index does not hold
    // would bring back a row fetch for each entry.
    return {withWhere(QStringLiteral("SELECT 编号,数量,进价,售价 FROM FCKC"), w), w.params()};
}

// ---------------------------------------------------------------------------
// Statistics sheets

const SheetWindowDef& sheetWindowDef(int code) {
    // Each head ends with its FROM table and has no WHERE, so that sheetQuery() can append the
    // conditions and the order.
    static const SheetWindowDef ruKu{
        300, "fTongJiRuKu", "入库统计单", "入库资料",
        "SELECT 日期,单号,供货商,货品会计,仓管员,采购员,进价合计 FROM 入库资料", "入库时间", "供货商:", "供货商",
        "所有供货商", "采购员:", "采购员", "库房:", "库房", "查询入库单",
        {"日期", "供货商", "进价合计", "货品会计", "仓管员", "采购员"}, 1};
    static const SheetWindowDef sale{
        200, "fTongJiSale", "销售统计单", "货品销售",
        "SELECT 日期,单号,客户,制单人,发货人,签收人,售价合计 AS 销售金额 FROM 货品销售", "销售时间", "客户:", "客户",
        "所有客户", "制单人:", "制单人", "库房:", "库房", "查询销售单",
        {"日期", "客户", "销售金额", "签收人", "制单人", "发货人"}, 0};
    // Transfers use the partner place for the source warehouse and the warehouse place for the
    // target, so sheetQuery() needs no case of its own for them.
    static const SheetWindowDef diaoBo{
        400, "fTongJiDiaoBo", "调拔统计单", "库存调拨",
        "SELECT 日期,单号,源库房,目标库房,进价合计,售价合计,货品会计,仓管员,接收人,差价合计 FROM 库存调拨", "调拔时间",
        "源库房:", "源库房", "所有库房", "接收人:", "接收人", "目标库房:", "目标库房", "查询调拔单",
        {"日期", "目标库房", "进价合计", "售价合计", "差价合计", "货品会计", "仓管员", "接收人"}, 2};
    // Any code other than 200 and 400 gets the goods-in definition.
    return code == 200 ? sale : code == 400 ? diaoBo : ruKu;
}

// The same filters serve all three sheets; the definition names the column each one applies to.
// For code 400 the partner filter therefore works on 源库房 and the warehouse filter on 目标库房.
SqlQuery sheetQuery(const SheetConditions& c) {
    const SheetWindowDef& def = sheetWindowDef(c.code);
    Where w;
    w.period(q("日期"), c.start, c.end);
    if (!noCondition(c.partner, def.partnerAll)) w.equals(q(def.partnerField), c.partner);
    if (!noCondition(c.person, kAllCZY)) w.equals(q(def.personField), c.person);
    if (!noCondition(c.warehouse, kAllKF)) w.equals(q(def.warehouseField), c.warehouse);
    // The sort items name selected columns (销售金额 is the alias of 售价合计).
    const QString order = def.orderItems.contains(c.orderBy) ? QStringLiteral(" ORDER BY ") + q(c.orderBy) : QString();
    return {withWhere(def.head, w, order), w.params()};
}

// ---------------------------------------------------------------------------
// Data view

namespace {

// limit and cmp become part of the SQL text, so they must be fixed words like those passed below.
// Goods without stock rows drop out despite the LEFT JOIN, as a NULL quantity meets no comparison.
// Batches of 60 and 70 against an upper limit of 100 are not listed, though they make 130
// together; against a lower limit of 80 both are.
SqlQuery limitQuery(const QString& limit, const QString& cmp) {
    // Every stock row (one warehouse, one batch) against its goods item's limit.
    return {QStringLiteral("SELECT 货品名录.编号, 货品名录.名称, 货品名录.规格, FCKC.数量, 货品名录.%1 "
                           "FROM 货品名录 LEFT JOIN FCKC ON FCKC.编号 = 货品名录.编号 "
                           "WHERE FCKC.数量 %2 货品名录.%1")
                .arg(limit, cmp),
            {}};
}

}  // namespace

SqlQuery aboveLimitQuery() { return limitQuery(QStringLiteral("上限"), QStringLiteral(">")); }
SqlQuery belowLimitQuery() { return limitQuery(QStringLiteral("下限"), QStringLiteral("<")); }

// Compares with today's midnight and a strict less-than, so a batch whose 效期 is exactly that
// moment is not yet listed.
SqlQuery expiredQuery(const QDate& today) {
    return {QStringLiteral("SELECT 库房, 编号, 名称, 规格, 单位, 数量, 进价, 售价, 售价2, 零售价, 货号, 效期, 批文, 产地, "
                           "生产企业, 分类, 包装规格, 进货日期, 备注 FROM FCKC WHERE (效期 < ?)"),
            {today.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))}};
}

// Has the same columns as stockListQuery(), but no period, no order and no filter on zero
// quantities. The warehouse is compared without the NOCASE that Where::equals() adds.
SqlQuery warehouseStockQuery(const QString& warehouseCode) {
    return {QStringLiteral("SELECT 库房,编号,名称,规格,单位,产地,进货日期,货号,进价,售价,售价2,零售价,数量,"
                           "进价*数量 AS 进价合计,售价*数量 AS 售价合计,生产企业,批文,备注 FROM FCKC WHERE 库房 = ?"),
            {warehouseCode}};
}

SqlQuery middleCategoryQuery(const QString& daLei) {
    return {QStringLiteral("SELECT * FROM Prod_Type WHERE Dept_No = ?"), {daLei}};
}

SqlQuery smallCategoryQuery(const QString& daLei, const QString& zhongLei) {
    return {QStringLiteral("SELECT * FROM Prod_Seek WHERE Dept_No = ? AND Prod_Type = ?"), {daLei, zhongLei}};
}

// An empty prefix leaves just the % and so finds every item that has a code.
SqlQuery goodsByPrefixQuery(const QString& prefix) {
    return {QStringLiteral("SELECT * FROM 货品名录 WHERE 编号 LIKE ? ESCAPE '\\'"), {likeText(prefix) + QLatin1Char('%')}};
}

// A table name cannot be bound as a parameter, so it is quoted into the text instead.
SqlQuery wholeTableQuery(const QString& table) { return {QStringLiteral("SELECT * FROM ") + q(table), {}}; }

}  // namespace jxc::reports
