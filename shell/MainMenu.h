#pragma once
// The menu tree of the main window: every menu and item with its caption,
// shortcut and the operator right it checks. The main window builds its menu
// bar from this table (MainMenu.cpp also holds the main window's command
// registry and the commands the menu carries out itself).
#include <QKeySequence>
#include <QString>
#include <vector>

namespace jxc {

struct MenuItemDef {
    QString name;              // objectName of the action; empty for a separator
    QString caption;
    QKeySequence key;          // empty: no shortcut
    QString right;             // the right CheckRight tests first; empty: none
    bool startsDisabled = false;
    bool checkable = false;    // carries a tick that mirrors a view
    bool isSeparator() const { return name.isEmpty(); }
};

struct MenuDef {
    QString name;              // objectName of the menu
    QString caption;
    std::vector<MenuItemDef> items;
};

// The menus of the menu bar, left to right.
const std::vector<MenuDef>& mainMenus();
// The item of that name, or nullptr.
const MenuItemDef* findMenuItem(const QString& name);

}  // namespace jxc
