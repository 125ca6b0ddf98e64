#pragma once
// The program's clock. Every part of the program asks this clock for today's
// date and the current time, never QDate::currentDate() or
// QDateTime::currentDateTime() directly, so that tests can inject the date.
#include <QDate>
#include <QDateTime>
#include <functional>

namespace jxc {

// Today's date and the current local date and time (the injected clock's
// while one is set).
QDate today();
QDateTime now();

// Reads the system's time zone once for the whole run. Without TZ set, the C
// library looks at /etc/localtime again (a system call) for every local time
// it converts, and a list page converts hundreds; with TZ naming that file it
// reads it once. Called at start-up, before any time is converted; a TZ the
// user set is kept.
void pinLocalTimeZone();

// Tests: replace the clock by a function, or by a fixed moment; reset goes
// back to the system clock.
void setClockForTest(std::function<QDateTime()> clock);
void setFixedClockForTest(const QDateTime& moment);
void resetClockForTest();

// Sets a fixed clock for the lifetime of a scope and restores the system
// clock afterwards.
class ScopedTestClock {
public:
    explicit ScopedTestClock(const QDateTime& moment) { setFixedClockForTest(moment); }
    explicit ScopedTestClock(std::function<QDateTime()> clock) { setClockForTest(std::move(clock)); }
    ~ScopedTestClock() { resetClockForTest(); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;
};

}  // namespace jxc
