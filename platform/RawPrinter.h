#pragma once
// Raw bytes to a printer through the print system, unchanged by any driver:
// what a receipt printer needs for its cash-drawer pulse and text in its own
// code page.
#include <QByteArray>
#include <QString>

namespace jxc {

// Sends `data` as one raw job named `jobTitle` to the queue `printer` (the
// default queue when empty). False, with the print system's reason in
// `error`, when the queue is unknown or the job is refused.
bool sendRawToPrinter(const QString& printer, const QByteArray& data, const QString& jobTitle, QString* error = nullptr);

}  // namespace jxc
