/*
 * Draws text, lines and boxes given in twips through a QPainter, and turns the pages of a printer
 * into jobs. Each drawing method calls painter(), which on a PrinterSurface starts the job or the
 * pending page on demand. endDoc ends the job after each page, except for PDF output, where the
 * file stays open until finish().
 */
#include "printing/PainterSurface.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <stdexcept>

namespace jxc {

void PainterSurface::preparePen() {
    QPainter& p = painter();
    QPen pen(Qt::black);
    if (p.device() && p.device()->devType() == QInternal::Widget)
        pen.setColor(p.pen().color());
    pen.setWidthF(std::max(1.0, drawWidth_) * penUnit());
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void PainterSurface::printText(double x, double y, const QString& text) {
    QPainter& p = painter();
    const QFont f = printQFont(font_);
    p.setFont(f);
    const QFontMetricsF fm(f, p.device());
    const double s = pixelsPerTwip();
    // drawText expects the baseline while y is the top of the text, hence the added ascent,
    // measured for the same device.
    p.drawText(QPointF(x * s, y * s + fm.ascent()), text);
}

void PainterSurface::line(double x1, double y1, double x2, double y2) {
    preparePen();
    const double s = pixelsPerTwip();
    painter().drawLine(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s));
}

void PainterSurface::box(double x1, double y1, double x2, double y2) {
    preparePen();
    const double s = pixelsPerTwip();
    // normalized() lets the two corners come in any order.
    painter().drawRect(QRectF(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s)).normalized());
}

// ---------------------------------------------------------------------------

PrinterSurface::PrinterSurface(QPrinter& printer, const QString& jobTitle)
    : PainterSurface(&printer), printer_(printer), jobTitle_(jobTitle), keptTitle_(printer.docName()) {}

// The painter is still active here when finish() was not reached, for instance after an exception
// while drawing.
PrinterSurface::~PrinterSurface() {
    if (painter_.isActive()) {
        painter_.end();
        printer_.setDocName(keptTitle_);
    }
}

QPainter& PrinterSurface::painter() {
    if (!painter_.isActive()) {
        if (!printerUsable(printer_))
            throw std::runtime_error("没有可用的打印机，请先在系统中添加打印机。");
        // The title must be in place before begin(), which opens the job under it.
        printer_.setDocName(jobTitle_);
        if (!painter_.begin(&printer_))
            throw std::runtime_error("打印机无法开始打印，请检查打印机。");
        newPagePending_ = false;
    } else if (newPagePending_) {
        // The new page starts with the first drawing after endDoc, so the last endDoc leaves no
        // blank page behind.
        newPagePending_ = false;
        if (!printer_.newPage())
            throw std::runtime_error("打印机无法开始新的一页。");
    }
    return painter_;
}

double PrinterSurface::pixelsPerTwip() const {
    // An inch has 1440 twips: at 600 dpi a twip is about 0.417 pixels.
    return printer_.resolution() / 1440.0;
}

double PrinterSurface::penUnit() const {
    return printer_.resolution() / 300.0;
}

void PrinterSurface::endDoc() {
    if (!painter_.isActive())
        return;  // nothing drawn since the last end: nothing to send
    ++pages_;
    if (printer_.outputFormat() == QPrinter::PdfFormat) {
        newPagePending_ = true;  // the next page goes into the same file
        return;
    }
    endJob();  // this page is a print job of its own
}

void PrinterSurface::finish() {
    newPagePending_ = false;
    if (painter_.isActive())
        endJob();
}

void PrinterSurface::endJob() {
    struct KeptTitle {
        PrinterSurface& s;
        ~KeptTitle() { s.printer_.setDocName(s.keptTitle_); }
    } restore{*this};  // the printer gets its own title back, sent or not
    endPrintJob(painter_, printer_);
}

}  // namespace jxc
