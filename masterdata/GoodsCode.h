#pragma once
// The goods-code generator: a goods code is the 大类 code (one character),
// the 中类 code (one character), the 小类 code (two characters, "00" for goods
// without a 小类) and a four-digit serial. The next code of a 小类 is the
// largest serial among its existing codes plus one.
//
// A pure function: it reads nothing and reserves nothing; the caller passes
// the codes of the catalogue that begin with the 小类's prefix (others are
// ignored), and the code becomes taken only when the goods item is saved.
#include <QString>
#include <QStringList>

namespace jxc {

struct GoodsCodeResult {
    QString code;      // the next free code; empty when refused
    QString refusal;   // why no code was made; empty when one was made
    bool ok() const { return refusal.isEmpty(); }
};

// The first four characters of every code of a 小类: 大类 & 中类 & 小类, the
// 小类 part "00" when xiaoLei is empty. Lengths are not checked here.
QString goodsCodePrefix(const QString& daLei, const QString& zhongLei, const QString& xiaoLei);

// The next code of the 小类. The serial is the largest whole number read from
// the last four characters of the codes that begin with the prefix (0 when
// there are none) plus one, written with four digits. Refused when a code
// length is wrong (大类 and 中类 one character, 小类 two or none) and when the
// serials of the 小类 are used up: a fifth digit would give codes whose last
// four characters start again at 0001 and so repeat existing codes.
GoodsCodeResult nextGoodsCode(const QString& daLei, const QString& zhongLei, const QString& xiaoLei,
                              const QStringList& existingCodes);

inline constexpr int kLastGoodsSerial = 9999;
extern const QString kGoodsCodeLengthRefusal;
extern const QString kGoodsSerialsUsedUp;

}  // namespace jxc
