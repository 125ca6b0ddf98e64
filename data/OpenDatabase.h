#pragma once
// Connects the program to its data file sDataPath and opens the program-wide
// state of data/Globals.h on it.
#include "platform/DbError.h"

namespace jxc {

// Opens sDataPath, in this order:
// 1. the clock check: today "yyMMdd" against the setting System/Date (a
//    missing setting passes). Earlier: a beep, the warning
//    "系统日期设置有误。如果引起单号重复！请确认日期是否正确！" and the question
//    "退出吗？"; Yes ends the program at once through hookEndProgramNow
//    (data/Hooks.h) and returns False; No goes on and leaves the setting as
//    it was. Not earlier: the setting := today.
// 2. a new workspace g_ws;
// 3. the file, with the first database password, else (error 3031) the
//    second one; a file that is not the system's standard file is refused
//    with the reporter's message of 3078 or 3265;
// 4. the ten standing recordsets, each assigned as soon as it is open;
// 5. the stamp of the System row (Month "yyMM", Date today);
// 6. the day check of the document counters (CheckAutoNum).
// True when all of it is done. Any failure is reported through ShowErr and
// gives False (3633, the engine's driver missing, adds its own message).
//
// Throws DbError, unreported, in exactly one case: the first password was
// refused and opening with the second password failed too (the file is
// protected by neither); the login handles that error itself.
bool OpenDataBase();

}  // namespace jxc
