#pragma once
// The windows and printed pages name the Chinese fonts of the system they
// were designed on ("宋体", "黑体", "SimSun", ...). Here those names are
// substituted by the CJK fonts installed with the program, so that Chinese
// text is drawn with real glyphs on screen and in printed or PDF output.
#include <QString>

namespace jxc {

// Maps the Chinese font names onto the installed CJK families. Safe to call
// more than once; the start-up calls it before the first window is shown.
void installFontSubstitutions();

// The family to name for Chinese text ("宋体", substituted as above).
QString chineseFontFamily();

// True for a character whose advance simply adds up in a line's width:
// Latin letters, digits and signs (Latin-1 included), Chinese characters and
// punctuation, full-width forms. The sum of such characters' advances is
// never less than the shaped width of a text of them, and without kerning
// the same, so a width can be bounded without shaping the text.
constexpr bool advanceAddsUp(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x100) || (c >= 0x3000 && c < 0x3040)
           || (c >= 0x4E00 && c < 0xA000) || (c >= 0xFF00 && c < 0xFFF0);
}

}  // namespace jxc
