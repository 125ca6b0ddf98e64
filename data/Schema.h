#pragma once
// The structure of the data file: tables, fields, types, sizes, keys, indexes
// and relations, described once in C++. The DDL, the delivered rows and the
// check that a file is the system's standard file are all derived from it.
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace jxc {

struct FieldSpec {
    QString name;
    FieldType type = FieldType::Text;
    int size = 255;             // text: most characters allowed
    bool key = false;           // must hold a value: text compared without letter case,
                                // numbers start at 0
    bool noCase = false;        // compared without letter case (indexed text that is not a key)
    QString references;         // parent table whose same-named key this field refers to
    bool cascade = false;       // deleting the parent deletes this row
    bool optional = false;      // a standard file may lack it (the operator rights)
};

struct IndexSpec {
    QString name;               // the index name of the data model, e.g. "名称"
    QStringList fields;
    bool unique = false;
};

struct TableSpec {
    QString name;
    std::vector<FieldSpec> fields;
    std::vector<IndexSpec> indexes;
};

// A stock document type: its header table, line table and number prefix.
struct DocKind {
    QString header;
    QString lineTable;
    QString prefix;
};

// Every table of the data file, in creation order (parents before children).
const std::vector<TableSpec>& schemaTables();
// The tables and fields a standard file must have (optional fields left out).
std::vector<TableSpec> requiredTables();
// The table's description (name compared without letter case), or nullptr.
const TableSpec* findTable(const QString& table);
// The SQLite name of a model index: "<table>.<index>" (index names are
// global in SQLite; the model's are per table).
QString sqlIndexName(const QString& table, const QString& indexName);
// The model index of a table (names compared without letter case), or nullptr.
const IndexSpec* findIndex(const QString& table, const QString& indexName);

// The eight document types: 采购计划, 入库资料, 库存退货, 货品请领, 库存损耗,
// 库存调拨, 库存盘点, 货品销售.
const std::vector<DocKind>& docKinds();
const DocKind* docKindByHeader(const QString& header);
// The twelve operator rights, the Boolean columns of Users named after them.
QStringList operatorRights();

// The whole DDL (CREATE TABLE and CREATE INDEX statements).
QString schemaSql();
void createSchema(Database& db);
// The rows a new data file is delivered with: the System stamp, the counters
// of AutoNum and the administrator with every right.
void createDeliveredRows(Database& db, const QString& adminPasswordHash);
// Makes a new, encrypted data file with the schema and the delivered rows in
// one transaction (first database password, administrator's initial
// password). Fails when the file exists; leaves nothing behind on failure.
void createDeliveredFile(const QString& path);

// Adds the plain (not unique) indexes that a file made by an earlier version
// lacks. A file that cannot be written now (read-only, or locked by another
// copy for longer than kIndexLockWaitMs) is left as it is, to be mended at a
// later opening: the indexes only make look-ups faster.
inline constexpr int kIndexLockWaitMs = 250;
void addMissingIndexes(Database& db);

// Throws DbError 3078 naming the first missing table, or 3265 naming the
// first missing field, when the file is not the system's standard file.
void checkStandardFile(Database& db);

}  // namespace jxc
