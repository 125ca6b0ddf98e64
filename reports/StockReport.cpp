#include "reports/StockReport.h"

#include "platform/Database.h"
#include "platform/LargePages.h"
#include "platform/Value.h"
#include "reports/StockRowOrder.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace jxc::reports {

namespace {

const QString kThreeDecimals = QStringLiteral("0.000");

double number(const QVariant& v) {
    if (v.isNull()) throw DbError(err::NullValue, QStringLiteral("数据为空值,不完整的数据! "));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw DbError(err::Conversion, QStringLiteral("类型不匹配"));
    return d;
}

// The same for a column of a statement standing on a row, without a QVariant.
double number(const Statement& st, int col) {
    switch (st.stored(col)) {
    case Statement::Stored::Real: return st.real(col);
    case Statement::Stored::Integer: return double(st.integer(col));
    default: return number(st.value(col));
    }
}

// A column as a number where one is stored, 0 where none can be read.
double numberOrZero(const Statement& st, int col) {
    switch (st.stored(col)) {
    case Statement::Stored::Real: return st.real(col);
    case Statement::Stored::Integer: return double(st.integer(col));
    default: return st.value(col).toDouble();
    }
}

// A column printed as stored: numbers as numbers, texts as texts, Null empty.
ReportCell storedCell(const Statement& st, int col) {
    switch (st.stored(col)) {
    case Statement::Stored::Text: return textCell(st.text(col));
    case Statement::Stored::Real: return numberCell(st.real(col));
    case Statement::Stored::Null: return {};
    default: return reportCell(st.value(col));
    }
}

// The cells of a column whose values repeat (quantities, units, dates), each
// made once and shared.
class RepeatedCells {
public:
    ReportCell cell(const Statement& st, int col) {
        switch (st.stored(col)) {
        case Statement::Stored::Text: {
            const QByteArrayView bytes = st.utf8(col);
            // Looked up on the statement's own bytes, copied only when new.
            auto it = texts_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (it == texts_.constEnd()) it = texts_.insert(QByteArray(bytes.data(), bytes.size()), textCell(st.text(col)));
            return *it;
        }
        case Statement::Stored::Real: {
            const double d = st.real(col);
            auto it = numbers_.constFind(d);
            if (it == numbers_.constEnd()) it = numbers_.insert(d, numberCell(d));
            return *it;
        }
        default: return storedCell(st, col);
        }
    }

private:
    QHash<QByteArray, ReportCell> texts_;
    QHash<double, ReportCell> numbers_;
};

// The item number between single quotes, made in one piece from the stored
// text (every batch has its own).
ReportCell quotedCell(const Statement& st, int col) {
    if (st.stored(col) != Statement::Stored::Text)
        return {QLatin1Char('\'') + st.value(col).toString() + QLatin1Char('\''), false};
    const QByteArrayView bytes = st.utf8(col);
    QVarLengthArray<char, 128> quoted(bytes.size() + 2);
    quoted[0] = quoted[quoted.size() - 1] = '\'';
    std::copy(bytes.begin(), bytes.end(), quoted.begin() + 1);
    return {QString::fromUtf8(quoted.data(), quoted.size()), false};
}

// A column's plain text: Null empty, numbers in their shortest form.
QString plainText(const Statement& st, int col) {
    return st.stored(col) == Statement::Stored::Text ? st.text(col) : st.value(col).toString();
}

void addFooter(PrintedTable& t, const QString& name, const QVariant& value) {
    t.footerNames << name;
    t.footerValues.insert(name, value);
}

}  // namespace

QVariant stockCell(const QVariant& value, int iXiaoShu) {
    if (value.isNull()) return QString();
    if (iXiaoShu == 0) return value;
    return Format(value.toDouble(), iXiaoShu == 4 ? QStringLiteral("0.000") : QStringLiteral("0.0###"));
}

