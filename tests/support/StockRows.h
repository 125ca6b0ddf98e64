#pragma once
// Rows put straight into the open data file (g_db) by tests, and stock read back.
#include "data/Globals.h"
#include "platform/Database.h"

#include <QVariantMap>

namespace jxc::test {

inline void insertRow(const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << Database::quoteId(it.key());
        marks << "?";
    }
    g_db->execute(
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(Database::quoteId(table), names.join(','), marks.join(',')),
        values.values());
}

// A stock row of batch `batch` of goods `code` in warehouse `kf`.
inline void addStock(const QString& kf, const QString& code, const QString& batch, double qty, QVariantMap more = {}) {
    more["Index"] = kf + code + batch;
    more["库房"] = kf;
    more["编号"] = code;
    more["货号"] = batch;
    more["数量"] = qty;
    insertRow("FCKC", more);
}

// A field of that stock row (invalid when there is no such row).
inline QVariant stockField(const QString& kf, const QString& code, const QString& batch, const QString& field = "数量") {
    return g_db->scalar(
        QString("SELECT %1 FROM FCKC WHERE 库房=? AND 编号=? AND 货号=?").arg(Database::quoteId(field)),
        {kf, code, batch});
}

}  // namespace jxc::test
