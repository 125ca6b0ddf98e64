/*
 * Shows a report page by page while the rest of it is still being laid out. Each change of paper
 * goes through relayOut, which gets new pages from the caller's function and returns to the first;
 * showPage then lays out just far enough, and a zero-interval timer does the rest in chunks
 * between events. The widgets and the timer's connection must exist before the first relayOut,
 * which draws and sets the actions at once.
 */
#include "common/ReportPreview.h"

#include "common/PrintAdapters.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace jxc {

namespace {

// Rows laid out at a time, in the background or while a page is looked for.
constexpr size_t kRowsAtATime = 2000;

}  // namespace

// The printer is held by reference and must outlive the dialog; a page layout changed here stays
// on it for the caller to read after exec.
ReportPreview::ReportPreview(QPrinter& printer, LayOut layOut, Print printReport, bool setupAllowed, const QString& title,
                             QWidget* parent)
    : QDialog(parent), printer_(printer), layOut_(std::move(layOut)), print_(std::move(printReport)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("打印预览 - ") + title);
    auto* bar = new QToolBar(this);
    const auto add = [&](const QString& text, QKeySequence key, auto slot) {
        QAction* a = bar->addAction(text, this, slot);
        a->setShortcut(key);
        actions_ << a;
        return a;
    };
    add(QStringLiteral("首页"), QKeySequence(Qt::Key_Home), [this] { showPage(0); });
    add(QStringLiteral("上一页"), QKeySequence(Qt::Key_PageUp), [this] { showPage(page_ - 1); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setMinimumWidth(130);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    add(QStringLiteral("下一页"), QKeySequence(Qt::Key_PageDown), [this] { showPage(page_ + 1); });
    add(QStringLiteral("末页"), QKeySequence(Qt::Key_End), [this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The last page is known only when every row is laid out, so the work is finished here
        // under the wait cursor; a timer still running finds the pages complete at its next tick
        // and stops.
        pages_->layOut();
        QGuiApplication::restoreOverrideCursor();
        showPage(pages_->knownPages() - 1);
    });
    bar->addSeparator();
    add(QStringLiteral("放大"), QKeySequence::ZoomIn, [this] { zoomBy(1.25); });
    add(QStringLiteral("缩小"), QKeySequence::ZoomOut, [this] { zoomBy(1 / 1.25); });
    bar->addSeparator();
    // Without the print-setup right the page layout stays as it is.
    add(QStringLiteral("纵向"), {}, [this] { turn(QPageLayout::Portrait); })->setVisible(setupAllowed);
    add(QStringLiteral("横向"), {}, [this] { turn(QPageLayout::Landscape); })->setVisible(setupAllowed);
    add(QStringLiteral("页面设置"), {}, [this] { setUpPage(); })->setVisible(setupAllowed);
    bar->addSeparator();
    add(QStringLiteral("打印"), QKeySequence::Print, [this] { this->print(); });
    add(QStringLiteral("关闭"), {}, [this] { reject(); });

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    paper_ = new QLabel;
    paper_->setObjectName(QStringLiteral("paper"));
    scroll_->setWidget(paper_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(bar);
    box->addWidget(scroll_);
    resize(900, 700);

    background_.setInterval(0);
    connect(&background_, &QTimer::timeout, this, [this] { layOutSome(); });
    relayOut();
}

ReportPreview::~ReportPreview() = default;

QAction* ReportPreview::action(const QString& text) const {
    for (QAction* a : actions_)
        if (a->text() == text)
            return a;
    return nullptr;
}

int ReportPreview::pageCount() const { return pages_ && pages_->complete() ? pages_->knownPages() : 0; }

void ReportPreview::relayOut() {
    // Laid out anew, the pages are shown from the first.
    page_ = 0;
    pages_ = layOut_(printer_.pageLayout());
    showPage(page_);
    if (!pages_->complete())
        background_.start();
}

void ReportPreview::layOutSome() {
    if (pages_->layOut(kRowsAtATime)) {
        background_.stop();
        render();  // the footer now shows the page count
    }
    updateState();
}

void ReportPreview::showPage(int page) {
    page = std::max(0, page);
    // Asked for index 7 of a report with 5 pages, the loop ends on completion and the next line
    // settles on index 4.
    while (!pages_->complete() && pages_->knownPages() <= page)
        pages_->layOut(kRowsAtATime);
    page_ = std::min(page, pages_->knownPages() - 1);
    render();
    updateState();
}

QImage ReportPreview::shownImage() const { return paper_->pixmap().toImage(); }

void ReportPreview::render() {
    // The page as it prints, at the screen's resolution times the zoom.
    const QPageLayout page = printer_.pageLayout();
    // At 96 dpi and zoom 1 this is about 3.78 pixels a millimetre, so paper 210 mm wide gives an
    // image 793 pixels wide.
    const double dpm = logicalDpiX() / 25.4 * zoom_;
    const QSizeF paper = page.fullRect(QPageLayout::Millimeter).size();
    QImage image(QSize(int(paper.width() * dpm), int(paper.height() * dpm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpm * 1000));
    image.setDotsPerMeterY(int(dpm * 1000));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // drawPage starts at the corner of the printable area, so the origin moves in by the margins:
    // 15 mm at 3.78 is about 57 pixels.
    const QPointF origin = page.paintRect(QPageLayout::Millimeter).topLeft();
    p.translate(origin.x() * dpm, origin.y() * dpm);
    pages_->drawPage(p, dpm, page_, pageCount());
    p.end();
    paper_->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label must take the new size itself for
    // the scroll range to follow.
    paper_->resize(image.size());
}

void ReportPreview::updateState() {
    const int count = pageCount();
    pageLabel_->setText(count > 0 ? QStringLiteral("第 %1 页 / 共 %2 页").arg(page_ + 1).arg(count)
                                  : QStringLiteral("第 %1 页 / 共 … 页").arg(page_ + 1));
    // The result of action() is used unchecked, so these texts must match those given in the
    // constructor.
    action(QStringLiteral("首页"))->setEnabled(page_ > 0);
    action(QStringLiteral("上一页"))->setEnabled(page_ > 0);
    const bool more = count == 0 || page_ + 1 < count;
    action(QStringLiteral("下一页"))->setEnabled(more);
    action(QStringLiteral("末页"))->setEnabled(more);
}

void ReportPreview::zoomBy(double factor) {
    // From 1.0, six steps in reach about 3.81 and the seventh, 4.77, is held at 4.0.
    zoom_ = std::clamp(zoom_ * factor, 0.25, 4.0);
    render();
}

void ReportPreview::turn(QPageLayout::Orientation orientation) {
    // Laying out anew goes back to the first page, so choosing the present orientation leaves the
    // view alone.
    if (printer_.pageLayout().orientation() == orientation)
        return;
    printer_.setPageOrientation(orientation);
    relayOut();
}

void ReportPreview::setUpPage() {
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    relayOut();
}

void ReportPreview::print() {
    if (!mayPrint())
        return;  // the preview stays up: looking needs no right
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        print_(printer_);
    } catch (...) {
        // An exception must not pass through Qt's event loop, so it is kept for the caller to
        // rethrow after exec; the dialog closes on failure too, which lets exec return.
        failure_ = std::current_exception();
    }
    accept();
}

}  // namespace jxc
