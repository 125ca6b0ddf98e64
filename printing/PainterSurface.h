#pragma once
// The drawing backends on real devices: the printer (or a PDF file) and the
// preview's paper box. Both draw through a QPainter; texts are measured with
// the printer's metrics in either case.
#include "common/CurrentPrinter.h"
#include "printing/PrintSurface.h"

#include <QPainter>
#include <memory>

class QPrinter;

namespace jxc {

class PainterSurface : public PrintSurface {
public:
    // metrics: the device whose font metrics measure texts (the printer);
    // nullptr measures at 1440 dpi.
    explicit PainterSurface(const QPaintDevice* metrics) : metrics_(metrics) {}

    double textWidth(const QString& text) const override { return measureTwips(font_, text, metrics_); }
    void printText(double x, double y, const QString& text) override;
    void line(double x1, double y1, double x2, double y2) override;
    void box(double x1, double y1, double x2, double y2) override;

protected:
    // The painter to draw with, its device pixels per twip and the pen width
    // of a drawing width of 1, in device pixels.
    virtual QPainter& painter() = 0;
    virtual double pixelsPerTwip() const = 0;
    virtual double penUnit() const { return 1; }

    const QPaintDevice* metrics_;

private:
    void preparePen();
};

// The printer: every page is a print job of its own (a PDF file gets one page
// per document page), titled jobTitle. Drawing begins the job; endDoc ends it
// and throws when the print queue did not take it.
class PrinterSurface : public PainterSurface {
public:
    explicit PrinterSurface(QPrinter& printer, const QString& jobTitle = {});
    ~PrinterSurface() override;

    bool isPrinter() const override { return true; }
    void endDoc() override;
    // Ends what is still open (the last page of a PDF file); throws as endDoc.
    void finish();
    int pagesEnded() const { return pages_; }

protected:
    QPainter& painter() override;
    double pixelsPerTwip() const override;
    double penUnit() const override;

private:
    void endJob();

    QPrinter& printer_;
    QString jobTitle_, keptTitle_;
    QPainter painter_;
    bool newPagePending_ = false;
    int pages_ = 0;
};

// The preview's paper box: a painter on the box at screen resolution (15
// twips to the pixel); texts measured with the printer's metrics.
class ScreenSurface : public PainterSurface {
public:
    ScreenSurface(QPainter& painter, const QPaintDevice* metrics) : PainterSurface(metrics), painter_(painter) {}

protected:
    QPainter& painter() override { return painter_; }
    double pixelsPerTwip() const override { return 1.0 / 15; }

private:
    QPainter& painter_;
};

}  // namespace jxc
