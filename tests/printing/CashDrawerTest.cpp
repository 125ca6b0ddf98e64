// The cash-drawer pulse through a real print system: a private CUPS scheduler
// with a raw queue whose device is a socket:// listener of the test receives
// exactly the five bytes; an unknown queue is told to the user.
#include "printing/CashDrawer.h"
#include "printing/PainterSurface.h"
#include "tests/support/PrintQueue.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace jxc;

#ifdef JXC_HAVE_CUPS
using test::Listener;
using test::PrivateCups;

TEST(CashDrawer, TheQueueReceivesExactlyThePulse) {
    if (PrivateCups::cupsdPath().isEmpty())
        GTEST_SKIP() << "no CUPS scheduler (cupsd, package cups-daemon) on this machine to run a test queue";
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/daemon/cups-exec")))
        GTEST_SKIP() << "the CUPS scheduler's cups-exec helper is missing, so no test queue can print";
    Listener device;
    ASSERT_NE(device.port(), 0);
    PrivateCups cups(device.port());
    if (!cups.running())
        GTEST_SKIP() << "the private CUPS scheduler could not start here: " << cups.log().toStdString();
    test::ScriptedPrompter prompter;
    OpenCashDrawer(QStringLiteral("jxcdrawer"));
    EXPECT_EQ(prompter.count(), 0) << prompter.lastText().toStdString();
    const QByteArray got = device.receive(20000);
    EXPECT_EQ(got.toHex(' '), QByteArray("1b 70 00 3c ff")) << cups.log().toStdString();
    // One job, under the program's document name.
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs(&jobs, "jxcdrawer", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(QString::fromUtf8(jobs[0].title), cashDrawerJobName());
    cupsFreeJobs(n, jobs);
}
#endif

TEST(CashDrawer, AnUnknownQueueIsToldWithTheMessage) {
    test::ScriptedPrompter prompter;
    OpenCashDrawer(QStringLiteral("no-such-queue-jxc"));
    ASSERT_EQ(prompter.count(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("The Printer Name you typed wasn't recognized.")));
    EXPECT_EQ(prompter.last().buttons, Buttons::OK);
}

TEST(CashDrawer, NoPrintQueueIsAFailureForTheCaller) {
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    setCurrentPrinterSource([&file] { return &file; });
    EXPECT_THROW(OpenCashDrawer(), std::runtime_error);
    setCurrentPrinterSource({});
}
