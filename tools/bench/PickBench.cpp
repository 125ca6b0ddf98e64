/*
 * Times what a goods search costs per typed letter, against a plain LIKE query for the same text.
 * typedTexts() builds the inputs once; both sides then run through them in the same order and
 * store their codes at the same index, which lets the two vectors be compared at the end. The
 * routine side goes through the program's own look-up and search functions, while the baseline
 * keeps one prepared statement for the whole run.
 */
#include "tools/bench/PickBench.h"

#include "data/Globals.h"
#include "picking/GoodsSearch.h"

#include <algorithm>

namespace jxc::bench {

namespace {

// The texts an operator has typed after each keystroke: every prefix of
// 20 names spread over the catalogue.
QStringList typedTexts() {
    QStringList names;
    RawStatement st(g_db->handle(), QStringLiteral("SELECT \"名称\" FROM \"货品名录\" ORDER BY rowid"));
    int n = 0;
    while (st.step()) {
        // Takes rows 0, 1000, 2000 and so on, so a catalogue of 5500 goods gives 6 names.
        if (n++ % 1000 == 0) names << st.columnText(0);
    }
    QStringList texts;
    for (const QString& name : names.mid(0, 20))
        for (int k = 1; k <= name.size(); ++k) texts << name.left(k);
    return texts;
}

// One keystroke as the dialog runs it; the codes listed.
QStringList keystroke(const QString& text) {
    GoodsItem g;
    // The || stops at the first hit: a text found by the first look-up costs one, a text found by
    // none costs three before the search below.
    const bool shown = seekGoods(QStringLiteral("拼音码"), text, &g) || seekGoods(QStringLiteral("编号"), text, &g) ||
                       seekGoods(QStringLiteral("名称"), text, &g);
    (void)shown;
    QStringList codes;
    for (const GoodsCandidate& c : searchGoods({text, false, {}, kMaxCandidates})) codes << c.code;
    return codes;
}

}  // namespace

ResultRow benchPickSearch(const BenchPlan& plan) {
    const QStringList texts = typedTexts();
    RawStatement bare(g_db->handle(), QStringLiteral("SELECT \"编号\" FROM \"货品名录\" WHERE \"名称\" LIKE ? "
                                                     "ESCAPE '\\' LIMIT ?"));
    std::vector<QStringList> byRoutine(size_t(texts.size())), byHand(size_t(texts.size()));
    Side routine{nullptr, [&] {
                     for (int i = 0; i < texts.size(); ++i) byRoutine[size_t(i)] = keystroke(texts[i]);
                 }};
    Side baseline{nullptr, [&] {
                      for (int i = 0; i < texts.size(); ++i) {
                          QStringList& codes = byHand[size_t(i)];
                          // The slot still holds the codes of the round before; without this they
                          // would pile up.
                          codes.clear();
                          bare.text('%' + likeLiteral(texts[i]) + '%').integer(kMaxCandidates);
                          while (bare.step()) codes << bare.columnText(0);
                          bare.reset();
                      }
                  }};
    ResultRow row = measure("PickSearch", QStringLiteral("%1 keystrokes").arg(texts.size()), int(texts.size()),
                            plan.rounds, routine, baseline);
    // The slowest single keystroke (wall clock), and the same lists on both sides.
    double slowest = 0;
    // A separate pass after measure(); 0.0123 s is reported as 12.3 ms.
    for (const QString& t : texts) slowest = std::max(slowest, timeIt([&] { keystroke(t); }).wall);
    row.check = byRoutine == byHand ? QStringLiteral("ok") : QStringLiteral("lists differ");
    row.check += QStringLiteral(", slowest keystroke %1 ms").arg(slowest * 1000, 0, 'f', 1);
    return row;
}

}  // namespace jxc::bench
