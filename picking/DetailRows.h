#pragma once
// The details frame of a pick dialog on the screen of the run. The frame was
// laid out for 800 × 600; on a larger screen its fonts grow with the width
// while its rows grow only with the height, so the rows are laid out again
// here: one below the other under the frame's caption, the rows that may
// wrap two lines high, at the scaled font or the largest smaller one at which
// every row fits the frame.
#include <QRect>
#include <QString>
#include <vector>

class QGroupBox;
class QLabel;

namespace jxc {

struct DetailRow {
    QLabel* caption;  // "名称:" and the like, left
    QLabel* value;    // the goods' text, right
    int lines;        // 1, or 2 for a text that wraps
};

// The frame's caption as the style draws it, in the frame's coordinates.
QRect frameCaptionRect(QGroupBox* frame);

// Lays the rows out inside the frame, keeping each label's left edge and
// width (within the frame); every caption and value takes the same font.
void layoutDetailRows(QGroupBox* frame, const std::vector<DetailRow>& rows);

// Shows a text in a detail label: whole when it fits the label (on its lines
// when the label wraps), else cut short with "…", with the whole text in the
// tooltip (unless keepToolTip: the label's own tooltip stays).
void setDetailText(QLabel* label, const QString& text, bool keepToolTip = false);

}  // namespace jxc
