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

}  // namespace jxc
