#include "common/ColumnFit.h"

#include "common/CutCellTips.h"
#include "common/GridWidths.h"

#include "platform/Fonts.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <memory>
#include <optional>
#include <vector>

namespace jxc {

namespace {

// A caption without its blanks: "名  称" and "名称" name one column.
QString bare(const QString& caption) {
    QString t = caption;
    t.remove(QLatin1Char(' '));
    return t;
}

const QString kName = QStringLiteral("名称");
// Longest content a list column fits to, in characters of the list's font.
constexpr int kMostChars = 20;

// Room an item view leaves beside a cell's text, both sides and a little air.
int cellMargins(const QAbstractItemView* view) {
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
}

// Room a header section leaves beside its caption.
int headerMargins(const QHeaderView* header) {
    int m = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    if (header->isSortIndicatorShown()) m += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    return m;
}

// Widths of texts in one font, as QFontMetrics gives them. Shaped widths are
// kept per font: a list measures the same captions, typical texts, dates and
// units on every page. A text of Latin letters, digits and Chinese characters
// is first bounded by the sum of its characters' advances, never less than
// its shaped width and, without kerning, the same; a column shapes only the
// texts whose bound passes what it already needs.
class FontWidths {
public:
    explicit FontWidths(const QFont& f) : metrics_(f), each_(f), kept_(kept(f.key())) {}
    // The shaped width.
    int width(const QString& text) const {
        auto it = kept_.shaped.constFind(text);
        if (it != kept_.shaped.constEnd()) return *it;
        if (kept_.shaped.size() > 20000) kept_.shaped.clear();
        return *kept_.shaped.insert(text, metrics_.horizontalAdvance(text));
    }
    // The shaped width, or a figure no more than `enough` when the text is
    // no wider than that.
    int width(const QString& text, int enough) const {
        double sum = 0;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (!advanceAddsUp(c)) return width(text);
            float& a = kept_.advance[c];
            if (a < 0) a = float(each_.horizontalAdvance(ch));  // whole 64ths of a pixel: exact in a float
            sum += a;
        }
        // Rounded as the whole text's width is rounded (to the nearest pixel,
        // halves up): a text as wide as the widest so far is not shaped again.
        const int bound = int(std::floor(sum + 0.5));
        return bound <= enough ? bound : width(text);
    }

private:
    struct Kept {
        QHash<QString, int> shaped;
        std::vector<float> advance = std::vector<float>(0x10000, -1.0f);  // negative: not yet measured
    };
    static Kept& kept(const QString& fontKey) {
        static QHash<QString, std::shared_ptr<Kept>> fonts;
        std::shared_ptr<Kept>& k = fonts[fontKey];
        if (!k) k = std::make_shared<Kept>();
        return *k;
    }
    QFontMetrics metrics_;
    QFontMetricsF each_;
    Kept& kept_;
};

// What a caption and its typical content need in a cell font.
int leastWidth(const QString& caption, int captionWidth, const FontWidths& cell, int margins) {
    const QString typical = typicalColumnText(caption);
    const int content = typical.isEmpty() ? 0 : cell.width(typical) + margins;
    return std::max(captionWidth, content);
}

// The widest a column grows for its content: 20 characters whole in the
// font, cell margins included.
int mostWidth(const FontWidths& widths, int margins) {
    return widths.width(QString(kMostChars, QChar(0x6C49))) + margins;
}

// The view's width for columns: inside its frame, beside a vertical scroll bar.
int columnRoom(const QAbstractScrollArea* view) {
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    return std::max(0, view->width() - 2 * view->frameWidth() - bar);
}

}  // namespace

