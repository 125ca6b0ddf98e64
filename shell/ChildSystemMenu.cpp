#include "shell/ChildSystemMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>

namespace jxc {

namespace {

const char* const kPrepared = "jxcSystemMenuPrepared";

// The frame's items are told apart by their access key, which its texts in
// every language share.
void applyTexts(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        switch (QKeySequence::mnemonic(a->text())[0].key()) {
        case Qt::Key_R: a->setText(QStringLiteral("还原(&R)")); break;
        case Qt::Key_M: a->setText(QStringLiteral("移动(&M)")); break;
        case Qt::Key_S: a->setText(QStringLiteral("大小(&S)")); break;
        case Qt::Key_N: a->setText(QStringLiteral("最小化(&N)")); break;
        case Qt::Key_X: a->setText(QStringLiteral("最大化(&X)")); break;
        case Qt::Key_C:
            a->setText(QStringLiteral("关闭(&C)"));
            a->setShortcut({});  // Ctrl+F4 is a main menu item's key
            break;
        default: a->setVisible(false);  // "stay on top" is no command of a window inside the main window
        }
    }
}

}  // namespace

void prepareSystemMenu(QMdiSubWindow* child) {
    QMenu* menu = child->systemMenu();
    if (!menu) return;
    applyTexts(menu);
    if (menu->property(kPrepared).toBool()) return;
    menu->setProperty(kPrepared, true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { applyTexts(menu); });
}

void installChildSystemMenus(QMdiArea* area, QWidget* keyOwner) {
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* child) {
        if (child) prepareSystemMenu(child);
    });
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus), keyOwner);
    QObject::connect(key, &QShortcut::activated, area, [area] {
        if (QMdiSubWindow* child = area->activeSubWindow()) {
            prepareSystemMenu(child);
            child->showSystemMenu();
        }
    });
}

}  // namespace jxc
