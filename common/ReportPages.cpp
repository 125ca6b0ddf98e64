#include "common/ReportPages.h"

#include "platform/Fonts.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace jxc {

namespace {

// Texts are measured in millimetres on a 1200-dpi device at the base size of
// 10 points; other sizes scale from that.
constexpr double kBasePt = kReportBasePt;
constexpr double kDevicePerMm = 1200 / 25.4;
constexpr double kPad = kCellPadMm, kPadV = 1.0;  // cell padding, mm
constexpr double kSlack = kMeasureSlack;

const QPaintDevice* metricsDevice() {
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int dpm = int(std::lround(kDevicePerMm * 1000));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &image;
}

QFont reportFont(double pt, bool bold = false) {
    QFont f(chineseFontFamily());
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// A line longer than the width (only when even the smallest font does not
// fit the words) is cut where the width ends.
QStringList cutOverlong(const QStringList& lines, double width, const TextMeasure& measure) {
    QStringList out;
    for (const QString& line : lines) {
        QString rest = line;
        while (rest.size() > 1 && measure(rest) > width) {
            int n = int(rest.size()) - 1;
            while (n > 1 && measure(rest.left(n)) > width)
                --n;
            out << rest.left(n);
            rest = rest.mid(n);
        }
        out << rest;
    }
    return out;
}

// The widths of a table's cells at the base size, for the column fit: the
// widest text of each column on one line and its widest unbreakable word.
// A text whose bound is no wider than what its column already holds is not
// measured exactly.
struct BaseMeasures {
    ReportMeasure body{reportFont(kBasePt)}, head{reportFont(kBasePt, true)};
};

BaseMeasures& baseMeasures() {
    static BaseMeasures m;
    return m;
}

}  // namespace

ReportMeasure::ReportMeasure(const QFont& f) : fm_(f, metricsDevice()), advance_(0x10000, -1.0f) {}

double ReportMeasure::operator()(const QString& text) const {
    double w = 0;
    for (const QString& line : text.split(u'\n'))
        w = std::max(w, fm_.horizontalAdvance(line));
    return w / kDevicePerMm;
}

double ReportMeasure::upperBound(const QString& text) const {
    double line = 0, widest = 0;  // device pixels
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        if (!advanceAddsUp(c))
            return -1;
        float& a = advance_[c];
        if (a < 0)
            a = float(fm_.horizontalAdvance(ch));  // a whole number of 64ths: exact in a float
        line += a;
    }
    return std::max(widest, line) / kDevicePerMm;
}

double ReportMeasure::lineHeight() const { return fm_.lineSpacing() / kDevicePerMm; }

