/*
 * Validates the lines of a document grid against a table of tests chosen by document kind, and
 * holds small helpers that read dates, add, compute and clear grid rows. CheckGrid walks the rows,
 * turns each cell into a warning text or an empty string, and stops at the first warning with the
 * grid's cursor on that cell. The number checks classify a text first and word the fault
 * separately. Quantities are judged after conversion to the loose unit, so unit and goods code
 * take part in their check.
 */
#include "data/GridCheck.h"

#include "data/DocGrid.h"
#include "data/ErrorReporter.h"
#include "data/Hooks.h"
#include "data/StockLedger.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <charconv>
#include <vector>

namespace jxc {

namespace {

enum class Test { NotEmpty, NotZero, Expiry, Number, Quantity };

// One test of a line: the column, what it must hold, and the warning with
// %1 for the row number. A number test (Quantity: converted to the loose
// unit) also names what the column holds for the range warning.
struct LineTest {
    int col;
    Test test;
    const char16_t* message;
    // Null for tests that give no range warning; Number and Quantity entries fill it in.
    const char16_t* what = nullptr;
};

constexpr char16_t kUnit[] = u"请输入第%1行单位!";
constexpr char16_t kQuantity[] = u"请输入第 %1 行的数量!";
constexpr char16_t kPrice[] = u"请输入第 %1 行的价格!";
constexpr char16_t kBuyPrice[] = u"请输入第 %1 行的进价!";
constexpr char16_t kSalePrice[] = u"请输入第 %1 行的售价!";
constexpr char16_t kCountBefore[] = u"请输入第 %1 行的盘点前数量!";
constexpr char16_t kCountAfter[] = u"请输入第 %1 行盘点后数量!";
constexpr char16_t kItemNo[] = u"请输入第 %1 行的货号!";
constexpr char16_t kExpiry[] = u"请输入第 %1 行的有效期!(例如：2004-12)";
constexpr char16_t kSalePrice2[] = u"请输入第 %1 行的售价2!";
constexpr char16_t kRetailPrice[] = u"请输入第 %1 行的零售价!";

// The tests of a kind, in the order they run, and the item-number column
// whose stock row must exist afterwards (-1: not looked up).
struct KindTests {
    std::vector<LineTest> tests;
    int stockCol = -1;
};

// Order matters in these tables. The unit test must stay first, because CheckGrid takes the first
// entry's column as the unit column for quantity conversion. An emptiness test precedes a number
// test where the cell is required, since the number tests let an empty cell pass.
KindTests testsOf(int iKind) {
    switch (iKind) {
    case GridKind::Issue:
        return {{{4, Test::NotEmpty, kUnit},
                 {5, Test::NotEmpty, kQuantity},
                 {5, Test::Quantity, kQuantity, u"数量"},
                 {6, Test::NotEmpty, kPrice},
                 {6, Test::Number, kPrice, u"进价"},
                 {7, Test::Number, kSalePrice, u"售价"},
                 {11, Test::NotEmpty, kItemNo}},
                11};
    case GridKind::StockTake:
        return {{{4, Test::NotEmpty, kUnit},
                 {5, Test::NotEmpty, kCountBefore},
                 {5, Test::Quantity, kCountBefore, u"盘点前数量"},
                 {6, Test::NotEmpty, kCountAfter},
                 {6, Test::Quantity, kCountAfter, u"盘点后数量"},
                 {8, Test::Number, kBuyPrice, u"进价"},
                 {10, Test::NotEmpty, kItemNo}},
                10};
    case GridKind::Receipt:
        // NotZero also refuses empty cells, whose value reads as 0. The two later prices, columns
        // 10 and 11, may stay empty but must be numbers when filled.
        return {{{5, Test::NotEmpty, kUnit},
                 {6, Test::NotZero, kQuantity},
                 {6, Test::Quantity, kQuantity, u"数量"},
                 {7, Test::NotZero, kBuyPrice},
                 {7, Test::Number, kBuyPrice, u"进价"},
                 {9, Test::NotZero, kSalePrice},
                 {9, Test::Number, kSalePrice, u"售价"},
                 {10, Test::Number, kSalePrice2, u"售价2"},
                 {11, Test::Number, kRetailPrice, u"零售价"},
                 {12, Test::NotEmpty, kItemNo},
                 {13, Test::Expiry, kExpiry}},
                -1};
    case GridKind::Plan:
        return {{{4, Test::NotEmpty, kUnit},
                 {5, Test::NotEmpty, kQuantity},
                 {5, Test::Quantity, kQuantity, u"数量"},
                 {6, Test::Number, kBuyPrice, u"进价"},
                 {7, Test::Number, kSalePrice, u"售价"}},
                -1};
    default:
        // An unlisted kind has no tests and no stock lookup, so CheckGrid merely counts its rows
        // that have a code.
        return {};
    }
}

// Receipt item number of goods kept without item numbers: no expiry needed.
constexpr char16_t kNoItemNo[] = u" ";
constexpr int kReceiptItemNoCol = 12;

bool passes(const DocGrid& grd, int row, const LineTest& t) {
    const QString cell = grd.textMatrix(row, t.col);
    switch (t.test) {
    case Test::NotEmpty:
        return !cell.isEmpty();
    case Test::NotZero:
        return Val(cell) != 0;
    case Test::Expiry:
        // The item number must be exactly one space to excuse the expiry; an empty or longer one
        // does not.
        return grd.textMatrix(row, kReceiptItemNoCol) == QStringView(kNoItemNo) || ExpiryDate(cell).isValid();
    case Test::Number:
    case Test::Quantity: break;
    }
    return true;
}

// The warning of a failed test ("" when it passes).
QString failure(const DocGrid& grd, int row, const LineTest& t, int unitCol) {
    const QString cell = grd.textMatrix(row, t.col);
    if (t.test == Test::Number || t.test == Test::Quantity) {
        // Empty is no number fault: whether the cell is required is decided by a separate entry of
        // the table.
        if (cell.isEmpty()) return {};
        // Column 1 holds the goods code. With a factor of 10, a quantity of 12 is judged as 120
        // loose units; prices are judged as typed.
        const double factor =
            t.test == Test::Quantity ? looseFactor(grd.textMatrix(row, 1), grd.textMatrix(row, unitCol)) : 1.0;
        const NumberFault fault = t.test == Test::Quantity ? quantityFault(cell, factor) : numberFault(cell);
        return numberWarning(fault, row, QString::fromUtf16(t.message).arg(row),
                             QString::fromUtf16(t.what));
    }
    return passes(grd, row, t) ? QString() : QString::fromUtf16(t.message).arg(row);
}

void setCell(DocGrid& grd, int row, int col) {
    grd.setRow(row);
    grd.setCol(col);
}

}  // namespace

// The pattern accepts plain decimals such as "12", "12.", ".5" and "-3.20", with blanks around
// them; exponents and thousands separators give NotNumber.
NumberFault numberFault(const QString& text, double factor) {
    static const QRegularExpression plain(QStringLiteral(R"(^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)\s*$)"));
    if (!plain.match(text).hasMatch())
        return NumberFault::NotNumber;
    // Read in full, not through Val (which gives 0 for a number too large
    // for a double): 309 digits are out of range here.
    QByteArray digits = text.trimmed().toLatin1();
    // std::from_chars accepts a leading minus but not a plus.
    if (digits.startsWith('+')) digits.remove(0, 1);
    double read = 0;
    if (std::from_chars(digits.constData(), digits.constData() + digits.size(), read).ec != std::errc())
        return NumberFault::TooLarge;
    // The bound applies to the converted value and is exclusive: a value equal to it is already
    // TooLarge.
    const double v = read * factor;
    return std::isfinite(v) && std::fabs(v) < kNumberBound ? NumberFault::None : NumberFault::TooLarge;
}

// The form and range faults come first, so the precision test only sees a number that can be read
// and converted.
NumberFault quantityFault(const QString& text, double factor) {
    const NumberFault fault = numberFault(text, factor);
    if (fault != NumberFault::None) return fault;
    // A plain number within the bound: Val reads it in full.
    return KeptExactly(Val(text), factor) ? NumberFault::None : NumberFault::TooFine;
}

QString tooFineText(int row, const QString& what) {
    return QStringLiteral("第 %1 行的%2小数位数过多（折成散量单位后最多六位小数）!").arg(row).arg(what);
}

QString tooLargeText(int row, const QString& what) {
    // The cast prints the bound as a whole number; a double argument could appear in exponent
    // form.
    return QStringLiteral("第 %1 行的%2超出范围（绝对值必须小于 %3）!").arg(row).arg(what).arg(qint64(kNumberBound));
}

QString numberWarning(NumberFault fault, int row, const QString& notNumber, const QString& what) {
    switch (fault) {
    case NumberFault::None: return {};
    case NumberFault::NotNumber: return notNumber;
    case NumberFault::TooLarge: return tooLargeText(row, what);
    case NumberFault::TooFine: return tooFineText(row, what);
    }
    return {};
}

double looseFactor(const QString& code, const QString& unit) {
    try {
        return UnitRatio(code, unit);
    } catch (const std::exception&) {
        // With 1 the quantity is checked as typed, and the check of the remaining cells goes on.
        return 1.0;  // the save reports a goods item that is not there
    }
}

// On return iRows counts the rows with a code that passed, so after a failure it holds those
// before the failing row. bKcFound is only ever set to true here; the caller must initialise it.
bool CheckGrid(int& iRows, DocGrid& grd, const QString& sKF, int iKind, bool& bKcFound) {
    iRows = 0;
    try {
        const KindTests kind = testsOf(iKind);
        for (int n = 1; n < grd.rows(); ++n) {
            const QString code = grd.textMatrix(n, 1);
            // A row without a goods code is skipped unchecked, even when its other cells are
            // filled.
            if (code.isEmpty())
                continue;
            for (const LineTest& t : kind.tests) {
                const QString warning = failure(grd, n, t, kind.tests.front().col);  // the unit is tested first
                if (warning.isEmpty())
                    continue;
                prompter().msgBox(warning, Buttons::OK, Icon::Exclamation);
                setCell(grd, n, t.col);
                return false;
            }
            if (kind.stockCol >= 0) {
                // FindKc shows its own message when the stock row is missing.
                if (!FindKc(sKF, code, grd.textMatrix(n, kind.stockCol))) {
                    setCell(grd, n, kind.stockCol);
                    return false;
                }
                bKcFound = true;
            }
            ++iRows;
        }
        // No row has a code: the pick dialog is offered where one is hooked in, and the result is
        // still false, so the caller must check again after lines are added.
        if (iRows > 0)
            return true;
        if (hookShowPickDialog)
            hookShowPickDialog(iKind);
        return false;
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
}

QDate ExpiryDate(const QString& text) {
    // The form a date is shown and mostly typed in, "yyyy-MM-dd", is read
    // without the patterns below (a save reads one per line).
    const auto digit = [&](int i) { return text[i] >= u'0' && text[i] <= u'9'; };
    // The length is tested first, which keeps the index reads within the text.
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-' && digit(0) && digit(1) && digit(2) && digit(3) &&
        digit(5) && digit(6) && digit(8) && digit(9)) {
        const auto number = [&](int from, int n) { return QStringView(text).mid(from, n).toInt(); };
        return QDate(number(0, 4), number(5, 2), number(8, 2));  // invalid for a day that does not exist
    }
    // Year and month alone mean the first of that month: "2004-12" and "2004年12月" both give
    // 2004-12-01. A separator is required, so "200412" falls through to the last reader.
    static const QRegularExpression month(QStringLiteral(
        R"(^\s*(\d{4})\s*(?:[-/.]\s*(\d{1,2})|年\s*(\d{1,2})\s*月)\s*$)"));
    const QRegularExpressionMatch m = month.match(text);
    if (m.hasMatch()) {
        const QString mm = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        return QDate(m.captured(1).toInt(), mm.toInt(), 1);  // invalid for month 0 or 13
    }
    return fromDbDateTime(text).date();
}

void GrdAddRow(DocGrid& grd, bool bSecond, DocGrid* grd2) {
    const int row = grd.row();
    // Only the last row grows the grid: from row 11 of 12 rows, numbered 0 to 11, there are 13 and
    // the new row 12 is labelled "12". From an earlier row the cursor just moves down.
    if (row == grd.rows() - 1) {
        grd.setRows(grd.rows() + 1);
        if (bSecond && grd2)
            grd2->setRows(grd2->rows() + 1);
        grd.setTextMatrix(row + 1, 0, QString::number(row + 1));
    }
    grd.setRow(row + 1);
}

// Expects quantity, buying price and selling price in columns 5, 6 and 7, as the Issue and Plan
// tests have them. Quantity 10 at 2.5 and 4 gives 25.00, 40.00 and 15.00 in columns 8 to 10. An
// empty text leaves the row as it was.
void GrdCalcRow(DocGrid& grd, const QString& sEditText) {
    if (sEditText.isEmpty())
        return;
    try {
        // The edited text goes into the current cell first, so that the sums below already include
        // it.
        grd.setText(sEditText);
        const int r = grd.row();
        const double q = Val(grd.textMatrix(r, 5));
        const double p = Val(grd.textMatrix(r, 6));
        const double s = Val(grd.textMatrix(r, 7));
        const QString fmt = QStringLiteral("0.00");
        grd.setTextMatrix(r, 8, Format(q * p, fmt));
        grd.setTextMatrix(r, 9, Format(q * s, fmt));
        // Computed from the unrounded figures, so it can differ from column 9 less column 8:
        // quantity 1 at 0.004 and 0.008 shows 0.00, 0.01 and 0.00.
        grd.setTextMatrix(r, 10, Format((s - p) * q, fmt));
    } catch (...) {
    }
}

void GrdCalcRow(DocGrid& grd, const QLineEdit* txtEdit) {
    if (txtEdit)
        GrdCalcRow(grd, txtEdit->text());
}

void GrdClearRow(DocGrid& grd) {
    try {
        const int r = grd.row();
        // Column 0 is left alone because it carries the row number.
        for (int c = 1; c < grd.cols(); ++c)
            grd.setTextMatrix(r, c, QString());
    } catch (...) {
    }
}

}  // namespace jxc
