/*
 * Finds goods for the pick dialogs in two ways: a candidate list queried from the database, and an
 * exact seek on the shared catalogue recordset. For the list, the typed text decides the kind of
 * search, the kind gives a condition with its bound values, and one statement is run, with a
 * second one on the origin if the first finds nothing. The seek fills a GoodsItem, which the price
 * and text helpers then convert for display.
 */
#include "picking/GoodsSearch.h"

#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Value.h"

namespace jxc {

namespace {

const QString kGoods = QStringLiteral("\"货品名录\"");

// One past every text that begins with the prefix, in the index's order:
// the prefix followed by the highest code point.
QString upperBound(const QString& prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF"); }

// The values in params stand in the order of the "?" marks in where; run appends its own in the
// same way.
struct Built {
    QString where;
    QVariantList params;
};

Built conditionFor(SearchKind kind, const QString& text) {
    const QString esc = likeLiteral(text);
    // The range narrows the rows and the LIKE confirms the prefix literally. For "12" the values
    // are "12", "12" plus the highest code point, and "12%".
    const auto prefix = [&](const QString& field, const QString& p) {
        const QString f = Database::quoteId(field);
        return Built{QStringLiteral("%1 >= ? AND %1 < ? AND %1 LIKE ? ESCAPE '\\'").arg(f),
                     {p, upperBound(p), likeLiteral(p) + '%'}};
    };
    switch (kind) {
    case SearchKind::CodePrefix: return prefix(QStringLiteral("编号"), text);
    case SearchKind::PinyinPrefix: return prefix(QStringLiteral("拼音码"), text);
    // The closing "+" is only a marker and is cut off, so "AB+" style input after a Chinese first
    // letter searches for what stands before it.
    case SearchKind::NamePrefix: return prefix(QStringLiteral("名称"), text.left(text.size() - 1));
    case SearchKind::NameContains:
        return {QStringLiteral("\"名称\" LIKE ? ESCAPE '\\'"), {'%' + esc + '%'}};
    case SearchKind::OriginContains:
        return {QStringLiteral("\"产地\" LIKE ? ESCAPE '\\'"), {'%' + esc + '%'}};
    }
    return {};
}

std::vector<GoodsCandidate> run(SearchKind kind, const GoodsQuery& q) {
    Built b = conditionFor(kind, q.text);
    QString where = b.where;
    // A name or origin searched inside the text cannot use the index's order,
    // but it can read the index alone (the field and the row id), which is a
    // small part of the table's pages: the rows themselves are read only for
    // the matches.
    if (kind == SearchKind::NameContains || kind == SearchKind::OriginContains)
        where = QStringLiteral("g.rowid IN (SELECT rowid FROM %1 WHERE %2)").arg(kGoods, b.where);
    QString sql = QStringLiteral("SELECT \"编号\", \"名称\", \"产地\" FROM %1 AS g WHERE %2").arg(kGoods, where);
    if (q.stockOnly) {
        // EXISTS rather than a join keeps a goods item with several stock rows to one candidate.
        // Its warehouse value has to be added after the condition's values and before the limit.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM \"FCKC\" AS k WHERE k.\"库房\" = ? AND k.\"编号\" = g.\"编号\""
                              " AND k.\"数量\" <> 0)");
        b.params << q.warehouse;
    }
    sql += QStringLiteral(" LIMIT ?");
    // A limit of zero or less becomes 1, so the statement always has a positive bound.
    b.params << std::max(1, q.limit);
    Statement st = g_db->prepare(sql);
    st.bindAll(b.params);
    std::vector<GoodsCandidate> out;
    while (st.next())
        out.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
    return out;
}

QString textOf(const Recordset& rs, const char16_t* field) { return rs.text(QString::fromUtf16(field)); }

}  // namespace

// Accepts "12", "-.5" and "12."; refuses "+", "1.2.3" and "12+", since a sign counts only at the
// start.
bool readsAsNumber(const QString& text) {
    int i = 0, digits = 0, points = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && points == 0) ++points;
        else return false;
    }
    return digits > 0;
}

