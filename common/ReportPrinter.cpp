#include "common/ReportPrinter.h"

#include "common/CurrentPrinter.h"
#include "common/ReportLayout.h"
#include "common/fPView.h"
#include "data/Fillers.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"
#include "platform/Value.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QFontMetricsF>
#include <QImage>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace jxc {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QPageLayout defaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Cell text of a value: money-like doubles with two decimals, whole numbers
// as they are, Booleans 是/否, dates as the list window shows them (a date
// alone when it has no time), texts unchanged.
QString valueText(QVariant v) {
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Format(v.toDouble(), QStringLiteral("0.00"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    if (v.typeId() == QMetaType::QDate)
        return shortDateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        v = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (std::optional<QString> date = storedDateText(v))
        return *date;
    return v.toString();
}

// The page-settings row of a title in PrintSetup.
QString settingName(const QString& title) { return QStringLiteral("Page:") + title.left(240); }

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

// Widths and heights of one font, in millimetres.
struct Measure {
    explicit Measure(const QFont& f) : fm(f, metricsDevice()) {}
    double operator()(const QString& text) const {
        double w = 0;
        for (const QString& line : text.split(u'\n'))
            w = std::max(w, fm.horizontalAdvance(line));
        return w / kDevicePerMm;
    }
    double lineHeight() const { return fm.lineSpacing() / kDevicePerMm; }
    QFontMetricsF fm;
};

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

// The printer a print or preview borrows: the settings it gives the printer
// for this report are taken back afterwards, so that the documents' own
// layouts keep the paper the print setup chose.
class BorrowedPrinter {
public:
    BorrowedPrinter(QPrinter& printer, const QPageLayout& layout, const QString& docName, int copies)
        : printer_(printer), layout_(printer.pageLayout()), docName_(printer.docName()),
          copies_(printer.copyCount()) {
        printer_.setPageLayout(layout);
        printer_.setDocName(docName);
        printer_.setCopyCount(copies);
    }
    ~BorrowedPrinter() {
        printer_.setPageLayout(layout_);
        printer_.setDocName(docName_);
        printer_.setCopyCount(copies_);
    }
    QPrinter& printer() { return printer_; }

private:
    QPrinter& printer_;
    QPageLayout layout_;
    QString docName_;
    int copies_;
};

}  // namespace

ReportPrinter::ReportPrinter() : layout_(defaultPageLayout()) {}
ReportPrinter::~ReportPrinter() = default;

bool ReportPrinter::setTable(const QStringList& captions, std::vector<std::vector<Cell>> rows) {
    captions_.clear();
    rows_.clear();
    prepared_.reset();
    std::vector<int> kept;
    for (int c = 0; c < captions.size(); ++c)
        if (!isSecretColumn(captions[c])) {
            kept.push_back(c);
            captions_ << captions[c];
        }
    for (const auto& row : rows) {
        std::vector<Cell> out;
        for (int c : kept)
            out.push_back(size_t(c) < row.size() ? row[size_t(c)] : Cell{});
        rows_.push_back(std::move(out));
    }
    if (captions_.isEmpty()) {
        // Nothing would be drawn: say so rather than print an empty page.
        prompter().msgBox(QStringLiteral("没有可打印的内容！"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    return true;
}

bool ReportPrinter::buildTable(const QStringList& captions, const QVariantList& cells) {
    fromTable_ = true;
    std::vector<std::vector<Cell>> rows;
    const int n = int(captions.size());
    for (int i = 0; n > 0 && i < cells.size(); i += n) {
        std::vector<Cell> row;
        for (int c = 0; c < n; ++c) {
            const QVariant v = i + c < cells.size() ? cells[i + c] : QVariant();
            row.push_back({valueText(v), isNumberType(v)});
        }
        rows.push_back(std::move(row));
    }
    return setTable(captions, std::move(rows));
}

bool ReportPrinter::buildFromListView() {
    if (!list_)
        fail(QStringLiteral("没有要打印的列表。"));
    fromTable_ = false;
    QStringList captions;
    const QTreeWidgetItem* header = list_->headerItem();
    for (int c = 0; c < list_->columnCount(); ++c)
        captions << (header ? header->text(c) : QString());
    std::vector<std::vector<Cell>> rows;
    for (int r = 0; r < list_->topLevelItemCount(); ++r) {
        std::vector<Cell> row;
        for (int c = 0; c < captions.size(); ++c)
            row.push_back({list_->topLevelItem(r)->text(c), false});
        rows.push_back(std::move(row));
    }
    return setTable(captions, std::move(rows));
}

QString ReportPrinter::summaryValueText(const QString& caption) const {
    auto it = summaryValues_.constFind(caption);
    if (it == summaryValues_.constEnd())
        for (auto i = summaryValues_.constBegin(); i != summaryValues_.constEnd(); ++i)
            if (i.key().compare(caption, Qt::CaseInsensitive) == 0)
                it = i;
    return it == summaryValues_.constEnd() ? QString() : valueText(it.value());
}

const ReportPrinter::Prepared& ReportPrinter::prepared() const {
    if (prepared_)
        return *prepared_;
    Prepared t;
    // A record prints as name and value pairs, one row per field, without a
    // caption row; every other kind as a table under its captions.
    t.record = kind_ == ReportKind::Record;
    if (t.record) {
        for (const auto& r : rows_)
            for (size_t c = 0; c < r.size(); ++c)
                t.rows.push_back({Cell{captions_[int(c)], false}, r[c]});
        if (rows_.empty())
            for (const QString& c : captions_)
                t.rows.push_back({Cell{c, false}, Cell{}});
        t.numeric = {false, false};
    } else {
        t.heads = captions_;
        // Blank lines at the end of a document grid carry nothing: leave them out.
        size_t used = rows_.size();
        while (used > 0 && std::all_of(rows_[used - 1].begin(), rows_[used - 1].end(),
                                       [](const Cell& c) { return c.text.trimmed().isEmpty(); }))
            --used;
        t.rows.assign(rows_.begin(), rows_.begin() + long(used));
        // A column of numbers only (typed as numbers, or number texts) is
        // set right; it never takes spare width.
        for (int c = 0; c < captions_.size(); ++c) {
            bool numeric = false, other = false;
            for (const auto& r : t.rows) {
                const Cell& cell = r[size_t(c)];
                if (cell.text.trimmed().isEmpty())
                    continue;
                (cell.number || looksNumeric(cell.text.trimmed()) ? numeric : other) = true;
            }
            t.numeric.push_back(numeric && !other);
        }
    }
    // Widths at the base size: each column's widest text on one line, and
    // its widest word that is never broken.
    const size_t cols = t.numeric.size();
    const Measure body(reportFont(kBasePt)), head(reportFont(kBasePt, true));
    t.natural.assign(cols, 0);
    t.least.assign(cols, 0);
    for (size_t c = 0; c < cols && !t.record; ++c) {
        t.natural[c] = head(t.heads[int(c)]);
        for (const QString& word : unbreakableWords(t.heads[int(c)]))
            t.least[c] = std::max(t.least[c], head(word));
    }
    t.width.reserve(t.rows.size());
    for (const auto& r : t.rows) {
        std::vector<float> w(cols);
        for (size_t c = 0; c < cols; ++c) {
            const Measure& m = t.record && c == 0 ? head : body;
            w[c] = float(m(r[c].text));
            t.natural[c] = std::max(t.natural[c], double(w[c]));
            if (w[c] > t.least[c])  // a text no wider than the least has no wider word
                for (const QString& word : unbreakableWords(r[c].text))
                    t.least[c] = std::max(t.least[c], m(word));
        }
        t.width.push_back(std::move(w));
    }
    // A text column keeps room for a few characters, so that a name does not
    // stand one character to the line.
    const double fewCharacters = 3 * head(QStringLiteral("中"));
    for (size_t c = 0; c < cols; ++c)
        if (!t.numeric[c])
            t.least[c] = std::max(t.least[c], std::min(t.natural[c], fewCharacters));
    prepared_ = std::move(t);
    return *prepared_;
}

TableFit ReportPrinter::fitOn(double pageW) const {
    const Prepared& t = prepared();
    if (t.record) {  // names as wide as they need (up to 40 %), values the rest
        TableFit f;
        f.quality = 3;
        const double name = std::min(std::max(t.natural[0] * kSlack + 2 * kPad, 20.0), pageW * 0.4);
        f.widths = {name, pageW - name};
        return f;
    }
    std::vector<bool> grows(t.numeric.size());
    for (size_t c = 0; c < grows.size(); ++c)
        grows[c] = !t.numeric[c];
    return bestFit(t.natural, t.least, grows, pageW);
}

int ReportPrinter::render(QPrinter* printer) const {
    installFontSubstitutions();
    QPainter p;
    if (!p.begin(printer))
        fail(QStringLiteral("无法开始打印，请检查打印机是否可用。"));
    // Laid out in millimetres, drawn in the printer's pixels.
    const double dpm = printer->resolution() / 25.4;
    const auto px = [dpm](double mm) { return mm * dpm; };
    const QSizeF area = printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
    const double pageW = area.width();

    const Prepared& t = prepared();
    const TableFit fit = fitOn(pageW);
    const size_t cols = t.numeric.size();
    const std::vector<double>& widths = fit.widths;
    const QFont bodyFont = reportFont(fit.pt), headFont = reportFont(fit.pt, true),
                titleFont = reportFont(16, true), footFont = reportFont(std::min(9.0, fit.pt));
    const Measure body(bodyFont), head(headFont), title(titleFont), foot(footFont);
    const double scale = fit.pt / kBasePt;

    // The lines of a cell within its column.
    const auto cellLines = [&](const QString& text, double baseWidth, size_t c, const Measure& m) {
        const double room = widths[c] - 2 * kPad;
        if (baseWidth * scale * kSlack <= room && !text.contains(u'\n'))
            return QStringList{text};
        const TextMeasure measure = [&m](const QString& s) { return m(s) * kSlack; };
        const QStringList lines = wrapText(text, room, measure);
        // A record's value may be wider than the page: cut rather than lost off its edge.
        return fit.quality == 0 || t.record ? cutOverlong(lines, room, measure) : lines;
    };
    std::vector<QStringList> headLines(t.heads.size());
    size_t headCount = 0;
    for (size_t c = 0; c < t.heads.size(); ++c) {
        headLines[c] = cellLines(t.heads[int(c)], head(t.heads[int(c)]) / scale, c, head);
        headCount = std::max(headCount, size_t(headLines[c].size()));
    }
    const double lineH = body.lineHeight();
    const double headH = t.heads.isEmpty() ? 0 : headCount * head.lineHeight() + 2 * kPadV;
    std::vector<std::vector<QStringList>> lines(t.rows.size());
    std::vector<double> heights(t.rows.size());
    for (size_t r = 0; r < t.rows.size(); ++r) {
        size_t most = 1;
        for (size_t c = 0; c < cols; ++c) {
            lines[r].push_back(cellLines(t.rows[r][c].text, t.width[r][c], c, t.record && c == 0 ? head : body));
            most = std::max(most, size_t(lines[r][c].size()));
        }
        heights[r] = most * lineH + 2 * kPadV;
    }

    // Title, footer and summary measures.
    const QStringList titleLines = wrapText(title_, pageW, title);
    const double titleH = titleLines.size() * title.lineHeight() + 4;
    const double footH = foot.lineHeight() + 3;
    const double bodyTop = titleH, bodyBottom = area.height() - footH;

    // Summary items flow in lines under the table. A record or a list view
    // prints as it is: the summary items belong to the tables and document
    // grids their callers prepared them for.
    QStringList items;
    if (fromTable_ && !t.record)
        for (const QString& c : summaryCaptions_)
            items << c + QStringLiteral("：") + summaryValueText(c);
    const double itemH = lineH * 1.4, gap = 8;
    std::vector<std::vector<int>> summaryLines;
    double lineW = 0;
    for (int i = 0; i < items.size(); ++i) {
        const double w = std::min(pageW, body(items[i]) * kSlack);
        if (summaryLines.empty() || lineW + w > pageW) {
            summaryLines.emplace_back();
            lineW = 0;
        }
        summaryLines.back().push_back(i);
        lineW += w + gap;
    }
    const double summaryH = summaryLines.empty() ? 0 : 3 + summaryLines.size() * itemH;

    // Pages: the rows of each page; the summary goes where it fits.
    std::vector<std::pair<size_t, size_t>> pages;
    size_t first = 0;
    double y = bodyTop + headH;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        if (y + heights[r] > bodyBottom && r > first) {
            pages.push_back({first, r});
            first = r;
            y = bodyTop + headH;
        }
        y += heights[r];
    }
    pages.push_back({first, t.rows.size()});
    const bool summaryOwnPage = summaryH > 0 && y + summaryH > bodyBottom;
    const int pageCount = int(pages.size()) + (summaryOwnPage ? 1 : 0);

    const QPen rule(Qt::black, px(0.25)), thin(QColor(160, 160, 160), px(0.15));
    const bool ruled = documentStyle_ || t.record;
    const QString date = today().toString(QStringLiteral("yyyy-MM-dd"));
    const double tableW = std::accumulate(widths.begin(), widths.end(), 0.0);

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
    const auto drawRow = [&](double top, double h, size_t r, bool isHead) {
        double x = 0;
        if (isHead)
            p.fillRect(QRectF(0, px(top), px(tableW), px(h)), QColor(232, 232, 232));
        for (size_t c = 0; c < cols; ++c) {
            const QRectF cell(x, top, widths[c], h);
            const bool bold = isHead || (t.record && c == 0);
            const Qt::Alignment align = isHead ? Qt::AlignHCenter : t.numeric[c] ? Qt::AlignRight : Qt::AlignLeft;
            p.setFont(bold ? headFont : bodyFont);
            p.setPen(Qt::black);
            // A row's first lines share one line: wrapped cells go on below it.
            drawLines(cell.adjusted(kPad, kPadV, -kPad, -kPadV), isHead ? headLines[c] : lines[r][c],
                      bold ? head.lineHeight() : lineH, align, isHead);
            if (ruled) {
                p.setPen(rule);
                p.drawRect(QRectF(px(x), px(top), px(widths[c]), px(h)));
            }
            x += widths[c];
        }
        if (!ruled) {
            p.setPen(isHead ? rule : thin);
            p.drawLine(QPointF(0, px(top + h)), QPointF(px(tableW), px(top + h)));
            if (isHead)
                p.drawLine(QPointF(0, px(top)), QPointF(px(tableW), px(top)));
        }
    };

    for (int pg = 0; pg < pageCount; ++pg) {
        if (pg > 0)
            printer->newPage();
        p.setFont(titleFont);
        p.setPen(Qt::black);
        drawLines(QRectF(0, 0, pageW, titleH - 2), titleLines, title.lineHeight(), Qt::AlignHCenter);
        double top = bodyTop;
        if (pg < int(pages.size())) {
            if (headH > 0) {
                drawRow(top, headH, 0, true);
                top += headH;
            }
            for (size_t r = pages[size_t(pg)].first; r < pages[size_t(pg)].second; ++r) {
                drawRow(top, heights[r], r, false);
                top += heights[r];
            }
            if (!ruled && pages[size_t(pg)].second > pages[size_t(pg)].first) {
                p.setPen(rule);
                p.drawLine(QPointF(0, px(top)), QPointF(px(tableW), px(top)));
            }
        }
        if (pg == pageCount - 1 && summaryH > 0) {
            double sy = top + 3;
            p.setFont(bodyFont);
            p.setPen(Qt::black);
            for (const auto& line : summaryLines) {
                double sx = 0;
                for (int i : line) {
                    const double w = std::min(pageW, body(items[i]) * kSlack);
                    drawLines(QRectF(sx, sy, w + 1, itemH), {items[i]}, itemH, Qt::AlignLeft);
                    sx += w + gap;
                }
                sy += itemH;
            }
        }
        // Footer: operator, page number and date.
        p.setFont(footFont);
        p.setPen(Qt::black);
        const QRectF footer(0, px(area.height() - footH + 2), px(pageW), px(footH - 2));
        if (!operator_.isEmpty())
            p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("制表人：") + operator_);
        p.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("第 %1 页  共 %2 页").arg(pg + 1).arg(pageCount));
        p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("打印日期：") + date);
    }
    endPrintJob(p, *printer);  // a job the print queue did not take is a failure
    return pageCount;
}

