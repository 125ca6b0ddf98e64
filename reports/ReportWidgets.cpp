/*
 * Makes the condition boxes, period pickers and labels of the query windows, and holds the one
 * host record that leads to the main window. A condition box is steered by a watcher installed as
 * its event filter, which sees keys and loss of focus before the box does. The watcher is a child
 * of its box and dies with it; chooseOnly finds it there later to switch its mode.
 */
#include "reports/ReportWidgets.h"

#include "data/Fillers.h"
#include "data/Globals.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace jxc::reports {

ReportHost& reportHost() {
    static ReportHost host;
    return host;
}

QWidget* mainWindowOrNull() { return reportHost().mainWindow ? reportHost().mainWindow() : nullptr; }

namespace {

class BoxWatcher : public QObject {
public:
    BoxWatcher(QComboBox* box, bool autoFind, Split split, bool chooseOnly)
        : QObject(box), chooseOnly_(chooseOnly), autoFind_(autoFind), split_(split) {}
    bool chooseOnly_ = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A box being destroyed is no longer a combo box (it loses the focus
        // from its QWidget destructor): nothing to do for it.
        auto* box = qobject_cast<QComboBox*>(watched);
        if (!box) return false;
        // Keys with no text or only a control character, such as the arrows and Tab, pass, so the
        // list can still be walked by keyboard.
        if (e->type() == QEvent::KeyPress && chooseOnly_) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) return true;  // discarded
        }
        if (e->type() == QEvent::KeyRelease && autoFind_) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            static const int skipped[] = {Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Left,
                                          Qt::Key_Up,        Qt::Key_Right,  Qt::Key_Down};
            if (std::find(std::begin(skipped), std::end(skipped), key) == std::end(skipped)) CboAutoFind(box);
        }
        // The text is reduced before the box handles the loss of focus itself; the false below
        // lets that go on.
        if (e->type() == QEvent::FocusOut && split_ != Split::None) CboSplit(box, split_ == Split::Name);
        return false;
    }

private:
    bool autoFind_;
    Split split_;
};

}  // namespace

QComboBox* conditionBox(QWidget* parent, const char* name, bool autoFind, Split split,
                        const std::function<void()>& onChange) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);  // the type-ahead is CboAutoFind's
    box->setCurrentIndex(-1);
    // The box receives the keys first (it hands them on to its line edit) and its focus changes.
    box->installEventFilter(new BoxWatcher(box, autoFind, split, false));
    // A choice that changes the text runs onChange twice, once per signal; choosing the current
    // item again runs it only through activated.
    if (onChange) {
        QObject::connect(box, &QComboBox::editTextChanged, box, [onChange] { onChange(); });
        QObject::connect(box, &QComboBox::activated, box, [onChange] { onChange(); });
    }
    return box;
}

void chooseOnly(QComboBox* box) {
    // BoxWatcher has no Q_OBJECT, so qobject_cast could not tell it apart. A box without a watcher
    // is left as it is.
    for (QObject* o : box->children())
        if (auto* w = dynamic_cast<BoxWatcher*>(o)) w->chooseOnly_ = true;
}

QDateTimeEdit* periodPicker(QWidget* parent, const char* name, const QDateTime& value) {
    auto* p = new QDateTimeEdit(value, parent);
    p->setObjectName(QLatin1String(name));
    p->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    p->setCalendarPopup(true);
    return p;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    return placeTwips(new QLabel(text), parent, QString(), left, top, width, height);
}

void fillOperators(QComboBox* box) {
    if (g_rsCZY) CboFill(box, QString(), g_rsCZY.get(), QStringLiteral("姓名"));
}

}  // namespace jxc::reports
