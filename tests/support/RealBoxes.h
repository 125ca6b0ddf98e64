#pragma once
// Real message boxes in a test, met as the operator meets them: the boxes
// are Qt's own (their texts recorded), each closed by a key pressed on its
// focused button, and the activation handed back to the box's owner as a
// window manager does (the offscreen platform does not).
#include "platform/Prompter.h"

#include <QStringList>
#include <functional>

namespace jxc::test {

class RecordingPrompter : public QtPrompter {
public:
    QStringList texts;

protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int def) override;
};

// The next message box, once it is up and active, gets `key` (Qt::Key_*)
// on its focused button; its owner is activated again afterwards, and then
// `then` runs (to meet the box after it). Fails the test when no box comes
// up within three seconds.
void closeNextBoxWith(int key, std::function<void()> then = {});

}  // namespace jxc::test
