/*
 * Replaces real boxes with answers from a queue and keeps a record of each call. The answer
 * functions fill script_; each prompt override prepares a Call holding its fallback reply, lets
 * takeScripted supply a scripted one, and appends the Call to calls_. Mismatches are reported as
 * non-fatal test failures, so the code under test carries on with the fallback. Installed
 * prompters must be destroyed in reverse order of creation, because each one restores its
 * predecessor.
 */
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace jxc::test {

namespace {

// The numbers follow the declaration order of Reply, which is private to the class and so arrives
// as an int; reordering that enum means changing these cases.
const char* replyName(int reply) {
    switch (reply) {
    case 0: return "a message-box answer";
    case 1: return "an input text";
    default: return "a file or folder";
    }
}

}  // namespace

ScriptedPrompter::ScriptedPrompter(bool install) : installed_(install) {
    if (installed_) {
        // Read before setPrompter replaces it, as the destructor needs the old pointer.
        previous_ = &prompter();
        setPrompter(this);
    }
}

ScriptedPrompter::~ScriptedPrompter() {
    if (installed_)
        setPrompter(previous_);
}

ScriptedPrompter& ScriptedPrompter::answer(int answer) {
    script_.push_back({Reply::Button, answer, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerText(const QString& text) {
    script_.push_back({Reply::Text, 0, text});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerPath(const QString& path) {
    script_.push_back({Reply::Path, 0, path});
    return *this;
}

void ScriptedPrompter::lockHeldWhilePrompting(const QString& held) {
    ADD_FAILURE() << "a box is shown while the data file is locked:\n" << held.toStdString();
}

const ScriptedPrompter::Call& ScriptedPrompter::last() const {
    // Static, so that the returned reference outlives the call.
    static const Call none;
    if (calls_.empty()) {
        ADD_FAILURE() << "no message or input box was shown";
        return none;
    }
    // The reference holds until the next prompt or clear(), since growing the vector may move its
    // elements.
    return calls_.back();
}

// Also empty after a file or folder choice, because choosePath leaves text unset.
QString ScriptedPrompter::lastText() const {
    return calls_.empty() ? QString() : calls_.back().text;
}

QStringList ScriptedPrompter::messages() const {
    QStringList texts;
    for (const Call& c : calls_)
        if (c.kind == Kind::MsgBox)
            texts << c.text;
    return texts;
}

void ScriptedPrompter::clear() {
    script_.clear();
    calls_.clear();
    beeps_ = 0;
}

bool ScriptedPrompter::takeScripted(Reply wanted, Scripted& out, const QString& what) {
    if (script_.empty())
        return false;
    out = script_.front();
    // Removed even when the kind is wrong. With a text and then a button scripted, a first message
    // box uses up the text, fails the test and takes its default; the second one gets the button.
    script_.pop_front();
    if (out.reply != wanted) {
        ADD_FAILURE() << "scripted " << replyName(int(out.reply)) << " but the program asked for "
                      << replyName(int(wanted)) << ": " << what.toStdString();
        return false;
    }
    return true;
}

int ScriptedPrompter::showMessage(const QString& text, int buttons, int icon, const QString& caption,
                                  int defaultButton) {
    Call call;
    call.kind = Kind::MsgBox;
    call.text = text;
    call.caption = caption;
    call.icon = icon;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    // Set first, so it stands when the script is empty, has the wrong kind or names a button the
    // box lacks.
    call.answer = defaultAnswer(buttons, defaultButton);
    Scripted s;
    if (takeScripted(Reply::Button, s, text)) {
        if (answersOf(buttons).contains(s.answer))
            call.answer = s.answer;
        else
            ADD_FAILURE() << "scripted answer " << s.answer << " is not a button of the box: "
                          << text.toStdString();
    }
    calls_.push_back(call);
    return call.answer;
}

QString ScriptedPrompter::askText(const QString& prompt, const QString& caption, const QString& def,
                                  bool password) {
    Call call;
    call.kind = Kind::Input;
    call.text = prompt;
    call.caption = caption;
    call.input = def;
    call.password = password;
    call.reply = def;
    Scripted s;
    // A scripted empty text does replace def, which is how a cancelled box differs from an
    // unscripted one.
    if (takeScripted(Reply::Text, s, prompt))
        call.reply = s.text;
    calls_.push_back(call);
    return call.reply;
}

QString ScriptedPrompter::choosePath(Kind kind, const QString& caption, const QString& dir,
                                     const QString& filter) {
    Call call;
    call.kind = kind;
    call.caption = caption;
    call.input = dir;
    call.filter = filter;
    Scripted s;
    // Without a usable scripted path, reply stays empty, which the caller sees as a cancelled
    // choice.
    if (takeScripted(Reply::Path, s, caption))
        call.reply = s.text;
    calls_.push_back(call);
    return call.reply;
}

QString ScriptedPrompter::chooseOpenFile(const QString& caption, const QString& dir,
                                         const QString& filter) {
    return choosePath(Kind::OpenFile, caption, dir, filter);
}

QString ScriptedPrompter::chooseSaveFile(const QString& caption, const QString& dir,
                                         const QString& filter) {
    return choosePath(Kind::SaveFile, caption, dir, filter);
}

QString ScriptedPrompter::chooseFolder(const QString& caption, const QString& dir) {
    return choosePath(Kind::Folder, caption, dir, {});
}

}  // namespace jxc::test
