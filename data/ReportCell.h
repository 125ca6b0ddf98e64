#pragma once
// A cell of a printed table as the report component prints it: its text and
// whether it is a number (set right, never given spare width). Callers that
// hold values turn them into cells with reportCell; a long report formats
// its cells as it reads its rows, straight into the table.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace jxc {

struct ReportCell {
    QString text;
    bool number = false;
    bool operator==(const ReportCell&) const = default;
};
// The cells of a table, row after row.
using ReportCells = std::vector<ReportCell>;

// The printed text of a value: floating-point numbers with two decimals,
// whole numbers as they are, Booleans 是/否, dates as the lists show them (a
// date alone when it has no time), texts unchanged (a stored date text as a
// date), Null empty.
ReportCell reportCell(const QVariant& v);
ReportCells reportCells(const QVariantList& values);
// The same for a text and a floating-point value read without a QVariant.
ReportCell textCell(const QString& text);
ReportCell numberCell(double value);

}  // namespace jxc
