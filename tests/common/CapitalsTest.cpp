#include "common/Capitals.h"

#include <gtest/gtest.h>

namespace jxc {
namespace {

TEST(Capitals, AmountsInWords) {
    const struct {
        double amount;
        const char* words;
    } cases[] = {
        {0.05, "伍分"},
        {0.50, "伍角整"},
        {10, "壹拾元整"},
        {17.5, "壹拾柒元伍角整"},
        {100.02, "壹佰元零贰分"},
        {1409.50, "壹仟肆佰零玖元伍角整"},
        {6007.14, "陆仟零柒元壹角肆分"},
        {107000.53, "壹拾万零柒仟元伍角叁分"},
        {16409.02, "壹万陆仟肆佰零玖元零贰分"},
        {10010, "壹万零壹拾元整"},
        {20000.10, "贰万元壹角整"},
        {100000005, "壹亿零伍元整"},
        {0, "零元整"},
        {-35.5, "负叁拾伍元伍角整"},
        // Rounding to the fen, half away from zero on the decimal value.
        {1.005, "壹元零壹分"},
        {-0.004, "零元整"},
        {0.999, "壹元整"},
        {2.675, "贰元陆角捌分"},
        // Groups of ten thousand and a hundred million.
        {1000000000000.0, "壹万亿元整"},
        {100010000, "壹亿零壹万元整"},
        {3040500600, "叁拾亿零肆仟零伍拾万零陆佰元整"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDaXie(c.amount).toStdString(), c.words) << c.amount;
}

TEST(Capitals, OutOfRangeGivesEmptyText) {
    EXPECT_EQ(GetDaXie(1e16), QString());
    EXPECT_EQ(GetDaXie(std::nan("")), QString());
}

}  // namespace
}  // namespace jxc
