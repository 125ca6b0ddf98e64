#pragma once
// The cash drawer wired to the receipt printer opens on the printer's drawer
// pulse: ESC p 0 60 255 (pin 2, 120 ms on, 510 ms off), sent as five raw
// bytes in a print job of its own.
#include <QByteArray>
#include <QString>

namespace jxc {

// The five bytes of the pulse.
QByteArray cashDrawerPulse();
// The job's document name.
QString cashDrawerJobName();

// Sends the pulse to the printer that documents print on. Without a print
// queue (no printer, or printing into a file) it throws; the caller reports
// that. A queue the print system can't take the job for is told to the user
// with "The Printer Name you typed wasn't recognized." and the reason.
void OpenCashDrawer();
void OpenCashDrawer(const QString& printerName);

}  // namespace jxc
