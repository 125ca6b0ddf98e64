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
        queue = dest->name;
        cupsFreeDests(1, dest);
    }
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), jobTitle.toUtf8().constData(), 0, nullptr);
    if (job == 0) return fail(QString::fromUtf8(cupsLastErrorString()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, jobTitle.toUtf8().constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE)
        return fail(QString::fromUtf8(cupsLastErrorString()));
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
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

}  // namespace jxc
