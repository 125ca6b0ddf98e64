#pragma once
// Tests that need a real X server: the test program runs one of its own
// tests again on an Xvfb display of its own, with the platform's X11 backend
// and, when asked, the openbox window manager on it.
#include <QString>
#include <QStringList>

namespace jxc::test {

// True inside the run on the own display (set for the child run).
bool onOwnDisplay();

// The programs a run needs that are not installed; empty when all are.
QStringList missingPrograms(const QStringList& programs);

// Starts Xvfb (and openbox when withWindowManager) on a free display, runs
// this test program again there with --gtest_filter=filter, and returns its
// output; passed is set when the child's one test passed.
QString runOnOwnDisplay(const QString& filter, bool withWindowManager, bool& passed);

}  // namespace jxc::test
