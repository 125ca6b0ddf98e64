/*
 * Measures texts in twips for the drawing backends and implements the recording one. measureTwips
 * takes its font from printQFont and scales the device's pixels to twips. RecordingSurface appends
 * each call to one list in drawing order; an EndDoc item closes a page, and page and pageCount
 * find the pages again by counting these marks.
 */
#include "printing/PrintSurface.h"

#include "platform/Fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>

namespace jxc {

namespace {

// A device of 1440 dots per inch: its pixels are twips.
const QPaintDevice* twipsDevice() {
    // Built once and kept for the whole run, so the returned pointer stays valid. QImage takes
    // whole dots per metre: 1440 / 0.0254 rounds to 56693.
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = int(1440 / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

double mm(double twips) {
    return twips / kTwipsPerMM;
}

}  // namespace

QFont printQFont(const PrintFont& f) {
    QFont font(chineseFontFamily());
    // QFont refuses point sizes of 0 or less, so a tiny zoomed size is raised to 0.1.
    font.setPointSizeF(f.size > 0.1 ? f.size : 0.1);
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

double measureTwips(const PrintFont& f, const QString& text, const QPaintDevice* device) {
    if (text.isEmpty())
        return 0;
    const QPaintDevice* d = device ? device : twipsDevice();
    const QFontMetricsF fm(printQFont(f), const_cast<QPaintDevice*>(d));
    const double dpi = d->logicalDpiX() > 0 ? d->logicalDpiX() : 1440;
    // The advance is in device pixels: 300 pixels at 600 dpi are 720 twips. The 1440 fallback
    // above prevents a division by zero.
    return fm.horizontalAdvance(text) * 1440.0 / dpi;
}

void RecordingSurface::printText(double x, double y, const QString& text) {
    items_.push_back(PrintItem{PrintItem::Text, text, mm(x), mm(y), 0, 0, font_, drawWidth_});
}

void RecordingSurface::line(double x1, double y1, double x2, double y2) {
    items_.push_back(PrintItem{PrintItem::Line, {}, mm(x1), mm(y1), mm(x2), mm(y2), font_, drawWidth_});
}

void RecordingSurface::box(double x1, double y1, double x2, double y2) {
    items_.push_back(PrintItem{PrintItem::Box, {}, mm(x1), mm(y1), mm(x2), mm(y2), font_, drawWidth_});
}

void RecordingSurface::endDoc() {
    items_.push_back(PrintItem{PrintItem::EndDoc, {}, 0, 0, 0, 0, font_, drawWidth_});
}

// The marks themselves are left out, and a number outside the recorded pages gives an empty list.
std::vector<PrintItem> RecordingSurface::page(int n) const {
    std::vector<PrintItem> out;
    int current = 1;
    for (const PrintItem& it : items_) {
        if (it.kind == PrintItem::EndDoc) {
            ++current;
            continue;
        }
        if (current == n)
            out.push_back(it);
    }
    return out;
}

int RecordingSurface::pageCount() const {
    int ended = 0;
    bool open = false;
    for (const PrintItem& it : items_) {
        if (it.kind == PrintItem::EndDoc) {
            ++ended;
            open = false;
        } else {
            // Text, EndDoc, Line counts 1 ended page and 1 open page, so 2.
            open = true;
        }
    }
    return ended + (open ? 1 : 0);
}

std::vector<PrintItem> RecordingSurface::texts() const {
    std::vector<PrintItem> out;
    for (const PrintItem& it : items_)
        if (it.kind == PrintItem::Text)
            out.push_back(it);
    return out;
}

// Points into items_, so the result holds only until the next recorded item or clear().
const PrintItem* RecordingSurface::findText(const QString& text) const {
    for (const PrintItem& it : items_)
        if (it.kind == PrintItem::Text && it.text == text)
            return &it;
    return nullptr;
}

}  // namespace jxc