std::unique_ptr<MeasuredTable> measureTable(const QStringList& captions, const ReportCells& cells, bool record) {
    auto t = std::make_unique<MeasuredTable>();
    const size_t n = size_t(captions.size());
    size_t rows = n == 0 ? 0 : cells.size() / n;
    t->record = record;
    if (record) {
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < n; ++c) {
                t->pairs.push_back({captions[int(c)], false});
                t->pairs.push_back(cells[r * n + c]);
            }
        if (rows == 0)
            for (const QString& c : captions)
                t->pairs.push_back({c, false}), t->pairs.push_back({});
        t->cols = 2;
        t->rows = t->pairs.size() / 2;
        t->cells = &t->pairs;
        t->numeric = {false, false};
    } else {
        t->heads = captions;
        t->cols = n;
        t->cells = &cells;
        // Blank lines at the end of a document grid carry nothing: leave them out.
        const auto blank = [&](size_t r) {
            for (size_t c = 0; c < n; ++c)
                if (!cells[r * n + c].text.trimmed().isEmpty())
                    return false;
            return true;
        };
        while (rows > 0 && blank(rows - 1))
            --rows;
        t->rows = rows;
        // A column of numbers only (typed as numbers, or number texts) is
        // set right; it never takes spare width.
        for (size_t c = 0; c < n; ++c) {
            bool numeric = false, other = false;
            for (size_t r = 0; r < rows && !other; ++r) {
                const ReportCell& cell = t->cell(r, c);
                const QStringView text = QStringView(cell.text).trimmed();
                if (!text.isEmpty())
                    (cell.number || looksNumeric(text) ? numeric : other) = true;
            }
            t->numeric.push_back(numeric && !other);
        }
    }
    // Widths at the base size: each column's widest text on one line, and
    // its widest word that is never broken. Widths are kept as stored
    // single-precision figures.
    const size_t cols = t->cols;
    const ReportMeasure &body = baseMeasures().body, &head = baseMeasures().head;
    t->natural.assign(cols, 0);
    t->least.assign(cols, 0);
    for (size_t c = 0; c < cols && !record; ++c) {
        t->natural[c] = head(t->heads[int(c)]);
        for (const QString& word : unbreakableWords(t->heads[int(c)]))
            t->least[c] = std::max(t->least[c], head(word));
    }
    // A text is measured exactly only when its bound passes the widest text
    // of its column, and split into words only when its bound passes the
    // widest word; a text met before in its column is not split again.
    std::vector<QSet<QString>> split(cols);
    for (size_t r = 0; r < t->rows; ++r)
        for (size_t c = 0; c < cols; ++c) {
            const ReportMeasure& m = record && c == 0 ? head : body;
            const QString& text = t->cell(r, c).text;
            const double bound = m.upperBound(text);
            // Compared as stored: the exact width would be rounded no wider.
            const bool wider = bound < 0 || double(float(bound)) > t->natural[c];
            const bool widerWord = bound < 0 || bound > t->least[c];
            if (!wider && !widerWord)
                continue;
            double w = -1;
            if (wider) {
                w = double(float(m(text)));
                t->natural[c] = std::max(t->natural[c], w);
            }
            // A text no wider than the widest word has no wider word.
            if (!widerWord || (w >= 0 && w <= t->least[c]) || split[c].contains(text))
                continue;
            split[c].insert(text);
            for (const QString& word : unbreakableWords(text)) {
                const double wordBound = m.upperBound(word);
                if (wordBound < 0 || wordBound > t->least[c])
                    t->least[c] = std::max(t->least[c], m(word));
            }
        }
    // A text column keeps room for a few characters, so that a name does not
    // stand one character to the line.
    const double fewCharacters = 3 * head(QStringLiteral("中"));
    for (size_t c = 0; c < cols; ++c)
        if (!t->numeric[c])
            t->least[c] = std::max(t->least[c], std::min(t->natural[c], fewCharacters));
    return t;
}

ReportPages::ReportPages(const MeasuredTable& table, TableFit fit, PageTexts texts, QSizeF area)
    : t_(table), fit_(std::move(fit)), texts_(std::move(texts)), area_(area), bodyFont_(reportFont(fit_.pt)),
      headFont_(reportFont(fit_.pt, true)), titleFont_(reportFont(16, true)),
      footFont_(reportFont(std::min(9.0, fit_.pt))), body_(bodyFont_), head_(headFont_), title_(titleFont_),
      foot_(footFont_), scale_(fit_.pt / kBasePt) {
    const double pageW = area_.width();
    headLines_.resize(size_t(t_.heads.size()));
    size_t headCount = 0;
    for (size_t c = 0; c < headLines_.size(); ++c) {
        headLines_[c] = cellLines(t_.heads[int(c)], c, true);
        headCount = std::max(headCount, size_t(headLines_[c].size()));
    }
    lineH_ = body_.lineHeight();
    headH_ = t_.heads.isEmpty() ? 0 : headCount * head_.lineHeight() + 2 * kPadV;
    titleLines_ = wrapText(texts_.title, pageW, [this](const QString& s) { return title_(s); });
    titleH_ = titleLines_.size() * title_.lineHeight() + 4;
    footH_ = foot_.lineHeight() + 3;
    bodyTop_ = titleH_;
    bodyBottom_ = area_.height() - footH_;

    // Summary items flow in lines under the table.
    itemH_ = lineH_ * 1.4;
    const double gap = 8;
    double lineW = 0;
    for (int i = 0; i < texts_.summary.size(); ++i) {
        const double w = std::min(pageW, body_(texts_.summary[i]) * kSlack);
        if (summaryLines_.empty() || lineW + w > pageW) {
            summaryLines_.emplace_back();
            lineW = 0;
        }
        summaryLines_.back().push_back(i);
        lineW += w + gap;
    }
    summaryH_ = summaryLines_.empty() ? 0 : 3 + summaryLines_.size() * itemH_;
    tableW_ = std::accumulate(fit_.widths.begin(), fit_.widths.end(), 0.0);
    y_ = bodyTop_ + headH_;
}