QString typicalColumnText(const QString& caption) {
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        const auto put = [&t](std::initializer_list<const char16_t*> captions, const char16_t* text) {
            for (const char16_t* c : captions) t.insert(QString::fromUtf16(c), QString::fromUtf16(text));
        };
        put({u"编码", u"编号"}, u"10010502");
        put({u"名称"}, u"阿莫西林胶囊");
        put({u"规格", u"包装规格", u"包装"}, u"0.25g×24粒/盒");
        put({u"货号"}, u"B2402001");
        put({u"效期", u"进货日期", u"日期"}, u"2028-12-31");
        put({u"数量", u"盘点前库存", u"盘点后库存"}, u"1234.5");
        put({u"盘点损益"}, u"-1234.5");
        put({u"进价", u"售价", u"售价2", u"零售价", u"单价"}, u"1234.567");
        put({u"金额", u"进价合计", u"售价合计"}, u"1234.56");
        put({u"进销差价", u"损益金额"}, u"-1234.56");
        put({u"产地"}, u"山东淄博");
        put({u"生产企业"}, u"石药集团制药有限公司");
        put({u"批文"}, u"国药准字H13023964");
        put({u"分类"}, u"抗感染药");
        put({u"序号"}, u"9999");
        return t;
    }();
    return texts.value(bare(caption));
}

std::vector<int> fitWidths(const std::vector<ColumnNeed>& columns, int available, int most) {
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (const ColumnNeed& c : columns)
        widths.push_back(c.hidden ? 0 : std::max(c.least, most > 0 ? std::min(c.content, most) : c.content));
    const int used = std::accumulate(widths.begin(), widths.end(), 0);
    if (most <= 0 && used > available) {
        // The widest column the room allows: every wider one is cut to it.
        const auto usedAt = [&](int cut) {
            int sum = 0;
            for (size_t i = 0; i < columns.size(); ++i)
                sum += columns[i].hidden ? 0 : std::max(columns[i].least, std::min(widths[i], cut));
            return sum;
        };
        int cut = 0, tooWide = *std::max_element(widths.begin(), widths.end());
        while (cut < tooWide) {
            const int mid = (cut + tooWide + 1) / 2;
            if (usedAt(mid) <= available) cut = mid;
            else tooWide = mid - 1;
        }
        for (size_t i = 0; i < columns.size(); ++i)
            if (!columns[i].hidden) widths[i] = std::max(columns[i].least, std::min(widths[i], cut));
        return widths;
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].hidden && bare(columns[i].caption) == kName) {
            widths[i] += std::max(0, available - used);
            break;
        }
    return widths;
}

QStringList formatCaptions(const QString& formatString) {
    QStringList heads = formatString.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('|'));
    for (QString& h : heads)
        if (h.startsWith(QLatin1Char('^')) || h.startsWith(QLatin1Char('<')) || h.startsWith(QLatin1Char('>')))
            h.remove(0, 1);
    // The part after ";" captions the fixed column 0.
    const QString corner = formatString.section(QLatin1Char(';'), 1).section(QLatin1Char('|'), 0, 0);
    if (!heads.isEmpty() && heads[0].isEmpty()) heads[0] = corner;
    return heads;
}

void fitGridColumns(QTableView* grid, const QString& formatString) {
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model) return;
    const QHeaderView* header = grid->horizontalHeader();
    const bool captionsInHeader = !header->isHidden();
    const int margins = cellMargins(grid);
    const FontWidths headerWidths(header->font()), cellWidths(grid->font());
    const QStringList formatted = formatCaptions(formatString);
    std::vector<ColumnNeed> need;
    for (int c = 0; c < model->columnCount(); ++c) {
        ColumnNeed n;
        int captionWidth = 0;
        if (captionsInHeader) {
            n.caption = model->headerData(c, Qt::Horizontal).toString();
            captionWidth = headerWidths.width(n.caption) + headerMargins(header);
        } else if (model->rowCount() > 0) {
            n.caption = model->index(0, c).data().toString();
            captionWidth = cellWidths.width(n.caption) + margins;
        }
        n.least = leastWidth(n.caption, captionWidth, cellWidths, margins);
        // The format string's blanks around a caption widen its column.
        const QString padded = formatted.value(c);
        if (!padded.isEmpty()) n.least = std::max(n.least, cellWidths.width(padded) + margins);
        need.push_back(n);
    }
    const std::vector<int> widths = fitWidths(need, columnRoom(grid), 0);
    for (int c = 0; c < int(widths.size()); ++c) {
        grid->setColumnHidden(c, false);
        grid->setColumnWidth(c, widths[size_t(c)]);
    }
}