QPageLayout ReportPrinter::fittingPageLayout(const QPageLayout& page) const {
    // A table that keeps more of its rows on one line, or a larger font, on
    // the page turned goes on the page turned.
    QPageLayout turned = page;
    turned.setOrientation(page.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    if (prepared().rows.empty() || prepared().record)
        return page;
    const auto widthOf = [](const QPageLayout& l) { return l.paintRect(QPageLayout::Millimeter).width(); };
    if (widthOf(turned) > widthOf(page) && betterFit(fitOn(widthOf(turned)), fitOn(widthOf(page))))
        return turned;
    return page;
}

void ReportPrinter::openWithSettings(bool autoSave, Recordset* printSetup, const QString& title, bool& found) {
    QPageLayout stored = defaultPageLayout();
    found = printSetup && loadPageLayout(*printSetup, title, stored);
    // Page settings kept for the title stand; without them the page turns
    // when the table reads better across it.
    layout_ = found ? stored : fittingPageLayout(stored);
    if (!preview_)
        return;
    const QPageLayout shown = layout_;
    showPreview();
    if (autoSave && printSetup && !layout_.isEquivalentTo(shown))
        savePageLayout(*printSetup, title, layout_);
}

void ReportPrinter::showPreview() {
    // The preview prints on the printer the print setup chose.
    BorrowedPrinter borrowed(currentPrinter(), layout_, title_, 1);
    QPrintPreviewDialog dialog(&borrowed.printer(), QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("打印预览 - ") + title_);
    if (!setupAllowed_) {
        // Without the print-setup right the page layout stays as it is.
        const QStringList locked{
            QCoreApplication::translate("QPrintPreviewDialog", "Page setup"),
            QCoreApplication::translate("QPrintPreviewDialog", "Portrait"),
            QCoreApplication::translate("QPrintPreviewDialog", "Landscape"),
        };
        for (QAction* a : dialog.findChildren<QAction*>())
            if (locked.contains(a->text()))
                a->setVisible(false);
    }
    QString failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this, &failure](QPrinter* target) {
        try {
            render(target);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    });
    dialog.resize(900, 700);
    dialog.exec();
    layout_ = borrowed.printer().pageLayout();
    if (!failure.isEmpty())
        fail(failure);
}

