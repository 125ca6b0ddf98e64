/*
 * Joins a checked four-character prefix to the highest serial found plus one, and reports a
 * refusal as text in the result rather than by throwing.
 */
#include "masterdata/GoodsCode.h"

#include "platform/Value.h"

#include <algorithm>
#include <cmath>

namespace jxc {

const QString kGoodsCodeLengthRefusal =
    QStringLiteral("大类及中类的编码应为1位，小类的编码应为2位，不能生成货品编码！请先修改分类的编号。");
const QString kGoodsSerialsUsedUp =
    QStringLiteral("此小类的货品编码已用到9999，不能再自动生成编码！请选择其它小类或手工输入编号。");

QString goodsCodePrefix(const QString& daLei, const QString& zhongLei, const QString& xiaoLei) {
    return daLei + zhongLei + (xiaoLei.isEmpty() ? QStringLiteral("00") : xiaoLei);
}

GoodsCodeResult nextGoodsCode(const QString& daLei, const QString& zhongLei, const QString& xiaoLei,
                              const QStringList& existingCodes) {
    if (daLei.size() != 1 || zhongLei.size() != 1 || !(xiaoLei.isEmpty() || xiaoLei.size() == 2))
        return {{}, kGoodsCodeLengthRefusal};
    const QString prefix = goodsCodePrefix(daLei, zhongLei, xiaoLei);
    double largest = 0;
    for (const QString& code : existingCodes) {
        if (!code.startsWith(prefix, Qt::CaseInsensitive)) continue;
        // Gaps are not refilled, and letter case does not separate codes: for prefix A100 with
        // A1000001 and a1000007 the largest is 7, so the new code is A1000008.
        largest = std::max(largest, std::floor(Val(code.right(4))));
    }
    if (largest >= kLastGoodsSerial) return {{}, kGoodsSerialsUsedUp};
    const int serial = int(largest) + 1;
    return {prefix + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0')), {}};
}

}  // namespace jxc
