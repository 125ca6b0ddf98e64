#pragma once
// The sales grid's table view reads the one line model through this: row 0
// of the lines is the header, column 0 the row numbers, so the view shows
// rows 1.. and columns 1..15 with their captions.
#include "documents/sales/SaleLines.h"

#include <QAbstractTableModel>

namespace jxc {

class SaleTableModel : public QAbstractTableModel {
public:
    explicit SaleTableModel(SaleLines& lines, QObject* parent = nullptr);
    int rowCount(const QModelIndex& = {}) const override { return lines_.rows() - 1; }
    int columnCount(const QModelIndex& = {}) const override { return salecol::Count; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    SaleLines& lines_;
};

}  // namespace jxc
