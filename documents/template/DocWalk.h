#pragma once
// Where the arrow keys of the floating editors move the current cell, from
// the config's column table (the columns with an editor are walked, the
// others skipped). Pure, so the walk is tested without a window.
#include "documents/template/DocConfig.h"

namespace jxc {

enum class WalkKey { Left, Right, Up, Down };

struct WalkTarget {
    bool moves = false;   // false: the key stays with the editor (or is dropped)
    int row = 0;
    int col = 0;
    bool appendRow = false;  // the row below is past the last one: append it first
    bool lookUp = false;     // the code editor looks its code up before moving
};

// The previous and next columns with an editor (-1 when none).
int previousEditable(const DocConfig& cfg, int col);
int nextEditable(const DocConfig& cfg, int col);

// The move of `key` from (row, col) in a grid of `rows` rows:
// - Left: the previous editable column; the code column goes to the last
//   editable column of the row above (nothing on row 1);
// - Right: the next editable column, the code column skipping the name; past
//   the last editable column the next row's code column;
// - Up: the row above (never above row 1); Down: the row below.
// The code editor looks its code up before Right, Up (from row 2) and Down.
WalkTarget walk(const DocConfig& cfg, int rows, int row, int col, WalkKey key);

}  // namespace jxc