std::optional<PrintedTable> stockTable(Database& db, const StockConditions& c, const AskContinue& ask) {
    const SqlQuery query = stockTableRowsQuery(c);
    std::optional<Statement> st;
    qint64 most = 0;
    PrintedTable t;
    t.captions = {"编号", "名称", "规格", "数量", "单位", "货号", "进货日期", "效期", "进价", "售价", "库值(进)", "库值(售)"};
    try {
        // Room for every stock row at once (counted on an index): the
        // table is not moved as it grows.
        most = std::max<qint64>(db.scalar(QStringLiteral("SELECT count(*) FROM FCKC")).toLongLong(), 0);
        t.cells.reserve(size_t(most) * size_t(t.captions.size()));
        preferLargePages(t.cells.data(), t.cells.capacity() * sizeof(ReportCell));
        st.emplace(db.prepare(query.sql));
        st->bindAll(query.params);
    } catch (const std::exception& e) {
        ask(e);
        return std::nullopt;  // without the rows there is nothing to print
    }
    // Columns: 库房 编号 名称 规格 数量 单位 货号 进货日期 效期 进价 售价 备注
    // Each cell is formatted as its row is read, straight into the table; the
    // rows come in the table's own order and are put in the report's order
    // (进货日期, 编号, 数量) once read. A product that fails leaves its cell
    // empty; the question comes once the rows are read, since no statement
    // may hold the data file while a box waits for the operator.
    struct Figures {
        double value[2] = {0, 0};  // at purchase and at sale price
        bool ok[2] = {false, false};
    };
    std::vector<Figures> figures;
    std::vector<std::pair<uint32_t, DbError>> failed;  // the row read, the failure
    std::optional<DbError> readFailure;
    StockRowOrder order;
    order.reserve(size_t(most));
    figures.reserve(size_t(most));
    RepeatedCells quantities, units, receiptDates, expiries;
    // The batches of one goods item share their prices: each price is formatted once.
    QHash<double, QString> priceTexts;
    const auto price = [&](int col) -> ReportCell {
        const double d = numberOrZero(*st, col);
        if (st->stored(col) == Statement::Stored::Null) return {};
        auto it = priceTexts.constFind(d);
        if (it == priceTexts.constEnd()) it = priceTexts.insert(d, Format(d, kThreeDecimals));
        return {*it, false};
    };
    try {
        while (st->next()) {
            const auto row = uint32_t(figures.size());
            order.add(*st, 7, 1, 4);
            for (int col : {1, 2, 3}) t.cells.push_back(storedCell(*st, col));
            t.cells.push_back(quantities.cell(*st, 4));
            t.cells.push_back(units.cell(*st, 5));
            t.cells.push_back(quotedCell(*st, 6));
            t.cells.push_back(receiptDates.cell(*st, 7));
            t.cells.push_back(expiries.cell(*st, 8));
            t.cells.push_back(price(9));
            t.cells.push_back(price(10));
            Figures& f = figures.emplace_back();
            for (int i : {0, 1}) {
                try {
                    f.value[i] = number(*st, 4) * number(*st, 9 + i);
                    f.ok[i] = true;
                    t.cells.push_back({Format(f.value[i], kThreeDecimals), false});
                } catch (const DbError& e) {
                    failed.emplace_back(row, e);
                    t.cells.push_back({});  // the row keeps its twelve cells
                }
            }
        }
    } catch (const DbError& e) {
        readFailure = e;
    }
    st.reset();
    const std::vector<uint32_t> rows = order.order();
    applyRowOrder(t.cells, size_t(t.captions.size()), rows);
    // The totals and the questions go in the report's order.
    std::vector<uint32_t> place(rows.size());
    double purchase = 0, sale = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        place[rows[k]] = uint32_t(k);
        const Figures& f = figures[rows[k]];
        if (f.ok[0]) purchase += f.value[0];
        if (f.ok[1]) sale += f.value[1];
    }
    std::stable_sort(failed.begin(), failed.end(),
                     [&](const auto& a, const auto& b) { return place[a.first] < place[b.first]; });
    if (readFailure && !ask(*readFailure)) return std::nullopt;
    for (const auto& [row, e] : failed)
        if (!ask(e)) return std::nullopt;
    if (rows.empty()) return std::nullopt;
    addFooter(t, QStringLiteral("库房"), c.warehouse);
    addFooter(t, QStringLiteral("库值(进)"), Format(purchase, QStringLiteral("0.000")));
    addFooter(t, QStringLiteral("库值(售)"), Format(sale, QStringLiteral("0.000")));
    return t;
}

