#include "common/Capitals.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace jxc {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kSmallUnits[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};

// The absolute value in fen, rounded half away from zero in decimal after
// taking the value to 15 significant digits; -1 when it is out of range.
long long toFen(double value) {
    const double a = std::fabs(value);
    if (!std::isfinite(a) || a >= 1e16)
        return -1;
    // Decimal places that keep 15 significant digits, at least the three the
    // rounding looks at.
    const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    const int decimals = std::max(3, 15 - intDigits);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
    const std::string text(buf);
    const size_t dot = text.find('.');
    long long fen = std::stoll(text.substr(0, dot)) * 100;
    fen += (text[dot + 1] - '0') * 10 + (text[dot + 2] - '0');
    if (text[dot + 3] >= '5')
        ++fen;
    return fen;
}

// The whole yuan in capitals, without 元. A zero digit (or a run of them)
// between two non-zero digits is read as one 零; 万 and 亿 follow the groups
// that hold a digit.
QString yuanText(long long yuan) {
    const std::string digits = std::to_string(yuan);
    const int n = int(digits.size());
    QString out;
    bool zeroPending = false;
    bool anyAbove100M = false;
    bool groupHasDigit = false;
    for (int i = 0; i < n; ++i) {
        const int pos = n - 1 - i;  // 0 for the ones
        const int d = digits[size_t(i)] - '0';
        if (d == 0) {
            zeroPending = !out.isEmpty();
        } else {
            if (zeroPending)
                out += kDigits[0];
            zeroPending = false;
            out += kDigits[d];
            out += kSmallUnits[pos % 4];
            groupHasDigit = true;
            if (pos >= 8)
                anyAbove100M = true;
        }
        if (pos == 8 && anyAbove100M)
            out += QStringLiteral("亿");
        else if ((pos == 4 || pos == 12) && groupHasDigit)
            out += QStringLiteral("万");
        if (pos % 4 == 0)
            groupHasDigit = false;
    }
    return out;
}

}  // namespace

QString GetDaXie(double amount) {
    const long long fen = toFen(amount);
    if (fen < 0)
        return QString();
    if (fen == 0)
        return QStringLiteral("零元整");
    const long long yuan = fen / 100;
    const int jiao = int(fen / 10 % 10);
    const int fenDigit = int(fen % 10);

    QString out = amount < 0 ? QStringLiteral("负") : QString();
    if (yuan > 0)
        out += yuanText(yuan) + QStringLiteral("元");
    if (jiao > 0)
        out += kDigits[jiao] + QStringLiteral("角");
    else if (yuan > 0 && fenDigit > 0)
        out += kDigits[0];
    if (fenDigit > 0)
        out += kDigits[fenDigit] + QStringLiteral("分");
    else
        out += QStringLiteral("整");
    return out;
}

}  // namespace jxc
