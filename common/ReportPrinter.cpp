#include "common/ReportPrinter.h"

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
#include <QTextOption>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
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
// as they are, Booleans 是/否, dates as stored, texts unchanged.
QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Format(v.toDouble(), QStringLiteral("0.00"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime) {  // a date alone when it has no time
        const QDateTime t = v.toDateTime();
        return t.toString(t.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return v.toString();
}

// The page-settings row of a title in PrintSetup.
QString settingName(const QString& title) { return QStringLiteral("Page:") + title.left(240); }

// Fonts and measures of one rendering, in printer pixels.
struct Style {
    QFont title, head, body, foot;
    double dpm;  // pixels per millimetre
    double mm(double v) const { return v * dpm; }
};

QTextOption cellOption(Qt::Alignment align) {
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

double textHeight(QPainter& p, const QFont& font, const QString& text, double width) {
    p.setFont(font);
    const QString t = text.isEmpty() ? QStringLiteral("中") : text;
    return p.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), t, cellOption(Qt::AlignLeft)).height();
}

double textWidth(QPainter& p, const QFont& font, const QString& text) {
    p.setFont(font);
    double w = 0;
    for (const QString& line : text.split(u'\n'))
        w = std::max(w, p.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, line).width());
    return w;
}

// The runs of a text that should not be broken inside a cell: words of
// Latin letters, digits and signs, together with a Chinese unit right after
// them ("15.5元", "100片"); other Chinese characters stand alone.
QStringList unbreakableRuns(const QString& text) {
    QStringList runs;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            runs << run;
        run.clear();
    };
    for (QChar ch : text) {
        if (ch.isSpace()) {
            flush();
        } else if (ch.unicode() >= 0x2E80) {
            run += ch;  // alone, or closing the word before it
            flush();
        } else {
            run += ch;
        }
    }
    flush();
    return runs;
}

// Column widths that fill the page. A table narrower than the page is
// stretched by its text columns (those `grows` marks). A wider one keeps its narrow columns whole and caps the wide
// ones at one common width, found so that the table just fits; no column goes
// below its least width (its longest word). When even the least widths don't
// fit, they are shared out in proportion.
std::vector<double> fitWidths(const std::vector<double>& least, const std::vector<double>& natural,
                              const std::vector<bool>& grows, double pageWidth) {
    const size_t n = natural.size();
    double sumLeast = 0, sumNatural = 0;
    for (size_t i = 0; i < n; ++i) {
        sumLeast += least[i];
        sumNatural += natural[i];
    }
    std::vector<double> w(n, 0);
    if (n == 0 || sumNatural <= 0)
        return w;
    if (sumNatural <= pageWidth) {
        // Text columns take the spare width; numbers stay by their captions.
        double sumGrowing = 0;
        for (size_t i = 0; i < n; ++i)
            sumGrowing += grows[i] ? natural[i] : 0;
        for (size_t i = 0; i < n; ++i)
            w[i] = sumGrowing > 0 ? natural[i] + (grows[i] ? (pageWidth - sumNatural) * natural[i] / sumGrowing : 0)
                                  : natural[i] * pageWidth / sumNatural;
        return w;
    }
    if (sumLeast >= pageWidth) {
        for (size_t i = 0; i < n; ++i)
            w[i] = least[i] * pageWidth / sumLeast;
        return w;
    }
    const auto widthsAt = [&](double cap) {
        double total = 0;
        for (size_t i = 0; i < n; ++i) {
            w[i] = std::min(natural[i], std::max(cap, least[i]));
            total += w[i];
        }
        return total;
    };
    double lo = 0, hi = pageWidth;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (widthsAt(mid) > pageWidth ? hi : lo) = mid;
    }
    const double total = widthsAt(lo);
    // Hand the rounding rest to the capped columns' share evenly.
    if (total > 0)
        for (double& x : w)
            x *= pageWidth / total;
    return w;
}

}  // namespace

ReportPrinter::ReportPrinter() : layout_(defaultPageLayout()) {}
ReportPrinter::~ReportPrinter() = default;

