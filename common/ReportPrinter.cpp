#include "common/ReportPrinter.h"

#include "common/CurrentPrinter.h"
#include "common/ReportLayout.h"
#include "common/ReportPreview.h"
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
#include <QFile>
#include <QProgressDialog>
#include <QPrinter>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace jxc {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }
// The printer could not take the report.
[[noreturn]] void printFailed(const QString& message) { throw PrintFailed(message.toStdString()); }

QPageLayout defaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// A report of this many pages shows its progress while it prints.
constexpr int kLongReport = 10;

// The page-settings row of a title in PrintSetup.
QString settingName(const QString& title) { return QStringLiteral("Page:") + title.left(240); }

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

bool ReportPrinter::setTable(const QStringList& captions, ReportCells cells) {
    captions_.clear();
    cells_.clear();
    measured_.reset();
    const size_t n = size_t(captions.size());
    std::vector<size_t> kept;
    for (size_t c = 0; c < n; ++c)
        if (!isSecretColumn(captions[int(c)])) {
            kept.push_back(c);
            captions_ << captions[int(c)];
        }
    if (kept.size() == n) {
        cells.resize(n == 0 ? 0 : (cells.size() + n - 1) / n * n);  // a short last row is filled up
        cells_ = std::move(cells);
    } else {
        for (size_t i = 0; n > 0 && i < cells.size(); i += n)
            for (size_t c : kept)
                cells_.push_back(i + c < cells.size() ? std::move(cells[i + c]) : ReportCell{});
    }
    if (captions_.isEmpty()) {
        // Nothing would be drawn: say so rather than print an empty page.
        prompter().msgBox(QStringLiteral("没有可打印的内容！"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    return true;
}

bool ReportPrinter::buildTable(const QStringList& captions, ReportCells cells) {
    fromTable_ = true;
    return setTable(captions, std::move(cells));
}

bool ReportPrinter::buildFromListView() {
    if (!list_)
        fail(QStringLiteral("没有要打印的列表。"));
    fromTable_ = false;
    QStringList captions;
    const QTreeWidgetItem* header = list_->headerItem();
    for (int c = 0; c < list_->columnCount(); ++c)
        captions << (header ? header->text(c) : QString());
    ReportCells cells;
    for (int r = 0; r < list_->topLevelItemCount(); ++r)
        for (int c = 0; c < captions.size(); ++c)
            cells.push_back({list_->topLevelItem(r)->text(c), false});
    return setTable(captions, std::move(cells));
}

QString ReportPrinter::summaryValueText(const QString& caption) const {
    auto it = summaryValues_.constFind(caption);
    if (it == summaryValues_.constEnd())
        for (auto i = summaryValues_.constBegin(); i != summaryValues_.constEnd(); ++i)
            if (i.key().compare(caption, Qt::CaseInsensitive) == 0)
                it = i;
    return it == summaryValues_.constEnd() ? QString() : reportCell(it.value()).text;
}

const MeasuredTable& ReportPrinter::measured() const {
    // A record prints as name and value pairs, one row per field, without a
    // caption row; every other kind as a table under its captions.
    if (!measured_)
        measured_ = measureTable(captions_, cells_, kind_ == ReportKind::Record);
    return *measured_;
}

TableFit ReportPrinter::fitOn(double pageW) const {
    const MeasuredTable& t = measured();
    if (t.record) {  // names as wide as they need (up to 40 %), values the rest
        TableFit f;
        f.quality = 3;
        const double name = std::min(std::max(t.natural[0] * kMeasureSlack + 2 * kCellPadMm, 20.0), pageW * 0.4);
        f.widths = {name, pageW - name};
        return f;
    }
    std::vector<bool> grows(t.numeric.size());
    for (size_t c = 0; c < grows.size(); ++c)
        grows[c] = !t.numeric[c];
    return bestFit(t.natural, t.least, grows, pageW);
}

std::unique_ptr<ReportPages> ReportPrinter::pagesOn(const QPageLayout& page) const {
    installFontSubstitutions();
    const QSizeF area = page.paintRect(QPageLayout::Millimeter).size();
    PageTexts texts;
    texts.title = title_;
    texts.operatorName = operator_;
    texts.date = today().toString(QStringLiteral("yyyy-MM-dd"));
    texts.ruled = documentStyle_ || measured().record;
    // Summary items go under the table. A record or a list view prints as it
    // is: the summary items belong to the tables and document grids their
    // callers prepared them for.
    if (fromTable_ && !measured().record)
        for (const QString& c : summaryCaptions_)
            texts.summary << c + QStringLiteral("：") + summaryValueText(c);
    return std::make_unique<ReportPages>(measured(), fitOn(area.width()), std::move(texts), area);
}

int ReportPrinter::render(QPrinter* printer, const Progress& progress) const {
    std::unique_ptr<ReportPages> pages = pagesOn(printer->pageLayout());
    pages->layOut();
    const int pageCount = pages->knownPages();
    QPainter p;
    if (!p.begin(printer))
        printFailed(QStringLiteral("无法开始打印，请检查打印机是否可用。"));
    // Laid out in millimetres, drawn in the printer's pixels.
    const double dpm = printer->resolution() / 25.4;
    for (int pg = 0; pg < pageCount; ++pg) {
        if (progress && !progress(pg, pageCount)) {
            // Cancelled: the job is taken back, and a PDF file begun is not left half written.
            const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
            printer->abort();
            p.end();
            if (toFile)
                QFile::remove(printer->outputFileName());
            return pg;
        }
        if (pg > 0)
            printer->newPage();
        pages->drawPage(p, dpm, pg, pageCount);
    }
    endPrintJob(p, *printer);  // a job the print queue did not take is a failure
    return pageCount;
}

void ReportPrinter::printWithProgress(QPrinter& printer) const {
    std::optional<QProgressDialog> window;
    render(&printer, [&](int done, int total) {
        if (total < kLongReport)
            return true;
        if (!window) {
            window.emplace(QStringLiteral("正在打印“%1”……").arg(title_), QStringLiteral("取消"), 0, total,
                           QApplication::activeWindow());
            window->setWindowTitle(QStringLiteral("打印"));
            window->setWindowModality(Qt::ApplicationModal);
            window->setMinimumDuration(0);
            window->setAutoClose(false);
        }
        window->setLabelText(QStringLiteral("正在打印“%1”：第 %2 页，共 %3 页").arg(title_).arg(done + 1).arg(total));
        window->setValue(done);
        return !window->wasCanceled();
    });
}

QPageLayout ReportPrinter::fittingPageLayout(const QPageLayout& page) const {
    // A table that keeps more of its rows on one line, or a larger font, on
    // the page turned goes on the page turned.
    QPageLayout turned = page;
    turned.setOrientation(page.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    if (measured().rows == 0 || measured().record)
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
    ReportPreview dialog(
        borrowed.printer(), [this](const QPageLayout& page) { return pagesOn(page); },
        [this](QPrinter& printer) { printWithProgress(printer); }, setupAllowed_, title_, QApplication::activeWindow());
    dialog.exec();
    layout_ = borrowed.printer().pageLayout();
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
}

void ReportPrinter::printOut(int copies) {
    // On the printer the print setup chose: a print queue or a PDF file.
    if (!printerUsable(currentPrinter()))
        printFailed(QStringLiteral("没有可用的打印机，请先在系统中添加打印机。"));
    BorrowedPrinter borrowed(currentPrinter(), layout_, title_, std::max(1, copies));
    printWithProgress(borrowed.printer());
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
