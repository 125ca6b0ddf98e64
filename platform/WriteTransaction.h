#pragma once
// Saving through one write transaction that survives other copies' locks.
//
// Several copies of the program share the data file; a save meets their
// locks. The engine waits for them (the busy wait, 30 s by default) and tries
// BEGIN IMMEDIATE again itself; only when the wait runs out does a statement
// fail with 3260. runWriteTransaction turns that into a question instead of a
// lost save:
//
//   bool saved = runWriteTransaction(g_ws, [&] {
//       writeHeader(doc);          // everything the save writes, from the
//       writeLines(doc);           // window's state, start to end
//   });
//   if (!saved) return;            // the operator chose 取消: nothing was
//                                  // written, the window keeps what was typed
//
// The body runs inside beginTrans/commitTrans. When it (or the commit) fails
// with 3260, everything is rolled back and the operator is asked
// kLockedRetryText with 重试 and 取消; 重试 runs the body again from its start.
// So the body must not change the window's own state in a way that a second
// run would repeat (take a new document number in the body, not before it, or
// give `undo` that puts the window back after a rollback). Any other failure
// is rolled back, `undo` runs, and the error is thrown on for the caller's own
// report (the box then comes after the rollback, holding no lock).
//
// Inside an outer transaction the body simply runs: the outermost caller
// decides about retrying, since an inner rollback can't undo the outer work.
#include "platform/Database.h"

#include <functional>

namespace jxc {

inline const QString kLockedRetryText = QStringLiteral(
    "数据文件正被其他电脑使用，请稍后再试。\n按“重试”再保存一次，按“取消”返回（已录入的内容不会丢失）。");

// True when committed; false when the operator gave up on a locked file.
bool runWriteTransaction(Workspace& ws, const std::function<void()>& body, const std::function<void()>& undo = {});

}  // namespace jxc
