/*
 * Hands raw bytes to a CUPS queue as one job, and reads CUPS's last status to tell whether a queue
 * took a job sent by other code. sendRawToPrinter creates the job, starts a document, writes the
 * data and finishes it, and gives up at the first step that fails. QueueSubmission looks up its
 * queue when made, and accepted() reads the status CUPS holds at that moment, so no other CUPS
 * call may come between the run and accepted(). Without JXC_HAVE_CUPS, sending fails and
 * accepted() says yes.
 */
#include "platform/RawPrinter.h"

#ifdef JXC_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace jxc {

bool sendRawToPrinter(const QString& printer, const QByteArray& data, const QString& jobTitle, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
#ifdef JXC_HAVE_CUPS
    QByteArray queue = printer.toUtf8();
    if (queue.isEmpty()) {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!dest) return fail(QStringLiteral("没有默认打印机。"));
        // Assigning to the QByteArray copies the name, which must happen before dest is freed.
        queue = dest->name;
        cupsFreeDests(1, dest);
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), jobTitle.toUtf8().constData(), 0, nullptr);
    if (job == 0) return fail(QString::fromUtf8(cupsLastErrorString()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, jobTitle.toUtf8().constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE)
        return fail(QString::fromUtf8(cupsLastErrorString()));
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        // The document is already started, so the request is closed before giving up.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        return fail(QString::fromUtf8(cupsLastErrorString()));
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK)
        return fail(QString::fromUtf8(cupsLastErrorString()));
    return true;
#else
    Q_UNUSED(printer);
    Q_UNUSED(data);
    Q_UNUSED(jobTitle);
    return fail(QStringLiteral("本程序编译时没有打印系统支持。"));
#endif
}

#ifdef JXC_HAVE_CUPS
QueueSubmission::QueueSubmission(const QString& queue) {
    // "name/instance": the queue is the name. Asking for it answers whether
    // it still exists and leaves the print system's last status at success,
    // so that the status read after the run is the submission's own.
    const QString name = queue.section(u'/', 0, 0);
    const QString instance = queue.section(u'/', 1);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(),
                                         instance.isEmpty() ? nullptr : instance.toUtf8().constData());
    known_ = dest != nullptr;
    if (dest) cupsFreeDests(1, dest);
}

bool QueueSubmission::accepted(QString* why) const {
    const ipp_status_t status = known_ ? cupsLastError() : IPP_STATUS_ERROR_NOT_FOUND;
    // IPP's success codes run up to this one, so a job taken with substituted attributes also
    // counts as accepted.
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return true;
    if (why) {
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            *why = QStringLiteral("打印机不存在或已被删除");
        else if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            *why = QStringLiteral("打印机拒绝接受新的打印任务");
        else
            *why = QStringLiteral("打印系统没有接受打印任务（%1）").arg(QString::fromUtf8(cupsLastErrorString()));
    }
    return false;
}
#else
// Without the print system's library there is no answer to look at.
QueueSubmission::QueueSubmission(const QString&) {}

bool QueueSubmission::accepted(QString*) const { return true; }
#endif

}  // namespace jxc
