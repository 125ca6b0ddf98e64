#pragma once
// A small business on one data file, shared by the report tests: two
// warehouses, three suppliers and customers (one name with an apostrophe,
// one with %), receipts, sales and transfers around the edges of a period,
// stock rows in two categories and one without a category.
#include "platform/Database.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace jxc::test {

struct SqlQueryRef {
    QString sql;
    QVariantList params;
};

// The fixture data file (made once per test program) opened afresh.
std::shared_ptr<Database> reportDatabase();
// The data written into it.
void fillReportData(Database& db);

// The values of one column of every row the statement yields, in order.
QStringList column(Database& db, const QString& sql, const QVariantList& params, const QString& name);

inline QDateTime at(const char* text) { return QDateTime::fromString(QLatin1String(text), "yyyy-MM-dd hh:mm"); }

}  // namespace jxc::test
