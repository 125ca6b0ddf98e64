#pragma once
// A command button as the windows make them: named for its member, with its
// tooltip, and never the automatic default (Enter belongs to the button the
// window names as default).
#include <QPushButton>

namespace jxc {

inline QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

}  // namespace jxc