ReportPages::~ReportPages() = default;

bool ReportPages::oneLine(const QString& text, size_t c, bool isHead) const {
    if (text.contains(u'\n'))
        return false;
    // The width at the base size decides whether the text stays on one line.
    const double room = fit_.widths[c] - 2 * kPad;
    if (isHead)
        return head_(text) / scale_ * scale_ * kSlack <= room;
    const ReportMeasure& base = t_.record && c == 0 ? baseMeasures().head : baseMeasures().body;
    const double bound = base.upperBound(text);
    if (bound >= 0 && double(float(bound)) * scale_ * kSlack <= room)
        return true;
    return double(float(base(text))) * scale_ * kSlack <= room;
}

QStringList ReportPages::cellLines(const QString& text, size_t c, bool isHead) const {
    if (oneLine(text, c, isHead))
        return QStringList{text};
    const double room = fit_.widths[c] - 2 * kPad;
    const ReportMeasure& m = isHead || (t_.record && c == 0) ? head_ : body_;
    const TextMeasure measure = [&m](const QString& s) { return m(s) * kSlack; };
    const QStringList lines = wrapText(text, room, measure);
    // A record's value may be wider than the page: cut rather than lost off its edge.
    return fit_.quality == 0 || t_.record ? cutOverlong(lines, room, measure) : lines;
}

size_t ReportPages::rowLineCount(size_t r) const {
    size_t most = 1;
    for (size_t c = 0; c < t_.cols; ++c)
        if (!oneLine(t_.cell(r, c).text, c, false))
            most = std::max(most, size_t(cellLines(t_.cell(r, c).text, c, false).size()));
    return most;
}

double ReportPages::rowHeight(size_t r) const { return rowLineCount(r) * lineH_ + 2 * kPadV; }

bool ReportPages::layOut(size_t rows) {
    // Each page takes rows while they fit; the summary goes where it fits.
    for (size_t budget = rows; !complete_ && budget > 0 && next_ < t_.rows; --budget, ++next_) {
        const double h = rowHeight(next_);
        if (y_ + h > bodyBottom_ && next_ > first_) {
            pages_.push_back({first_, next_});
            first_ = next_;
            y_ = bodyTop_ + headH_;
        }
        y_ += h;
    }
    if (!complete_ && next_ >= t_.rows) {
        pages_.push_back({first_, t_.rows});
        if (summaryH_ > 0 && y_ + summaryH_ > bodyBottom_)
            pages_.push_back({t_.rows, t_.rows});
        complete_ = true;
    }
    return complete_;
}

