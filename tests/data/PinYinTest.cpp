// Pinyin initials of goods names from the code-page-936 codes of their
// characters.
#include "data/PinYin.h"

#include <gtest/gtest.h>

using namespace jxc;

TEST(PinYinTest, InitialsOfNames) {
    const struct {
        const char* text;
        const char* initials;
    } cases[] = {
        {"", ""},
        {"货品名录", "hpml"},
        {"阿莫西林胶囊", "amxljn"},
        {"维生素C片 100mg", "wssCp 100mg"},  // ASCII passes unchanged, letter case kept
        {"剖", "p"},                          // no row for pou: falls under po
        {"嗽", "s"},                          // the su row starts at 嗽
        {"迂", "y"},                          // falls under you, the yu row starts at 淤
        {"（新）", "x"},                      // full-width brackets leave no trace
        {"长城", "cc"},                       // a polyphonic character as GB2312 files it
        {"蔻", ""},                           // a level-2 character has no syllable
        {"Ā片", "?p"},                        // not in code page 936: "?"
        {"😀a", "?a"},                        // outside the basic plane: one character, "?"
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPyCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials)) << c.text;
}

TEST(PinYinTest, SyllablesAtTheBoundsOfTheLevel1Range) {
    const struct {
        int code;
        const char* syllable;
    } cases[] = {
        {-20319, "a"},     // 啊, the first level-1 character
        {-10247, "zuo"},   // 座, the last one
        {-20320, ""},      // just below the range
        {-10246, ""},      // just above it
        {0xB140 - 65536, "bao"},  // a GBK extension code between level-1 rows
        {-14646, "po"},    // 剖
        {-13356, "su"},    // 嗽
        {-13355, "su"},    // 苏
        {-11304, "you"},   // 迂
        {-11303, "yu"},    // 淤
        {65, "A"},         // single-byte characters give themselves
        {63, "?"},
        {0, ""},
        {160, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPinYin(c.code), QString::fromUtf8(c.syllable)) << c.code;
}

TEST(PinYinTest, CodesAreThoseOfCodePage936) {
    EXPECT_EQ(GbkCode(u"啊"), -20319);   // 0xB0A1
    EXPECT_EQ(GbkCode(u"座"), -10247);   // 0xD7F9
    EXPECT_EQ(GbkCode(u"a"), 97);
    EXPECT_EQ(GbkCode(u"Ā"), 63);        // unmappable: "?"
    EXPECT_EQ(GbkCode(u"盄"), 0xB140 - 65536);  // a GBK extension character
    EXPECT_EQ(GetPyCode(QString::fromUtf8("盄")), "b");
}
