#pragma once
// Colours, font and view of the active list (lvwActive), chosen from the
// list popup menu.
#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

class QTreeWidget;

namespace jxc {

// Views of a list, as the popup menu numbers them.
namespace LvwView {
enum : int { LargeIcons = 0, SmallIcons = 1, List = 2, Report = 3 };
}

// The background or text colour of lvwActive, chosen in the colour dialog
// that starts from the list's present colour. A cancelled dialog, or no
// active list, changes nothing.
void SetLvwBackColor();
void SetLvwForeColor();
// The font of lvwActive (name, bold, size, italic, underline), chosen in the
// font dialog that starts from the list's font. Cancel changes nothing.
void SetLvwFont();
// The view of lvwActive: 3 report (header and every column), 2 list and 1
// small icons (the first column only, small icons), 0 large icons (the first
// column only, large icons). Other values change nothing.
void SetLvwView(int view);

// Applies a view to a list; the view is kept in the list's property "View",
// so a list window that rebuilds its columns can apply it again.
void applyLvwView(QTreeWidget* list, int view);
int lvwView(const QTreeWidget* list);

// The dialogs the operations use; tests replace them. An empty result means
// the operator cancelled. Passing empty functions restores Qt's dialogs.
using ColorChooser = std::function<std::optional<QColor>(const QColor& initial)>;
using FontChooser = std::function<std::optional<QFont>(const QFont& initial)>;
void setAppearanceChoosers(ColorChooser color, FontChooser font);

}  // namespace jxc
