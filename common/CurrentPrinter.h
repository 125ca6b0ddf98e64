#pragma once
// The printer everything prints on: the one the print setup (打印设置) chose,
// a print queue or a PDF file. Documents in their own layouts, the statistics
// sheets and the generic list and report printing all draw on it.
#include <functional>
#include <stdexcept>

class QPainter;
class QPrinter;

namespace jxc {

// The program's printer once the start-up has installed its source, else a
// printer of this module's own.
QPrinter& currentPrinter();
void setCurrentPrinterSource(std::function<QPrinter*()> source);
// True when the printer can take a job: a PDF file, or a named print queue.
bool printerUsable(const QPrinter& printer);

// A print that did not reach its printer. Its Chinese text says which
// printer and what to do, and is shown as it stands (showPrintFailure).
class PrintFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends a page run on a printer (QPainter::end), which sends the job, and
// makes sure it was taken: on a print queue, that the queue accepted it; on
// a PDF file, that the file was written. A print preview's run only ends.
// Throws PrintFailed naming the printer.
void endPrintJob(QPainter& painter, QPrinter& printer);

// How every print path tells a failed print: the text alone, with the
// critical icon, and the window stays usable.
void showPrintFailure(const std::exception& e);

}  // namespace jxc
