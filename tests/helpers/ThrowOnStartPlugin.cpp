// A Qt generic plugin that the program's start test loads into the real
// program jxc (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS), so that the
// program itself runs unchanged. Once the event loop runs it throws from an
// event handler; then it prints the text of the message box the program
// shows for that, closes the box, and prints "继续" from the next event the
// program handles after it; then it ends the program with 0. No box within
// twenty seconds ends it with 3.
#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

void endWith(const QByteArray& line, int code) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    std::_Exit(code);
}

class ThrowOnStart : public QObject {
public:
    ThrowOnStart() {
        QTimer::singleShot(0, this, [this] {
            poll_.callOnTimeout(this, &ThrowOnStart::meetTheBox);
            poll_.start(20);
            throw std::runtime_error("试探：事件处理中抛出的异常");
        });
    }

private:
    void meetTheBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++waited_ > 1000) endWith("no message box", 3);
            return;
        }
        poll_.stop();
        std::printf("%s\n--\n", box->text().toUtf8().constData());
        box->done(QMessageBox::Ok);
        QTimer::singleShot(0, [] { endWith("继续", 0); });
    }

    QTimer poll_;
    int waited_ = 0;
};

}  // namespace

class ThrowOnStartPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ThrowOnStart.json")
public:
    QObject* create(const QString&, const QString&) override { return new ThrowOnStart; }
};

#include "ThrowOnStartPlugin.moc"
