#pragma once
// What the query windows share: where they live (the main window, its MDI
// area, the rights check, all installed at start-up), their condition boxes
// with type-ahead and code/name reduction, and their period pickers.
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <functional>

class QComboBox;
class QDateTimeEdit;
class QLabel;

namespace jxc::reports {

struct ReportHost {
    std::function<QWidget*()> mainWindow;            // owner of the modeless windows
    std::function<void(QWidget*)> showChild;         // shows a window as an MDI child
    std::function<bool(const QString&)> checkRight;  // CheckRight
    std::function<void()> dataViewClosed;            // clears the menu's tick of the data view
};
ReportHost& reportHost();
QWidget* mainWindowOrNull();

// The one window held in `slot`: made by `make` (deleted when closed) when
// there is none, then shown, raised and activated.
template <typename W, typename Make>
W* showOne(QPointer<W>& slot, Make make) {
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

// How a condition box behaves when it is left.
enum class Split { None, Code, Name };

// A combo box with text that may be typed, named for its member. With
// autoFind every key release but Backspace, Esc, space and the arrows
// completes the text from the list (CboAutoFind); leaving it reduces a chosen
// "编号—名称" item (CboSplit). onChange runs on every edit or choice.
QComboBox* conditionBox(QWidget* parent, const char* name, bool autoFind, Split split,
                        const std::function<void()>& onChange = {});
// Typed characters are discarded: the text is set by choosing only.
void chooseOnly(QComboBox* box);

// A date-and-time picker shown as "yyyy-MM-dd hh:mm".
QDateTimeEdit* periodPicker(QWidget* parent, const char* name, const QDateTime& value);

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);

// The operators' names after the box's own items (CboFill over g_rsCZY).
void fillOperators(QComboBox* box);

}  // namespace jxc::reports
