#include "common/CurrentPrinter.h"

#include <QPrinter>

namespace jxc {

namespace {

std::function<QPrinter*()>& printerSource() {
    static std::function<QPrinter*()> source;
    return source;
}

}  // namespace

QPrinter& currentPrinter() {
    if (printerSource())
        if (QPrinter* p = printerSource()())
            return *p;
    static QPrinter own(QPrinter::HighResolution);
    return own;
}

void setCurrentPrinterSource(std::function<QPrinter*()> source) {
    printerSource() = std::move(source);
}

bool printerUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

}  // namespace jxc
