#pragma once
// Value helpers used everywhere: VB-style leading-number parsing (Val), the
// number and date formats that windows, reports and prints show (Format,
// FormatDate), the Currency type (int64 ten-thousandths), dates as stored
// text, and flags read from text.
// One implementation each; every window and routine goes through these.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace jxc {

// ---------------------------------------------------------------------------
// Numbers from text

// VB Val: the number that the text begins with, 0 when it begins with none.
// Blanks, tabs and line feeds are skipped anywhere ("1 2" → 12, " -3" → -3);
// an optional sign, digits, one decimal point and an optional exponent
// ("1e3", "1E+3", VB's "1D3") are read; reading stops at the first other
// character ("12.5元" → 12.5, "1-标准(24cm*14cm)" → 1, "abc" → 0, "" → 0).
// "&H1F" and "&O17" are read as hexadecimal and octal whole numbers with VB's
// sign rule (a value that fits in 16 bits is a signed Integer: "&HFFFF" → -1).
// A number too large for a double gives 0 (VB would raise an overflow).
double Val(const QString& text);
// The shortest text that Val reads back as exactly the same double, in
// plain decimal form ("0.0000001", not "1e-07").
QString exactNumberText(double value);
// The value (first taken to 15 significant digits, as Format does) rounded
// half away from zero to `places` decimals, as the nearest double:
// RoundTo(0.1 + 0.2 - 0.3, 6) is 0, RoundTo(10.0 / 24, 3) is 0.417, the
// value Format(10.0 / 24, "0.000") shows.
double RoundTo(double value, int places);

// ---------------------------------------------------------------------------
// Number formats (VB Format with a user-defined number format)
//
// Placeholders: '0' a digit always shown, '#' a digit shown when significant,
// '.' the decimal point (always shown when it is in the format, as VB does:
// Format(12, "0.##") is "12."), ',' between integer placeholders turns on
// thousands grouping, '%' multiplies by 100 and is shown. Other characters,
// "quoted text" and \x are copied as literals. Up to three sections separated
// by ';' (positive;negative;zero): a negative value formatted by a second
// section gets no automatic minus sign. The named formats "Fixed",
// "Standard", "Percent" and "General Number" are understood; an empty format
// gives the general number form: up to 15 significant digits, always plain
// decimal (0.00001 and 100000000000000000000, never an exponent form).
//
// Rounding is decimal, half away from zero, after the value is first taken to
// 15 significant decimal digits as VB does: Format(2.675, "0.00") is "2.68",
// Format(0.145 * 3, "0.00") is "0.44". A value that rounds to zero is shown
// without a minus sign ("0.00", not "-0.00").
QString Format(double value, const QString& fmt);

// VB Format of a date with a user-defined date format. Tokens, case-insensitive:
// yyyy, yy, mm/m (month, or minutes when it follows an hour token or precedes
// a seconds token with only literals between), dd/d, hh/h (24-hour), nn/n
// (minutes), ss/s. Other characters are literals ("yyyy年MM月dd日"), as are
// "quoted text" and \x. A QDate formats with the time 00:00:00.
QString FormatDate(const QDateTime& value, const QString& vbFmt);
QString FormatDate(const QDate& value, const QString& vbFmt);

// ---------------------------------------------------------------------------
// The largest whole amount the money type holds, as messages name it.
inline constexpr char kMoneyBoundText[] = "922337203685477";

// Thrown where an amount would leave the Currency range (or is not a finite
// number), so that the caller reports it instead of storing a capped amount.
// Its text is the operator's: a caller that shows it as it stands shows
// Chinese.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow();
};

// True when the leading number of the text (as Val reads it) is an amount
// the money type holds, both as typed and as the double it is stored as:
// "922337203685477" fits; "922337203685478", "99999999999999999999" and a
// number too large for a double (which Val reads as 0) do not. A text
// without a number fits (it is 0).
bool fitsMoney(const QString& text);

// Currency: a fixed-point amount with four decimal places held as a 64-bit
// count of ten-thousandths (VB's Currency). Conversions round half away from
// zero to four decimals; values beyond the 64-bit range saturate.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t tenThousandths) {
        Currency c;
        c.units_ = tenThousandths;
        return c;
    }
    static Currency fromDouble(double value);
    // The value (first taken to 15 significant digits) rounded half to even
    // to four decimals: 0.00245 → 0.0024, 0.00015 → 0.0002, 3.08625 → 3.0862.
    // Throws MoneyOverflow for a value that is not finite or out of range.
    static Currency fromDoubleEven(double value);
    // The leading number of the text (as Val reads it), rounded exactly in
    // decimal to four places: "12.34565" → 12.3457, "12.5元" → 12.5, "" → 0.
    static Currency fromText(const QString& text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / 10000.0; }
    // VB CStr form: no trailing zeros ("12.5", "-3", "0.0001").
    QString toString() const;
    // Always four decimals ("12.5000", "-3.0000").
    QString toFixedString() const;
    constexpr bool isZero() const { return units_ == 0; }

    Currency operator+(Currency o) const;
    // The sum; throws MoneyOverflow where operator+ would saturate.
    Currency plusChecked(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    // Product rounded half away from zero to four decimals.
    Currency operator*(double factor) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(double f) { return *this = *this * f; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    std::int64_t units_ = 0;
};

// ---------------------------------------------------------------------------
// Dates as stored text ('YYYY-MM-DD HH:MM:SS'; date-only values at 00:00:00)

// Empty text for an invalid value.
QString toDbDateTime(const QDateTime& value);
QString toDbDate(const QDate& value);
// Reads 'YYYY-MM-DD HH:MM:SS' and also 'YYYY-MM-DD', 'YYYY/M/D',
// 'YYYY-M-D H:MM[:SS]', 'YYYY.M.D', 'YYYY年M月D日' (a 'T' may separate the
// time; fractions of a second are ignored). Anything else, or a day that does
// not exist, gives an invalid QDateTime.
QDateTime fromDbDateTime(const QString& text);
// The date and time of a text in the two shapes the program stores,
// 'YYYY-MM-DD HH:MM:SS' and 'YYYY-MM-DD' (00:00:00), read by hand; nothing
// for any other text or a day or time that does not exist.
std::optional<std::pair<QDate, QTime>> storedDateParts(const QString& text);
// VB IsDate for the forms fromDbDateTime reads: true when the text is a real
// date (and time), e.g. "2024-01-31", "2024/1/31", "2024-1-31 10:00:00";
// false for "2024-02-30", "abc", "".
bool isDateText(const QString& text);

// ---------------------------------------------------------------------------
// Flags from text (VB CBool of a string): a number is true when it is not
// zero; the words "True" and "False" in any letter case are read as such;
// leading and trailing blanks are ignored. Text that is neither (including
// the empty text) gives defaultWhenUnreadable.
bool ToFlag(const QString& text, bool defaultWhenUnreadable);

}  // namespace jxc
