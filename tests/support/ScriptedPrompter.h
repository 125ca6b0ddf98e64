#pragma once
// A Prompter for tests: answers come from a script, every call is recorded.
//
//   ScriptedPrompter p;            // installed until it goes out of scope
//   p.answer(Answer::No);          // the next message box answers No
//   p.answerText("RK2024");        // the next input box answers this
//   ... run the code ...
//   EXPECT_EQ(p.lastText(), "...");
//
// Answers are taken in order; a scripted answer of the wrong kind for the
// call (a text for a message box, a button the box does not offer) fails the
// test. With nothing scripted, a message box answers its default button, an
// input box its default text and a file or folder choice "" (cancelled).
#include "platform/Prompter.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace jxc::test {

class ScriptedPrompter : public Prompter {
public:
    enum class Kind { MsgBox, Input, OpenFile, SaveFile, Folder };

    struct Call {
        Kind kind = Kind::MsgBox;
        QString text;           // message text or prompt; file/folder: empty
        QString caption;
        int icon = Icon::None;
        int buttons = Buttons::OK;
        int defaultButton = 1;
        int answer = 0;         // message box: the Answer given
        QString input;          // input box: the default text; file/folder: the start folder
        QString filter;         // file choice: the filter
        bool password = false;  // input box: hidden typing
        QString reply;          // input box, file or folder: the text given
    };

    // Installs itself as the global prompter (install = true) until destroyed.
    explicit ScriptedPrompter(bool install = true);
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Script the next answers, in call order.
    ScriptedPrompter& answer(int answer);              // a message box
    ScriptedPrompter& answerText(const QString& text); // an input box ("" = cancelled)
    ScriptedPrompter& answerPath(const QString& path); // a file or folder choice ("" = cancelled)

    const std::vector<Call>& calls() const { return calls_; }
    const Call& last() const;         // fails the test when nothing was asked
    int count() const { return int(calls_.size()); }
    QString lastText() const;         // text of the last call, "" when none
    QStringList messages() const;     // texts of all message boxes, in order
    int pending() const { return int(script_.size()); }  // scripted answers not used yet
    int beeps() const { return beeps_; }
    void clear();                     // forgets calls, script and beeps

protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption,
                    int defaultButton) override;
    QString askText(const QString& prompt, const QString& caption, const QString& def,
                    bool password) override;
    QString chooseOpenFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    void doBeep() override { ++beeps_; }
    // A box shown while a transaction or a statement holds the data file fails the test.
    void lockHeldWhilePrompting(const QString& held) override;

private:
    enum class Reply { Button, Text, Path };
    struct Scripted {
        Reply reply = Reply::Button;
        int answer = 0;
        QString text;
    };
    QString choosePath(Kind kind, const QString& caption, const QString& dir, const QString& filter);
    // Takes the next scripted answer when there is one; fails the test when it
    // is of another kind than wanted.
    bool takeScripted(Reply wanted, Scripted& out, const QString& what);

    std::deque<Scripted> script_;
    std::vector<Call> calls_;
    int beeps_ = 0;
    bool installed_ = false;
    Prompter* previous_ = nullptr;
};

// Installs any prompter as the global one for a scope and restores the
// previous one afterwards.
class PrompterGuard {
public:
    explicit PrompterGuard(Prompter& p) : previous_(&prompter()) { setPrompter(&p); }
    ~PrompterGuard() { setPrompter(previous_); }
    PrompterGuard(const PrompterGuard&) = delete;
    PrompterGuard& operator=(const PrompterGuard&) = delete;

private:
    Prompter* previous_;
};

}  // namespace jxc::test
