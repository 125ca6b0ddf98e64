/*
 * Connects the sale lines to a Qt view by shifting rows by one and turning the lines' callbacks
 * into model signals.
 */
#include "documents/sales/SaleTableModel.h"

namespace jxc {

SaleTableModel::SaleTableModel(SaleLines& lines, QObject* parent) : QAbstractTableModel(parent), lines_(lines) {
    // This occupies the single onReset and onCell slots, and the handlers use this model, so it
    // must exist while the lines are being changed.
    lines_.onReset = [this] {
        beginResetModel();
        endResetModel();
    };
    lines_.onCell = [this](int r, int c) {
        if (r == 0) return Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
        const QModelIndex i = index(r - 1, c);
        Q_EMIT dataChanged(i, i);
    };
}

QVariant SaleTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return lines_.cell(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole && index.column() == salecol::Seq) return int(Qt::AlignCenter);
    return {};
}

QVariant SaleTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Read from the fixed captions, so clearing row 0 leaves the header intact.
    if (o == Qt::Horizontal) return SaleLines::captions().value(section);
    return {};
}

}  // namespace jxc
