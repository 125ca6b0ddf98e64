/*
 * Shows message boxes, input boxes and file choosers through a replaceable Prompter. The public
 * calls that open a box first let database readers go and check that no lock is held, then pass on
 * to the implementing call; msgBox and inputBox also fill in an empty caption. QtPrompter
 * implements those calls with Qt dialogs, translating between the program's answer numbers and
 * Qt's buttons. prompter() returns the installed object, or the Qt one when none is set.
 */
#include "platform/Prompter.h"

#include "platform/Database.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace jxc {

namespace {

// Not owned; null means the built-in QtPrompter.
Prompter* g_installed = nullptr;
QString g_defaultCaption;

QMessageBox::StandardButton toStandardButton(int answer) {
    switch (answer) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

int toAnswer(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // 0 stands for no known button; showMessage turns it into the escape answer.
    default: return 0;
    }
}

QMessageBox::Icon toQtIcon(int icon) {
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QWidget* dialogParent() {
    // Null when no window of the program is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

}  // namespace

// The order counts: defaultAnswer picks by position in this list. An unknown value gives an empty
// list, which callers must handle.
QList<int> answersOf(int buttons) {
    switch (buttons) {
    case Buttons::OK: return {Answer::OK};
    case Buttons::OKCancel: return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    default: return {};
    }
}

int defaultAnswer(int buttons, int defaultButton) {
    const QList<int> answers = answersOf(buttons);
    if (answers.isEmpty())
        return Answer::OK;
    // defaultButton is 1-based, and out of range means the first: for YesNoCancel, 2 gives No,
    // while 0 or 4 gives Yes.
    if (defaultButton < 1 || defaultButton > answers.size())
        defaultButton = 1;
    return answers.at(defaultButton - 1);
}

// The answer when a box is closed without a choice, the most cautious one on offer: Cancel, else
// No, else Abort. So YesNo gives No, AbortRetryIgnore gives Abort, and a lone OK gives OK.
int escapeAnswer(int buttons) {
    const QList<int> answers = answersOf(buttons);
    if (answers.contains(Answer::Cancel))
        return Answer::Cancel;
    if (answers.contains(Answer::No))
        return Answer::No;
    if (answers.contains(Answer::Abort))
        return Answer::Abort;
    return Answer::OK;
}

// ---- Prompter: resolves the caption, then hands over to the implementation.

void Prompter::checkNoLockHeld() {
    // Readers go first, as their open statements can be reopened later; what heldLocks() still
    // reports is a transaction or statement that the caller left unfinished.
    Database::releaseAllReaders();
    const QString held = Database::heldLocks();
    if (!held.isEmpty()) lockHeldWhilePrompting(held);
}

void Prompter::lockHeldWhilePrompting(const QString& held) {
    qWarning("a box is shown while the data file is locked:\n%s", qUtf8Printable(held));
    // Q_ASSERT_X stops a debug build only. With assertions compiled out, the warning above is the
    // sole trace and the box is still shown.
    Q_ASSERT_X(false, "Prompter", "a box is shown while a transaction or a statement holds the data file");
}

int Prompter::msgBox(const QString& text, int buttons, int icon, const QString& caption,
                     int defaultButton) {
    // Replaced here so that each implementation receives a button set that answersOf knows.
    if (answersOf(buttons).isEmpty())
        buttons = Buttons::OK;
    checkNoLockHeld();
    return showMessage(text, buttons, icon, caption.isEmpty() ? defaultCaption() : caption,
                       defaultButton);
}

QString Prompter::inputBox(const QString& prompt, const QString& caption, const QString& def,
                           bool password) {
    checkNoLockHeld();
    return askText(prompt, caption.isEmpty() ? defaultCaption() : caption, def, password);
}

// Unlike msgBox and inputBox, the choosers pass the caption on as given, even when it is empty.
QString Prompter::openFileName(const QString& caption, const QString& dir, const QString& filter) {
    checkNoLockHeld();
    return chooseOpenFile(caption, dir, filter);
}

QString Prompter::saveFileName(const QString& caption, const QString& dir, const QString& filter) {
    checkNoLockHeld();
    return chooseSaveFile(caption, dir, filter);
}

QString Prompter::folder(const QString& caption, const QString& dir) {
    checkNoLockHeld();
    return chooseFolder(caption, dir);
}

// No lock check, since a beep does not wait for the operator.
void Prompter::beep() {
    doBeep();
}

// ---- QtPrompter

int QtPrompter::showMessage(const QString& text, int buttons, int icon, const QString& caption,
                            int defaultButton) {
    QMessageBox box(dialogParent());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(toQtIcon(icon));
    // Plain text keeps characters such as < and & in a message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    // The buttons must be added before the default and escape buttons are set, because both are
    // looked up among those already in the box.
    for (int answer : answersOf(buttons))
        box.addButton(toStandardButton(answer));
    box.setDefaultButton(toStandardButton(defaultAnswer(buttons, defaultButton)));
    box.setEscapeButton(box.button(toStandardButton(escapeAnswer(buttons))));
    box.exec();
    // With no clicked button this yields 0, and the escape answer is returned instead.
    const int answer = toAnswer(box.standardButton(box.clickedButton()));
    return answer != 0 ? answer : escapeAnswer(buttons);
}

QString QtPrompter::askText(const QString& prompt, const QString& caption, const QString& def,
                            bool password) {
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setTextValue(def);
    // Cancelling returns a null string, so isEmpty() alone does not tell it from an empty text
    // that was accepted.
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.textValue();
}

QString QtPrompter::chooseOpenFile(const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
}

QString QtPrompter::chooseSaveFile(const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter);
}

QString QtPrompter::chooseFolder(const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(dialogParent(), caption, dir, QFileDialog::ShowDirsOnly);
}

void QtPrompter::doBeep() {
    QApplication::beep();
}

// ---- the prompter in use

Prompter& prompter() {
    static QtPrompter qtPrompter;
    // Chosen anew at each call, so setPrompter takes effect from the next prompter() call on.
    return g_installed ? *g_installed : qtPrompter;
}

// The caller keeps ownership: the object must live until another one, or null for the Qt prompter,
// is set.
void setPrompter(Prompter* p) {
    g_installed = p;
}

void setDefaultCaption(const QString& caption) {
    g_defaultCaption = caption;
}

QString defaultCaption() {
    // Read at each call, so a display name set later still counts while no caption has been set.
    return g_defaultCaption.isEmpty() ? QGuiApplication::applicationDisplayName() : g_defaultCaption;
}

}  // namespace jxc
