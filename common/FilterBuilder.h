#pragma once
// The logic of the query designer (fFind) without its window: the table and
// its fields, the operators a field's type allows, the check of a typed
// value, the list of conditions joined by 与/或, two sort keys and the
// statement they make.
//
// Typed values never become SQL text: every condition carries "?" placeholders
// and the values parsed for its field's type, in order; text searched with
// 包含/左含/右含 is matched literally (LIKE ? ESCAPE '\'). Table and field
// names come from the schema and are quoted as identifiers.
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace jxc {

// VB IsNumeric for the forms users type: blanks around, sign, decimals,
// exponent; the value in `out` when it is one.
bool parseNumber(const QString& text, double& out);

// What the designer hands back. strSql is " WHERE …", sSQl the whole
// "SELECT * FROM … WHERE … [ORDER BY …]"; both use "?" placeholders that
// take `params` in order. Empty when no query ran.
struct FilterResult {
    QString strSql;
    QString sSQl;
    QVariantList params;
    bool isEmpty() const { return strSql.isEmpty(); }
};

// One condition of the list: shown as the field and its fragment, run as the
// bracketed `sql` with its values.
struct FilterCondition {
    QString field;
    QString fragment;      // shown in the list, e.g. " = 'O''Brien'"
    QString sql;           // e.g. "\"姓名\" = ? COLLATE NOCASE"
    QVariantList params;
    bool andNext = true;   // the connector row after it: 与 (AND) or 或 (OR)
};

class FilterBuilder {
public:
    // The six operator buttons: = , >, <, 左含, 包含, 右含.
    enum class Op { Equal, Greater, Less, Left, Center, Right };
    // The order of a sort key: nothing chosen, 升序, 降序, 无排序.
    enum class Order { NotChosen, Asc, Desc, None };
    // What happens to the focus when it leaves the value box.
    enum class Leave { Go, KeepFocus, ClearAndGo };

    struct ValueCheck {
        enum State { Accepted, Rejected, Overflow } state = Accepted;
        QString message;   // the text shown when it is not accepted
        QVariant value;    // the value to bind (Accepted and Overflow)
    };

    // The tables the table box offers: those whose names do not begin with a
    // Latin letter A–Z (the internal tables are left out).
    static QStringList offeredTables(const Database& db);
    static QList<Op> operatorsFor(FieldType type);
    static bool sortable(FieldType type);

    // Starts afresh on a table (stored spelling): no fields, no conditions,
    // no sort keys, no field selected.
    void setTable(const QString& table);
    // Appends the fields in field order. PWD is never offered.
    void appendFields(const std::vector<FieldInfo>& fields);
    // setTable + appendFields from the schema; false (and an empty field
    // list) when the name is not a table of db.
    bool open(const std::shared_ptr<Database>& db, const QString& name);
    const QString& table() const { return table_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }

    // A click on the field list; -1 when no entry is selected (the operator
    // and sort permissions then stay as they were).
    void selectField(int index);
    int selectedField() const { return selected_; }
    const FieldInfo* currentField() const;
    bool operatorEnabled(Op op) const;
    bool sortEnabled() const { return sortEnabled_; }
    // "增加条件 &A" is usable: a value typed and a field selected.
    bool canAdd(const QString& valueText) const;

    // The value tested by the selected field's type.
    ValueCheck checkValue(const QString& text) const;
    // The check made when the focus leaves the value box; tells the user
    // why a value is refused.
    Leave leaveValue(const QString& text) const;

    // Appends a condition for the selected field; refuses (with a message)
    // an operator that is not enabled or a value that does not parse.
    bool addCondition(Op chosen, const QString& text, bool useAnd);
    // The connector after the newest condition takes the chosen word.
    void setLastConnector(bool useAnd);
    const std::vector<FilterCondition>& conditions() const { return conditions_; }

    // Adds the selected field as sort key 1, or else as key 2.
    bool addSortKey();
    QString sortKey(int key) const { return sortKeys_[key & 1]; }
    void setOrder(int key, Order order) { orders_[key & 1] = order; }
    Order order(int key) const { return orders_[key & 1]; }

    // "重置 &R": no conditions, no sort keys; fields, selection and orders stay.
    void reset();
    bool pending() const { return pending_; }
    void clearPending() { pending_ = false; }

    // The statement of the conditions and sort keys; empty without conditions.
    FilterResult build() const;
    // Opens the result as an updatable dynaset with its row count complete.
    // Throws DbError when the engine refuses the statement.
    static std::unique_ptr<Recordset> run(const std::shared_ptr<Database>& db, const FilterResult& r);

private:
    QString table_;
    std::vector<FieldInfo> fields_;
    int selected_ = -1;
    QList<Op> enabledOps_;
    bool sortEnabled_ = false;
    std::vector<FilterCondition> conditions_;
    QString sortKeys_[2];
    Order orders_[2] = {Order::NotChosen, Order::NotChosen};
    bool pending_ = false;
};

}  // namespace jxc
