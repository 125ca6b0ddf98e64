// Value helpers: Val, Format, FormatDate, Currency, dates as text, ToFlag.
#include "platform/Clock.h"
#include "platform/Value.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>
#include <ctime>
#include <iomanip>
#include <array>
#include <random>

#include <ostream>

// Readable QString values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

#include <limits>

using namespace jxc;

namespace {

// The text is UTF-8 and has to be decoded with fromUtf8, since several cases contain Chinese or
// full-width characters.
struct ValCase {
    const char* text;
    double expected;
};

TEST(ValueVal, ReadsTheLeadingNumberAsVbDoes) {
    // Blanks, tabs and line ends are skipped even between digits, so "1 2" is 12 and " 1615 198th"
    // runs together to 1615198. Reading stops at the first character that can't continue the
    // number. An exponent letter, E or D, counts only with digits after it: "12e" gives 12 and
    // "1e+" gives 1. Four hex digits are taken as a signed 16-bit number, so &HFFFF is 65535 -
    // 65536 = -1.
    const ValCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"12.5元", 12.5},
        {"1-标准(24cm*14cm)", 1},
        {"2-格式2(24.1cm*9.3cm)(推荐)", 2},
        {"0-自定义格式", 0},
        {"  42", 42},
        {"\t\n7", 7},
        {"1 2", 12},
        {" 1615 198th Street N.E.", 1615198},
        {"-3.5", -3.5},
        {"+3", 3},
        {"- 3", -3},
        {".5", 0.5},
        {"-.25kg", -0.25},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5e-1", 0.25},
        {"1D2", 100},
        {"12e", 12},
        {"3em", 3},
        {"1e+", 1},
        {"--1", 0},
        {"-", 0},
        {".", 0},
        {"0010", 10},
        {"12.", 12},
        {"-0", 0},
        {"&H10", 16},
        {"&HFFFF", -1},
        {"&O17", 15},
        {"１２", 0},  // full-width digits are not digits to Val
        {"1e400", 0}, // too large: 0 rather than infinity
    };
    // This comparison tolerates a few units in the last place; the plain numbers further down are
    // compared exactly with strtod.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
    // A plain number cell is read to the nearest double, bit for bit.
    for (const char* t : {"0.1", "2.675", "-123456.789", "99999999999999999"})
        EXPECT_EQ(Val(QString::fromLatin1(t)), std::strtod(t, nullptr)) << t;
}

// Both the format and the expected text may hold UTF-8, such as the currency sign or a quoted
// Chinese word.
struct FormatCase {
    double value;
    const char* fmt;
    const char* expected;
};

