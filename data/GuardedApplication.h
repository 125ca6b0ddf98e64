#pragma once
// The program's application object. An exception that a window's event
// handler lets through would end the run when it reaches Qt's event loop,
// and with it what is typed in every other window. Here it is stopped where
// Qt delivers the event, reported through the error reporter, and the
// program goes on.
#include <QApplication>

namespace jxc {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace jxc
