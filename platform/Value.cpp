/*
 * Turns numbers, money and dates into text and back by VB's Val and Format rules, rounding on
 * decimal digits instead of binary fractions. A double is reduced to 15 significant digits, and
 * formatting, RoundTo and Currency round that digit string. Typed text is tried as an & number
 * first, then scanned for a leading decimal number, which becomes a double in Val and an exact
 * Decimal in Currency::fromText. Money is counted in ten-thousandths, worked out in 128 bits and
 * then either clamped to 64 bits or refused with MoneyOverflow. Date formats are cut into tokens
 * first, because the meaning of m depends on its neighbours.
 */
#include "platform/Value.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace jxc {

namespace {

// ---------------------------------------------------------------------------
// Decimal numbers as digit strings, so that rounding is done in decimal.
//
// value = (neg ? -1 : 1) × 0.d1 d2 d3 … × 10^point; that is, `point` digits
// stand before the decimal point (it may be ≤ 0 or beyond the digit count).
// `digits` has no leading or trailing zeros; zero is the empty string.
struct Decimal {
    // Cleared by normalize() when the digits run out, so a zero never carries a minus sign.
    bool neg = false;
    std::string digits;
    // 12.5 is "125" with point 2, 1200 is "12" with point 4, and 0.005 is "5" with point -2.
    int point = 0;

    bool isZero() const { return digits.empty(); }

    // Restores the form the other methods count on and must run after any change that can leave
    // zeros at either end. "00.50" arrives as "0050" with point 2; dropping two leading zeros
    // gives "50" with point 0, and the trailing zero goes too, leaving "5", which is 0.5.
    void normalize() {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        if (lead) {
            digits.erase(0, lead);
            // A leading zero takes up a place before the point, so removing it moves the point;
            // trailing zeros can go without touching it.
            point -= static_cast<int>(lead);
        }
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        // Zero has a single form, so isZero() needs to look at the digits alone.
        if (digits.empty()) {
            point = 0;
            neg = false;
        }
    }

    // Round to `decimals` places after the point: half away from zero, or
    // half to the even neighbour.
    void roundTo(int decimals, bool halfEven = false) {
        if (digits.empty())
            return;
        // The number of digits that survive. 12.345 to two places is "12345" with point 2, so 4
        // digits stay, the fifth is a 5, and "1234" goes up to "1235", that is 12.35.
        const long keepL = static_cast<long>(point) + decimals;
        if (keepL >= static_cast<long>(digits.size()))
            return;
        // The value is below a tenth of the last place kept, so it cannot reach a half and becomes
        // zero.
        if (keepL < 0) {
            digits.clear();
            normalize();
            return;
        }
        const auto keep = static_cast<std::size_t>(keepL);
        // When no digit is kept, the first digit still decides: 0.7 to no places goes up to 1. For
        // an exact half under halfEven the digit before it must be odd to go up: at four places
        // 0.00015 becomes 0.0002, while 0.00005 has nothing before it and becomes 0.
        bool up = digits[keep] >= '5';
        // digits has no trailing zeros: a '5' that is the last digit is an exact half.
        if (halfEven && digits[keep] == '5' && keep + 1 == digits.size())
            up = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
        digits.resize(keep);
        if (up) {
            long i = static_cast<long>(keep) - 1;
            // Carries through nines. 9.99 to one place keeps "99", which turns into "00"; a 1 is
            // then put in front and the point moves, giving 10.
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
        // The carry leaves zeros at the end, and cutting can expose others, so the form is
        // restored here.
        normalize();
    }

    // Digits before the point, without leading zeros ("" for a value below 1).
    std::string integerDigits() const {
        if (point <= 0)
            return {};
        std::string s = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(point)));
        // The zeros that normalize() dropped are put back: "12" with point 4 gives "1200".
        if (static_cast<std::size_t>(point) > digits.size())
            s.append(static_cast<std::size_t>(point) - digits.size(), '0');
        return s;
    }

    // The first n digits after the point.
    std::string fractionDigits(int n) const {
        std::string s;
        s.reserve(static_cast<std::size_t>(std::max(n, 0)));
        // Cuts without rounding, so callers round first or ask for as many digits as there are.
        // Places outside the stored digits read as 0: 0.005 has point -2, so the first two places
        // are zeros and the third is the 5.
        for (int i = 0; i < n; ++i) {
            const long idx = static_cast<long>(point) + i;
            if (idx < 0 || idx >= static_cast<long>(digits.size()))
                s.push_back('0');
            else
                s.push_back(digits[static_cast<std::size_t>(idx)]);
        }
        return s;
    }
};

