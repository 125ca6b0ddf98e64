/*
 * Puts each bulk removal through the same stages: check and ask, run a lambda on g_db through
 * runOnDataFile, then either report the error or requery the standing recordsets and announce
 * success. runOnDataFile hands the lambda to runInOneTransaction, which turns exceptions into an
 * ErrInfo, so the commands branch on its number and need no try blocks of their own. The lambdas
 * show no messages, because the transaction is still open while they run.
 */
#include "shell/MonthEnd.h"

#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"
#include "shell/Operators.h"

#include <QCursor>
#include <QGuiApplication>

namespace jxc {

namespace {

const QString kGoodsTable = QStringLiteral("货品名录");

// The hourglass while the data file is being changed; gone before any message.
class WaitCursor {
public:
    // qGuiApp is null when no GUI application object exists, and an override cursor needs one. The
    // answer is kept so that the destructor restores only what was set: Qt stacks override
    // cursors, and an unmatched restore would remove one set elsewhere.
    WaitCursor() : shown_(qGuiApp != nullptr) {
        if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

// The work on the program's data file, or "invalid object" when none is open.
ErrInfo runOnDataFile(const std::function<void(Database&)>& work) {
    if (!g_db || !g_db->isOpen()) return {err::InvalidObject, QStringLiteral("对象无效或不再被设置。")};
    return runInOneTransaction(*g_db, work);
}

// Asks a question with Yes and No; true on Yes.
bool askYes(const QString& text, int icon, int defaultButton) {
    return prompter().msgBox(text, Buttons::YesNo, icon, {}, defaultButton) == Answer::Yes;
}

// The catalogue rows that nothing refers to: the relations are read from the
// file itself (every foreign key that names the catalogue), so a row still
// used by a stock row or a document line is never selected.
QString deleteFreeGoodsSql(Database& db) {
    // One condition is gathered per referring column and all are joined with AND, so a row goes
    // only if none of those columns holds its key. With no relation found the statement has no
    // WHERE and takes every row.
    QStringList conditions;
    for (const QString& table : db.tableNames()) {
        Statement st = db.prepare(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(Database::quoteId(table)));
        while (st.next()) {  // id, seq, table, from, to, ...
            if (st.value(2).toString().compare(kGoodsTable, Qt::CaseInsensitive) != 0) continue;
            const QString from = st.value(3).toString();
            // SQLite gives NULL here when the foreign key names no parent column and so means the
            // primary key; 编号 is used in that case.
            const QString to = st.value(4).isNull() ? QStringLiteral("编号") : st.value(4).toString();
            // The IS NOT NULL is needed: in SQL, 5 NOT IN (3, NULL) yields NULL rather than true,
            // so one empty reference would keep every row from being deleted.
            conditions << QStringLiteral("%1 NOT IN (SELECT %2 FROM %3 WHERE %2 IS NOT NULL)")
                              .arg(Database::quoteId(to), Database::quoteId(from), Database::quoteId(table));
        }
    }
    QString sql = QStringLiteral("DELETE FROM ") + Database::quoteId(kGoodsTable);
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

}  // namespace

const QStringList& documentHeadersInDeleteOrder() {
    static const QStringList headers = {QStringLiteral("采购计划"), QStringLiteral("入库资料"), QStringLiteral("库存调拨"),
                                        QStringLiteral("库存损耗"), QStringLiteral("货品销售"), QStringLiteral("货品请领"),
                                        QStringLiteral("库存盘点"), QStringLiteral("库存退货")};
    return headers;
}

// Opens no transaction itself. If a later header fails, the earlier ones are already deleted, so
// call it inside runInOneTransaction, whose rollback brings them back.
void deleteStockDocuments(Database& db) {
    for (const QString& header : documentHeadersInDeleteOrder())
        db.execute(QStringLiteral("DELETE FROM ") + Database::quoteId(header));
}

ErrInfo runInOneTransaction(Database& db, const std::function<void(Database&)>& work, bool commit) {
    // Declared first so that it is destroyed last: the hourglass stays through the rollback and is
    // gone when the caller gets the result and shows a message.
    WaitCursor wait;
    // The depth on entry is the level to return to, so a transaction the caller already had open
    // is left alone. Entering at 1, with this one and another left open by work making 3, the loop
    // below rolls back twice and stops at 1.
    const int depth = db.transactionDepth();
    ErrInfo failure;
    try {
        db.beginTrans();
        work(db);
        if (commit) {
            db.commitTrans();
            return {};
        }
    } catch (const std::exception& e) {
        failure = fromException(e);
    } catch (...) {
        failure = {runerr::InvalidCall, QStringLiteral("操作失败。")};
    }
    // Reached after a failure, a failed commit included, and by a trial run, whose failure is
    // still empty and so returns as success.
    try {
        while (db.isOpen() && db.transactionDepth() > depth) db.rollback();
    } catch (...) {
        // The failure already being reported is the one that matters.
    }
    return failure;
}

void requeryStanding(std::initializer_list<std::unique_ptr<Recordset>*> recordsets) {
    for (std::unique_ptr<Recordset>* holder : recordsets) {
        // The list holds addresses of the global holders rather than recordsets, so an unset one
        // can be skipped and g_rsUser recognised by its address.
        Recordset* rs = holder ? holder->get() : nullptr;
        if (!rs || !rs->isOpen()) continue;
        try {
            rs->requery();
            if (holder == &g_rsUser) {
                const bool found = rs->findFirst([](const Recordset& r) {
                    return r.text(QStringLiteral("姓名")).compare(sCzyName, Qt::CaseInsensitive) == 0;
                });
                if (!found && !rs->eof()) {
                    // Stepping past the last row gives the end position. A recordset already at
                    // eof, as an empty one is, needs no move.
                    rs->moveLast();
                    rs->moveNext();
                }
            }
        } catch (...) {
            // A recordset that cannot be read now fails at its next use, reported there.
        }
    }
}

BulkOutcome monthEndClose(const std::function<void()>& offerBackup) {
    if (!askYes(QStringLiteral("月结数据前请备份数据。是否真的月结本月数据？"), Icon::Exclamation, 2))
        return BulkOutcome::Declined;
    // The callback returns nothing, so the second question follows whatever the operator did about
    // the backup.
    if (offerBackup) offerBackup();
    if (!askYes(QStringLiteral("月结数据后所有的单据将清除,供应商及客户的发生金额亦会被初始化为零,请按下 '是'或 '或' 确定或取消月结"),
                Icon::Question, 2))
        return BulkOutcome::Declined;
    // Windows add themselves to this count, as OperatorsController::open does, and take themselves
    // off when they close. It is tested before the transaction begins, so a refusal has nothing to
    // undo.
    if (iOpenForms != 0) {
        prompter().msgBox(QStringLiteral("请关闭打开的窗口!"), Buttons::OK, Icon::Exclamation);
        return BulkOutcome::Refused;
    }
    const ErrInfo failure = runOnDataFile([](Database& db) {
        deleteStockDocuments(db);
        db.execute(QStringLiteral("UPDATE \"供货单位\" SET \"发生金额\" = 0"));
        db.execute(QStringLiteral("UPDATE \"分销客户\" SET \"发生金额\" = 0"));
    });
    if (failure.number != 0) {
        ShowErr(failure, false);
        return BulkOutcome::Failed;
    }
    requeryStanding({&g_rsGHS, &g_rsKeHu});
    prompter().msgBox(QStringLiteral("已完成本次月结!"), Buttons::OK, Icon::Information);
    return BulkOutcome::Done;
}

BulkOutcome clearStockDocuments() {
    if (!requireAdministrator()) return BulkOutcome::Refused;
    // Destroys data: No is the default answer.
    if (!askYes(QStringLiteral("此操作将清除所有库存信息及各种库存单据，并且其它联机操作的系统要退出，真的要清空数据吗？"),
                Icon::None, 2))
        return BulkOutcome::Declined;
    const ErrInfo failure = runOnDataFile([](Database& db) {
        deleteStockDocuments(db);
        // Shares the transaction with the documents, so stock rows and documents are cleared
        // together or not at all.
        db.execute(QStringLiteral("DELETE FROM FCKC"));
    });
    if (failure.number != 0) {
        ShowErr(failure, false);
        return BulkOutcome::Failed;
    }
    requeryStanding({&g_rsKC});
    prompter().msgBox(QStringLiteral("成功清除库存信息及各种库存单据!"), Buttons::OK, Icon::Information);
    return BulkOutcome::Done;
}

BulkOutcome clearGoodsCatalogue() {
    if (!requireAdministrator()) return BulkOutcome::Refused;
    if (!askYes(QStringLiteral("此操作将清除所有货品名录资料，并且其它联机操作的系统要退出，真的要清空货品名录资料吗？"),
                Icon::None, 2))
        return BulkOutcome::Declined;
    // The statement is built inside the transaction, so the relations are read in the same unit of
    // work as the deletion that relies on them.
    const ErrInfo failure = runOnDataFile([](Database& db) { db.execute(deleteFreeGoodsSql(db)); });
    if (failure.number != 0) {
        ShowErr(failure, false);
        return BulkOutcome::Failed;
    }
    requeryStanding({&g_rsYP});
    prompter().msgBox(QStringLiteral("成功清除货品名录!"), Buttons::OK, Icon::Information);
    return BulkOutcome::Done;
}

}  // namespace jxc
