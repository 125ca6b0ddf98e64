/*
 * Wraps Qt's event delivery so that escaping exceptions become reports.
 */
#include "data/GuardedApplication.h"

#include "data/ErrorReporter.h"

namespace jxc {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowUncaught(&e);
    } catch (...) {
        ShowUncaught(nullptr);
    }
    // Reached only after a caught exception; the event counts as unhandled.
    return false;
}

}  // namespace jxc
