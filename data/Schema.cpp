/*
 * Describes each table of the data file once, with small field and index builders, and derives the
 * rest from that description. buildTables() assembles the list, schemaTables() keeps it for the
 * life of the program, and schemaSql() turns it into SQLite statements. A new file gets the schema
 * first and its delivered rows second, inside one transaction. For an existing file,
 * checkStandardFile() compares names with the same list and addMissingIndexes() adds or widens
 * plain indexes. A field added to a builder thus reaches new files and is also demanded of
 * existing ones, unless it is marked optional.
 */
#include "data/Schema.h"

#include "data/Password.h"
#include "data/Secrets.h"
#include "platform/Clock.h"

#include <QDate>
#include <QFile>
#include <algorithm>

namespace jxc {

namespace {

// ---- Field and index builders ----

FieldSpec field(const QString& name, FieldType type = FieldType::Text) {
    FieldSpec f;
    f.name = name;
    f.type = type;
    return f;
}
// The size counts characters, not bytes, and becomes a CHECK in columnSql(). The 4 given to Month
// in System just holds its yyMM stamp.
FieldSpec text(const QString& name, int size = 255) {
    FieldSpec f = field(name);
    f.size = size;
    return f;
}
// The key mark becomes NOT NULL and COLLATE NOCASE, so "a1" and "A1" are one code. NOT NULL
// refuses NULL only; an empty string still passes.
FieldSpec keyText(const QString& name, int size = 255) {
    FieldSpec f = text(name, size);
    f.key = true;
    return f;
}
// Only the comparison changes here: NULL stays allowed, and a unique index on such a column
// accepts several NULLs, because SQLite treats them as distinct.
FieldSpec nameText(const QString& name) {
    FieldSpec f = field(name);
    f.noCase = true;
    return f;
}
FieldSpec dbl(const QString& name) { return field(name, FieldType::Double); }
FieldSpec smallInt(const QString& name) { return field(name, FieldType::Integer); }
FieldSpec date(const QString& name) { return field(name, FieldType::Date); }
FieldSpec boolean(const QString& name) { return field(name, FieldType::Boolean); }
// Optional makes requiredTables() drop the field, so a file without this column still passes
// checkStandardFile().
FieldSpec right(const QString& name) {
    FieldSpec f = boolean(name);
    f.optional = true;
    return f;
}
// The goods code of a stock row or document line: must name a catalogue item.
FieldSpec goodsCode() {
    // The reference goes to the column of the same name in the catalogue. SQLite accepts that
    // column as a parent key because 编号 has a unique index there.
    FieldSpec f = keyText("编号");
    f.references = "货品名录";
    return f;
}
// The document number of a line: its header's; the lines go with the header.
FieldSpec docNumber(const QString& header) {
    FieldSpec f = keyText("单号");
    f.references = header;
    f.cascade = true;
    return f;
}

// The name is unique per table only; sqlIndexName() adds the table. The short form below names a
// one-field index after its field.
IndexSpec unique(const QString& name, const QStringList& fields) { return {name, fields, true}; }
IndexSpec unique(const QString& field) { return {field, {field}, true}; }
IndexSpec plain(const QString& name, const QStringList& fields) { return {name, fields, false}; }

// One list feeds three places: the Boolean columns of Users, the administrator's row and
// operatorRights(). A right added here appears in all of them.
const QStringList kRights = {"基本资料", "货品名录", "资料查看", "计划单", "入库单", "请领单",
                             "报损单",   "调拨单",   "盘点单",   "销售单", "月结数据", "打印操作"};

// Apart from 库存变动, each counter bears the name of a header table in docKinds().
const QStringList kCounters = {"采购计划", "库存变动", "入库资料", "货品请领", "库存调拨",
                               "库存损耗", "货品销售", "库存盘点", "库存退货"};

std::vector<FieldSpec> texts(const QStringList& names) {
    std::vector<FieldSpec> out;
    for (const QString& n : names) out.push_back(text(n));
    return out;
}

// The two vectors must be different objects: inserting a vector's own range into itself is
// undefined.
void append(std::vector<FieldSpec>& to, const std::vector<FieldSpec>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// ---- Master data and administration ----

TableSpec goods() {
    return {"货品名录",
            {keyText("编号"), nameText("名称"), nameText("拼音码"), text("规格"), text("整量单位"),
             text("散量单位"), dbl("整散比"), dbl("中包装"), text("批文"), text("包装规格"), text("产地"),
             text("生产企业"), dbl("上限"), dbl("下限"), boolean("无货号"), dbl("进价"), dbl("售价"),
             dbl("售价2"), dbl("零售价")},
            // 产地 is searched inside the text when nothing else matched: its
            // index is read in place of the whole table.
            {unique("编号"), unique("名称"), plain("拼音码", {"拼音码"}), plain("产地", {"产地"})}};
}

// Suppliers and customers share this layout. The column 发生金额 has no range check of its own; the
// bound is tested by runningAmountFits() and fitsRunningAmount().
TableSpec partner(const QString& table) {
    return {table,
            {keyText("编号"), nameText("名称"), text("电话"), text("联系人"), text("地址"), dbl("发生金额"),
             text("备注")},
            {unique("编号"), unique("名称")}};
}

// The rights are Boolean, hence NOT NULL DEFAULT 0: a user inserted without naming them holds
// none.
TableSpec users() {
    std::vector<FieldSpec> f = {keyText("编号"), nameText("姓名"), text("职务"), text("备注"),
                                boolean("是操作员"), text("PWD")};
    for (const QString& r : kRights) f.push_back(right(r));
    return {"Users", f, {unique("编号"), unique("姓名")}};
}

// No index is needed for the single row that createDeliveredRows() inserts. The key mark on a
// number gives DEFAULT 0, which lets that insert name the Date alone.
TableSpec autoNum() {
    std::vector<FieldSpec> f = {date("Date")};
    for (const QString& c : kCounters) {
        FieldSpec counter = smallInt(c);
        counter.key = true;  // never empty: starts at 0
        f.push_back(counter);
    }
    return {"AutoNum", f, {}};
}

// 货号 is a key field here, though plain text in the document lines: SQLite would let rows with a
// NULL batch repeat under the unique index. A stock row without a batch therefore has to store an
// empty string.
TableSpec stockRows() {
    return {"FCKC",
            {keyText("Index"), keyText("库房"), goodsCode(), text("条码"), text("名称"), text("规格"), text("产地"),
             text("单位"), dbl("数量"), dbl("进价"), dbl("售价"), dbl("售价2"), dbl("零售价"), keyText("货号"),
             date("效期"), text("批文"), text("生产企业"), text("分类"), text("包装规格"), date("进货日期"),
             text("备注")},
            // The joined key "库房编号货号" is not unique ("1"+"12A" = "11"+"2A");
            // the three fields are.
            // The stock rows window shows the rows in the order 进货日期, 数量 and
            // filters and locates by part of 名称: this index gives that order
            // and the names without reading the rows themselves. The stock
            // value by category reads its codes and prices from it alone.
            {plain("编号", {"Index"}), unique("库房编号货号", {"库房", "编号", "货号"}),
             plain("货品编号", {"编号"}),
             plain("进货日期", {"进货日期", "数量", "名称", "编号", "进价", "售价"})}};
}

// ---- Stock documents ----

const std::vector<FieldSpec> kTotals = {dbl("进价合计"), dbl("售价合计"), dbl("差价合计")};

// 单号 and 日期 first, then the type's warehouse and party fields, then the
// line count, the totals, the people and the remark.
TableSpec header(const QString& table, const QStringList& parties, const std::vector<FieldSpec>& counts,
                 const QStringList& people) {
    // For 采购计划 this yields ten fields: 单号, 日期, 行数, three totals, 采购员, 货品会计, 仓管员 and 备注.
    std::vector<FieldSpec> f = {keyText("单号"), date("日期")};
    append(f, texts(parties));
    append(f, counts);
    append(f, texts(people));
    f.push_back(text("备注"));
    return {table, f, {unique("单号"), plain("日期", {"日期"})}};
}

std::vector<FieldSpec> withRows(const std::vector<FieldSpec>& totals) {
    std::vector<FieldSpec> f = {smallInt("行数")};
    append(f, totals);
    return f;
}

TableSpec lines(const QString& table, const QString& header, const std::vector<FieldSpec>& middle,
                bool hasBatch = true) {
    // The index on 单号 and Dindex delivers one document's lines in row order and also serves the
    // cascade from the header. It is not unique, so a repeated Dindex is accepted.
    std::vector<FieldSpec> f = {docNumber(header), goodsCode(), text("名称"), text("规格"), text("单位")};
    append(f, middle);
    if (hasBatch) f.push_back(text("货号"));
    f.push_back(smallInt("Dindex"));
    return {table, f, {plain("单号", {"单号", "Dindex"}), plain("编号", {"编号"})}};
}

// Quantity, prices and totals of the plain line tables.
std::vector<FieldSpec> commonLine(const QString& quantity) {
    return {dbl(quantity), dbl("进价"), dbl("售价"), dbl("进价合计"), dbl("售价合计"), dbl("进销差价")};
}

// The order of this list is the order of creation: the catalogue comes before the stock rows and
// lines that refer to it, and each header before its lines.
std::vector<TableSpec> buildTables() {
    const QStringList keepers = {"货品会计", "仓管员"};
    // The three Prod_ tables form a hierarchy by key only, without foreign keys. A Prod_Seek row
    // is found by one, one and two characters, such as "1", "2" and "03"; the last code alone may
    // repeat under another parent.
    std::vector<TableSpec> t = {
        goods(),
        {"库房资料", {keyText("编号"), nameText("名称"), text("位置"), text("备注")}, {unique("编号"), unique("名称")}},
        {"计量单位", {keyText("名称"), text("备注")}, {unique("名称")}},
        partner("供货单位"),
        partner("分销客户"),
        {"Prod_Dept", {keyText("编号", 1), text("名称"), text("备注")}, {unique("编号")}},
        {"Prod_Type",
         {keyText("编号", 1), keyText("Dept_No", 1), text("名称"), text("备注")},
         {unique("PrimaryKey", {"Dept_No", "编号"})}},
        {"Prod_Seek",
         {keyText("编号", 2), keyText("Dept_No", 1), keyText("Prod_Type", 1), text("名称"), text("备注")},
         {unique("PrimaryKey", {"Dept_No", "Prod_Type", "编号"})}},
        users(),
        {"NetUser", {text("UserName"), date("Time"), text("Computer")}, {}},
        {"System", {text("Month", 4), date("Date")}, {}},
        autoNum(),
        {"PrintSetup", {keyText("Name"), text("Value")}, {unique("Name")}},
        stockRows(),
    };

    // Header tables, each followed by its line table.
    t.push_back(header("采购计划", {}, withRows(kTotals), QStringList{"采购员"} + keepers));
    // The plan is the one document whose lines carry no 货号, hence the false.
    t.push_back(lines("采购货品", "采购计划", commonLine("采购数量"), false));

    t.push_back(header("入库资料", {"库房", "供货商"}, withRows(kTotals), QStringList{"采购员"} + keepers));
    t.push_back(lines("入库货品", "入库资料",
                      {dbl("数量"), dbl("进价"), dbl("售价"), dbl("售价2"), dbl("零售价"), dbl("进价合计"),
                       dbl("售价合计"), dbl("进销差价"), date("效期"), text("产地"), text("批文"),
                       text("生产企业"), text("分类"), text("包装规格")}));

    t.push_back(header("库存退货", {"库房", "单据类型", "退货单位"}, withRows(kTotals),
                       QStringList{"监督人"} + keepers));
    t.push_back(lines("退货货品", "库存退货", commonLine("退货数量")));

    t.push_back(header("货品请领", {"库房"}, withRows(kTotals), QStringList{"请领人"} + keepers));
    t.push_back(lines("请领货品", "货品请领", commonLine("请领数量")));

    t.push_back(header("库存损耗", {"库房"}, withRows(kTotals), QStringList{"审核"} + keepers));
    t.push_back(lines("损耗货品", "库存损耗", commonLine("损耗数量")));

    t.push_back(header("库存调拨", {"源库房", "目标库房"}, withRows(kTotals), QStringList{"接收人"} + keepers));
    t.push_back(lines("调拨货品", "库存调拨", commonLine("调拨数量")));

    // A stocktaking counts its rows in 盘点行数 and holds values before and after, so it bypasses
    // withRows() and kTotals.
    t.push_back(header("库存盘点", {"盘点库房"},
                       {smallInt("盘点行数"), dbl("盘点前货值"), dbl("盘点后货值"), dbl("损益合计")},
                       QStringList{"负责人"} + keepers));
    t.push_back(lines("盘点明细", "库存盘点",
                      {dbl("盘点前库存数"), dbl("盘点后库存数"), dbl("进价"), dbl("盘点库存损益"),
                       dbl("盘点损益金额")}));

    t.push_back(header("货品销售", {"库房", "客户"}, withRows(kTotals), {"制单人", "签收人", "发货人"}));
    t.push_back(lines("销售货品", "货品销售",
                      {dbl("数量"), dbl("进价"), dbl("单价"), dbl("金额"), dbl("零售价"), dbl("进价合计"),
                       dbl("售价合计"), dbl("进销差价"), date("效期"), text("产地"), text("批文"),
                       text("生产企业"), text("分类"), text("包装规格")}));
    return t;
}

// ---- DDL ----

QString declType(FieldType type) {
    // SQLite derives the affinity from the declared word: DATETEXT contains TEXT and keeps dates
    // as text, whereas a plain DATE would get numeric affinity. BOOLEAN gets numeric affinity and
    // holds 0 or 1.
    switch (type) {
    case FieldType::Double: return "DOUBLE";
    case FieldType::Integer: return "SMALLINT";
    case FieldType::Long: return "INTEGER";
    case FieldType::Date: return "DATETEXT";  // 'YYYY-MM-DD HH:MM:SS', text affinity
    case FieldType::Boolean: return "BOOLEAN";
    default: return "TEXT";
    }
}

// A one-character key 编号 becomes, with its name quoted, 编号 TEXT NOT NULL COLLATE NOCASE
// CHECK(length(编号) <= 1). For a field that is not a key, NULL passes the CHECK.
QString columnSql(const FieldSpec& f) {
    const QString name = Database::quoteId(f.name);
    QString s = name + ' ' + declType(f.type);
    // Text keys get no default: an insert that leaves one out fails instead of storing an empty
    // code.
    const bool zeroDefault = f.type == FieldType::Boolean || (f.key && f.type != FieldType::Text);
    if (f.key || zeroDefault) s += " NOT NULL";
    if (zeroDefault) s += " DEFAULT 0";
    if (f.type == FieldType::Text) {
        if (f.key || f.noCase) s += " COLLATE NOCASE";
        s += QStringLiteral(" CHECK(length(%1) <= %2)").arg(name).arg(f.size);
    }
    // The parent column is assumed to have the same name as this one, so a reference between
    // differently named fields cannot be expressed.
    if (!f.references.isEmpty()) {
        s += QStringLiteral(" REFERENCES %1(%2)").arg(Database::quoteId(f.references), name);
        if (f.cascade) s += " ON DELETE CASCADE";
    }
    return s;
}

// No collation is written here: the index takes over that of each column, which makes the unique
// indexes on NOCASE columns ignore letter case.
QString indexSql(const TableSpec& t, const IndexSpec& i) {
    QStringList fields;
    for (const QString& f : i.fields) fields << Database::quoteId(f);
    return QStringLiteral("CREATE %1INDEX %2 ON %3(%4);\n")
        .arg(i.unique ? "UNIQUE " : "", Database::quoteId(sqlIndexName(t.name, i.name)), Database::quoteId(t.name),
             fields.join(", "));
}

QString tableSql(const TableSpec& t) {
    QStringList cols;
    for (const FieldSpec& f : t.fields) cols << "  " + columnSql(f);
    QString sql = QStringLiteral("CREATE TABLE %1 (\n%2\n);\n").arg(Database::quoteId(t.name), cols.join(",\n"));
    for (const IndexSpec& i : t.indexes) sql += indexSql(t, i);
    return sql;
}

// Year first and fixed width, so comparing the texts compares the dates; the time is midnight.
QString storedDate(const QDate& d) { return d.toString("yyyy-MM-dd") + " 00:00:00"; }

}  // namespace

// Built on the first call from the lists above, so it must not be called while another file's
// globals are still being initialised. The table never changes afterwards, which keeps the
// pointers from findTable() and findIndex() valid.
const std::vector<TableSpec>& schemaTables() {
    static const std::vector<TableSpec> tables = buildTables();
    return tables;
}

// Users, for instance, shrinks from 18 fields to the six before the rights.
std::vector<TableSpec> requiredTables() {
    std::vector<TableSpec> out;
    for (const TableSpec& t : schemaTables()) {
        TableSpec r{t.name, {}, t.indexes};
        for (const FieldSpec& f : t.fields)
            if (!f.optional) r.fields.push_back(f);
        out.push_back(r);
    }
    return out;
}

const TableSpec* findTable(const QString& table) {
    for (const TableSpec& t : schemaTables())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Many tables have an index called 编号, which the prefix keeps apart. Existing files hold their
// indexes under this form, so changing it would make the DROP in addMissingIndexes() miss them.
QString sqlIndexName(const QString& table, const QString& indexName) { return table + '.' + indexName; }

const IndexSpec* findIndex(const QString& table, const QString& indexName) {
    const TableSpec* t = findTable(table);
    if (!t) return nullptr;
    for (const IndexSpec& i : t->indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

// The names repeat those in buildTables() by hand; a table renamed there must be renamed here too.
const std::vector<DocKind>& docKinds() {
    static const std::vector<DocKind> kinds = {
        {"采购计划", "采购货品", "JH"}, {"入库资料", "入库货品", "RK"}, {"库存退货", "退货货品", "TH"},
        {"货品请领", "请领货品", "QL"}, {"库存损耗", "损耗货品", "SH"}, {"库存调拨", "调拨货品", "DB"},
        {"库存盘点", "盘点明细", "PD"}, {"货品销售", "销售货品", "XS"},
    };
    return kinds;
}

// Unlike findTable(), this compares exactly, letter case included.
const DocKind* docKindByHeader(const QString& header) {
    for (const DocKind& k : docKinds())
        if (k.header == header) return &k;
    return nullptr;
}

QStringList operatorRights() { return kRights; }

QString schemaSql() {
    QString sql;
    for (const TableSpec& t : schemaTables()) sql += tableSql(t);
    return sql;
}

// The statements have no IF NOT EXISTS, so this works on an empty file only. It opens no
// transaction; createDeliveredFile() puts one around it.
void createSchema(Database& db) { db.execScript(schemaSql()); }

// Needs the tables of createSchema(). An August 2031 date gives the Month "3108".
void createDeliveredRows(Database& db, const QString& adminPasswordHash) {
    const QDate d = today();
    db.execute(R"(INSERT INTO "System"("Month", "Date") VALUES(?, ?))", {d.toString("yyMM"), storedDate(d)});
    db.execute(R"(INSERT INTO "AutoNum"("Date") VALUES(?))", {storedDate(d)});

    // Columns and values must grow in step, since they are matched by position: four fixed ones
    // and twelve rights make 16 placeholders.
    QStringList cols = {"编号", "姓名", "是操作员", "PWD"};
    QVariantList values = {"admin", "admin", 1, adminPasswordHash};
    for (const QString& r : kRights) {
        cols << r;
        values << 1;
    }
    QStringList quoted, marks;
    for (const QString& c : cols) {
        quoted << Database::quoteId(c);
        marks << "?";
    }
    db.execute(QStringLiteral(R"(INSERT INTO "Users"(%1) VALUES(%2))").arg(quoted.join(", "), marks.join(", ")),
               values);
}

void createDeliveredFile(const QString& path) {
    // Stands outside the try on purpose: when creation fails because the file exists, the handler
    // below must not run, as it would delete that file.
    auto db = Database::create(path, dbPassword1());
    try {
        db->beginTrans();
        createSchema(*db);
        createDeliveredRows(*db, hashPassword(adminInitialPassword()));
        db->commitTrans();
        db->close();
    } catch (...) {
        // Rolled back and closed before removal, since Windows refuses to delete a file that is
        // still open.
        db->rollback();
        db->close();
        QFile::remove(path);
        throw;
    }
}

void addMissingIndexes(Database& db) {
    QStringList missing;
    for (const TableSpec& t : schemaTables())
        for (const IndexSpec& i : t.indexes) {
            // Unique indexes are passed over because building one fails where the rows already
            // hold duplicates. An absent table is left for checkStandardFile() to report.
            if (i.unique || !db.hasTable(t.name)) continue;
            // An index 进货日期 on just 进货日期 and 数量 is a leading part of the six fields wanted, so it
            // is dropped and rebuilt. One with other fields, or with as many, stays. The size test
            // comes first and keeps std::equal within the wanted list.
            const QStringList present = db.indexFields(t.name, i.name);
            // An index an earlier version made on fewer of the fields is made anew.
            const bool narrower = !present.isEmpty() && present.size() < i.fields.size()
                                  && std::equal(present.begin(), present.end(), i.fields.begin(),
                                                [](const QString& a, const QString& b) {
                                                    return a.compare(b, Qt::CaseInsensitive) == 0;
                                                });
            if (narrower)
                missing << QStringLiteral("DROP INDEX %1;\n").arg(Database::quoteId(sqlIndexName(t.name, i.name)));
            if (present.isEmpty() || narrower) missing << indexSql(t, i);
        }
    // Without work to do, no write lock is requested at all.
    if (missing.isEmpty()) return;
    // Another copy's write lock is waited for only briefly: the opening must
    // not spend its busy wait here and then wait again for its own stamp.
    const int fullWait = db.busyWait();
    db.setBusyWait(std::min(fullWait, kIndexLockWaitMs));
    try {
        // IMMEDIATE asks for the write lock before the first DROP, and the shared transaction
        // means no index can be lost without its replacement.
        db.execScript(QStringLiteral("BEGIN IMMEDIATE;\n") + missing.join(QString()) + QStringLiteral("COMMIT;\n"));
    } catch (const DbError&) {
        // A file opened read-only or held by another copy keeps its indexes
        // as they are until a later opening; only the speed of some look-ups
        // depends on them.
        db.rollbackOpenTransaction();
    }
    // Reached after success and after a swallowed DbError alike, so the short wait does not
    // outlive this step.
    db.setBusyWait(fullWait);
}

// Only names are compared. Types, sizes and indexes are not looked at, and additional tables or
// fields are accepted.
void checkStandardFile(Database& db) {
    for (const TableSpec& t : requiredTables()) {
        if (!db.hasTable(t.name))
            throw DbError(err::NoTable, QStringLiteral("找不到输入表或查询 '%1'。").arg(t.name));
        const std::vector<FieldInfo> present = db.fields(t.name);
        for (const FieldSpec& f : t.fields) {
            const bool found = std::any_of(present.begin(), present.end(), [&](const FieldInfo& p) {
                return p.name.compare(f.name, Qt::CaseInsensitive) == 0;
            });
            if (!found)
                throw DbError(err::NoField, QStringLiteral("表 '%1' 中找不到字段 '%2'。").arg(t.name, f.name));
        }
    }
}

}  // namespace jxc
