#pragma once
// The one way failures of the database engine or the run time reach the
// operator: a modal Chinese message carrying the error number, optionally
// asking whether to go on. DbErrorQuit ends a run whose data file looks
// damaged and arms the repair at the next login.
#include "platform/DbError.h"

#include <QString>
#include <exception>
#include <functional>

namespace jxc {

// Run-time error numbers for failures that are not the engine's.
namespace runerr {
inline constexpr int InvalidCall = 5;   // any other failure
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int OutOfRange = 9;
}  // namespace runerr

// The error being handled; number 0 means there is none.
struct ErrInfo {
    int number = 0;
    QString description;
    // The description is the engine's own wording, not a text of the program.
    bool engineWorded = false;
};

// DbError gives its own number, text and wording; other exceptions a run-time number
// (out of memory 7, out of range 9, overflow 6, else 5) with their what().
ErrInfo fromException(const std::exception& e);

// Shows "错误号：<n>\n<text>" (+ " 继续吗？" when bAsk) with the exclamation
// icon under the application title. Returns Yes (6) or No (7) when bAsk,
// else 0; shows nothing and returns 0 for number 0. Never throws.
int ShowErr(const ErrInfo& e, bool bAsk);
int ShowErr(const DbError& e, bool bAsk);
int ShowErr(const std::exception& e, bool bAsk);
// An exception that no handler caught, met where it would leave an event
// handler (e null: not a std::exception): shown as ShowErr shows it (a
// run-time failure's text after "程序内部错误："), then that the operation was
// not finished and the program goes on. Never throws.
void ShowUncaught(const std::exception* e);

// The application title: caption of every message box (the setting
// System/Title, read at start-up). Setting it also makes it the default
// caption of the Prompter. Default "澄岭通用进销存系统".
void setAppTitle(const QString& title);
QString appTitle();

// Tells the operator that the data file needs repair, writes Options/Repair
// = "0" so that the next login compacts and repairs it, then ends the run
// through the hook the main window installs (it sets its unload flag and
// closes itself, which runs the normal shutdown). With no hook installed it
// ends after writing the setting and the run goes on. Failures (of the
// settings store) are not caught here.
void DbErrorQuit();
void setEndRunHook(std::function<void()> hook);

}  // namespace jxc
