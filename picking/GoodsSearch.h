#pragma once
// The catalogue searches of the pick dialogs, apart from any window.
//
// The candidate search picks its query from the form of the typed text:
//   a number            → goods whose 编号 begins with it
//   a Latin first letter → goods whose 拼音码 begins with it
//   a trailing "+"       → goods whose 名称 begins with the text before the "+"
//   anything else        → goods whose 名称 contains it
// and, when that finds nothing, goods whose 产地 contains the text. The text
// reaches the engine only as a bound value, with "%", "_" and "\" escaped in
// the LIKE pattern, so it always matches literally. Prefix searches also bind
// an index range, so they read only the matching part of the index; every
// search stops after `limit` rows (the most the candidate list shows).
//
// The optional zero-stock filter keeps only goods that have a stock row with
// 数量 other than 0 in the given warehouse (a negative quantity counts),
// tested in the same statement.
#include <QString>
#include <vector>

namespace jxc {

enum class SearchKind { CodePrefix, PinyinPrefix, NamePrefix, NameContains, OriginContains };

// True when the text reads as a number: optional sign, digits, at most one
// decimal point, at least one digit, nothing else (no blanks, no exponent).
bool readsAsNumber(const QString& text);
// The first query's kind for a non-empty text.
SearchKind searchKindOf(const QString& text);

struct GoodsCandidate {
    QString code;    // 编号, as stored (leading zeros and letters kept)
    QString name;    // 名称
    QString origin;  // 产地
};

struct GoodsQuery {
    QString text;
    bool stockOnly = false;  // the zero-stock filter
    QString warehouse;       // its warehouse
    int limit = 500;
};

// The most candidates one search lists.
inline constexpr int kMaxCandidates = 500;

// Runs the query of the text's form and, when it finds nothing, the origin
// query. `used` receives the kind of the query whose rows were returned.
// An empty text gives nothing. Engine failures throw DbError.
std::vector<GoodsCandidate> searchGoods(const GoodsQuery& q, SearchKind* used = nullptr);

// The list entry: 名称 & "[" & the first six characters of 产地 & "]"; with
// `spaced` a blank before the "[".
QString candidateText(const GoodsCandidate& c, bool spaced);

// ---- The shown goods ------------------------------------------------------

// The catalogue row of a goods item, as the dialogs show and convert it.
struct GoodsItem {
    QString code, name, pinyin, spec, origin, maker, approval, packing;
    QString wholeUnit, looseUnit;
    double ratio = 0;      // 整散比
    QString ratioText;     // 整散比 as shown ("" when empty)
    QString midPackText;   // 中包装 as shown
    double purchase = 0, sale = 0, sale2 = 0, retail = 0;  // per loose unit
    bool purchaseSet = false, saleSet = false, sale2Set = false, retailSet = false;
    bool noBatch = false;  // 无货号
};

// Seeks sFind on the catalogue index sField ("编号", "名称" or "拼音码") of
// g_rsYP, leaving the recordset on the goods found. False when there is none
// (or no catalogue is open). Engine failures throw.
bool seekGoods(const QString& sField, const QString& sFind, GoodsItem* out);

// A price per loose unit converted to `unit`: times 整散比 when unit is the
// goods' 整量单位.
double priceInUnit(const GoodsItem& g, double loosePrice, const QString& unit);

// The stock text: the quantity in its shortest decimal form, the unit,
// "(库房:", the warehouse code and ")", e.g. "12.5盒(库房:01)".
QString stockText(double stock, const QString& unit, const QString& warehouse);
// A number in its shortest decimal form ("12", "3.5", "-2").
QString plainNumber(double v);

}  // namespace jxc
