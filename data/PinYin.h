#pragma once
// Pinyin initials of goods names. GB2312's level-1 characters are sorted by
// their pinyin reading, so the syllable of a character follows from its code
// in the Chinese code page (936, GBK): the last syllable whose first code is
// at or below it.
#include <QString>

namespace jxc {

// Builds the syllable table (once for the program's lifetime; later calls
// keep the table already built).
void InitPinYin();

// The code-page-936 code of one character as a signed 16-bit value: a
// single byte as itself, a double-byte code as lead * 256 + trail - 65536.
// A character the code page cannot represent has the code of "?" (63).
int GbkCode(QStringView character);

// The syllable of a character code: the single-byte character itself for
// 0 < code < 160, the pinyin syllable for a level-1 character (codes
// -20319 to -10247), else "".
QString GetPinYin(int code);

// The initials of a text: for each character the first letter of its
// GetPinYin answer; characters with an empty answer add nothing.
// "货品名录" → "hpml", "维生素C片 100mg" → "wssCp 100mg".
QString GetPyCode(const QString& text);

}  // namespace jxc
