#pragma once
// Bulk removals on the open data file g_db: the month-end close, the
// clearing of stock documents and stock, and the clearing of the goods
// catalogue. Each runs in ONE transaction: a step the database refuses rolls
// all of it back and is reported (ShowErr) after the rollback, never as
// success. Questions come before the transaction, messages after it.
// Afterwards the standing recordsets that show the changed tables are read
// afresh.
#include "data/ErrorReporter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace jxc {

class Database;
class Recordset;

enum class BulkOutcome {
    Declined,  // the operator said No (or chose no file); nothing changed
    Refused,   // a check refused the operation (with its message); nothing changed
    Failed,    // the database refused a step; all rolled back and reported
    Done,      // committed
};

// The eight document header tables in the order they are deleted. Their
// lines go with them through the cascading relation.
const QStringList& documentHeadersInDeleteOrder();
// "DELETE FROM <header>" for the eight header tables, in that order.
void deleteStockDocuments(Database& db);

// Runs `work` in one transaction on `db` with the hourglass shown; commits
// when it returns (a trial, commit false, is rolled back instead). Any
// failure is rolled back and returned (number 0: done). Shows no message.
ErrInfo runInOneTransaction(Database& db, const std::function<void(Database&)>& work, bool commit = true);

// Reads the standing recordsets afresh after a committed change (a failure
// leaves that one as it was). g_rsUser is put back on the row of the current
// operator (sCzyName); with no such row it stands at the end, so that no
// other operator's rights are read for the current one.
void requeryStanding(std::initializer_list<std::unique_ptr<Recordset>*> recordsets);

// Month-end close: two questions (a backup offered in between through
// `offerBackup`), then refused with "请关闭打开的窗口!" while iOpenForms is
// not 0; else every document deleted and every 发生金额 of 供货单位 and
// 分销客户 set to 0, then "已完成本次月结!". The caller has checked the right
// 月结数据 (the menu does so before it runs the command).
BulkOutcome monthEndClose(const std::function<void()>& offerBackup = {});

// Clearing of stock documents and stock (the options dialog's 清除库存单据):
// the administrator only; asks, deletes every document and every FCKC row,
// then "成功清除库存信息及各种库存单据!".
BulkOutcome clearStockDocuments();

// Clearing of the goods catalogue (清除货品名录): the administrator only; asks,
// deletes the catalogue rows that no stock row or document line refers to
// (the others stay), then "成功清除货品名录!".
BulkOutcome clearGoodsCatalogue();

}  // namespace jxc