void ReportPrinter::printOut(int copies) {
    // On the printer the print setup chose: a print queue or a PDF file.
    if (!printerUsable(currentPrinter()))
        fail(QStringLiteral("没有可用的打印机，请先在系统中添加打印机。"));
    BorrowedPrinter borrowed(currentPrinter(), layout_, title_, std::max(1, copies));
    render(&borrowed.printer());
}

bool ReportPrinter::loadPageLayout(Recordset& rs, const QString& title, QPageLayout& layout) {
    const QString name = settingName(title);
    if (rs.recordCount() == 0 ||
        !rs.findFirst([&name](const Recordset& r) { return r.text("Name").compare(name, Qt::CaseInsensitive) == 0; }))
        return false;
    // orientation;page size id;left;top;right;bottom (millimetres)
    const QStringList v = rs.text("Value").split(u';');
    if (v.size() != 6)
        return false;
    const int id = v[1].toInt();
    QPageSize size(id >= 0 && id <= int(QPageSize::LastPageSize) ? QPageSize::PageSizeId(id) : QPageSize::A4);
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    layout = QPageLayout(size, v[0] == u"1" ? QPageLayout::Landscape : QPageLayout::Portrait,
                         QMarginsF(v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble()),
                         QPageLayout::Millimeter);
    return true;
}

void ReportPrinter::savePageLayout(Recordset& rs, const QString& title, const QPageLayout& layout) {
    const QString name = settingName(title);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    const QString value = QStringList{
        layout.orientation() == QPageLayout::Landscape ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(int(layout.pageSize().id())), QString::number(m.left(), 'f', 1),
        QString::number(m.top(), 'f', 1), QString::number(m.right(), 'f', 1), QString::number(m.bottom(), 'f', 1),
    }.join(u';');
    const bool found = rs.recordCount() > 0 && rs.findFirst([&name](const Recordset& r) {
        return r.text("Name").compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found) {
        rs.edit();
    } else {
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), name);
    }
    rs.setValue(QStringLiteral("Value"), value);
    rs.update();
}

}  // namespace jxc
