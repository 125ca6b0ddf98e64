/*
 * Sorts stock rows by date, code and quantity in memory. For each row read, add turns the three
 * columns into keys, and order then returns the reading numbers in sorted sequence. A key holds a
 * kind and, where possible, a 64-bit figure that is quick to compare; texts are also copied into
 * one shared buffer for the cases the figure leaves open. add must run while the statement stands
 * on the row, once per row in reading order.
 */
#include "reports/StockRowOrder.h"

#include "platform/Database.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace jxc::reports {

namespace {

// Only ASCII letters are folded; the bytes of multi-byte UTF-8 characters are 0x80 or above and
// stay as they are.
unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// "yyyy-MM-dd hh:mm:ss" as yyyyMMddhhmmss; such texts order as their numbers.
bool dateFigure(QByteArrayView b, uint64_t& out) {
    static constexpr char kShape[] = "0000-00-00 00:00:00";
    if (b.size() != 19) return false;
    out = 0;
    for (int i = 0; i < 19; ++i) {
        const char c = b[i];
        if (kShape[i] == '0') {
            if (c < '0' || c > '9') return false;
            out = out * 10 + uint64_t(c - '0');
        } else if (c != kShape[i]) {
            return false;
        }
    }
    return true;
}

// The first eight bytes, most significant first, so that the figures order
// as the bytes do.
uint64_t prefixFigure(QByteArrayView b, bool noCase) {
    uint64_t out = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        // Short texts are filled up with zeros, which sort before any other byte: "AB" without
        // case becomes 0x6162000000000000.
        const auto c = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        out = (out << 8) | (noCase ? folded(c) : c);
    }
    return out;
}

// Integer against real as the engine does it: exactly (a long double holds
// every 64-bit integer).
long double numberOf(uint64_t bits, bool integer) {
    return integer ? static_cast<long double>(std::bit_cast<qint64>(bits)) : std::bit_cast<double>(bits);
}

}  // namespace

// The kind ranks values of different types: numbers are 1, texts 2, other bytes 3. A Null leaves
// the key as constructed.
StockRowOrder::Key StockRowOrder::keyOf(const Statement& st, int col, bool date, bool noCase) {
    Key k;
    switch (st.stored(col)) {
    case Statement::Stored::Null: break;
    case Statement::Stored::Integer:
        k.kind = 1;
        k.integer = true;
        k.bits = std::bit_cast<uint64_t>(st.integer(col));
        break;
    case Statement::Stored::Real:
        k.kind = 1;
        k.bits = std::bit_cast<uint64_t>(st.real(col));
        break;
    default: {
        k.kind = st.stored(col) == Statement::Stored::Text ? 2 : 3;
        const QByteArrayView b = st.utf8(col);
        // An offset is kept, not a pointer, because the buffer may move as it grows.
        k.at = uint32_t(bytes_.size());
        k.size = uint32_t(b.size());
        bytes_.append(b.data(), b.size());
        if (k.kind == 3) break;
        if (date) {
            // A text of another shape leaves a partial number in bits; figure stays false so that
            // compare goes to the bytes instead.
            k.figure = k.whole = dateFigure(b, k.bits);
        } else {
            k.figure = true;
            k.bits = prefixFigure(b, noCase);
            k.whole = b.size() <= 8;
        }
    }
    }
    return k;
}

void StockRowOrder::add(const Statement& st, int dateCol, int codeCol, int quantityCol) {
    rows_.push_back({keyOf(st, dateCol, true, false), keyOf(st, codeCol, false, true),
                     keyOf(st, quantityCol, false, false), uint32_t(rows_.size())});
}

int StockRowOrder::compare(const Key& a, const Key& b, bool noCase) const {
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    if (a.kind == 0) return 0;
    if (a.kind == 1) {
        if (a.integer && b.integer) {
            const auto x = std::bit_cast<qint64>(a.bits), y = std::bit_cast<qint64>(b.bits);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const long double x = numberOf(a.bits, a.integer), y = numberOf(b.bits, b.integer);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.figure && b.figure) {
        // Different figures settle the order. Equal ones do so only when both texts fit in them
        // whole: "GOODS-001" and "GOODS-002" share their first eight bytes, so the byte comparison
        // below decides.
        if (a.bits != b.bits) return a.bits < b.bits ? -1 : 1;
        if (a.whole && b.whole) return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    }
    const auto* x = reinterpret_cast<const unsigned char*>(bytes_.constData() + a.at);
    const auto* y = reinterpret_cast<const unsigned char*>(bytes_.constData() + b.at);
    const uint32_t n = std::min(a.size, b.size);
    int r = 0;
    if (noCase && a.kind == 2) {
        for (uint32_t i = 0; i < n && r == 0; ++i) r = int(folded(x[i])) - int(folded(y[i]));
    } else if (n > 0) {
        r = std::memcmp(x, y, n);
    }
    if (r != 0) return r < 0 ? -1 : 1;
    // When one text begins with the other, the shorter comes first.
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

std::vector<uint32_t> StockRowOrder::order() {
    // The sort is stable, so rows equal in all three keys keep their reading order.
    std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
        if (const int r = compare(a.date, b.date, false)) return r < 0;
        if (const int r = compare(a.code, b.code, true)) return r < 0;
        return compare(a.quantity, b.quantity, false) < 0;
    });
    // Entry k is the reading number of the row that belongs in place k: {2, 0, 1} puts the third
    // row read first.
    std::vector<uint32_t> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_) out.push_back(r.read);
    return out;
}

}  // namespace jxc::reports
