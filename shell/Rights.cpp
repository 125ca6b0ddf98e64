/*
 * Answers a right check from one column of the operator's row and turns every exception into a yes
 * or no, so callers need no error handling of their own.
 */
#include "shell/Rights.h"

#include "data/Globals.h"
#include "platform/Prompter.h"

namespace jxc {

bool CheckRight(const QString& rightName) {
    try {
        if (!g_rsUser)
            return false;
        if (g_rsUser->flag(rightName))
            return true;
        prompter().beep();
        prompter().msgBox(QStringLiteral("对不起，您无") + rightName + QStringLiteral("权限!请通过admin为您设置此权限！"),
                          Buttons::OK, Icon::Critical);
        return false;
    } catch (const DbError& e) {
        return e.number() == err::NoField;
    } catch (...) {
        return false;
    }
}

}  // namespace jxc
