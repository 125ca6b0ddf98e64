/*
 * Changes the current operator's password in two stages: the old one must match what the g_rsUser
 * row holds, then a new one is asked for until it is stored or the operator gives up. A database
 * failure in either stage is reported and ends in false.
 */
#include "shell/PasswordChange.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Password.h"
#include "platform/Prompter.h"

namespace jxc {

namespace {

const QString kPwd = QStringLiteral("PWD");

// The typed text is the password the current operator's row holds.
bool currentPasswordMatches(const QString& typed) {
    g_rsUser->setBookmark(g_rsUser->bookmark());  // the row as stored now
    const QVariant stored = g_rsUser->value(kPwd);
    // A null password matches nothing, not even an empty answer; a stored empty string is left to
    // verifyPassword.
    return !stored.isNull() && verifyPassword(typed, stored.toString());
}

}  // namespace

bool changeOwnPassword() {
    if (!g_rsUser) return false;
    try {
        const QString old = prompter().inputBox(QStringLiteral("请输入原口令:"), {}, {}, true);
        if (!currentPasswordMatches(old)) {
            // An empty answer is also how the box reports a cancel.
            if (!old.isEmpty())
                prompter().msgBox(QStringLiteral("原口令不正确,没有改变口令!"), Buttons::OK, Icon::Exclamation);
            return false;
        }
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
    for (;;) {
        const QString typed = prompter().inputBox(QStringLiteral("请输入新口令:"), {}, {}, true);
        if (typed.isEmpty()) {
            if (prompter().msgBox(QStringLiteral("口令为空,没有改变口令，重输吗?"), Buttons::YesNo, Icon::Question) ==
                Answer::Yes)
                continue;
            return false;
        }
        try {
            g_rsUser->edit();
            g_rsUser->setValue(kPwd, hashPassword(typed));
            g_rsUser->update();
        } catch (const std::exception& e) {
            // Drops the unfinished edit so that the shared g_rsUser does not stay in edit mode.
            // The inner catch keeps a second failure from replacing the one about to be reported.
            try {
                if (g_rsUser->editMode() != Recordset::EditMode::None) g_rsUser->cancelUpdate();
            } catch (...) {
            }
            ShowErr(e, false);
            return false;
        }
        prompter().msgBox(QStringLiteral("成功改变口令!"), Buttons::OK, Icon::Information);
        return true;
    }
}

}  // namespace jxc