void ReportPages::drawPage(QPainter& p, double dpm, int pg, int total) const {
    const auto px = [dpm](double mm) { return mm * dpm; };
    const double pageW = area_.width();
    const std::vector<double>& widths = fit_.widths;
    const QPen rule(Qt::black, px(0.25)), thin(QColor(160, 160, 160), px(0.15));
    const bool ruled = texts_.ruled;

    // Lines drawn one by one, never wrapped by the painter.
    const auto drawLines = [&](const QRectF& box, const QStringList& text, double lineHeight, Qt::Alignment align,
                               bool middle = true) {
        double ly = middle ? box.top() + (box.height() - text.size() * lineHeight) / 2 : box.top();
        for (const QString& line : text) {
            p.drawText(QRectF(px(box.left()), px(ly), px(box.width()), px(lineHeight)),
                       int(align | Qt::AlignVCenter | Qt::TextDontClip), line);
            ly += lineHeight;
        }
    };
    const auto drawRow = [&](double top, double h, const std::vector<QStringList>& lines, bool isHead) {
        double x = 0;
        if (isHead)
            p.fillRect(QRectF(0, px(top), px(tableW_), px(h)), QColor(232, 232, 232));
        for (size_t c = 0; c < t_.cols; ++c) {
            const QRectF cell(x, top, widths[c], h);
            const bool bold = isHead || (t_.record && c == 0);
            const Qt::Alignment align = isHead ? Qt::AlignHCenter : t_.numeric[c] ? Qt::AlignRight : Qt::AlignLeft;
            p.setFont(bold ? headFont_ : bodyFont_);
            p.setPen(Qt::black);
            // A row's first lines share one line: wrapped cells go on below it.
            drawLines(cell.adjusted(kPad, kPadV, -kPad, -kPadV), lines[c], bold ? head_.lineHeight() : lineH_, align,
                      isHead);
            if (ruled) {
                p.setPen(rule);
                p.drawRect(QRectF(px(x), px(top), px(widths[c]), px(h)));
            }
            x += widths[c];
        }
        if (!ruled) {
            p.setPen(isHead ? rule : thin);
            p.drawLine(QPointF(0, px(top + h)), QPointF(px(tableW_), px(top + h)));
            if (isHead)
                p.drawLine(QPointF(0, px(top)), QPointF(px(tableW_), px(top)));
        }
    };

    p.setFont(titleFont_);
    p.setPen(Qt::black);
    drawLines(QRectF(0, 0, pageW, titleH_ - 2), titleLines_, title_.lineHeight(), Qt::AlignHCenter);
    double top = bodyTop_;
    const auto [from, to] = pages_[size_t(pg)];
    const bool summaryAlone = from == to && from == t_.rows && pg > 0;
    if (!summaryAlone) {
        if (headH_ > 0) {
            drawRow(top, headH_, headLines_, true);
            top += headH_;
        }
        for (size_t r = from; r < to; ++r) {
            std::vector<QStringList> lines(t_.cols);
            size_t most = 1;
            for (size_t c = 0; c < t_.cols; ++c) {
                lines[c] = cellLines(t_.cell(r, c).text, c, false);
                most = std::max(most, size_t(lines[c].size()));
            }
            const double h = most * lineH_ + 2 * kPadV;
            drawRow(top, h, lines, false);
            top += h;
        }
        if (!ruled && to > from) {
            p.setPen(rule);
            p.drawLine(QPointF(0, px(top)), QPointF(px(tableW_), px(top)));
        }
    }
    if (complete_ && pg == int(pages_.size()) - 1 && summaryH_ > 0) {
        double sy = top + 3;
        p.setFont(bodyFont_);
        p.setPen(Qt::black);
        for (const auto& line : summaryLines_) {
            double sx = 0;
            for (int i : line) {
                const double w = std::min(pageW, body_(texts_.summary[i]) * kSlack);
                drawLines(QRectF(sx, sy, w + 1, itemH_), {texts_.summary[i]}, itemH_, Qt::AlignLeft);
                sx += w + 8;
            }
            sy += itemH_;
        }
    }
    // Footer: operator, page number and date.
    p.setFont(footFont_);
    p.setPen(Qt::black);
    const QRectF footer(0, px(area_.height() - footH_ + 2), px(pageW), px(footH_ - 2));
    if (!texts_.operatorName.isEmpty())
        p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("制表人：") + texts_.operatorName);
    p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
               total > 0 ? QStringLiteral("第 %1 页  共 %2 页").arg(pg + 1).arg(total)
                         : QStringLiteral("第 %1 页").arg(pg + 1));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("打印日期：") + texts_.date);
}

}  // namespace jxc
