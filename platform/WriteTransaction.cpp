/*
 * Repeats a database write as a whole until it commits, the operator gives up on a lock, or
 * another error ends it.
 */
#include "platform/WriteTransaction.h"

#include "platform/Prompter.h"

namespace jxc {

bool runWriteTransaction(Workspace& ws, const std::function<void()>& body, const std::function<void()>& undo) {
    if (ws.inTransaction()) {
        body();
        return true;
    }
    for (;;) {
        try {
            ws.beginTrans();
            body();
            ws.commitTrans();
            return true;
        } catch (const DbError& e) {
            ws.rollback();
            if (undo) undo();
            // A lock falls through to the question below; the bare throw passes any other error on
            // as the same exception object.
            if (e.number() != err::Locked) throw;
        } catch (...) {
            ws.rollback();
            if (undo) undo();
            throw;
        }
        if (prompter().msgBox(kLockedRetryText, Buttons::RetryCancel, Icon::Exclamation) != Answer::Retry)
            return false;
    }
}

}  // namespace jxc
