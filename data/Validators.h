#pragma once
// Checks every data-entry window runs before it stores anything, the key
// filter of number and code boxes, and two small tests (IsLetter, FileExists).
//
// The validators return true when the field needs attention: the caller ends
// its check at once and the save waits for the operator. They show no message;
// a step the field cannot take (focus, a default a list-only combo refuses) is
// skipped and the result stays true.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPoint;
class QWidget;

namespace jxc {

// ---------------------------------------------------------------------------
// Entry fields

// The dynamic property that holds a widget's free-text Tag. ConfirmOnce
// marks a field with "T"; a window clears its fields' tags (to "") when it
// returns to the browse state, which asks for the confirmation again.
inline constexpr char kTagProperty[] = "Tag";
QString widgetTag(const QWidget* w);
void setWidgetTag(QWidget* w, const QString& tag);

// What the validators need of a text box or combo box.
class EntryField {
public:
    virtual ~EntryField() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void selectAll() = 0;  // selection start 0, length the text's length
    virtual void setFocus() = 0;
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;
};

// An entry field over a widget: QLineEdit, QComboBox (editable or list-only),
// QAbstractSpinBox (date pickers among them), QPlainTextEdit or QTextEdit.
// The Tag lives in the widget's "Tag" property. A null or deleted widget
// reads as empty text and ignores every change.
class WidgetField : public EntryField {
public:
    explicit WidgetField(QWidget* w) : w_(w) {}
    QString text() const override;
    void setText(const QString& text) override;
    void selectAll() override;
    void setFocus() override;
    QString tag() const override;
    void setTag(const QString& tag) override;

private:
    QPointer<QWidget> w_;
};

// ---------------------------------------------------------------------------
// Validators. On stopping: a non-empty sDefault replaces the text, the whole
// text is selected, the field takes the focus; the result is true.

// Stops when the text is empty.
bool CheckEmpty(EntryField& ctl, const QString& sDefault = {});
// Stops when the text's leading number is 0 (empty or non-numeric text too).
bool CheckZero(EntryField& ctl, const QString& sDefault = {});
// Stops when the Tag is empty, whatever the text, and marks the Tag "T" so
// that the next attempt passes until the window clears its tags.
bool ConfirmOnce(EntryField& ctl, const QString& sDefault = {});

bool CheckEmpty(QWidget* ctl, const QString& sDefault = {});
bool CheckZero(QWidget* ctl, const QString& sDefault = {});
bool ConfirmOnce(QWidget* ctl, const QString& sDefault = {});

// ---------------------------------------------------------------------------
// Key filter of number and code boxes

// The default set of allowed characters: the ten digits, "." and "。".
QString defaultNumKeys();

// The character to keep for a typed character, or QChar() (code 0) to drop
// it. "。" (the Chinese input method's full stop) becomes "."; an empty
// sKeys is first set to the default set; backspace always passes; the
// comparison ignores letter case.
QChar NumKeyPress(QChar key, QString& sKeys);
QChar NumKeyPress(QChar key);

// What a paste or a drop may bring into a box that takes NumKeyPress keys.
enum class PasteRule {
    Keys,    // every character pasted is one the keys may type (code boxes)
    Number,  // that, and the box then holds a plain number below kNumberBound
};

// The one filter of number and code boxes. Applies NumKeyPress to what is
// typed into a widget (key presses and text committed by an input method).
// Keys without a character (arrows, Delete, function keys), shortcuts with
// Ctrl or Alt, and Enter, Tab and Escape pass untouched: in Qt the same key
// event also serves the windows' own key-down handling (Enter moves to the
// next field), which must keep working.
// A paste (Ctrl+V, Shift+Insert, the context menu's item, the middle mouse
// button) and a drop go through the same filter: the text, without blanks
// around it and with "。" as ".", is taken whole when every character is one
// the keys may type and the box's text then passes the rule; otherwise
// nothing is taken and the program beeps (prompter().beep()). A read-only
// box takes no paste or drop, silently. A line edit, or the line edit of an
// editable combo box, is served.
class NumKeyFilter : public QObject {
public:
    explicit NumKeyFilter(QObject* parent = nullptr, QString sKeys = {}, PasteRule rule = PasteRule::Number);
    // While `active` gives false the box takes every key and every paste (a
    // column of free text served by the same editor, such as a batch number).
    void setActive(std::function<bool()> active) { active_ = std::move(active); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool typed(QObject* watched, QEvent* event);
    // What pasting `pasted` over `length` characters at `from` of `text`
    // inserts; nullopt when the box must not take it.
    std::optional<QString> pasteText(const QString& text, int from, int length, const QString& pasted) const;
    // Inserts `pasted` there (from < 0: at the caret) when it may, else beeps;
    // true when taken.
    bool paste(QLineEdit& box, const QString& pasted, int from, int length) const;
    void contextMenu(QLineEdit& box, const QPoint& globalPos) const;

    QString keys_;
    PasteRule rule_;
    std::function<bool()> active_;
};

// Installs a NumKeyFilter (owned by the widget) on w, and on its line edit
// when w is an editable combo box, and returns it.
NumKeyFilter* installNumKeyFilter(QWidget* w, const QString& sKeys = {}, PasteRule rule = PasteRule::Number);

// ---------------------------------------------------------------------------
// Small tests

// True when the first character, upper-cased, is one of the letters A to Z.
bool IsLetter(const QString& sText);
// True when the file can be opened for reading (false for folders, missing
// files, files without access and the empty path). Shows nothing.
bool FileExists(const QString& sPath);

}  // namespace jxc
