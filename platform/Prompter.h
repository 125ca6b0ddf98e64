#pragma once
// Message boxes, input boxes and file or folder choice go through one
// Prompter, so that windows never call QMessageBox themselves and tests can
// script the answers and check the texts.
//
// msgBox and inputBox resolve an empty caption to the default caption (the
// application title) before the implementation sees it, so every prompter,
// scripted or real, records and shows the same caption. File dialogs keep an
// empty caption, which gives Qt's own title (打开, 另存为, …).
//
// No box may wait for the operator while a connection of this process holds
// a lock: every other copy's writes would wait on it and then fail with 3260.
// Before every box the prompter lets go of the statements that read-only
// results keep open between reads, then checks that no transaction is open
// and no statement is stepping; when one is, lockHeldWhilePrompting() is
// called (a debug build asserts, the test prompter fails the test). Finish or
// reset statements and roll back before asking anything.
#include <QList>
#include <QString>

namespace jxc {

// Button sets of a message box.
namespace Buttons {
enum : int { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
}

// Icons of a message box.
namespace Icon {
enum : int { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
}

// The button the operator chose.
namespace Answer {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

// The answers a button set offers, in button order (first, second, third).
// Empty for an unknown set.
QList<int> answersOf(int buttons);
// The answer of the default button (1..3) of a set; out-of-range defaults
// mean the first button.
int defaultAnswer(int buttons, int defaultButton);
// The answer Escape or the close box gives: Cancel where the set has it,
// No for Yes/No, Abort for Abort/Retry/Ignore, OK for OK alone.
int escapeAnswer(int buttons);

class Prompter {
public:
    virtual ~Prompter() = default;

    // Modal message box; returns the chosen Answer. defaultButton is 1..3.
    int msgBox(const QString& text, int buttons, int icon, const QString& caption = {},
               int defaultButton = 1);
    // Modal input box; "" when cancelled.
    QString inputBox(const QString& prompt, const QString& caption = {}, const QString& def = {},
                     bool password = false);
    // File and folder choice; "" when cancelled. filter uses Qt's form:
    // "数据文件 (*.dat);;所有文件 (*)".
    QString openFileName(const QString& caption, const QString& dir, const QString& filter);
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter);
    QString folder(const QString& caption, const QString& dir);
    void beep();

protected:
    // A box was about to be shown while `held` (what is held, one per line)
    // was held. Default: a debug build asserts, a release build warns.
    virtual void lockHeldWhilePrompting(const QString& held);

    // Implementations receive the caption already resolved.
    virtual int showMessage(const QString& text, int buttons, int icon, const QString& caption,
                            int defaultButton) = 0;
    virtual QString askText(const QString& prompt, const QString& caption, const QString& def,
                            bool password) = 0;
    virtual QString chooseOpenFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& dir) = 0;
    virtual void doBeep() = 0;

private:
    void checkNoLockHeld();
};

// Shows Qt's standard dialogs, modal, owned by the active window.
class QtPrompter : public Prompter {
protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption,
                    int defaultButton) override;
    QString askText(const QString& prompt, const QString& caption, const QString& def,
                    bool password) override;
    QString chooseOpenFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    void doBeep() override;
};

// The prompter in use: the one installed last, or a QtPrompter.
Prompter& prompter();
// Installs a prompter (not owned); nullptr goes back to the QtPrompter.
void setPrompter(Prompter* p);

// The caption used where a caller names none: the application title once it
// has been set, else QGuiApplication::applicationDisplayName().
void setDefaultCaption(const QString& caption);
QString defaultCaption();

}  // namespace jxc
