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

// Watches the job that Qt's print engine hands to a print queue when a page
// run ends: Qt drops the print system's answer, so a queue that refuses jobs,
// or one deleted since it was chosen, would lose the pages without a word.
// Made just before the run ends; accepted() afterwards says whether the
// queue took the job, and why not in Chinese.
class QueueSubmission {
public:
    explicit QueueSubmission(const QString& queue);
    bool accepted(QString* why = nullptr) const;

private:
    bool known_ = false;
};

}  // namespace jxc