// The double taken to 15 significant decimal digits, as VB does before it
// formats or converts a Double.
Decimal decimalFromDouble(double v) {
    Decimal d;
    // Infinities and NaN come out as zero here; a caller that must tell them apart has to test
    // before calling.
    if (!std::isfinite(v) || v == 0.0)
        return d;
    d.neg = v < 0;
    char buf[64];
    // One digit before the point and 14 after it make the 15. This removes the binary error before
    // any rounding: 2.675 is stored slightly below its decimal value, but gives "2675" here and so
    // rounds to 2.68.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    // d.dddddddddddddde±XX: the digits without the point, then the exponent.
    const char* e = std::find(buf, res.ptr, 'e');
    d.digits.assign(buf, 1);
    if (e - buf > 2)
        d.digits.append(buf + 2, size_t(e - buf - 2));
    // from_chars does not take a leading plus sign, so it is stepped over; a minus is left for it
    // to read.
    const char* expText = e + 1 < res.ptr && e[1] == '+' ? e + 2 : e + 1;
    int exp = 0;
    std::from_chars(expText, res.ptr, exp);
    // Scientific form has one digit before the point, while this form has none, hence the extra 1.
    d.point = exp + 1;
    d.normalize();
    return d;
}

// An exact decimal from a cleaned numeric text: [sign] digits [. digits] [e [sign] digits].
Decimal decimalFromText(const std::string& s) {
    // Reads what scanLeadingNumber or a checked pattern hands over and keeps all its digits,
    // unlike the way through a double. Characters after the number are ignored.
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        d.neg = s[i] == '-';
        ++i;
    }
    // Leading zeros are counted as well; normalize() takes them out of the point again.
    int intCount = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        d.digits.push_back(s[i++]);
        ++intCount;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            d.digits.push_back(s[i++]);
    }
    long exp = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            eneg = s[i] == '-';
            ++i;
        }
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // The exponent stops growing at six digits, which keeps it within an int, while the
            // remaining digits are still stepped over.
            if (exp < 100000)
                exp = exp * 10 + (s[i] - '0');
            ++i;
        }
        if (eneg)
            exp = -exp;
    }
    // "12.5e3" has digits "125", two of them before the point, so the point becomes 5 and the
    // value 12500.
    d.point = intCount + static_cast<int>(exp);
    d.normalize();
    return d;
}

// A carriage return is not among them, so it ends a number.
bool isValBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// QChar::isDigit would also take digits of other scripts, which could not be narrowed to char as
// the scanners do.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The leading number of a text as VB's Val reads it, cleaned of blanks:
// "-12.5e3". Empty when the text begins with no digit.
std::string scanLeadingNumber(const QString& text) {
    const int n = static_cast<int>(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && isValBlank(text[i]))
            ++i;
    };
    std::string out;
    skipBlanks();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            out.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    bool seenPoint = false;
    // Blanks are skipped between digits too, so "1 2.5" reads as 12.5. A second point ends the
    // number: "1.2.3" reads as 1.2.
    for (;;) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            out.push_back(static_cast<char>(c.unicode()));
            anyDigit = true;
            ++i;
        } else if (c == u'.' && !seenPoint) {
            out.push_back('.');
            seenPoint = true;
            ++i;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number, so "-" and "." give the empty string.
    if (!anyDigit)
        return {};
    // Exponent: e, E, d or D, an optional sign and at least one digit.
    if (i < n) {
        const QChar c = text[i];
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
            // The exponent is read ahead with its own index and text, and is added once a digit
            // has been found. "12e" and "12e+" therefore stay 12 instead of becoming unreadable.
            int j = i + 1;
            while (j < n && isValBlank(text[j]))
                ++j;
            // The letter d is written as e, since the readers that follow know no other exponent
            // mark.
            std::string exp = "e";
            if (j < n && (text[j] == u'+' || text[j] == u'-')) {
                exp.push_back(static_cast<char>(text[j].unicode()));
                ++j;
            }
            bool expDigit = false;
            for (;;) {
                while (j < n && isValBlank(text[j]))
                    ++j;
                if (j < n && isAsciiDigit(text[j])) {
                    exp.push_back(static_cast<char>(text[j].unicode()));
                    expDigit = true;
                    ++j;
                } else {
                    break;
                }
            }
            if (expDigit)
                out += exp;
        }
    }
    return out;
}

// "&H…" / "&O…" / "&…" (octal) at the start of the text; false when absent.
bool scanRadixNumber(const QString& text, double* result) {
    // A true result means that the text starts with &, even when no digit follows, and the caller
    // must then not try the decimal scan.
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n && isValBlank(text[i]))
        ++i;
    if (i >= n || text[i] != u'&')
        return false;
    ++i;
    int radix = 8;
    if (i < n && (text[i] == u'H' || text[i] == u'h')) {
        radix = 16;
        ++i;
    } else if (i < n && (text[i] == u'O' || text[i] == u'o')) {
        ++i;
    }
    // Gathered unsigned and given its sign at the end by size: &HFFFF becomes -1, while &H10000 is
    // 65536.
    quint64 v = 0;
    bool any = false;
    for (; i < n; ++i) {
        if (isValBlank(text[i]))
            continue;
        // The conversion gives 0 for a character that is no hex digit; the test below decides
        // whether the result is used.
        const int digit = QStringView(text).mid(i, 1).toInt(nullptr, 16);
        const bool isDigit = radix == 16 ? (isAsciiDigit(text[i]) || (text[i].toLower() >= u'a' && text[i].toLower() <= u'f'))
                                         : (text[i] >= u'0' && text[i] <= u'7');
        if (!isDigit)
            break;
        any = true;
        // Multiplying by 16 could now exceed 64 bits, so reading stops and the remaining digits
        // are dropped.
        if (v > (std::numeric_limits<quint64>::max() >> 4))
            break;
        v = v * static_cast<quint64>(radix) + static_cast<quint64>(digit);
    }
    if (!any) {
        *result = 0;
        return true;
    }
    // VB: a value that fits in 16 bits is an Integer, in 32 bits a Long.
    if (v <= 0xFFFFu)
        *result = static_cast<qint16>(static_cast<quint16>(v));
    else if (v <= 0xFFFFFFFFu)
        *result = static_cast<qint32>(static_cast<quint32>(v));
    else
        *result = static_cast<double>(v);
    return true;
}

}  // namespace

