/*
 * Builds a filtered and sorted SELECT from conditions the user adds one at a time. open, or
 * setTable followed by appendFields, fixes the table and its fields; selectField then decides
 * which operators and sorting are allowed. addCondition stores SQL with placeholders next to a
 * readable fragment for the list, build joins the stored parts, and run opens the result.
 * checkValue judges a value both on leaving the input and on adding the condition. Typed values
 * travel as parameters, while field and table names are quoted into the text.
 */
#include "common/FilterBuilder.h"

#include <QWidget>  // before Validators.h, which holds a QPointer<QWidget>

#include "data/Validators.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QLocale>
#include <cmath>

namespace jxc {

// VB IsNumeric for the forms users type: blanks around, sign, decimals, exponent.
bool parseNumber(const QString& text, double& out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d)) return false;
    out = d;
    return true;
}

namespace {

const QString kError = QStringLiteral("错误");

bool isPassword(const QString& field) { return field.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0; }

// Doubles inner quotes, so O'Brien becomes 'O''Brien'. It serves the displayed fragments; the SQL
// binds its values.
QString quoted(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

QString comparison(FilterBuilder::Op op) {
    switch (op) {
    case FilterBuilder::Op::Greater: return QStringLiteral(" > ");
    case FilterBuilder::Op::Less: return QStringLiteral(" < ");
    case FilterBuilder::Op::Equal: return QStringLiteral(" = ");
    default: return QStringLiteral(" LIKE ");
    }
}

}  // namespace

QStringList FilterBuilder::offeredTables(const Database& db) {
    QStringList out;
    for (const QString& t : db.tableNames())
        if (!IsLetter(t)) out << t;
    return out;
}

// Types not named here are treated as text and get the three pattern operators.
QList<FilterBuilder::Op> FilterBuilder::operatorsFor(FieldType type) {
    switch (type) {
    case FieldType::Boolean: return {Op::Equal};
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Double:
    case FieldType::Date: return {Op::Equal, Op::Greater, Op::Less};
    default: return {Op::Equal, Op::Center, Op::Left, Op::Right};
    }
}

// Sortability follows from the operator list: giving a type Greater in operatorsFor also makes it
// sortable and sends its values through the numeric branch of addCondition.
bool FilterBuilder::sortable(FieldType type) { return operatorsFor(type).contains(Op::Greater); }

// Forgets what belonged to the former table, but leaves the sort directions in orders_ as they
// are.
void FilterBuilder::setTable(const QString& table) {
    table_ = table;
    fields_.clear();
    selected_ = -1;
    enabledOps_.clear();
    sortEnabled_ = false;
    conditions_.clear();
    sortKeys_[0].clear();
    sortKeys_[1].clear();
    pending_ = false;
}

// Adds to the fields already there, so setTable has to come first for a new table. The password
// field is left out and so cannot be chosen for a condition or a sort.
void FilterBuilder::appendFields(const std::vector<FieldInfo>& fields) {
    for (const FieldInfo& f : fields)
        if (!isPassword(f.name)) fields_.push_back(f);
}

bool FilterBuilder::open(const std::shared_ptr<Database>& db, const QString& name) {
    // Clearing first means that a failed open leaves an empty builder, not the former table.
    setTable({});
    if (!db || name.isEmpty()) return false;
    try {
        const auto rs = Recordset::openTable(db, name);
        if (rs->tableName().isEmpty()) return false;
        setTable(rs->tableName());
        appendFields(rs->fieldList());
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void FilterBuilder::selectField(int index) {
    if (index < 0 || index >= int(fields_.size())) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    enabledOps_ = operatorsFor(fields_[index].type);
    sortEnabled_ = sortable(fields_[index].type);
}

// The pointer leads into fields_, so it must not be kept across setTable or appendFields.
const FieldInfo* FilterBuilder::currentField() const { return selected_ < 0 ? nullptr : &fields_[selected_]; }

bool FilterBuilder::operatorEnabled(Op op) const { return enabledOps_.contains(op); }

bool FilterBuilder::canAdd(const QString& valueText) const { return !valueText.isEmpty() && currentField(); }

FilterBuilder::ValueCheck FilterBuilder::checkValue(const QString& text) const {
    ValueCheck c;
    const FieldInfo* f = currentField();
    if (!f) return c;
    const auto reject = [&](const QString& reason) {
        c.state = ValueCheck::Rejected;
        c.message = f->name + reason + QStringLiteral("请重新输入条件值!");
        return c;
    };
    double d = 0;
    switch (f->type) {
    case FieldType::Boolean:
        // The text must match exactly; "1" with a blank beside it is rejected.
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            return reject(f->name == QStringLiteral("性别") ? QStringLiteral("只能是“0”（男)或“1”（女）。")
                                                            : QStringLiteral("只能是“0”（否)或“1”（是）。"));
        c.value = text.toInt();
        return c;
    case FieldType::Integer:
        if (!parseNumber(text, d) || d != std::floor(d)) return reject(QStringLiteral("只能是整数!"));
        c.value = qint64(d);
        // Beyond 16 bits the value is kept and marked Overflow, not Rejected. For 40000 leaveValue
        // reports the overflow and lets the user go on, and addCondition accepts the value.
        if (d < -32768 || d > 32767) {
            c.state = ValueCheck::Overflow;
            c.message = QStringLiteral("溢出");
        }
        return c;
    case FieldType::Long:
    case FieldType::Double:
        if (!parseNumber(text, d)) return reject(QStringLiteral("只能是数字！"));
        c.value = d;
        return c;
    case FieldType::Date:
        if (!isDateText(text.trimmed())) return reject(QStringLiteral("只能是日期!"));
        c.value = toDbDateTime(fromDbDateTime(text.trimmed()));
        return c;
    default:
        c.value = text;
        return c;
    }
}

FilterBuilder::Leave FilterBuilder::leaveValue(const QString& text) const {
    if (text.isEmpty() || !currentField()) return Leave::Go;
    const ValueCheck c = checkValue(text);
    if (c.state == ValueCheck::Accepted) return Leave::Go;
    prompter().beep();
    if (c.state == ValueCheck::Overflow) {
        prompter().msgBox(c.message, Buttons::OK, Icon::Critical);
        return Leave::Go;
    }
    // OK keeps the focus so the value can be corrected; Cancel clears it and lets the user leave.
    const int answer = prompter().msgBox(c.message, Buttons::OKCancel, Icon::Exclamation, kError);
    return answer == Answer::Cancel ? Leave::ClearAndGo : Leave::KeepFocus;
}

bool FilterBuilder::addCondition(Op chosen, const QString& text, bool useAnd) {
    // Tested before the field and the text, so a missing operator is reported even when the value
    // is empty.
    if (!operatorEnabled(chosen)) {
        prompter().beep();
        prompter().msgBox(QStringLiteral("必须指定比较符。"), Buttons::OK, Icon::Exclamation, kError);
        return false;
    }
    const FieldInfo* f = currentField();
    if (!f || text.isEmpty()) return false;
    const ValueCheck c = checkValue(text);
    if (c.state == ValueCheck::Rejected) {
        prompter().beep();
        prompter().msgBox(c.message, Buttons::OK, Icon::Exclamation, kError);
        return false;
    }

    FilterCondition cond;
    cond.field = f->name;
    // The connector belongs to the gap after this condition and has no effect until another one
    // follows.
    cond.andNext = useAnd;
    const QString name = Database::quoteId(f->name);
    const QString cmp = comparison(chosen);
    if (chosen == Op::Left || chosen == Op::Center || chosen == Op::Right) {
        // For the text ab, Left gives ab%, Center %ab% and Right %ab. The escape character named
        // in the SQL must be the one likeLiteral writes.
        const QString lit = likeLiteral(text);
        const QString pattern = (chosen == Op::Left ? QString() : QStringLiteral("%")) + lit
                                + (chosen == Op::Right ? QString() : QStringLiteral("%"));
        cond.sql = name + cmp + QStringLiteral("? ESCAPE '\\'");
        // The list shows the condition as users know it, "*" standing for any text.
        cond.fragment = cmp + quoted((chosen == Op::Left ? QString() : QStringLiteral("*")) + text
                                     + (chosen == Op::Right ? QString() : QStringLiteral("*")));
        cond.params << pattern;
    } else if (f->type == FieldType::Boolean) {
        // Any non-zero value reads as true.
        cond.sql = QLatin1Char('(') + name + QStringLiteral(" <> 0)") + cmp + QLatin1Char('?');
        // The comparison with 0 in the SQL yields 1 or 0, so the bound value stays 1 for true,
        // while the list shows -1.
        cond.fragment = cmp + (c.value.toInt() != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
        cond.params << c.value;
    } else if (f->type == FieldType::Date) {
        const QString stored = c.value.toString();
        cond.sql = name + cmp + QLatin1Char('?');
        // The fragment keeps the date as typed; the parameter carries the converted form from
        // checkValue.
        cond.fragment = cmp + QStringLiteral("# ") + text + QStringLiteral(" #");
        cond.params << stored;
    } else if (sortable(f->type)) {
        cond.sql = name + cmp + QLatin1Char('?');
        cond.fragment = cmp + text.trimmed();
        cond.params << c.value;
    } else {
        // Text is compared without regard to letter case, as the keys are.
        cond.sql = name + cmp + QStringLiteral("? COLLATE NOCASE");
        cond.fragment = cmp + quoted(text);
        cond.params << text;
    }
    conditions_.push_back(std::move(cond));
    pending_ = true;
    return true;
}

void FilterBuilder::setLastConnector(bool useAnd) {
    // Lets the connector be changed after the condition was added; with no conditions it does
    // nothing.
    if (!conditions_.empty()) conditions_.back().andNext = useAnd;
}

bool FilterBuilder::addSortKey() {
    const FieldInfo* f = currentField();
    if (!f) {
        prompter().msgBox(QStringLiteral("请选择排序项目!"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    if (!sortable(f->type)) return false;
    if (f->name == sortKeys_[0]) {
        prompter().beep();
        prompter().msgBox(QStringLiteral("已经选择了以 '") + sortKeys_[0] + QStringLiteral("' 排序!"), Buttons::OK,
                          Icon::Exclamation, kError);
        return false;
    }
    // The first key fills slot 0 and later ones overwrite slot 1, so choosing A, B and then C
    // sorts by A and C. Sorting stays disabled until selectField runs again.
    sortKeys_[sortKeys_[0].isEmpty() ? 0 : 1] = f->name;
    sortEnabled_ = false;
    return true;
}

// Table, fields and selected field stay, so new conditions can be added at once.
void FilterBuilder::reset() {
    conditions_.clear();
    sortKeys_[0].clear();
    sortKeys_[1].clear();
    pending_ = false;
}

FilterResult FilterBuilder::build() const {
    FilterResult r;
    // Without a condition the result stays empty, even when sort keys are set.
    if (table_.isEmpty() || conditions_.empty()) return r;
    QString where;
    for (size_t i = 0; i < conditions_.size(); ++i) {
        const FilterCondition& c = conditions_[i];
        // The connector comes from the condition before. SQL binds AND tighter than OR, so a OR b
        // AND c means a OR (b AND c).
        if (i > 0) where += conditions_[i - 1].andNext ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        where += QLatin1Char('(') + c.sql + QLatin1Char(')');
        // Parameters are appended in the order of their placeholders in the text, which is how
        // they are matched.
        r.params += c.params;
    }
    r.strSql = QStringLiteral(" WHERE ") + where;

    QString orderBy;
    for (int k = 0; k < 2; ++k) {
        // A key whose direction is neither Asc nor Desc is left out, and the next one then starts
        // the ORDER BY itself.
        if (sortKeys_[k].isEmpty() || (orders_[k] != Order::Asc && orders_[k] != Order::Desc)) continue;
        orderBy += (orderBy.isEmpty() ? QStringLiteral(" ORDER BY ") : QStringLiteral(",")) + Database::quoteId(sortKeys_[k]);
        if (orders_[k] == Order::Desc) orderBy += QStringLiteral(" DESC");
    }
    // strSql holds just the WHERE part and sSQl the whole statement; r.params fits both.
    r.sSQl = QStringLiteral("SELECT * FROM ") + Database::quoteId(table_) + r.strSql + orderBy;
    return r;
}

std::unique_ptr<Recordset> FilterBuilder::run(const std::shared_ptr<Database>& db, const FilterResult& r) {
    if (!db) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    auto rs = Recordset::open(db, r.sSQl, Recordset::Type::Dynaset, r.params);
    // An empty result has no record to move to. Otherwise the caller receives the set standing on
    // its first record.
    if (!rs->eof()) {
        rs->moveLast();
        rs->moveFirst();
    }
    return rs;
}

}  // namespace jxc
