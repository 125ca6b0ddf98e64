/*
 * Holds the printer that printing draws on and ends print jobs so that a lost one is noticed. An
 * installed source supplies the printer, with a local one as fallback. endPrintJob turns a refused
 * or unfinished job into PrintFailed, whose text showPrintFailure displays unchanged.
 */
#include "common/CurrentPrinter.h"

#include "platform/Prompter.h"
#include "platform/RawPrinter.h"

#include <QPaintEngine>
#include <QPainter>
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
    // Reached when no source is installed or the source returns null. It is built once and kept,
    // and a source installed later takes over from the next call.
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

void endPrintJob(QPainter& painter, QPrinter& printer) {
    const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    const auto failed = [&name](const QString& why) {
        throw PrintFailed(
            QStringLiteral("打印机“%1”没有打印：%2。请检查打印机后重新打印。").arg(name, why).toStdString());
    };
    // The preview draws pictures; only a run on the printer itself sends a job.
    const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()
                         && painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Picture;
    if (!toQueue) {
        if (!painter.end()) failed(QStringLiteral("打印没有完成"));
        return;
    }
    // Must exist before the painter ends, because ending is what sends the job.
    const QueueSubmission submission(printer.printerName());
    const bool ended = painter.end();
    QString why;
    // The queue's answer is tested before the painter's, so its more exact reason is the one
    // reported.
    if (!submission.accepted(&why)) failed(why);
    if (!ended) failed(QStringLiteral("打印没有完成"));
}

void showPrintFailure(const std::exception& e) {
    prompter().msgBox(QString::fromUtf8(e.what()), Buttons::OK, Icon::Critical);
}

}  // namespace jxc
