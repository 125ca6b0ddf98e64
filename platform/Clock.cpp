/*
 * Hands out the current time from a replaceable function kept in one mutex-guarded static, and
 * falls back to the system clock when no function is set or it yields an invalid time.
 */
#include "platform/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>
#include <ctime>

namespace jxc {

namespace {

QMutex& clockMutex() {
    static QMutex m;
    return m;
}

std::function<QDateTime()>& clockFunction() {
    static std::function<QDateTime()> f;
    return f;
}

}  // namespace

QDateTime now() {
    std::function<QDateTime()> f;
    {
        // Copied under the lock but called outside it, so a clock function may itself set or reset
        // the clock.
        QMutexLocker lock(&clockMutex());
        f = clockFunction();
    }
    if (f) {
        const QDateTime t = f();
        if (t.isValid())
            return t;
    }
    return QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

void setClockForTest(std::function<QDateTime()> clock) {
    QMutexLocker lock(&clockMutex());
    clockFunction() = std::move(clock);
}

void setFixedClockForTest(const QDateTime& moment) {
    setClockForTest([moment] { return moment; });
}

void resetClockForTest() {
    setClockForTest({});
}

}  // namespace jxc
