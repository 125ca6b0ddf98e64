#pragma once
// Import of the master data from a backup of the data file, and the
// installation of the bulk operations of shell/MonthEnd.h as commands of the
// main window and buttons of the options dialog.
//
// The backup is attached to the open data file with its database password
// (the first, else the second, bound as the key) and copied table by table.
// The whole import is tried once and rolled back before the last question,
// so that no question is asked while a write transaction is open; Yes runs
// it again and commits it.
#include "shell/MonthEnd.h"

#include <QString>
#include <QStringList>

namespace jxc {

class Database;

// The master-data tables an import copies, in copy order.
const QStringList& importedTables();

// Replaces the whole content of `table` of the open file with the rows of the
// same table of the attached database `sourceSchema`, field by field by name.
// Fields the source lacks take their defaults; a source field the open file
// lacks fails with 3265, a table missing from the backup with 3078. Failures
// go to the caller.
void DataIn(Database& db, const QString& sourceSchema, const QString& table);

// The menu command 从备份数据中导入基本资料: the administrator only; the backup
// file is chosen in the open-file dialog, then importMasterData runs.
BulkOutcome importFromBackup();

// The import of `backupFile`, for the administrator only: the open data file
// itself is refused; a question; a file neither database password opens ends
// it without a message; every document and stock row is deleted and the
// master data copied, then the last question commits (Yes) or discards (No)
// it. A failure is reported after the rollback and nothing is changed.
BulkOutcome importMasterData(const QString& backupFile);

// Registers 月结数据 (mnuDeleteAll, with the backup dialog offered in between)
// and 从备份数据中导入基本资料 (mnuIn) with the main window, and the options
// dialog's 清除库存单据 and 清除货品名录.
void installMonthEndCommands();

}  // namespace jxc
