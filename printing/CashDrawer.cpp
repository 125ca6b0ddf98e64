/*
 * Opens the cash drawer with a raw print job: the overload without a name checks the current
 * printer and passes its queue name to the other, which sends the pulse and shows a message when
 * that fails.
 */
#include "printing/CashDrawer.h"

#include "platform/Prompter.h"
#include "platform/RawPrinter.h"
#include "printing/PainterSurface.h"

#include <QPrinter>
#include <stdexcept>

namespace jxc {

QByteArray cashDrawerPulse() {
    // The explicit length keeps the zero byte; read as a C string, the pulse would end after two
    // bytes.
    return QByteArray("\x1b\x70\x00\x3c\xff", 5);
}

QString cashDrawerJobName() {
    return QStringLiteral("岑舟远拓通用进销存");
}

void OpenCashDrawer() {
    const QPrinter& printer = currentPrinter();
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        throw std::runtime_error("没有可用的打印机");
    OpenCashDrawer(printer.printerName());
}

void OpenCashDrawer(const QString& printerName) {
    QString why;
    if (sendRawToPrinter(printerName, cashDrawerPulse(), cashDrawerJobName(), &why))
        return;
    QString text = QStringLiteral("The Printer Name you typed wasn't recognized.");
    if (!why.isEmpty())
        text += u'\n' + why;
    prompter().msgBox(text, Buttons::OK, Icon::None);
}

}  // namespace jxc