TEST(ValueFormat, NumberFormatsOfTheParts) {
    // A "0" forces a digit and a "#" shows one only when needed: with "0.00##", 12 becomes 12.00
    // and 12.34567 becomes 12.3457. Semicolons separate the positive, negative and zero sections;
    // the negative one gets the value without its sign, so -5 with "(0.00)" is (5.00). Percent
    // multiplies by 100 before rounding. An empty format gives up to fifteen significant digits
    // and drops trailing zeros, so 0.1 + 0.2 reads 0.3.
    const FormatCase cases[] = {
        {0, "0.00", "0.00"},
        {12.5, "0.00", "12.50"},
        {2.675, "0.00", "2.68"},            // decimal rounding, not binary
        {1.005, "0.00", "1.01"},
        {0.145 * 3, "0.00", "0.44"},        // 0.43499999999999994 is 0.435 to 15 digits
        {2.5, "0", "3"},                    // half away from zero
        {-2.5, "0", "-3"},
        {3.5, "0", "4"},
        {-0.001, "0.00", "0.00"},           // no minus sign before a zero
        {-12.345, "0.00", "-12.35"},
        {1234.5678, "0.000", "1234.568"},
        {1.23456, "0.0000", "1.2346"},
        {9.9999, "0.000", "10.000"},
        {0.999, "0.0", "1.0"},
        {12, "0.00##", "12.00"},
        {12.3456, "0.00##", "12.3456"},
        {12.34567, "0.00##", "12.3457"},
        {12.3, "0.00##", "12.30"},
        {12.1, "0.0###", "12.1"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234567.891, "#,##0.00", "-1,234,567.89"},
        {999.999, "#,##0.00", "1,000.00"},
        {0.5, "#,##0.00", "0.50"},
        {5, "#0.00", "5.00"},
        {5, "###0.00", "5.00"},
        {12345, "###0.00", "12345.00"},
        {12.345, "0.##", "12.35"},
        {12, "0.##", "12."},                // VB keeps the decimal point
        {0.5, "#.##", ".5"},
        {42, "0000000", "0000042"},
        {7, "00", "07"},
        {123, "00", "123"},
        {0.125, "0.00%", "12.50%"},
        {0.5, "0%", "50%"},
        {12.5, "¥0.00元", "¥12.50元"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"零\"", "零"},
        {1234.5, "Standard", "1,234.50"},
        {1234.5, "Fixed", "1234.50"},
        {0.25, "Percent", "25.00%"},
        {0.1 + 0.2, "", "0.3"},
        {1e20, "", "100000000000000000000"},  // never an exponent form: a cell must take it
        {-1.5, "", "-1.5"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "0.00001"},
        {0.1 + 0.2 - 0.3, "", "0.0000000000000000555111512312578"},
        {999999999999999.0, "", "999999999999999"},
        {999999999999999.9, "", "1000000000000000"},  // rounds up to 16 digits
        {-0.0, "", "0"},
        {123456.78900000001, "", "123456.789"},  // fifteen significant digits
        {1e15, "0", "1000000000000000"},
    };
    // The value and format are streamed on failure because many cases share a format and the loop
    // would not tell which one broke.
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.fmt)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.fmt;
}

TEST(ValueFormat, PlainFixedFormatsGiveTheTextOfTheGeneralWay) {
    // "0.00" and its like take a shorter way than a format with sections;
    // "0.00;" (an empty negative section) is the same format taken apart.
    const double values[] = {0,     -0.0,   0.005,   0.015,  -0.005, 1.005,        2.675,  0.145 * 3, 9.995,
                             -9.995, 99.5,  0.4999,  -0.001, 1e-7,   123456789.125, 1e15,  1e15 + 0.5, 1e20,
                             -3e22, 5e-324, 1.7e308, std::numeric_limits<double>::infinity()};
    // Here only the agreement of the two ways is checked; the correct texts are in the table of
    // the test above. A change to rounding or sign handling in one way has to be made in the other
    // too. The values include both zeros, ties, the smallest denormal, numbers near the largest
    // double, and infinity.
    for (const char* fmt : {"0", "0.0", "0.00", "0.000", "0.0000"})
        for (double v : values)
            EXPECT_EQ(Format(v, QString::fromUtf8(fmt)), Format(v, QString::fromUtf8(fmt) + ';')) << v << " with " << fmt;
    // Values of every size, halves and carries among them (0.9995, 99.9995, ...).
    std::mt19937_64 random(20261217);
    // The generator has a fixed seed and a standardized sequence, so a failure can be repeated.
    // The counter ends the loop after five differences, which keeps a broken path from filling the
    // log.
    int differ = 0;
    for (int i = 0; i < 20000 && differ < 5; ++i) {
        // The exponent runs from -9 to 16, since the remainder is 0 to 25.
        const double scale = std::pow(10.0, int(random() % 26) - 9);
        // Before scaling, the value is a multiple of 0.0005 between 0 and 999.9995.
        double v = double(random() % 2000000) / 2000.0 * scale;
        // Rounds to a multiple of 0.0005 and steps one down, so 1.0000 becomes 0.9995, which
        // carries through every digit at three places. A tiny value becomes 0 and then -0.0005, so
        // negatives arise here as well.
        if (i % 3 == 0) v = std::round(v * 2000) / 2000 - 0.0005;  // on a half of the third place
        if (i % 2) v = -v;
        // Four formats in turn against every third value being moved to a half: 3 and 4 share no
        // factor, so such values meet each format.
        const char* fmt = std::array{"0", "0.00", "0.000", "0.000000"}[size_t(i % 4)];
        const QString plain = Format(v, QString::fromUtf8(fmt)), general = Format(v, QString::fromUtf8(fmt) + ';');
        if (plain != general) ++differ;
        // Seventeen significant digits identify a double exactly, so the printed value can be
        // pasted back to reproduce the difference.
        EXPECT_EQ(plain, general) << std::setprecision(17) << v << " with " << fmt;
    }
}