bool ReportPrinter::setTable(const QStringList& captions, std::vector<std::vector<Cell>> rows) {
    captions_.clear();
    rows_.clear();
    numericColumn_.clear();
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
    for (size_t c = 0; c < kept.size(); ++c) {
        bool numeric = !rows_.empty();
        for (const auto& row : rows_)
            numeric = numeric && (row[c].number || row[c].text.isEmpty());
        numericColumn_.push_back(numeric);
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

int ReportPrinter::render(QPrinter* printer) const {
    installFontSubstitutions();
    QPainter p;
    if (!p.begin(printer))
        fail(QStringLiteral("无法开始打印，请检查打印机是否可用。"));
    const int res = printer->resolution();
    const QSizeF area = printer->pageLayout().paintRectPixels(res).size();
    Style st;
    st.dpm = res / 25.4;
    const QString family = chineseFontFamily();
    st.title = QFont(family);
    st.title.setPointSizeF(16);
    st.title.setBold(true);
    st.head = QFont(family);
    st.head.setPointSizeF(10);
    st.head.setBold(true);
    st.body = QFont(family);
    st.body.setPointSizeF(10);
    st.foot = QFont(family);
    st.foot.setPointSizeF(9);
    const double pad = st.mm(2), padV = st.mm(1.2);
    const double pageW = area.width();

    // A record prints as name and value pairs, one row per field, without a
    // caption row; every other kind as a table under its captions.
    const bool record = kind_ == ReportKind::Record;
    QStringList heads = record ? QStringList() : captions_;
    std::vector<std::vector<Cell>> rows;
    std::vector<bool> numeric = numericColumn_;
    if (record) {
        numeric = {false, false};
        for (const auto& r : rows_)
            for (size_t c = 0; c < r.size(); ++c)
                rows.push_back({Cell{captions_[int(c)], false}, r[c]});
        if (rows_.empty())
            for (const QString& c : captions_)
                rows.push_back({Cell{c, false}, Cell{}});
    } else {
        // Blank lines at the end of a document grid carry nothing: leave them out.
        size_t used = rows_.size();
        while (used > 0 && std::all_of(rows_[used - 1].begin(), rows_[used - 1].end(),
                                       [](const Cell& c) { return c.text.trimmed().isEmpty(); }))
            --used;
        rows.assign(rows_.begin(), rows_.begin() + long(used));
    }
    const size_t cols = record ? 2 : size_t(heads.size());

    // Column widths.
    std::vector<double> natural(cols, st.mm(6)), least(cols, st.mm(6));
    const double longestWord = st.mm(40);
    for (size_t c = 0; c < cols; ++c) {
        if (!record) {
            const double w = textWidth(p, st.head, heads[int(c)]) + 2 * pad;
            natural[c] = std::max(natural[c], w);
            least[c] = std::max(least[c], std::min(w, longestWord));
        }
        for (const auto& r : rows) {
            natural[c] = std::max(natural[c], textWidth(p, st.body, r[c].text) + 2 * pad);
            for (const QString& run : unbreakableRuns(r[c].text))
                least[c] = std::max(least[c], std::min(textWidth(p, st.body, run) + 2 * pad, longestWord));
        }
        natural[c] = std::min(natural[c], pageW);
        least[c] = std::min(least[c], natural[c]);
    }
    std::vector<bool> grows(cols);
    for (size_t c = 0; c < cols; ++c)
        grows[c] = !numeric[c];
    std::vector<double> widths = fitWidths(least, natural, grows, pageW);
    if (record) {  // names as wide as they need (up to 40 %), values the rest
        widths[0] = std::min(std::max(natural[0], st.mm(20)), pageW * 0.4);
        widths[1] = pageW - widths[0];
    }

    const auto rowHeight = [&](const std::vector<Cell>* r, const QStringList* h) {
        double hgt = 0;
        for (size_t c = 0; c < cols; ++c) {
            const QString t = r ? (*r)[c].text : (*h)[int(c)];
            hgt = std::max(hgt, textHeight(p, r ? st.body : st.head, t, widths[c] - 2 * pad));
        }
        return hgt + 2 * padV;
    };

    // Title, footer and summary measures.
    const double titleH = textHeight(p, st.title, title_, pageW) + st.mm(4);
    p.setFont(st.foot);
    const double footH = p.fontMetrics().height() + st.mm(3);
    const double bodyTop = titleH, bodyBottom = area.height() - footH;
    const double headH = heads.isEmpty() ? 0 : rowHeight(nullptr, &heads);
    const double maxRow = std::max(st.mm(5), bodyBottom - bodyTop - headH);
    std::vector<double> heights;
    for (const auto& r : rows)
        heights.push_back(std::min(rowHeight(&r, nullptr), maxRow));

    // Summary items flow in lines under the table. A record or a list view
    // prints as it is: the summary items belong to the tables and document
    // grids their callers prepared them for.
    QStringList items;
    if (fromTable_ && !record)
        for (const QString& c : summaryCaptions_)
            items << c + QStringLiteral("：") + summaryValueText(c);
    p.setFont(st.body);
    const double lineH = p.fontMetrics().height() * 1.4, gap = st.mm(8);
    std::vector<std::vector<int>> summaryLines;
    double lineW = 0;
    for (int i = 0; i < items.size(); ++i) {
        const double w = std::min(pageW, textWidth(p, st.body, items[i]));
        if (summaryLines.empty() || lineW + w > pageW) {
            summaryLines.emplace_back();
            lineW = 0;
        }
        summaryLines.back().push_back(i);
        lineW += w + gap;
    }
    const double summaryH = summaryLines.empty() ? 0 : st.mm(3) + summaryLines.size() * lineH;

    // Pages: the rows of each page; the summary goes where it fits.
    std::vector<std::pair<size_t, size_t>> pages;
    size_t first = 0;
    double y = bodyTop + headH;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (y + heights[r] > bodyBottom && r > first) {
            pages.push_back({first, r});
            first = r;
            y = bodyTop + headH;
        }
        y += heights[r];
    }
    pages.push_back({first, rows.size()});
    const bool summaryOwnPage = summaryH > 0 && y + summaryH > bodyBottom;
    const int pageCount = int(pages.size()) + (summaryOwnPage ? 1 : 0);

    const QPen rule(Qt::black, st.mm(0.25)), thin(QColor(160, 160, 160), st.mm(0.15));
    const bool ruled = documentStyle_ || record;
    const QString date = today().toString(QStringLiteral("yyyy-MM-dd"));
    const double left = 0;

    const auto drawRow = [&](double top, double h, const std::vector<Cell>* r, bool head) {
        double x = left;
        if (head)
            p.fillRect(QRectF(left, top, pageW, h), QColor(232, 232, 232));
        for (size_t c = 0; c < cols; ++c) {
            const QRectF cell(x, top, widths[c], h);
            Qt::Alignment align = Qt::AlignVCenter;
            align |= head ? Qt::AlignHCenter : (numeric[c] ? Qt::AlignRight : Qt::AlignLeft);
            p.setFont(head || (record && c == 0) ? st.head : st.body);
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(pad, padV, -pad, -padV), head ? heads[int(c)] : (*r)[c].text, cellOption(align));
            if (ruled) {
                p.setPen(rule);
                p.drawRect(cell);
            }
            x += widths[c];
        }
        if (!ruled) {
            p.setPen(head ? rule : thin);
            p.drawLine(QPointF(left, top + h), QPointF(left + pageW, top + h));
            if (head)
                p.drawLine(QPointF(left, top), QPointF(left + pageW, top));
        }
    };

    for (int pg = 0; pg < pageCount; ++pg) {
        if (pg > 0)
            printer->newPage();
        p.setFont(st.title);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, pageW, titleH - st.mm(2)), title_, cellOption(Qt::AlignHCenter | Qt::AlignTop));
        double top = bodyTop;
        if (pg < int(pages.size())) {
            if (headH > 0) {
                drawRow(top, headH, nullptr, true);
                top += headH;
            }
            for (size_t r = pages[size_t(pg)].first; r < pages[size_t(pg)].second; ++r) {
                drawRow(top, heights[r], &rows[r], false);
                top += heights[r];
            }
            if (!ruled && pages[size_t(pg)].second > pages[size_t(pg)].first) {
                p.setPen(rule);
                p.drawLine(QPointF(left, top), QPointF(left + pageW, top));
            }
        }
        if (pg == pageCount - 1 && summaryH > 0) {
            double sy = top + st.mm(3);
            p.setFont(st.body);
            p.setPen(Qt::black);
            for (const auto& line : summaryLines) {
                double sx = left;
                for (int i : line) {
                    const double w = std::min(pageW, textWidth(p, st.body, items[i]));
                    p.drawText(QRectF(sx, sy, w + 1, lineH), items[i], cellOption(Qt::AlignLeft | Qt::AlignVCenter));
                    sx += w + gap;
                }
                sy += lineH;
            }
        }
        // Footer: operator, page number and date.
        p.setFont(st.foot);
        p.setPen(Qt::black);
        const QRectF foot(0, area.height() - footH + st.mm(2), pageW, footH - st.mm(2));
        if (!operator_.isEmpty())
            p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("制表人：") + operator_);
        p.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("第 %1 页  共 %2 页").arg(pg + 1).arg(pageCount));
        p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("打印日期：") + date);
    }
    p.end();
    return pageCount;
}

void ReportPrinter::openWithSettings(bool autoSave, Recordset* printSetup, const QString& title, bool& found) {
    QPageLayout stored = defaultPageLayout();
    found = printSetup && loadPageLayout(*printSetup, title, stored);
    layout_ = stored;
    if (!preview_)
        return;
    showPreview();
    if (autoSave && printSetup && !layout_.isEquivalentTo(stored))
        savePageLayout(*printSetup, title, layout_);
}

void ReportPrinter::showPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout_);
    printer.setDocName(title_);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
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
    layout_ = printer.pageLayout();
    if (!failure.isEmpty())
        fail(failure);
}

void ReportPrinter::printOut(int copies) {
    QPrinter printer(QPrinter::HighResolution);
    if (!outputFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile_);
    } else if (printer.printerName().isEmpty()) {
        fail(QStringLiteral("没有可用的打印机，请先在系统中添加打印机。"));
    }
    printer.setPageLayout(layout_);
    printer.setDocName(title_);
    printer.setCopyCount(std::max(1, copies));
    render(&printer);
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