void widenColumnForText(QTableView* grid, int column, const QString& text) {
    if (!grid || text.isEmpty() || grid->isColumnHidden(column)) return;
    if (const GridWidths* kept = GridWidths::of(grid); kept && kept->operatorSized(column)) return;
    const FontWidths widths(grid->font());
    const int margins = cellMargins(grid);
    const int width = grid->columnWidth(column);
    const int most = mostWidth(widths, margins);
    if (width >= most) return;
    const int need = widths.width(text, width - margins) + margins;
    if (need > width) grid->setColumnWidth(column, std::min(need, most));
}

void widenColumnsForTexts(QTableView* grid) {
    const QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model) return;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            widenColumnForText(grid, c, model->index(r, c).data().toString());
}

void fitListColumns(QTreeWidget* list, const QFont* rowFont, LongTexts longTexts) {
    if (!list || list->columnCount() == 0) return;
    const QHeaderView* header = list->header();
    const QTreeWidgetItem* captions = list->headerItem();
    const int margins = cellMargins(list);
    const FontWidths headerWidths(header->font()), listWidths(list->font());
    std::vector<ColumnNeed> need;
    for (int c = 0; c < list->columnCount(); ++c) {
        ColumnNeed n;
        n.caption = captions ? captions->text(c) : QString();
        // A shared list sizes its columns by the texts it holds alone: room
        // kept for a shop's typical texts would be taken from its own.
        const int captionWidth = headerWidths.width(n.caption) + headerMargins(header);
        n.least = longTexts == LongTexts::Shared ? captionWidth
                                                 : leastWidth(n.caption, captionWidth, listWidths, margins);
        n.hidden = list->isColumnHidden(c);
        need.push_back(n);
    }
    const int room = columnRoom(list);
    const int rows = list->topLevelItemCount();
    std::optional<FontWidths> rowWidths;
    if (rowFont) rowWidths.emplace(*rowFont);
    // 0: no cap.
    const int most = longTexts == LongTexts::Shared
                         ? 0
                         : std::max(mostWidth(listWidths, margins), rowWidths ? mostWidth(*rowWidths, margins) : 0);
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem* item = list->topLevelItem(r);
        for (int c = 0; c < int(need.size()); ++c) {
            ColumnNeed& n = need[size_t(c)];
            // A column is as wide as its least, its content up to the most.
            if (n.hidden || (most > 0 && n.content >= most)) continue;
            const QString text = item->text(c);
            if (text.isEmpty()) continue;
            int& content = n.content;
            const int enough = std::max(content, n.least) - margins;
            const QVariant own = item->data(c, Qt::FontRole);
            int w = own.isValid() ? QFontMetrics(own.value<QFont>()).horizontalAdvance(text)
                                  : listWidths.width(text, enough);
            if (rowWidths) w = std::max(w, rowWidths->width(text, enough));
            content = std::max(content, w + margins);
        }
    }
    const std::vector<int> widths = fitWidths(need, room, most);
    for (int c = 0; c < int(widths.size()); ++c)
        if (!need[size_t(c)].hidden) list->setColumnWidth(c, widths[size_t(c)]);
    if (longTexts == LongTexts::Shared) tipCutCells(list);
}

int treeWidthForNodes(QTreeView* tree) {
    if (!tree) return 0;
    const int bar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree->verticalScrollBar());
    // The tree's own measure of its names, indentation and icons included.
    const QAbstractItemView* view = tree;
    return view->sizeHintForColumn(0) + 2 * tree->frameWidth() + bar;
}

}  // namespace jxc
