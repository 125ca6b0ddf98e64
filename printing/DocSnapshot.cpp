/*
 * Copies a document's grid and header into plain values and reads them back for the printed pages.
 * fromGrid fills captions, lines and header but leaves kind empty, so its caller sets that before
 * jobTitle is used.
 */
#include "printing/DocSnapshot.h"

#include "data/DocGrid.h"
#include "platform/Value.h"

#include <QDateTime>

namespace jxc {

QString DocSnapshot::jobTitle() const {
    // Trimming drops the joining blank when the kind or the number is empty.
    return (kind + QLatin1Char(' ') + text(QStringLiteral("txtDanHao"))).trimmed();
}

QString DocSnapshot::text(const QString& name) const {
    const QVariant v = header.value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

QDate DocSnapshot::date(const QString& name) const {
    const QVariant v = header.value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text goes through fromDbDateTime, so "2024/1/31" works too; an absent value is empty text
    // and gives an invalid date.
    return fromDbDateTime(v.toString()).date();
}

QString DocSnapshot::cell(int line, int col) const {
    if (line < 1 || line > lineCount())
        return {};
    const QStringList& cells = lines[size_t(line - 1)];
    return col >= 0 && col < cells.size() ? cells[col] : QString();
}

DocSnapshot DocSnapshot::fromGrid(const DocGrid& grid, QVariantMap header) {
    DocSnapshot s;
    s.header = std::move(header);
    const int cols = grid.cols();
    if (grid.rows() > 0)
        for (int c = 0; c < cols; ++c)
            s.captions << grid.textMatrix(0, c);
    for (int r = 1; r < grid.rows(); ++r) {
        if (grid.textMatrix(r, 1).isEmpty())
            continue;
        QStringList cells;
        // Empty cells are copied too, so that index c stays grid column c.
        for (int c = 0; c < cols; ++c)
            cells << grid.textMatrix(r, c);
        s.lines.push_back(cells);
    }
    return s;
}

}  // namespace jxc