CategoryRun stockByCategory(Database& db, const StockConditions& c, const AskMissingCategory& askMissing,
                            const AskContinue& ask) {
    CategoryRun run;
    struct Slot {
        QString name;
        double purchase = 0, sale = 0, margin = 0;
    };
    std::vector<Slot> sums;
    QHash<QString, int> byCode;
    std::optional<Statement> st;
    try {
        Statement cats = db.prepare(QStringLiteral("SELECT 编号, 名称 FROM Prod_Dept ORDER BY 编号"));
        while (cats.next()) {
            const QString code = cats.value(0).toString().toUpper();
            if (!byCode.contains(code)) byCode.insert(code, int(sums.size()));
            sums.push_back({cats.value(1).toString()});
        }
        if (sums.empty()) {
            run.end = CategoryRun::End::NoCategories;
            return run;
        }
        const SqlQuery query = stockCategoryQuery(c);
        st.emplace(db.prepare(query.sql));
        st->bindAll(query.params);
    } catch (const std::exception& e) {
        ask(e);
        run.end = CategoryRun::End::Stopped;
        return run;
    }

    // Each row is summed as it is read. The questions (a missing category, a
    // failing figure) come in the rows' order once the rows are read, since
    // no statement may hold the data file while a box waits for the
    // operator; the rows they concern are in no sum.
    struct Question {
        QString missingCategory;
        std::optional<DbError> failure;
    };
    std::vector<Question> questions;
    std::optional<DbError> readFailure;
    double total1 = 0, total2 = 0, total3 = 0;
    try {
        while (st->next()) {
            const QString code = plainText(*st, 0).left(1);
            const int k = byCode.value(code.toUpper(), -1);
            if (k < 0) {
                questions.push_back({code, std::nullopt});
                continue;
            }
            double qty = 0, in = 0, out = 0;
            try {
                qty = number(*st, 1);
                in = number(*st, 2);
                out = number(*st, 3);
            } catch (const DbError& e) {
                questions.push_back({QString(), e});
                continue;
            }
            Slot& s = sums[size_t(k)];
            s.purchase += qty * in;
            s.sale += qty * out;
            s.margin += (out - in) * qty;
            total1 += qty * in;
            total2 += qty * out;
            total3 += (out - in) * qty;
        }
    } catch (const DbError& e) {
        readFailure = e;
    }
    st.reset();
    const auto stopped = [&] {
        run.end = CategoryRun::End::Stopped;
        return run;
    };
    if (readFailure && !ask(*readFailure)) return stopped();
    for (const Question& q : questions)
        if (q.failure ? !ask(*q.failure) : askMissing(q.missingCategory)) return stopped();

    PrintedTable& t = run.table;
    t.captions = {"序号", "分    类", "货品金额(入)", "货品金额(出)", "差    价", "差率(差/进)"};
    for (size_t k = 0; k < sums.size(); ++k) {
        const Slot& s = sums[k];
        const QString rate = s.purchase == 0
                                 ? QStringLiteral("0%")
                                 : Format(s.margin / s.purchase * 100, QStringLiteral("0.00")) + QLatin1Char('%');
        for (const QVariant& v : QVariantList{int(k + 1), s.name, s.purchase, s.sale, s.margin, rate})
            t.cells.push_back(reportCell(v));
    }
    // Keyed by the captions printed beside them, so that the totals show.
    addFooter(t, QStringLiteral("进价合计"), total1);
    addFooter(t, QStringLiteral("售价合计"), total2);
    addFooter(t, QStringLiteral("差价合计"), total3);
    return run;
}

}  // namespace jxc::reports
