// A small program whose event handlers throw, started by the test of the
// program's application object. It presses a button by the space key (as an
// operator working by keys does) whose handler throws a database error, then runs a timer that throws a run-time error and one
// that throws something that is no std::exception; then it prints the
// messages the error reporter showed and "继续" and ends with 0. With
// "--plain" it runs under a plain QApplication instead.
#include "data/GuardedApplication.h"
#include "platform/DbError.h"
#include "tests/support/ScriptedPrompter.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <stdexcept>

int main(int argc, char** argv) {
    const bool plain = argc > 1 && QByteArray(argv[1]) == "--plain";
    std::unique_ptr<QApplication> app =
        plain ? std::make_unique<QApplication>(argc, argv) : std::make_unique<jxc::GuardedApplication>(argc, argv);
    jxc::test::ScriptedPrompter prompts;
    QPushButton button(QStringLiteral("上一记录"));
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw jxc::DbError(jxc::err::RecordDeleted, QStringLiteral("记录已被删除。")); });
    button.show();
    button.setFocus();
    // By keys: the key event lives in the caller's frame, outside the guard.
    // (A mouse event is copied inside Qt's delivery, and the copy is lost when
    // an exception unwinds that frame: a few hundred bytes, which the leak
    // checker of the sanitizer run would report.)
    QTimer::singleShot(0, [&] { QTest::keyClick(&button, Qt::Key_Space); });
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
