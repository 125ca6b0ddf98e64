#include "picking/DetailRows.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace jxc {

namespace {

const QChar kEllipsis(0x2026);

QStyleOptionGroupBox groupBoxOption(QGroupBox* box) {
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return opt;
}

// The frame's inside, below its caption, as the style draws the box.
QRect frameInside(QGroupBox* box) {
    const QStyleOptionGroupBox opt = groupBoxOption(box);
    QRect inside = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, box);
    inside.setTop(std::max(inside.top(), frameCaptionRect(box).bottom() + 1));
    return inside;
}

bool fits(const QLabel* l, const QFontMetrics& fm, const QString& text) {
    const QRect room = l->contentsRect();
    if (!l->wordWrap()) return fm.horizontalAdvance(text) <= room.width();
    const QRect need = fm.boundingRect(room, int(l->alignment()) | Qt::TextWordWrap, text);
    return need.height() <= room.height() && need.width() <= room.width();
}

// The height of n lines of a font as a text of Chinese and Latin letters
// takes them: a Chinese character may come from a fallback font of its own,
// whose lines are taller than the font's line spacing.
int linesHeight(const QFont& font, int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) lines << QStringLiteral("盒Ag(1)");
    const QRect plenty(0, 0, 1 << 20, 1 << 20);
    return QFontMetrics(font).boundingRect(plenty, Qt::AlignLeft | Qt::AlignTop, lines.join('\n')).height();
}

}  // namespace

QRect frameCaptionRect(QGroupBox* frame) {
    const QStyleOptionGroupBox opt = groupBoxOption(frame);
    return frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
}

void layoutDetailRows(QGroupBox* frame, const std::vector<DetailRow>& rows) {
    const QRect inside = frameInside(frame);
    const int room = inside.height() - 2;  // a pixel clear of the frame above and below
    if (rows.empty() || room <= 0) return;
    const auto need = [&](const QFont& f) {
        int sum = 0;
        for (const DetailRow& r : rows) sum += linesHeight(f, r.lines);
        return sum;
    };
    // The largest font, from the scaled one down, whose rows all fit; never
    // below 6 points.
    QFont font = rows.front().value->font();
    while (font.pointSizeF() > 0 && need(font) > room && font.pointSizeF() - 0.25 >= 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    // What is left over is shared evenly between the rows.
    const int spare = std::max(0, room - need(font)) / int(rows.size());
    int y = inside.top() + 1;
    for (const DetailRow& r : rows) {
        const int height = linesHeight(font, r.lines) + spare;
        for (QLabel* l : {r.caption, r.value}) {
            if (!l) continue;
            l->setFont(font);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(l == r.value && r.lines > 1);
            const int right = std::min(l->geometry().right(), inside.right());
            l->setGeometry(l->x(), y, right - l->x() + 1, height);
        }
        y += height;
    }
}

void setDetailText(QLabel* label, const QString& text, bool keepToolTip) {
    const QFontMetrics fm(label->font());
    QString shown = text;
    if (!fits(label, fm, text)) {
        // The longest beginning that fits with "…" after it.
        int lo = 0, hi = int(text.size());
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fits(label, fm, text.left(mid) + kEllipsis)) lo = mid;
            else hi = mid - 1;
        }
        if (lo > 0 && text.at(lo - 1).isHighSurrogate()) --lo;
        shown = text.left(lo) + kEllipsis;
    }
    label->setText(shown);
    if (!keepToolTip) label->setToolTip(shown == text ? QString() : text);
}

}  // namespace jxc
