#include "data/MoneyStats.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QHash>
#include <vector>

namespace jxc {

namespace {

struct Category {
    QString name;
    double purchase = 0;  // 进价合计
    double sale = 0;      // 售价合计
    double margin = 0;    // 进销差价
};

QString rateText(const Category& c) {
    if (c.purchase == 0) return QStringLiteral("0%");
    return Format(c.margin / c.purchase * 100, QStringLiteral("0.00")) + QLatin1Char('%');
}

double amount(const QVariant& v) {
    if (v.isNull()) throw DbError(err::NullValue, QStringLiteral("无效使用 Null"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw DbError(err::Conversion, QStringLiteral("类型不匹配"));
    return d;
}

// The 单号 of every header the query selects, read once from front to back.
QStringList headerNumbers(Database& db, const QString& sql, const QVariantList& params) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    int col = -1;
    for (int i = 0; i < st.columnCount() && col < 0; ++i)
        if (st.columnName(i).compare(QStringLiteral("单号"), Qt::CaseInsensitive) == 0) col = i;
    if (col < 0) throw DbError(err::NoField, QStringLiteral("在此集合中找不到项目 '单号'。"));
    QStringList numbers;
    while (st.next()) numbers << st.value(col).toString();
    return numbers;
}

// The categories in stored order, and their index by code (letter case aside).
std::vector<Category> readCategories(Database& db, QHash<QString, int>& byCode) {
    std::vector<Category> out;
    Statement st = db.prepare(QStringLiteral(R"(SELECT "编号", "名称" FROM "Prod_Dept" ORDER BY rowid)"));
    while (st.next()) {
        byCode.insert(st.value(0).toString().toUpper(), int(out.size()));
        out.push_back({st.value(1).toString()});
    }
    return out;
}

}  // namespace

void FenLeiTongJi(const QString& headerSql, const QVariantList& headerParams, const QString& lineTable,
                  const QString& filterValue, const QString& filterCaption, bool bPartner,
                  const SummaryWindowRef& summary) {
    std::shared_ptr<Database> db;
    QStringList numbers;
    std::vector<Category> categories;
    QHash<QString, int> categoryByCode;
    std::unique_ptr<Statement> lines;
    try {
        if (!g_db || !g_db->isOpen()) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
        db = g_db;
        numbers = headerNumbers(*db, headerSql, headerParams);
        categories = readCategories(*db, categoryByCode);
        // The catalogue joined in tells whether each line's goods still exist.
        lines = std::make_unique<Statement>(db->prepare(
            QStringLiteral(R"(SELECT l."编号", l."名称", l."进价合计", l."售价合计", l."进销差价", g."编号" )"
                           R"(FROM %1 AS l LEFT JOIN "货品名录" AS g ON g."编号" = l."编号" )"
                           R"(WHERE l."单号" = ? ORDER BY l.rowid)")
                .arg(Database::quoteId(lineTable))));
    } catch (const std::exception& e) {
        // Without the documents, the categories or the lines there is nothing to count.
        ShowErr(e, true);
        return;
    }
    if (numbers.isEmpty()) {
        prompter().msgBox(QStringLiteral("无单据，不能统计金额！"), Buttons::OK, Icon::Exclamation);
        return;
    }
    if (categories.empty()) {
        prompter().msgBox(QStringLiteral("没有货品分类资料！"), Buttons::OK, Icon::Exclamation);
        return;
    }

    double total1 = 0, total2 = 0, total3 = 0;
    for (const QString& number : numbers) {
        // The document's lines are read to their end first: the statement is
        // finished before any question waits for the operator, so that it
        // holds no lock on the data file while the box is up.
        // A line as read: its code, its three amounts, and its name only when
        // its goods are gone (the name goes into the question).
        struct Line {
            QString code, name;
            QVariant amounts[3];
            bool goodsFound = false;
        };
        std::vector<Line> docLines;
        try {
            lines->reset();
            lines->bind(1, number);
            while (lines->next()) {
                Line& l = docLines.emplace_back();
                l.code = lines->value(0).toString();
                l.goodsFound = lines->stored(5) != Statement::Stored::Null;
                if (!l.goodsFound) l.name = lines->value(1).toString();
                for (int i = 0; i < 3; ++i) l.amounts[i] = lines->value(2 + i);
            }
        } catch (const std::exception& e) {
            lines->reset();
            if (ShowErr(e, true) != Answer::Yes) return;
            continue;  // the rest of this document
        }
        for (const Line& line : docLines) {
            const QString& code = line.code;
            if (!line.goodsFound) {
                const int answer = prompter().msgBox(
                    QStringLiteral("该操作由于 找不到货品编号为'") + code + QStringLiteral(" 名称：") + line.name
                        + QStringLiteral("',中止统计吗?(您可重新录入该货品名录并重试!)"),
                    Buttons::YesNo, Icon::Question, {}, 1);
                if (answer == Answer::Yes) return;
                continue;
            }
            double purchase = 0, sale = 0, margin = 0;
            try {
                purchase = amount(line.amounts[0]);
                sale = amount(line.amounts[1]);
                margin = amount(line.amounts[2]);
            } catch (const std::exception& e) {
                if (ShowErr(e, true) != Answer::Yes) return;
                continue;  // this line only
            }
            total1 += purchase;
            total2 += sale;
            total3 += margin;
            // A code whose first character names no category counts in the totals only.
            const int k = categoryByCode.value(code.left(1).toUpper(), -1);
            if (k < 0) continue;
            categories[size_t(k)].purchase += purchase;
            categories[size_t(k)].sale += sale;
            categories[size_t(k)].margin += margin;
        }
    }
    lines.reset();

    const QStringList captions = {QStringLiteral("序号"),           QStringLiteral("货品编号"),
                                  QStringLiteral("货品金额(入价)"), QStringLiteral("货品金额(出价)"),
                                  QStringLiteral("进出差价"),       QStringLiteral("差率(差/进)")};
    QVariantList cells;
    for (size_t k = 0; k < categories.size(); ++k) {
        const Category& c = categories[k];
        cells << int(k + 1) << c.name << c.purchase << c.sale << c.margin << rateText(c);
    }

    colPrintNames.clear();
    colPrintValues.clear();
    const auto addSummary = [](const QString& caption, const QVariant& value) {
        colPrintNames << caption;
        colPrintValues.insert(caption, value);
    };
    addSummary(QStringLiteral("进价合计"), total1);
    addSummary(QStringLiteral("售价合计"), total2);
    addSummary(QStringLiteral("差价合计"), total3);
    if (!bPartner) {
        switch (summary.iTag) {
        case 2: addSummary(QStringLiteral("供应商"), summary.cboOptionsText); break;
        case 5: addSummary(QStringLiteral("目标库房"), summary.cboOptionsText); break;
        case 7: addSummary(QStringLiteral("客户"), summary.cboOptionsText); break;
        default: break;
        }
    }
    addSummary(filterCaption, filterValue);

    try {
        if (!bPartner && summary.close) summary.close();
        if (hookPrintTable)
            hookPrintTable(true, captions, reportCells(cells), filterCaption + lineTable + QStringLiteral("分类统计"), 4);
    } catch (const std::exception& e) {
        ShowErr(e, true);
    }
}

}  // namespace jxc
