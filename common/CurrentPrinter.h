#pragma once
// The printer everything prints on: the one the print setup (打印设置) chose,
// a print queue or a PDF file. Documents in their own layouts, the statistics
// sheets and the generic list and report printing all draw on it.
#include <functional>

class QPrinter;

namespace jxc {

// The program's printer once the start-up has installed its source, else a
// printer of this module's own.
QPrinter& currentPrinter();
void setCurrentPrinterSource(std::function<QPrinter*()> source);
// True when the printer can take a job: a PDF file, or a named print queue.
bool printerUsable(const QPrinter& printer);

}  // namespace jxc