// Tries a short plain number, then the & forms, then the general scan. Text without a leading
// number gives 0, and so does a number too large for a double, so the result is always finite.
double Val(const QString& text) {
    // A cell that holds nothing but a plain number ("12", "-3.5") is its own
    // cleaned text: read it without the scans below (a grid reads many).
    if (text.size() <= 24) {
        // As long as the size limit above, so the copy below cannot run past its end.
        char plain[24];
        int digits = 0, points = 0;
        bool simple = !text.isEmpty();
        for (qsizetype i = 0; i < text.size() && simple; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u'0' && c <= u'9') ++digits;
            else if (c == u'.') ++points;
            else if (c != u'-' || i != 0) simple = false;
            plain[i] = char(c);
        }
        // A lone "-", a lone "." or two points fail here and go on to the scans, which read as
        // much of the text as forms a number.
        if (simple && digits > 0 && points <= 1) {
            // The standard reader is correctly rounded, as the one below is,
            // and needs no copy of the text.
            double read = 0;
            const auto res = std::from_chars(plain, plain + text.size(), read);
            if (res.ec == std::errc() && res.ptr == plain + text.size()) return std::isfinite(read) ? read : 0.0;
            bool ok = false;
            // fromRawData does not copy, so this array must not outlive the stack buffer; here it
            // lasts for the one call.
            const double v = QByteArray::fromRawData(plain, int(text.size())).toDouble(&ok);
            return ok && std::isfinite(v) ? v : 0.0;
        }
    }
    double radixValue = 0;
    // Must come before the decimal scan, which stops at the & and would read the text as having no
    // number.
    if (scanRadixNumber(text, &radixValue))
        return radixValue;
    const std::string s = scanLeadingNumber(text);
    if (s.empty())
        return 0.0;
    bool ok = false;
    const double v = QByteArray::fromStdString(s).toDouble(&ok);
    if (!std::isfinite(v))
        return 0.0;
    return ok ? v : 0.0;
}

// ---------------------------------------------------------------------------
// Number formats

