// Raw jobs: an unknown queue is refused with the print system's reason, not
// reported as printed.
#include "platform/RawPrinter.h"

#include <gtest/gtest.h>

TEST(RawPrinter, UnknownQueueIsRefusedWithAReason) {
    QString why;
    EXPECT_FALSE(jxc::sendRawToPrinter(QStringLiteral("no-such-queue-jxc"), QByteArray("\x1b\x70\x00\x19\xfa", 5),
                                       QStringLiteral("cash drawer"), &why));
    EXPECT_FALSE(why.isEmpty());
}
