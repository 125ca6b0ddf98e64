#include "common/TextsFromStart.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace jxc {

void showTextsFromStart(QWidget* form) {
    const QWidget* window = form->window();
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        if (box->window() != window || box->hasFocus() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        box->setCursorPosition(0);
    }
}

}  // namespace jxc