namespace {

// Splits a format at ';' outside quotes and escapes.
QStringList splitSections(const QString& fmt) {
    // Quotes and backslashes stay in the pieces, because formatSection interprets them again. The
    // list has at least one entry, even for an empty format, which lets Format take the first
    // without a check.
    QStringList out;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (inQuote) {
            cur += c;
            if (c == u'"')
                inQuote = false;
        } else if (c == u'"') {
            cur += c;
            inQuote = true;
        } else if (c == u'\\' && i + 1 < fmt.size()) {
            cur += c;
            cur += fmt[++i];
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// One step of a number section: a digit placeholder, the decimal point, or text to copy.
// formatSection makes at most one Point; later points become literals.
struct NumToken {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;  // Literal only
};

// The plain decimal text of d: a minus sign when negative, the integer
// digits (at least "0"), then the point and every fraction digit.
std::string plainText(const Decimal& d) {
    if (d.isZero())
        return "0";
    std::string out = d.neg ? "-" : "";
    const std::string ip = d.integerDigits();
    out += ip.empty() ? "0" : ip;
    // Negative or zero when the digits end at or before the point: 1200 gives 2 - 4 = -2 and no
    // fraction, while 0.005 gives 1 + 2 = 3 places.
    const int fracCount = static_cast<int>(d.digits.size()) - d.point;
    if (fracCount > 0)
        out += '.' + d.fractionDigits(fracCount);
    return out;
}

QString generalNumber(double value) {
    // Fifteen significant digits, correctly rounded, trailing zeros dropped,
    // always in plain decimal form: a cell the program fills must hold what
    // its own number check takes, so there is no exponent form (1E-05,
    // 1E+20) as VB's general form would give.
    if (value != 0.0) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
        // The general form switches to an exponent below 0.0001 and from 1E+15 on. Such values
        // fall through and are spelled out from the digit string, so 0.00001 is written in full.
        if (res.ec == std::errc() && std::find(buf, res.ptr, 'e') == res.ptr)
            return QString::fromLatin1(buf, int(res.ptr - buf));
    }
    const std::string out = plainText(decimalFromDouble(value));
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Cuts the section into tokens, rounds to the places it offers, then fills the integer side from
// the right and the fraction from the left. 1234.5 in "#,##0.00" places 4, 3, 2, then a comma and
// 1, and adds ".50", giving "1,234.50". The caller passes the absolute value and says separately
// whether a minus is wanted.
QString formatSection(double absValue, bool minus, const QString& section) {
    std::vector<NumToken> tokens;
    bool grouping = false;
    bool percent = false;
    bool seenPoint = false;
    bool seenIntPlaceholder = false;
    auto addLiteral = [&](const QString& s) {
        if (!tokens.empty() && tokens.back().kind == NumToken::Literal)
            tokens.back().text += s;
        else
            tokens.push_back({NumToken::Literal, s});
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            // A quote that is never closed makes the rest of the section literal text.
            const int end = section.indexOf(u'"', i + 1);
            const int stop = end < 0 ? static_cast<int>(section.size()) : end;
            addLiteral(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                addLiteral(QString(section[++i]));
        } else if (c == u'0' || c == u'#') {
            tokens.push_back({c == u'0' ? NumToken::Zero : NumToken::Hash, {}});
            if (!seenPoint)
                seenIntPlaceholder = true;
        } else if (c == u'.' && !seenPoint) {
            tokens.push_back({NumToken::Point, {}});
            seenPoint = true;
        } else if (c == u',') {
            // A comma among the integer placeholders turns on grouping; VB
            // never shows a comma of the format itself.
            if (!seenPoint && seenIntPlaceholder)
                grouping = true;
        } else if (c == u'%') {
            percent = true;
            addLiteral(QStringLiteral("%"));
        } else {
            addLiteral(QString(c));
        }
    }

    // Splits the tokens at the point. Without a point all of them belong to the integer side and
    // the fraction list is empty.
    auto pointIt = std::find_if(tokens.begin(), tokens.end(), [](const NumToken& t) { return t.kind == NumToken::Point; });
    const bool hasPoint = pointIt != tokens.end();
    std::vector<NumToken> intTokens(tokens.begin(), pointIt);
    std::vector<NumToken> fracTokens(hasPoint ? pointIt + 1 : tokens.end(), tokens.end());

    // fracPlaces sets the rounding; minFrac is the position of the last 0 placeholder, up to which
    // zeros must be shown. In "0.#0#" these are 3 and 2.
    int fracPlaces = 0;
    int minFrac = 0;
    for (const auto& t : fracTokens) {
        if (t.kind == NumToken::Zero || t.kind == NumToken::Hash) {
            ++fracPlaces;
            if (t.kind == NumToken::Zero)
                minFrac = fracPlaces;
        }
    }

    Decimal d = decimalFromDouble(absValue);
    d.neg = false;
    // Moving the point multiplies by 100 exactly, and must happen before the rounding: 0.125 in
    // "0.0%" becomes "12.5%". Several percent signs still multiply once.
    if (percent && !d.isZero())
        d.point += 2;
    d.roundTo(fracPlaces);
    // Tested after rounding, so -0.001 in "#,##0.00" shows "0.00" without a minus.
    if (d.isZero())
        minus = false;

    const std::string intDigits = d.integerDigits();
    std::string fracDigits = d.fractionDigits(fracPlaces);
    // Drops zeros that stand in # places, as far back as the last 0 placeholder: 1.5 in "0.0#"
    // stays "1.5".
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0')
        fracDigits.pop_back();

    // Integer part, built from the right.
    int leftmostPlaceholder = -1;
    // The leftmost placeholder takes all the digits still left, so a number longer than its format
    // loses none: 1234 in "00" gives "1234".
    for (int k = 0; k < static_cast<int>(intTokens.size()); ++k) {
        if (intTokens[k].kind != NumToken::Literal) {
            leftmostPlaceholder = k;
            break;
        }
    }
    QString rev;  // reversed
    int emitted = 0;
    int next = static_cast<int>(intDigits.size()) - 1;  // next digit to place, from the right
    auto emitDigit = [&](char ch) {
        // The comma is added just before a further digit, so none can stand at the front: 123
        // stays "123".
        if (grouping && emitted > 0 && emitted % 3 == 0)
            rev += u',';
        rev += QChar(ch);
        ++emitted;
    };
    for (int k = static_cast<int>(intTokens.size()) - 1; k >= 0; --k) {
        const NumToken& t = intTokens[k];
        // Literals are added backwards as well, because the whole text is turned round at the end.
        if (t.kind == NumToken::Literal) {
            for (int j = static_cast<int>(t.text.size()) - 1; j >= 0; --j)
                rev += t.text[j];
            continue;
        }
        if (k == leftmostPlaceholder) {
            if (next < 0) {
                if (t.kind == NumToken::Zero)
                    emitDigit('0');
            }
            while (next >= 0)
                emitDigit(intDigits[static_cast<std::size_t>(next--)]);
        } else if (next >= 0) {
            emitDigit(intDigits[static_cast<std::size_t>(next--)]);
        } else if (t.kind == NumToken::Zero) {
            emitDigit('0');
        }
    }
    QString intPart(rev.size(), QChar());
    for (int k = 0; k < rev.size(); ++k)
        intPart[k] = rev[rev.size() - 1 - k];
    // ".00" is such a format: 12.5 gives "12.50".
    if (leftmostPlaceholder < 0 && next >= 0) {
        // No integer placeholder: the integer digits stand before the point.
        intPart += QString::fromStdString(intDigits);
    }

    QString fracPart;
    int placed = 0;
    for (const auto& t : fracTokens) {
        if (t.kind == NumToken::Literal) {
            fracPart += t.text;
        } else {
            // A # with no digit left adds nothing, while a 0 still shows a zero.
            if (placed < static_cast<int>(fracDigits.size()))
                fracPart += QChar(fracDigits[static_cast<std::size_t>(placed)]);
            else if (t.kind == NumToken::Zero)
                fracPart += u'0';
            ++placed;
        }
    }

    QString out;
    // The minus stands before the whole section, literals included: -5 in "x0" gives "-x5".
    if (minus)
        out += u'-';
    out += intPart;
    // The point is shown whenever the format has one, even with no digit after it: 5 in "0.##"
    // gives "5.".
    if (hasPoint)
        out += u'.';
    out += fracPart;
    return out;
}

// The places of a plain fixed format ("0", "0.0", "0.00", ...), else -1.
int plainFixedPlaces(const QString& fmt) {
    // "0." is turned down, because formatSection shows its trailing point and fixedNumber would
    // not.
    const qsizetype n = fmt.size();
    if (n == 0 || fmt[0] != u'0')
        return -1;
    if (n == 1)
        return 0;
    if (fmt[1] != u'.' || n == 2)
        return -1;
    for (qsizetype i = 2; i < n; ++i)
        if (fmt[i] != u'0')
            return -1;
    return int(n - 2);
}

// Declared ahead because fixedNumber hands over to it and it is defined further down.
QString fixedNumberLong(double value, int places);

// A plain fixed format: the text formatSection gives for it, without taking
// the format apart (lists, documents and reports show thousands of such
// cells). Worked in a buffer on the stack: the value's 15 significant
// digits, rounded half away from zero to the places.
QString fixedNumber(double value, int places) {
    // digits, n and point follow the same rules as Decimal. Fifteen digits are stored at most and
    // a carry can add one, so 20 is enough. Any change in the rounding here has to be made in
    // Decimal::roundTo too, or equal values would show differently in different formats.
    char digits[20];
    int n = 0, point = 0;
    const double a = std::fabs(value);
    if (a != 0.0 && std::isfinite(a)) {
        char buf[32];
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
        const char* e = std::find(buf, res.ptr, 'e');
        digits[n++] = buf[0];
        for (const char* p = buf + 2; p < e; ++p) digits[n++] = *p;
        int exp = 0;
        std::from_chars(e + 1 < res.ptr && e[1] == '+' ? e + 2 : e + 1, res.ptr, exp);
        point = exp + 1;
        while (n > 0 && digits[n - 1] == '0') --n;
    }
    // keep is the number of digits that stay. 2.675 to two places has point 1, so 3 stay, the
    // fourth is a 5, and "267" becomes "268", shown as "2.68". A negative keep means too small to
    // round up, and no digit is left.
    if (const long keep = long(point) + places; n > 0 && keep < n) {
        const bool up = keep >= 0 && digits[keep] >= '5';
        n = int(std::max(keep, 0L));
        if (up) {
            int i = n - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            // All the kept digits were nines, or none was kept, so the number grows by one place
            // in front, as 9.99 becomes 10.0 at one place.
            if (i < 0) {
                std::memmove(digits + 1, digits, size_t(n));
                digits[0] = '1';
                ++n;
                ++point;
            } else {
                ++digits[i];
            }
        }
        while (n > 0 && digits[n - 1] == '0') --n;
    }
    // Up to 309 digits before the point, the places after it.
    const long length = 1 + std::max(point, 1) + 1 + places;
    // Counts sign, integer digits, point and places. The largest double leaves room for 89 places
    // in the buffer; longer results are built in a string.
    if (length > 400) return fixedNumberLong(value, places);
    char out[400];
    int o = 0;
    // No digits left means that the value rounded to zero, which is shown without a minus.
    if (value < 0 && n > 0) out[o++] = '-';
    if (point <= 0 || n == 0) {
        out[o++] = '0';
    } else {
        for (int i = 0; i < point; ++i) out[o++] = i < n ? digits[i] : '0';
    }
    if (places > 0) {
        out[o++] = '.';
        for (int i = 0; i < places; ++i) {
            // Places before the first stored digit or after the last are zeros: 0.005 has point
            // -2, so its 5 is found at the third place.
            const long at = long(point) + i;
            out[o++] = n > 0 && at >= 0 && at < n ? digits[at] : '0';
        }
    }
    return QString::fromLatin1(out, o);
}

// The same for a format of many places, through the general decimal.
QString fixedNumberLong(double value, int places) {
    // The sign is taken from value, since the decimal is made from the absolute value; a result
    // rounded to zero gets none.
    Decimal d = decimalFromDouble(std::fabs(value));
    d.roundTo(places);
    std::string out = value < 0 && !d.isZero() ? "-" : "";
    const std::string whole = d.integerDigits();
    out += whole.empty() ? "0" : whole;
    if (places > 0)
        out += '.' + d.fractionDigits(places);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

}  // namespace

QString Format(double value, const QString& fmt) {
    // Infinities and NaN are shown as zero.
    if (!std::isfinite(value))
        value = 0;
    // Tried first, since such formats need neither the name comparison nor the splitting.
    if (const int places = plainFixedPlaces(fmt); places >= 0)
        return fixedNumber(value, places);
    // Trimmed and lowered for comparing names; the sections below use the format as given, so its
    // blanks and capitals are kept.
    const QString named = fmt.trimmed().toLower();
    if (fmt.isEmpty() || named == u"general number")
        return generalNumber(value);
    if (named == u"fixed")
        return Format(value, QStringLiteral("0.00"));
    if (named == u"standard")
        return Format(value, QStringLiteral("#,##0.00"));
    if (named == u"percent")
        return Format(value, QStringLiteral("0.00%"));

    const QStringList sections = splitSections(fmt);
    // A negative section gets the absolute value and no minus, so it has to show the sign itself:
    // -5 in "0;(0)" gives "(5)". When that section is empty, the first one is used with a minus.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(-value, false, sections[1]);
    // Tests the value before rounding, so a small value that rounds to zero still uses the section
    // of its sign.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0, false, sections[2]);
    return formatSection(std::fabs(value), value < 0, sections[0]);
}

// ---------------------------------------------------------------------------
// Date formats

namespace {

// One run of the same format letter with its length, or a stretch of literal text. "yyyy-mm-dd"
// becomes y4, "-", m2, "-", d2.
struct DateToken {
    char kind;  // 'y','m','d','h','n','s','q','w' or 'L' (literal)
    int count;
    QString text;
};

std::vector<DateToken> tokenizeDate(const QString& fmt) {
    std::vector<DateToken> out;
    auto addLiteral = [&](const QString& s) {
        if (!out.empty() && out.back().kind == 'L')
            out.back().text += s;
        else
            out.push_back({'L', 0, s});
    };
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const int end = fmt.indexOf(u'"', i + 1);
            const int stop = end < 0 ? static_cast<int>(fmt.size()) : end;
            addLiteral(fmt.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < fmt.size())
                addLiteral(QString(fmt[++i]));
        } else if (lc == u'y' || lc == u'm' || lc == u'd' || lc == u'h' || lc == u'n' || lc == u's' || lc == u'q' ||
                   lc == u'w') {
            // Letters of either case belong to the same run. The index is left on the last of
            // them, because the loop itself steps on.
            int j = i;
            while (j < fmt.size() && fmt[j].toLower() == lc)
                ++j;
            out.push_back({static_cast<char>(lc.unicode()), j - i, {}});
            i = j - 1;
        } else {
            addLiteral(QString(c));
        }
    }
    return out;
}

QString pad2(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

}  // namespace

QString FormatDate(const QDateTime& value, const QString& vbFmt) {
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    const std::vector<DateToken> tokens = tokenizeDate(vbFmt);
    // A fixed locale, so month and day names come out in Chinese whatever the system's language.
    const QLocale zh(QLocale::Chinese, QLocale::China);

    // Looks past literals for the nearest field on one side, so the ":" in "hh:mm" does not hide
    // the hour. Returns 0 at either end, which matches no field.
    auto neighbourKind = [&](int from, int step) -> char {
        for (int k = from + step; k >= 0 && k < static_cast<int>(tokens.size()); k += step) {
            if (tokens[k].kind != 'L')
                return tokens[k].kind;
        }
        return 0;
    };

    QString out;
    for (int k = 0; k < static_cast<int>(tokens.size()); ++k) {
        const DateToken& t = tokens[k];
        switch (t.kind) {
        case 'L':
            out += t.text;
            break;
        case 'y':
            // Four or more letters give the full year, two or three the last two digits, and a
            // single y the day of the year.
            if (t.count >= 4)
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
            else if (t.count >= 2)
                out += pad2(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
            break;
        // One or two m's are minutes straight after an hour or straight before seconds, and a
        // month otherwise: "hh:mm" gives minutes, "yyyy-mm" a month. Longer runs are month names
        // wherever they stand.
        case 'm': {
            const bool minute = t.count <= 2 && (neighbourKind(k, -1) == 'h' || neighbourKind(k, +1) == 's');
            const int v = minute ? time.minute() : date.month();
            if (t.count == 1)
                out += QString::number(v);
            else if (t.count == 2)
                out += pad2(v);
            else
                out += zh.monthName(date.month(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        }
        case 'd':
            if (t.count == 1)
                out += QString::number(date.day());
            else if (t.count == 2)
                out += pad2(date.day());
            else
                out += zh.dayName(date.dayOfWeek(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'h':
            out += t.count == 1 ? QString::number(time.hour()) : pad2(time.hour());
            break;
        case 'n':
            out += t.count == 1 ? QString::number(time.minute()) : pad2(time.minute());
            break;
        case 's':
            out += t.count == 1 ? QString::number(time.second()) : pad2(time.second());
            break;
        case 'q':
            // Whole-number division groups the months by three: August is (8 - 1) / 3 + 1 = 3.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 + 1 makes Sunday 1 and Monday becomes 2.
        case 'w':
            // VB: 1 = Sunday … 7 = Saturday.
            out += QString::number(date.dayOfWeek() % 7 + 1);
            break;
        }
    }
    return out;
}

// A date alone is taken as midnight, so hour, minute and second fields show zeros.
QString FormatDate(const QDate& value, const QString& vbFmt) {
    if (!value.isValid())
        return QString();
    return FormatDate(QDateTime(value, QTime(0, 0, 0)), vbFmt);
}

// The shortest digits that read back as the same double, without an exponent. generalNumber stops
// at 15 digits instead: 0.1 + 0.2 is "0.30000000000000004" here and "0.3" there.
QString exactNumberText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }

double RoundTo(double value, int places) {
    // Returned as it came, because the decimal form would turn it into zero.
    if (!std::isfinite(value))
        return value;
    Decimal d = decimalFromDouble(value);
    d.roundTo(places);
    // Going through text gives the double nearest to the rounded decimal, where scaling by a power
    // of ten would bring in binary error: 2.675 to two places is 2.68. Negative places round whole
    // digits: 1234 to -2 places is 1200.
    const std::string text = plainText(d);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

// ---------------------------------------------------------------------------
// Currency

namespace {

// The limits of the 64-bit count of ten-thousandths, so the largest amount is
// 922337203685477.5807.
constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinUnits = std::numeric_limits<std::int64_t>::min();

// Takes the sum or difference in 128 bits, where two 64-bit counts cannot overflow, and holds it
// at the nearer limit.
std::int64_t saturate(__int128 v) {
    if (v > kMaxUnits)
        return kMaxUnits;
    if (v < kMinUnits)
        return kMinUnits;
    return static_cast<std::int64_t>(v);
}

// The ten-thousandths of d rounded to four decimals, unbounded (a value with
// more than 20 integer digits gives nullopt).
std::optional<__int128> unitsOf(Decimal d, bool halfEven) {
    // Works on its own copy, so the caller's decimal keeps its digits.
    d.roundTo(4, halfEven);
    if (d.isZero())
        return 0;
    const std::string ip = d.integerDigits();
    // Twenty integer digits and four decimals fit well within 128 bits, so the loops below cannot
    // overflow.
    if (ip.size() > 20)
        return std::nullopt;
    __int128 v = 0;
    for (char ch : ip)
        v = v * 10 + (ch - '0');
    // Appending exactly four decimals scales by 10000: 12.34 goes from 12 to 123400.
    for (char ch : d.fractionDigits(4))
        v = v * 10 + (ch - '0');
    return d.neg ? -v : v;
}

std::int64_t unitsFromDecimal(const Decimal& d) {
    const std::optional<__int128> v = unitsOf(d, false);
    // Too many digits to count is clamped to the limit on the value's own side of zero.
    if (!v)
        return d.neg ? kMinUnits : kMaxUnits;
    return saturate(*v);
}

// The counterpart of saturate for amounts that must not be changed silently: it throws instead of
// clamping.
std::int64_t checkedUnits(__int128 v) {
    if (v > kMaxUnits || v < kMinUnits)
        throw MoneyOverflow();
    return static_cast<std::int64_t>(v);
}

}  // namespace

MoneyOverflow::MoneyOverflow()
    : std::overflow_error(std::string("金额超出范围（金额的绝对值必须小于 ") + kMoneyBoundText + "）!") {}

bool fitsMoney(const QString& text) {
    double radixValue = 0;
    if (scanRadixNumber(text, &radixValue))
        return true;  // at most 64 bits of digits, read as a double below the bound
    const std::string s = scanLeadingNumber(text);
    // Text without a number counts as zero and fits.
    if (s.empty())
        return true;
    // The typed digits are checked exactly first, then again through the double, because 15
    // significant digits can push an amount over the limit. "922337203685477.5807" passes here,
    // but its double rounds to 922337203685478 and is refused below.
    const std::optional<__int128> typed = unitsOf(decimalFromText(s), true);
    if (!typed || *typed > kMaxUnits || *typed < kMinUnits)
        return false;
    try {
        Currency::fromDoubleEven(Val(text));
        return true;
    } catch (const MoneyOverflow&) {
        return false;
    }
}

// Rounds halves away from zero and clamps what is too large; infinities and NaN become zero.
Currency Currency::fromDouble(double value) {
    return fromUnits(unitsFromDecimal(decimalFromDouble(value)));
}

// Rounds an exact half to the even neighbour and throws where fromDouble clamps. 0.00025 gives
// 0.0002 here and 0.0003 there.
Currency Currency::fromDoubleEven(double value) {
    // Has to come first, because decimalFromDouble would turn these values into zero.
    if (!std::isfinite(value))
        throw MoneyOverflow();
    const std::optional<__int128> v = unitsOf(decimalFromDouble(value), true);
    if (!v)
        throw MoneyOverflow();
    return fromUnits(checkedUnits(*v));
}

// Decimal text does not pass through a double, so amounts of more than 15 digits keep their last
// places. An & number does, since scanRadixNumber delivers one.
Currency Currency::fromText(const QString& text) {
    double radixValue = 0;
    if (scanRadixNumber(text, &radixValue))
        return fromDouble(radixValue);
    const std::string s = scanLeadingNumber(text);
    if (s.empty())
        return {};
    return fromUnits(unitsFromDecimal(decimalFromText(s)));
}

QString Currency::toFixedString() const {
    const bool neg = units_ < 0;
    // Work in unsigned to handle the minimum value.
    const unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(units_) : static_cast<unsigned long long>(units_);
    // The sign is written apart from the digits, because an integer part of 0 could not carry it:
    // -5 units is "-0.0005". The remainder is padded to four digits, so 10050 units is "1.0050".
    return QStringLiteral("%1%2.%3")
        .arg(neg ? QStringLiteral("-") : QString())
        .arg(a / 10000ULL)
        .arg(static_cast<qulonglong>(a % 10000ULL), 4, 10, QChar(u'0'));
}

QString Currency::toString() const {
    QString s = toFixedString();
    // Stops at the point at the latest, so zeros of the integer part stay: "100.0000" becomes
    // "100." and then "100".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

// Sums beyond the range stay at the limit; plusChecked throws in that case.
Currency Currency::operator+(Currency o) const {
    return fromUnits(saturate(static_cast<__int128>(units_) + o.units_));
}

Currency Currency::plusChecked(Currency o) const {
    return fromUnits(checkedUnits(static_cast<__int128>(units_) + o.units_));
}

Currency Currency::operator-(Currency o) const {
    return fromUnits(saturate(static_cast<__int128>(units_) - o.units_));
}

// The lowest count has no positive partner in 64 bits, so its negation is clamped to the highest.
Currency Currency::operator-() const {
    return fromUnits(saturate(-static_cast<__int128>(units_)));
}

// The product is formed as a double and so carries at most 15 significant digits before it is
// rounded to four decimals.
Currency Currency::operator*(double factor) const {
    return fromDouble(toDouble() * factor);
}

// ---------------------------------------------------------------------------
// Dates as text

QString toDbDateTime(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toDbDate(const QDate& value) {
    if (!value.isValid())
        return QString();
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    // The fixed text below has four places for the year, so other years are left to Qt.
    if (y < 1 || y > 9999)
        return value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // Written digit by digit: a save writes one per line.
    char16_t text[] = u"0000-00-00 00:00:00";
    const auto put = [&](int at, int n, int digits) {
        // Fills from the last place back, so a short number gets leading zeros: month 3 is written
        // "03".
        for (int i = at + digits - 1; i >= at; --i, n /= 10)
            text[i] = char16_t(u'0' + n % 10);
    };
    put(0, y, 4);
    put(5, m, 2);
    put(8, d, 2);
    // The length leaves out the terminating zero, and the string copies the characters, so the
    // local array may go.
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

// Reads the fixed layout that toDbDate and toDbDateTime write, without a pattern match. Blanks,
// other separators or single-digit months give nullopt.
std::optional<std::pair<QDate, QTime>> storedDateParts(const QString& s) {
    const qsizetype n = s.size();
    // Must precede the reads below, which index up to the last of the 19 characters without
    // further checks.
    if (n != 10 && n != 19) return std::nullopt;
    const auto number = [&](int from, int digits, int& out) {
        out = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            out = out * 10 + (c - u'0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!number(0, 4, y) || s[4] != u'-' || !number(5, 2, m) || s[7] != u'-' || !number(8, 2, d))
        return std::nullopt;
    if (n == 19 && (s[10] != u' ' || !number(11, 2, h) || s[13] != u':' || !number(14, 2, mi) || s[16] != u':'
                    || !number(17, 2, sec)))
        return std::nullopt;
    // Digits in the right places can still name no real day, such as 30 February; Qt's own check
    // sorts those out. A text of 10 characters leaves the time at midnight.
    const QDate date(y, m, d);
    const QTime time(h, mi, sec);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return std::pair{date, time};
}

QDateTime fromDbDateTime(const QString& text) {
    // Both patterns are built once and kept. This one takes -, / or . between the parts, one-digit
    // months and days, and a time after blanks or a T; seconds may be absent, and their fraction
    // is dropped.
    static const QRegularExpression plain(QStringLiteral(
        R"(^\s*(\d{4})\s*[-/.]\s*(\d{1,2})\s*[-/.]\s*(\d{1,2})(?:(?:\s+|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d*)?)?)?\s*$)"));
    static const QRegularExpression chinese(QStringLiteral(
        R"(^\s*(\d{4})\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日(?:\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    QRegularExpressionMatch m = plain.match(text);
    if (!m.hasMatch())
        m = chinese.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return QDateTime();
    QTime time(0, 0, 0);
    // No hour means that the whole time group was absent, which leaves midnight.
    if (!m.captured(4).isEmpty()) {
        const int h = m.captured(4).toInt();
        const int mi = m.captured(5).toInt();
        const int s = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
        // A bad time such as 25:00 makes the whole text unreadable instead of falling back to
        // midnight.
        if (!QTime::isValid(h, mi, s))
            return QDateTime();
        time = QTime(h, mi, s);
    }
    return QDateTime(date, time);
}

// A date with or without a time counts; a time alone does not, as both patterns require the year,
// month and day.
bool isDateText(const QString& text) {
    return fromDbDateTime(text).isValid();
}

// ---------------------------------------------------------------------------
// Flags

bool ToFlag(const QString& text, bool defaultWhenUnreadable) {
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // The whole text must be a number, unlike in Val: "12abc" gives the default, not 12.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(t).hasMatch())
        return defaultWhenUnreadable;
    // Tested on the exact digits, so any nonzero number is true, even "1e-400", which would be
    // zero as a double; "0.0" is false.
    const Decimal d = decimalFromText(t.toStdString());
    return !d.isZero();
}

}  // namespace jxc
