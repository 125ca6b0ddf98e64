#pragma once
// A window whose closing may be refused (a document being typed, the sales
// window's exit password). The main window's shutdown asks every such window
// before it closes any, and closes none when one refuses; the yes a window
// gave is not asked for again when the close follows.

namespace jxc {

class ClosingGuard {
public:
    virtual ~ClosingGuard() = default;

    // Asks the window's guard and closes nothing: false when the window must
    // stay (the guard has told the operator why). A yes counts for the next
    // close of the window.
    bool askClose() {
        agreed_ = queryClose();
        return agreed_;
    }
    // Withdraws a yes when the close does not follow (another window refused).
    void withdrawClose() { agreed_ = false; }

protected:
    // The window's closeEvent asks this: a yes given by askClose counts once,
    // otherwise the guard is asked now.
    bool closeAllowed() {
        if (agreed_) {
            agreed_ = false;
            return true;
        }
        return queryClose();
    }
    // The guard itself: its warnings and questions, no closing.
    virtual bool queryClose() = 0;

private:
    bool agreed_ = false;
};

}  // namespace jxc