// The order of the tests decides mixed input: "12+" is no number and becomes a name prefix, while
// "abc+" is caught by the letter test and searched as pinyin with its "+" kept.
SearchKind searchKindOf(const QString& text) {
    if (readsAsNumber(text)) return SearchKind::CodePrefix;
    if (!text.isEmpty()) {
        const QChar c = text[0].toUpper();
        if (c >= 'A' && c <= 'Z') return SearchKind::PinyinPrefix;
    }
    if (text.endsWith('+')) return SearchKind::NamePrefix;
    return SearchKind::NameContains;
}


// When both queries find nothing, used still receives OriginContains; with an empty text or no
// database it is left untouched.
std::vector<GoodsCandidate> searchGoods(const GoodsQuery& q, SearchKind* used) {
    if (q.text.isEmpty() || !g_db) return {};
    SearchKind kind = searchKindOf(q.text);
    std::vector<GoodsCandidate> rows = run(kind, q);
    if (rows.empty()) {
        kind = SearchKind::OriginContains;
        rows = run(kind, q);
    }
    if (used) *used = kind;
    return rows;
}

QString candidateText(const GoodsCandidate& c, bool spaced) {
    return c.name + (spaced ? QStringLiteral(" [") : QStringLiteral("[")) + c.origin.left(6) + ']';
}

// Moves the shared g_rsYP, so other users of that recordset see the new index and position. A null
// out only positions it, and out is not changed when nothing is found.
bool seekGoods(const QString& sField, const QString& sFind, GoodsItem* out) {
    if (!g_rsYP || !g_rsYP->isOpen()) return false;
    if (g_rsYP->index() != sField) g_rsYP->setIndex(sField);
    if (!g_rsYP->seek(QStringLiteral("="), {sFind})) return false;
    if (!out) return true;
    const Recordset& rs = *g_rsYP;
    GoodsItem& g = *out;
    g.code = textOf(rs, u"编号");
    g.name = textOf(rs, u"名称");
    g.pinyin = textOf(rs, u"拼音码");
    g.spec = textOf(rs, u"规格");
    g.origin = textOf(rs, u"产地");
    g.maker = textOf(rs, u"生产企业");
    g.approval = textOf(rs, u"批文");
    g.packing = textOf(rs, u"包装规格");
    g.wholeUnit = textOf(rs, u"整量单位");
    g.looseUnit = textOf(rs, u"散量单位");
    const QVariant ratio = rs.value(QStringLiteral("整散比"));
    // An empty ratio becomes 0 as a number but an empty text, which keeps it apart from a stored 0
    // on display.
    g.ratio = ratio.isNull() ? 0 : ratio.toDouble();
    g.ratioText = ratio.isNull() ? QString() : plainNumber(g.ratio);
    const QVariant mid = rs.value(QStringLiteral("中包装"));
    g.midPackText = mid.isNull() ? QString() : plainNumber(mid.toDouble());
    // The flag tells an empty price from a price of 0, as both give the number 0.
    const auto price = [&](const char16_t* f, double& v, bool& set) {
        const QVariant x = rs.value(QString::fromUtf16(f));
        set = !x.isNull();
        v = set ? x.toDouble() : 0;
    };
    price(u"进价", g.purchase, g.purchaseSet);
    price(u"售价", g.sale, g.saleSet);
    price(u"售价2", g.sale2, g.sale2Set);
    price(u"零售价", g.retail, g.retailSet);
    g.noBatch = rs.flag(QStringLiteral("无货号"));
    return true;
}

// With a ratio of 10, a loose price of 2.5 becomes 25 for the whole unit; any other unit name
// returns 2.5 unchanged.
double priceInUnit(const GoodsItem& g, double loosePrice, const QString& unit) {
    return unit == g.wholeUnit ? loosePrice * g.ratio : loosePrice;
}

QString plainNumber(double v) { return Format(v, QString()); }

QString stockText(double stock, const QString& unit, const QString& warehouse) {
    return plainNumber(stock) + unit + QStringLiteral("(库房:") + warehouse + ')';
}

}  // namespace jxc
