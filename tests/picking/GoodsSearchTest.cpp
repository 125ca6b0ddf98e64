// The candidate search: the query chosen by the form of the text, the origin
// fallback, literal matching of quotes and LIKE wildcards, the zero-stock
// filter and the row limit.
#include "picking/GoodsSearch.h"
#include "tests/picking/PickFixture.h"

using namespace jxc;
using namespace jxc::test;

namespace {

using SearchTest = PickFixture;

QStringList codes(const QString& text, bool stockOnly = false, const QString& kf = {}, int limit = kMaxCandidates,
                  SearchKind* kind = nullptr) {
    QStringList out;
    for (const GoodsCandidate& c : searchGoods({text, stockOnly, kf, limit}, kind)) out << c.code;
    out.sort();
    return out;
}

TEST_F(SearchTest, TheFormOfTheTextChoosesTheQuery) {
    struct Case {
        QString text;
        SearchKind kind;
        QStringList found;
    } cases[] = {
        {"100", SearchKind::CodePrefix, {"10010502", "10020001"}},
        {"0000", SearchKind::CodePrefix, {"0000456"}},
        {"amx", SearchKind::PinyinPrefix, {"10010502", "10020001"}},
        {"AMXL", SearchKind::PinyinPrefix, {"10010502"}},        // letter case ignored
        {"WSS", SearchKind::PinyinPrefix, {"0000456"}},
        {"阿莫+", SearchKind::NamePrefix, {"10010502", "10020001"}},
        {"西林", SearchKind::NameContains, {"10010502"}},          // the name wins over the origin 西林制药厂
        {"联邦", SearchKind::OriginContains, {"10020001"}},        // no name: the origin
        {"+", SearchKind::NamePrefix, {"0000456", "10010502", "10020001", "20010001", "30000001"}},
        {"ab+", SearchKind::PinyinPrefix, {}},                     // the letter test comes first
        {"50%", SearchKind::NameContains, {"30000001"}},           // not a number; "%" matches literally
        {"0%_", SearchKind::NameContains, {"30000001"}},
        {"_", SearchKind::NameContains, {"30000001"}},
        {"林_", SearchKind::OriginContains, {}},                   // unescaped, "_" would match 林胶
        {"\\", SearchKind::NameContains, {"30000001"}},
        {"阿'莫", SearchKind::OriginContains, {}},                  // a quote is an ordinary character
        {"无此货品", SearchKind::OriginContains, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SearchKind kind{};
        EXPECT_EQ(codes(c.text, false, {}, kMaxCandidates, &kind), c.found);
        // The kind of the rows returned: the first query's, or the origin
        // query's when the first found nothing.
        if (c.kind != SearchKind::OriginContains) {
            EXPECT_EQ(searchKindOf(c.text), c.kind);
        }
        EXPECT_EQ(kind, c.found.isEmpty() ? SearchKind::OriginContains : c.kind);
    }
    EXPECT_TRUE(codes("").isEmpty());
}

TEST_F(SearchTest, ZeroStockFilterAndLimit) {
    addStock("01", "10010502", "A", 0);    // only a row with 0: not listed
    addStock("01", "10020001", "B", -2);   // negative counts as stock
    addStock("02", "20010001", "C", 5);    // stock in another warehouse only
    EXPECT_EQ(codes("+", true, "01"), QStringList({"10020001"}));
    EXPECT_EQ(codes("+", true, "02"), QStringList({"20010001"}));
    EXPECT_EQ(codes("+", false, {}, 2).size(), 2);
}

TEST_F(SearchTest, CandidateTextAndNumbers) {
    const GoodsCandidate c{"1", "阿莫西林胶囊", "华北制药集团公司"};
    EXPECT_EQ(candidateText(c, false), "阿莫西林胶囊[华北制药集团]");
    EXPECT_EQ(candidateText(c, true), "阿莫西林胶囊 [华北制药集团]");
    EXPECT_EQ(candidateText({"1", "x", ""}, false), "x[]");
    EXPECT_TRUE(readsAsNumber("-1.5"));
    EXPECT_FALSE(readsAsNumber("1e3"));
    EXPECT_FALSE(readsAsNumber("."));
    EXPECT_EQ(stockText(3.5, "盒", "01"), "3.5盒(库房:01)");
    EXPECT_EQ(stockText(-2, "片", ""), "-2片(库房:)");
}

}  // namespace
