/*
 * Moves column widths between a grid and the settings store, one entry per column under the grid's
 * tag. Both directions go through the ColumnWidthGrid interface, so SaveColWidth and LoadColWidth
 * serve a plain table view, wrapped in TableColumnWidths, as well as any other implementation.
 * Saving divides pixels by the window's scale and turns them into twips; loading reverses this,
 * and both treat a width of 0 as hidden. The tag has to be set before either runs, because an
 * empty one makes them return at once.
 */
#include "common/GridSettings.h"

#include "common/FormScale.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace jxc {

namespace {

const char* const kTagProperty = "Tag";
// The widest a stored width is read as: the width of the 800 × 600 design
// screen, a column as wide as the whole screen at every screen size. A
// damaged or absurd stored width (99999999, 1e308) so opens a usable grid.
constexpr double kMaxTwips = 800.0 * kTwipsPerPixel;

}  // namespace

// The qualifier is needed: inside the class the member of the same name hides the free function.
QString TableColumnWidths::gridTag() const { return jxc::gridTag(view_); }

int TableColumnWidths::columnCount() const {
    return view_ && view_->model() ? view_->model()->columnCount() : 0;
}

int TableColumnWidths::columnWidth(int column) const {
    return view_->isColumnHidden(column) ? 0 : view_->columnWidth(column);
}

void TableColumnWidths::setColumnWidth(int column, int pixels) {
    if (pixels <= 0) {
        view_->setColumnHidden(column, true);
        return;
    }
    view_->setColumnHidden(column, false);
    QHeaderView* header = view_->horizontalHeader();
    if (pixels < header->minimumSectionSize())  // a stored narrow width is kept as it is
        header->setMinimumSectionSize(pixels);
    view_->setColumnWidth(column, pixels);
}

void TableColumnWidths::setColumnAlignment(int column, Qt::Alignment alignment) {
    if (auto* table = qobject_cast<QTableWidget*>(view_)) {
        // Cells without an item are skipped, so no item is created just to carry an alignment.
        for (int r = 0; r < table->rowCount(); ++r)
            if (QTableWidgetItem* item = table->item(r, column))
                item->setTextAlignment(alignment);
        return;
    }
    QAbstractItemModel* model = view_->model();
    for (int r = 0; r < model->rowCount(); ++r)
        model->setData(model->index(r, column), QVariant::fromValue(int(alignment)), Qt::TextAlignmentRole);
}

double TableColumnWidths::widthScale() const { return formScaleX(view_); }

void setGridTag(QWidget* grid, const QString& tag) { grid->setProperty(kTagProperty, tag); }

QString gridTag(const QWidget* grid) { return grid ? grid->property(kTagProperty).toString() : QString(); }

void SaveColWidth(const ColumnWidthGrid& grid) {
    const QString section = grid.gridTag();
    if (section.isEmpty())
        return;
    // At a scale of 1.6 a column of 160 pixels is stored as the twips of 100 pixels; loaded at a
    // scale of 2 it comes back 200 pixels wide.
    const double scale = grid.widthScale();
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.keepsWidth(i))
            SaveSetting(kAppName, section, gridColumnKey(i), QString::number(pixelsToTwips(grid.columnWidth(i) / scale)));
}

bool hidesColumn(int pixels, double widthScale) { return pixelsToTwips(pixels / widthScale) < kHiddenColumnTwips; }

void LoadColWidth(ColumnWidthGrid& grid) {
    const QString section = grid.gridTag();
    if (section.isEmpty())
        return;
    const double scale = grid.widthScale();
    for (int i = 0; i < grid.columnCount(); ++i) {
        if (i > 0)
            grid.setColumnAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
        const QString key = gridColumnKey(i);
        if (!HasSetting(kAppName, section, key)) {
            // A column without a stored width keeps its width (a narrow one is hidden).
            if (hidesColumn(grid.columnWidth(i), scale)) grid.setColumnWidth(i, 0);
            continue;
        }
        const double twips = std::clamp(std::nearbyint(Val(GetSetting(kAppName, section, key))), 0.0, kMaxTwips);
        const int pixels = int(std::lround(twips / kTwipsPerPixel * scale));
        // The hidden rule is tested on the stored twips, before scaling, so a column is hidden or
        // shown alike at every scale. The floor of 1 keeps a narrow visible column from rounding
        // to 0 pixels, which would hide it.
        grid.setColumnWidth(i, twips < kHiddenColumnTwips ? 0 : std::max(1, pixels));
    }
}

void SaveColWidth(QTableView* grid) {
    if (grid)
        SaveColWidth(TableColumnWidths(grid));
}

void LoadColWidth(QTableView* grid) {
    if (!grid)
        return;
    TableColumnWidths widths(grid);
    LoadColWidth(widths);
}

}  // namespace jxc
