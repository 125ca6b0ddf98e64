/*
 * Changes the colours, font and view of whichever list lvwActive points to when a command runs.
 * The colour and font commands ask a chooser first: a function set through setAppearanceChoosers,
 * or Qt's own dialog while that function is empty. An empty answer leaves the list as it is. A
 * view is applied without asking and kept as a property on the list, from which lvwView reads it
 * back.
 */
#include "common/ListAppearance.h"

#include "data/Globals.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QTreeWidget>

namespace jxc {

namespace {

const char* const kViewProperty = "View";

ColorChooser& colorChooser() {
    static ColorChooser chooser;
    return chooser;
}

FontChooser& fontChooser() {
    static FontChooser chooser;
    return chooser;
}

std::optional<QColor> chooseColor(const QColor& initial, QWidget* owner) {
    if (colorChooser())
        return colorChooser()(initial);
    const QColor c = QColorDialog::getColor(initial, owner ? owner->window() : nullptr);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

std::optional<QFont> chooseFont(const QFont& initial, QWidget* owner) {
    if (fontChooser())
        return fontChooser()(initial);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner ? owner->window() : nullptr);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}

void setListColor(QPalette::ColorRole role) {
    QPointer<QTreeWidget> list = lvwActive;
    if (!list)
        return;
    const std::optional<QColor> chosen = chooseColor(list->palette().color(role), list);
    if (!chosen || !list)  // cancelled, or the list closed meanwhile
        return;
    // setColor without a colour group sets the role for the active, inactive and disabled states
    // alike; the palette's other roles keep their colours.
    QPalette pal = list->palette();
    pal.setColor(role, *chosen);
    list->setPalette(pal);
}

}  // namespace

void SetLvwBackColor() { setListColor(QPalette::Base); }

void SetLvwForeColor() { setListColor(QPalette::Text); }

void SetLvwFont() {
    QPointer<QTreeWidget> list = lvwActive;
    if (!list)
        return;
    const std::optional<QFont> chosen = chooseFont(list->font(), list);
    if (!chosen || !list)
        return;
    // Starts from the list's own font, so attributes not copied below, such as strikeout, stay as
    // they were.
    QFont f = list->font();
    f.setFamily(chosen->family());
    f.setBold(chosen->bold());
    // A font sized in pixels reports a point size of -1, which setPointSizeF can't take; its pixel
    // size is used instead.
    if (chosen->pointSizeF() > 0)
        f.setPointSizeF(chosen->pointSizeF());
    else if (chosen->pixelSize() > 0)
        f.setPixelSize(chosen->pixelSize());
    f.setItalic(chosen->italic());
    f.setUnderline(chosen->underline());
    list->setFont(f);
}

void SetLvwView(int view) {
    if (lvwActive)
        applyLvwView(lvwActive, view);
}

void applyLvwView(QTreeWidget* list, int view) {
    if (!list || view < LvwView::LargeIcons || view > LvwView::Report)
        return;
    list->setProperty(kViewProperty, view);
    const bool report = view == LvwView::Report;
    list->setHeaderHidden(!report);
    // Column 0 is left alone. The test picks the columns whose state must change: for report the
    // hidden ones, else the shown ones.
    for (int c = 1; c < list->columnCount(); ++c)
        if (list->isColumnHidden(c) == report)
            list->setColumnHidden(c, !report);
    const int icon = view == LvwView::LargeIcons ? 32 : 16;
    list->setIconSize(QSize(icon, icon));
}

int lvwView(const QTreeWidget* list) {
    const QVariant v = list ? list->property(kViewProperty) : QVariant();
    return v.isValid() ? v.toInt() : LvwView::Report;
}

void setAppearanceChoosers(ColorChooser color, FontChooser font) {
    colorChooser() = std::move(color);
    fontChooser() = std::move(font);
}

}  // namespace jxc
