// A small program whose event handlers throw, started by the test of the
// program's application object. A key pressed in its window throws a
// database error from the key handler (as 上一记录 on a document another
// copy deleted would), then a timer throws a run-time error and another
// something that is no std::exception; then it prints the messages the error
// reporter showed and "继续" and ends with 0. With "--plain" it runs under a
// plain QApplication instead.
//
// The throw leaves a handler of the program's own directly: Qt's own frames
// are not unwound with cleanup, so a throw from deeper inside Qt (a button's
// click signal) loses a few bytes that Qt allocated there, which the leak
// checker of the sanitizer run would report against this probe.
#include "data/GuardedApplication.h"
#include "platform/DbError.h"
#include "tests/support/ScriptedPrompter.h"

#include <QKeyEvent>
#include <QWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Its key handler reads a record another copy has deleted.
class RecordWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override {
        throw jxc::DbError(jxc::err::RecordDeleted, QStringLiteral("记录已被删除。"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool plain = argc > 1 && QByteArray(argv[1]) == "--plain";
    std::unique_ptr<QApplication> app =
        plain ? std::make_unique<QApplication>(argc, argv) : std::make_unique<jxc::GuardedApplication>(argc, argv);
    jxc::test::ScriptedPrompter prompts;
    RecordWindow window;
    window.show();
    window.setFocus();
    QTimer::singleShot(0, [&] { QTest::keyClick(&window, Qt::Key_PageUp); });
    QTimer::singleShot(0, [] { throw std::out_of_range("vector::at"); });
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(0, [&] {
        for (const QString& m : prompts.messages()) std::printf("%s\n--\n", m.toUtf8().constData());
        std::printf("继续\n");
        std::fflush(stdout);
        QApplication::quit();
    });
    return app->exec();
}
