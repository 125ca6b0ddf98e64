/*
 * Works out which cell an arrow key leads to, from the config's columns and the number of rows
 * alone, keeping nothing between calls. walk() starts its answer from the current cell and changes
 * only what the key changes, with the two column searches finding the next cell that has an
 * editor. A default WalkTarget{} means that there is no move.
 */
#include "documents/template/DocWalk.h"

namespace jxc {

namespace {

// A column outside the table counts as one without an editor.
CellEditor editorOf(const DocConfig& cfg, int col) {
    return col >= 0 && col < cfg.columns.size() ? cfg.columns[col].editor : CellEditor::None;
}

}  // namespace

// Searches strictly left of col, so columns.size() as col gives the last editable column. Column 0
// is never returned.
int previousEditable(const DocConfig& cfg, int col) {
    for (int c = col - 1; c >= 1; --c)
        if (editorOf(cfg, c) != CellEditor::None) return c;
    return -1;
}

int nextEditable(const DocConfig& cfg, int col) {
    for (int c = col + 1; c < cfg.columns.size(); ++c)
        if (editorOf(cfg, c) != CellEditor::None) return c;
    return -1;
}

WalkTarget walk(const DocConfig& cfg, int rows, int row, int col, WalkKey key) {
    const bool code = editorOf(cfg, col) == CellEditor::Code;
    WalkTarget t{true, row, col, false, false};
    auto down = [&] {
        // With 5 rows (0 to 4), going down from row 4 gives row 5 and asks for a new row.
        t.row = row + 1;
        t.appendRow = row + 1 >= rows;
    };
    switch (key) {
    case WalkKey::Left:
        if (code) {
            if (row <= 1) return WalkTarget{};
            t.row = row - 1;
            t.col = previousEditable(cfg, int(cfg.columns.size()));
        } else {
            const int c = previousEditable(cfg, col);
            if (c < 0) return WalkTarget{};
            t.col = c;
        }
        break;
    case WalkKey::Right: {
        int c = nextEditable(cfg, col);
        if (code && c >= 0 && editorOf(cfg, c) == CellEditor::Name) c = nextEditable(cfg, c);
        // The name editor skips the unit chooser (it goes to the quantity).
        if (editorOf(cfg, col) == CellEditor::Name && c >= 0 && editorOf(cfg, c) == CellEditor::Unit)
            c = nextEditable(cfg, c);
        t.lookUp = code;
        if (c < 0) {
            down();
            t.col = 1;
        } else {
            t.col = c;
        }
        break;
    }
    case WalkKey::Up:
        if (row <= 1) return WalkTarget{};
        t.row = row - 1;
        t.lookUp = code;
        break;
    case WalkKey::Down:
        down();
        t.lookUp = code;
        break;
    }
    return t;
}

}  // namespace jxc
