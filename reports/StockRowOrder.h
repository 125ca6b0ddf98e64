#pragma once
// The order of the stock table's rows (进货日期, 编号, 数量), found after the
// rows are read in the table's own order. Sorting 100,000 wide rows in the
// engine costs more than reading them; here only the three keys are kept,
// compared as the engine compares them: Null before numbers before texts
// before binary values, numbers by value, texts byte by byte in UTF-8, 编号
// without regard to the case of ASCII letters (its column's NOCASE). Rows
// with equal keys keep the order they were read in, as the engine's sort
// keeps them.
#include <QByteArray>
#include <cstdint>
#include <utility>
#include <vector>

namespace jxc {
class Statement;
}

namespace jxc::reports {

class StockRowOrder {
public:
    // Room for the keys of `rows` rows at once.
    void reserve(size_t rows) {
        rows_.reserve(rows);
        bytes_.reserve(qsizetype(rows) * 32);  // a date and a code a row
    }
    // Keeps the keys of the row the statement stands on.
    void add(const Statement& st, int dateCol, int codeCol, int quantityCol);
    size_t size() const { return rows_.size(); }
    // The rows as read, in their order: element k is the row that comes k-th.
    std::vector<uint32_t> order();

private:
    // A key as compared. Numbers keep their bits; a text keeps its bytes in
    // bytes_ and a figure that orders it quickly: a date "yyyy-MM-dd
    // hh:mm:ss" as the number yyyyMMddhhmmss, any other text its first eight
    // bytes (case folded where the case does not count). `whole`: the figure
    // alone tells the text apart.
    struct Key {
        uint64_t bits = 0;
        uint32_t at = 0, size = 0;
        uint8_t kind = 0;  // 0 Null, 1 number, 2 text, 3 binary
        bool integer = false, whole = false, figure = false;
    };
    struct Row {
        Key date, code, quantity;
        uint32_t read = 0;
    };
    Key keyOf(const Statement& st, int col, bool date, bool noCase);
    int compare(const Key& a, const Key& b, bool noCase) const;

    std::vector<Row> rows_;
    QByteArray bytes_;
};

// Puts the rows of a table (`cols` cells a row) in `order` (as StockRowOrder
// gives it), moving each cell once.
template <typename Cells>
void applyRowOrder(Cells& cells, size_t cols, const std::vector<uint32_t>& order) {
    std::vector<bool> placed(order.size());
    std::vector<typename Cells::value_type> held(cols);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start]) continue;
        // Follow the cycle: each place takes the row that comes there.
        for (size_t c = 0; c < cols; ++c) held[c] = std::move(cells[start * cols + c]);
        size_t k = start;
        for (;;) {
            placed[k] = true;
            const size_t from = order[k];
            if (from == start) {
                for (size_t c = 0; c < cols; ++c) cells[k * cols + c] = std::move(held[c]);
                break;
            }
            for (size_t c = 0; c < cols; ++c) cells[k * cols + c] = std::move(cells[from * cols + c]);
            k = from;
        }
    }
}

}  // namespace jxc::reports