TEST(ValueRoundTo, RoundsInDecimalToTheNearestDouble) {
    // The expected value is a decimal literal, which the compiler turns into the nearest double.
    // The comparison is exact, so RoundTo has to return that very double and not one a few bits
    // away, as scaling and dividing might.
    struct Case {
        double value;
        int places;
        double rounded;  // the decimal written by hand: the nearest double to it
    } cases[] = {
        {0.1 + 0.2 - 0.3, 6, 0},       // 5.55e-17 of residue
        {0.1 + 0.2, 6, 0.3},           // 0.30000000000000004
        {10.0 / 24, 3, 0.417},
        {25.0 / 24, 3, 1.042},
        {25.0 / 24, 2, 1.04},
        {2.675, 2, 2.68},              // 2.67499999… in binary, 2.675 in 15 digits
        {-0.0005, 3, -0.001},          // half away from zero
        {0.0000004, 6, 0},
        {0.0000005, 6, 0.000001},
        {999999.9999995, 6, 1000000},
        {123456.1234565, 6, 123456.123457},
        {-1.5, 0, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundTo(c.value, c.places), c.rounded) << c.value << " to " << c.places;
    // Zero and negative zero compare equal, so the loop above can't tell them apart; only the sign
    // bit shows it.
    EXPECT_FALSE(std::signbit(RoundTo(-0.0000001, 6))) << "no negative zero";
}

struct DateCase {
    const char* fmt;
    const char* expected;
};

TEST(ValueFormatDate, DateFormatsOfTheParts) {
    // Month, day, hour, minute and second are all single digits and all different, so a missing
    // leading zero or a swapped field changes the text.
    const QDateTime t(QDate(2006, 4, 5), QTime(9, 7, 3));
    // Letter case makes no difference. "mm" is the month unless it follows the hour or precedes
    // the seconds, where it is the minute: 04 in "yyyy-mm-dd" but 07 in "hh:mm:ss". "nn" gives
    // minutes, and quoted text is copied as it stands, so the D and H of "DH" aren't read as day
    // and hour.
    const DateCase cases[] = {
        {"yyyymmdd", "20060405"},
        {"yymmdd", "060405"},
        {"YYMM", "0604"},
        {"yymm", "0604"},
        {"yyyy-mm-dd", "2006-04-05"},
        {"yyyy-MM-dd", "2006-04-05"},
        {"YYYY-MM-DD", "2006-04-05"},
        {"hh:mm:ss", "09:07:03"},
        {"yyyy-mm-dd hh:mm:ss", "2006-04-05 09:07:03"},
        {"yyyy-MM-dd hh:mm", "2006-04-05 09:07"},
        {"yyyy年MM月dd日", "2006年04月05日"},
        {"YYYY年MM月DD日", "2006年04月05日"},
        {"yyyy", "2006"},
        {"MM", "04"},
        {"dd", "05"},
        {"m/d/yyyy", "4/5/2006"},
        {"h:nn", "9:07"},
        {"mm:ss", "07:03"},  // minutes before seconds
        {"\"DH\"yyyymmdd", "DH20060405"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDate(t, QString::fromUtf8(c.fmt)), QString::fromUtf8(c.expected)) << c.fmt;
    // A date without a time formats as midnight, and an invalid date gives an empty string instead
    // of some default day.
    EXPECT_EQ(FormatDate(QDate(2024, 12, 31), QStringLiteral("yyyy-mm-dd hh:mm:ss")), QStringLiteral("2024-12-31 00:00:00"));
    EXPECT_EQ(FormatDate(QDate(), QStringLiteral("yyyymmdd")), QString());
}

TEST(ValueCurrency, RoundsToFourDecimalsHalfAwayFromZero) {
    // One unit is a ten-thousandth, so 12.5 is 125000 units. 1.00005 is 10000.5 units and goes to
    // 10001, its negative to -10001.
    EXPECT_EQ(Currency::fromDouble(12.5).units(), 125000);
    EXPECT_EQ(Currency::fromDouble(1.00005).units(), 10001);
    EXPECT_EQ(Currency::fromDouble(-1.00005).units(), -10001);
    EXPECT_EQ(Currency::fromDouble(0.00004).units(), 0);
    EXPECT_EQ(Currency::fromDouble(2.67545).units(), 26755);
    // Text follows the same rounding: 12.34565 is 123456.5 units and becomes 123457. What Val
    // can't read counts as 0.
    EXPECT_EQ(Currency::fromText(QStringLiteral("12.34565")).units(), 123457);
    EXPECT_EQ(Currency::fromText(QStringLiteral("12.5元")).units(), 125000);
    EXPECT_EQ(Currency::fromText(QStringLiteral("-0.00005")).units(), -1);
    EXPECT_EQ(Currency::fromText(QString()).units(), 0);
    EXPECT_EQ(Currency::fromText(QStringLiteral("1,234")).units(), 10000);  // Val stops at the comma
    // A value beyond the range stops at the largest amount instead of wrapping round.
    // fromDoubleEven, tested next, throws in this case.
    EXPECT_EQ(Currency::fromDouble(1e30).units(), std::numeric_limits<std::int64_t>::max());
}

TEST(ValueCurrency, EvenRoundingAndCheckedSumsRefuseOverflow) {
    // Ties go to the even unit: 0.00245 is 24.5 units and gives 24, 0.00255 is 25.5 and gives 26.
    // Only exact halves are affected, so 1.23456, at 12345.6 units, rounds up as usual. Whether
    // something is a tie is decided in decimal, although most of these values have no exact binary
    // form.
    struct Case {
        double value;
        qint64 units;
    } cases[] = {{0.00005, 0}, {0.00015, 2}, {0.00245, 24}, {0.00255, 26}, {1.23456, 12346},
                 {-0.00015, -2}, {3.08625, 30862}, {2.5 * 1.2345, 30862}, {0.1 * 3, 3000}};
    for (const Case& c : cases) EXPECT_EQ(Currency::fromDoubleEven(c.value).units(), c.units) << c.value;
    // 1e16 would need 1e20 units, while 64 bits hold about 9.22e18. Infinity and NaN have no
    // amount at all and must be refused too.
    for (double bad : {1e16, -1e16, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(Currency::fromDoubleEven(bad), MoneyOverflow) << bad;
    // One below the largest amount: adding 1 lands exactly on the limit and is allowed, adding 2
    // passes it and has to throw, not wrap to a negative sum.
    const Currency big = Currency::fromUnits(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(big.plusChecked(Currency::fromUnits(1)).units(), std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(big.plusChecked(Currency::fromUnits(2)), MoneyOverflow);
}

// What the money type holds, read from a box as it will be stored; its
// refusal speaks Chinese wherever it is shown as it stands.
TEST(ValueCurrency, FitsMoneyAndTheOverflowText) {
    // 922337203685477 is 9223372036854770000 units, just below the 64-bit limit of
    // 9223372036854775807; one more gives 9223372036854780000 and no longer fits. Text without a
    // number counts as 0 and fits. "1e400" must be refused although Val reads it as 0, so Val's
    // result alone can't decide this. "1e-400" is merely too small and fits.
    struct Case {
        QString text;
        bool fits;
    } cases[] = {{"922337203685477", true},       {"-922337203685477", true},   {"12.5元", true},
                 {"", true},                      {"abc", true},                {"922337203685478", false},
                 {"-922337203685479", false},     {"99999999999999999999", false},
                 {"1" + QString(400, u'0'), false}, {"1e400", false},          {"1e-400", true}};
    // One case is 401 characters long, so the failure message shows only the beginning.
    for (const Case& c : cases) EXPECT_EQ(fitsMoney(c.text), c.fits) << c.text.left(30).toStdString();
    // The message is compared character by character and what() delivers it as UTF-8, so a change
    // of wording has to be made here too.
    EXPECT_EQ(QString::fromUtf8(MoneyOverflow().what()), "金额超出范围（金额的绝对值必须小于 922337203685477）!");
}

TEST(ValueCurrency, ArithmeticAndText) {
    // 0.1 is 1000 units and 0.2 is 2000, so sums and differences are whole-number arithmetic
    // without residue.
    const Currency a = Currency::fromText(QStringLiteral("0.1"));
    const Currency b = Currency::fromText(QStringLiteral("0.2"));
    EXPECT_EQ(a + b, Currency::fromText(QStringLiteral("0.3")));  // exact, unlike doubles
    EXPECT_EQ((b - a - b).units(), -1000);
    EXPECT_EQ((-a).units(), -1000);
    // Multiplying by a factor rounds once, to a whole unit: 100000 units times a third is 33333.33
    // and gives 33333.
    EXPECT_EQ((Currency::fromDouble(3.3333) * 3).units(), 99999);
    EXPECT_EQ((Currency::fromDouble(10) * (1.0 / 3)).units(), 33333);
    EXPECT_EQ((Currency::fromDouble(0.0001) * 0.5).units(), 1);  // half away from zero
    // A default amount is zero, so it can start a sum. Ten times 1000 units is exactly 10000,
    // where ten additions of the double 0.1 miss 1.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromDouble(1));
    EXPECT_LT(a, b);
    EXPECT_GT(b, a);
    // toString drops trailing zeros and an unneeded decimal point; toFixedString keeps four
    // decimals in every case here.
    EXPECT_EQ(Currency::fromDouble(12.5).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::fromDouble(12.5).toFixedString(), QStringLiteral("12.5000"));
    EXPECT_EQ(Currency::fromDouble(-3).toString(), QStringLiteral("-3"));
    EXPECT_EQ(Currency::fromDouble(-0.0001).toFixedString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(Currency().toString(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(Currency::fromText(QStringLiteral("12.3456")).toDouble(), 12.3456);
}

TEST(ValueDates, StoredTextForms) {
    // Every field is padded with zeros and the hour runs to 23, so stored texts sort in time
    // order.
    EXPECT_EQ(toDbDateTime(QDateTime(QDate(2024, 1, 31), QTime(8, 5, 9))), QStringLiteral("2024-01-31 08:05:09"));
    EXPECT_EQ(toDbDateTime(QDateTime(QDate(2024, 1, 31), QTime(23, 0, 0))), QStringLiteral("2024-01-31 23:00:00"));
    // A plain date is stored with a midnight time, in the same form as a date with time. An
    // invalid date is stored as empty text.
    EXPECT_EQ(toDbDate(QDate(2024, 2, 29)), QStringLiteral("2024-02-29 00:00:00"));
    EXPECT_EQ(toDbDate(QDate()), QString());

    struct Case {
        const char* text;
        QDateTime expected;
    };
    // Accepted are dashes, slashes, dots or the Chinese date signs, with or without leading zeros,
    // blanks around the text, a "T" before the time and a time without seconds. Without a time the
    // result is midnight.
    const Case cases[] = {
        {"2024-01-31 08:05:09", QDateTime(QDate(2024, 1, 31), QTime(8, 5, 9))},
        {"2024-01-31", QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {"2024/1/31", QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {"2024-1-31 10:00:00", QDateTime(QDate(2024, 1, 31), QTime(10, 0))},
        {"2024-1-31 10:00", QDateTime(QDate(2024, 1, 31), QTime(10, 0))},
        {"2024-01-31T10:20:30", QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30))},
        {" 2024.1.5 ", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        {"2024年1月5日", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
    };
    // Both functions run over the same texts here and in the loop below, so isDateText may accept
    // only what fromDbDateTime can read.
    for (const auto& c : cases) {
        EXPECT_EQ(fromDbDateTime(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_TRUE(isDateText(QString::fromUtf8(c.text))) << c.text;
    }
    // Days that don't exist are refused, not carried into the next month: 2023 was no leap year,
    // so its 29 February fails. Hour 24, minute 60, two-digit years, dates without separators and
    // trailing characters fail as well.
    for (const char* bad : {"", "abc", "2024-02-30", "2023-02-29", "2024-13-01", "2024-01-31 24:00:00",
                            "2024-01-31 10:60", "24-1-31", "20240131", "2024-01-31x"}) {
        EXPECT_FALSE(fromDbDateTime(QString::fromUtf8(bad)).isValid()) << bad;
        EXPECT_FALSE(isDateText(QString::fromUtf8(bad))) << bad;
    }
    const QDateTime t(QDate(2006, 4, 5), QTime(9, 7, 3));
    EXPECT_EQ(fromDbDateTime(toDbDateTime(t)), t);
}

TEST(ValueToFlag, NumbersAndWords) {
    struct Case {
        const char* text;
        bool whenUnreadable;
        bool expected;
    };
    // For every readable text the fallback is the opposite of the expected flag, so returning the
    // fallback by mistake fails the case. 0.5 is true, so the number isn't cut to an integer
    // first. "1abc" counts as unreadable, although Val would read 1 from it.
    const Case cases[] = {
        {"1", false, true},      {"0", true, false},       {"-1", false, true},     {"2", false, true},
        {"0.0", true, false},    {" 1 ", false, true},     {"0.5", false, true},    {"True", false, true},
        {"true", false, true},   {"TRUE", false, true},    {"False", true, false},  {"false", true, false},
        {"x", false, false},     {"x", true, true},        {"", false, false},      {"", true, true},
        {"1abc", false, false},  {"1abc", true, true},     {"yes", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToFlag(QString::fromUtf8(c.text), c.whenUnreadable), c.expected)
            << c.text << " / " << c.whenUnreadable;
}

TEST(ValueClock, InjectedClockAndReset) {
    const QDateTime fixed(QDate(2006, 4, 1), QTime(12, 0, 0));
    {
        // The override lasts until the end of the block and feeds both now() and today().
        ScopedTestClock clock(fixed);
        EXPECT_EQ(now(), fixed);
        EXPECT_EQ(today(), QDate(2006, 4, 1));
        EXPECT_EQ(FormatDate(today(), QStringLiteral("yymmdd")), QStringLiteral("060401"));
    }
    EXPECT_EQ(today(), QDate::currentDate());
    int ticks = 0;
    // The function runs once per now() call, hence one second and then two. It holds references to
    // ticks and fixed, so it must be removed before this test returns.
    setClockForTest([&] { return fixed.addSecs(++ticks); });
    EXPECT_EQ(now(), fixed.addSecs(1));
    EXPECT_EQ(now(), fixed.addSecs(2));
    resetClockForTest();
    // The two clock readings happen one after the other, so a few seconds of difference are
    // allowed.
    EXPECT_LE(qAbs(now().secsTo(QDateTime::currentDateTime())), 5);
}

}  // namespace

// The time zone is read once: without TZ the program names the system's zone
// file, so local times convert as before; a TZ the user set is kept.
TEST(ValueClock, TimeZonePinnedToTheSystemsUnlessSet) {
    // TZ belongs to the whole process, so it is saved here and put back at the end. Whether it was
    // set is kept separately, because an unset and an empty variable both read as empty.
    const QByteArray before = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    // One date on each side of the usual clock changes, so in a zone with summer time both offsets
    // are compared.
    const QDateTime summer(QDate(2024, 7, 1), QTime(12, 0)), winter(QDate(2024, 1, 1), QTime(12, 0));
    qunsetenv("TZ");
    // The C library keeps the zone it has read, so it has to be told to look again after TZ is
    // removed. The offsets taken next are the system's own and serve as the reference.
    tzset();
    const int summerOffset = summer.toLocalTime().offsetFromUtc(), winterOffset = winter.toLocalTime().offsetFromUtc();
    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
    // New QDateTime objects are made after pinning, so their offsets are worked out under the new
    // setting.
    EXPECT_EQ(QDateTime(QDate(2024, 7, 1), QTime(12, 0)).offsetFromUtc(), summerOffset);
    EXPECT_EQ(QDateTime(QDate(2024, 1, 1), QTime(12, 0)).offsetFromUtc(), winterOffset);
    qputenv("TZ", "UTC");
    pinLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), "UTC");
    // The checks above are EXPECTs, which don't end the test on failure, so the restoring is
    // reached even then.
    if (wasSet) qputenv("TZ", before);
    else qunsetenv("TZ");
    // Makes the C library take up the restored zone, so later tests in this process see the same
    // local time as before.
    tzset();
}
