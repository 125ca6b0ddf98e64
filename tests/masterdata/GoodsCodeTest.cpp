// The goods-code generator: the next code of a 小类 from the codes that exist.
#include "masterdata/GoodsCode.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

// Runs nextGoodsCode over a table of category parts and existing codes, and compares both halves
// of its result. A row names either the expected code or the expected refusal and leaves the other
// empty; ok() has to agree with which one it is.
struct CodeCase {
    const char* what;
    QString daLei, zhongLei, xiaoLei;
    QStringList existing;
    QString code;     // expected code; empty when refused
    QString refusal;  // expected refusal
};

// Both ends are included: serials("1101", 1, 9) gives 11010001 to 11010009, after which the case
// expects 11010010.
QStringList serials(const QString& prefix, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

TEST(GoodsCodeTest, NextCodeOfACategory) {
    // Without a 小类 the code has 00 in its place. In the seven-character row 1101005 begins with
    // the prefix 1101 and ends in 1005, so the next code is 11011006.
    const CodeCase cases[] = {
        {"first code, no 小类", "1", "1", "", {}, "11000001", {}},
        {"after the largest serial", "1", "1", "", {"11000002", "11000005", "11000003"}, "11000006", {}},
        {"padding to four digits", "1", "1", "01", serials("1101", 1, 9), "11010010", {}},
        {"other categories ignored", "1", "1", "01", {"11020050", "12010070", "21010090", "11010003"}, "11010004", {}},
        {"seven-character code: its last four count", "1", "1", "01", {"1101005"}, "11011006", {}},
        {"the last serial", "1", "1", "01", {"11019998"}, "11019999", {}},
        {"serials used up", "1", "1", "01", {"11010001", "11019999"}, {}, kGoodsSerialsUsedUp},
        {"大类 of two characters", "12", "1", "01", {}, {}, kGoodsCodeLengthRefusal},
        {"no 中类", "1", "", "01", {}, {}, kGoodsCodeLengthRefusal},
        {"小类 of one character", "1", "1", "1", {}, {}, kGoodsCodeLengthRefusal},
        {"小类 of three characters", "1", "1", "001", {}, {}, kGoodsCodeLengthRefusal},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const GoodsCodeResult r = nextGoodsCode(c.daLei, c.zhongLei, c.xiaoLei, c.existing);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.ok(), c.refusal.isEmpty());
    }
}

}  // namespace
