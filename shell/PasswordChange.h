#pragma once
// 更换口令: the current operator changes the own password.
namespace jxc {

// Asks for the current password first ("请输入原口令:"), then for the new one
// ("请输入新口令:", asked again while it is empty and the operator wants to
// retype it) and stores it, hashed, in the current operator's row
// (g_rsUser). A wrong current password changes nothing; a database failure
// is reported through ShowErr and leaves the password as it was. True when
// the password was changed.
bool changeOwnPassword();

}  // namespace jxc
