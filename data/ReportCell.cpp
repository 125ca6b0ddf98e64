/*
 * Formats values for printed tables by the type they hold. reportCell picks the form and hands
 * floating-point numbers to numberCell and texts to textCell, which callers can also use directly
 * to get the same result.
 */
#include "data/ReportCell.h"

#include "data/Fillers.h"
#include "platform/Value.h"

#include <optional>

namespace jxc {

ReportCell textCell(const QString& text) {
    // Text that is no stored date passes unchanged, and even "12" is not marked as a number.
    if (std::optional<QString> date = storedDateText(text))
        return {*std::move(date), false};
    return {text, false};
}

ReportCell numberCell(double value) { return {Format(value, QStringLiteral("0.00")), true}; }

ReportCell reportCell(const QVariant& v) {
    // Must precede the switch: a null value can still carry a type, and a null Double would print
    // as "0.00".
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return numberCell(v.toDouble());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return {v.toString(), true};
    case QMetaType::Bool: return {v.toBool() ? QStringLiteral("是") : QStringLiteral("否"), false};
    case QMetaType::QDate: return {shortDateText(v.toDate()), false};
    case QMetaType::QDateTime:
        return textCell(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QString: return textCell(v.toString());
    default: return {v.toString(), false};
    }
}

ReportCells reportCells(const QVariantList& values) {
    ReportCells cells;
    cells.reserve(size_t(values.size()));
    for (const QVariant& v : values)
        cells.push_back(reportCell(v));
    return cells;
}

}  // namespace jxc
