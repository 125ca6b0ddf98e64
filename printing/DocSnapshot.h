#pragma once
// What a printed document page reads: the document's header values by name
// and its filled lines, copied from the document window at the moment it
// prints. Pages never reach into a window.
//
// Header values are named after the window's controls ("txtDanHao",
// "dtpDate", "cboGHS", "lblRuKuSum", ...): texts as the controls show them,
// dates as QDate (or a date text). A line is the cell texts of one filled grid
// row, cell c being grid column c (column 0 the line number, 1 the goods code).
#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace jxc {

class DocGrid;

struct DocSnapshot {
    QVariantMap header;
    QStringList captions;            // grid row 0
    std::vector<QStringList> lines;  // the filled rows, in grid order
    QString kind;                    // the document's kind as its title names it ("货品入库单")

    // A header value as text ("" when absent).
    QString text(const QString& name) const;
    // A header value as a date (invalid when absent or no date).
    QDate date(const QString& name) const;

    // The title of its print jobs: the kind and the number ("货品入库单 RK202612170").
    QString jobTitle() const;

    int lineCount() const { return int(lines.size()); }
    // Cell `col` of line `line`, counted from 1; "" beyond the lines or cells.
    QString cell(int line, int col) const;

    // The filled rows of a grid: every row below the captions whose goods code
    // (column 1) is not empty, wherever it lies, so empty rows between lines
    // lose nothing.
    static DocSnapshot fromGrid(const DocGrid& grid, QVariantMap header = {});
};

}  // namespace jxc
