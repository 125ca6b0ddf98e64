/*
 * Lets a test answer real modal message boxes: a polling timer, set before the blocking call,
 * fires inside the box's own event loop and presses the key there.
 */
#include "tests/support/RealBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace jxc::test {

int RecordingPrompter::showMessage(const QString& text, int buttons, int icon, const QString& caption, int def) {
    // Recorded before the base call, which blocks until the box closes, so a callback can already
    // read it.
    texts << text;
    return QtPrompter::showMessage(text, buttons, icon, caption, def);
}

void closeNextBoxWith(int key, std::function<void()> then) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, key, tries, then] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool ready = box && QApplication::activeWindow() == box;
        // 150 ticks of 20 ms make three seconds; a box that is up but still inactive then gets the
        // key anyway.
        if (!ready && ++*tries < 150) return;
        timer->stop();
        timer->deleteLater();
        if (!box) {
            ADD_FAILURE() << "no message box came up";
            return;
        }
        // Fetched before the key press, which may close the box and leave the pointer to it
        // dangling.
        QPointer<QWidget> owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
        QTimer::singleShot(0, [owner, then] {
            if (owner && QApplication::activeWindow() != owner) owner->activateWindow();
            if (then) then();
        });
    });
    timer->start(20);
}

}  // namespace jxc::test
