#pragma once
// The two database passwords and the administrator's initial password.
// Defaults are build options; the settings section "Secrets" (keys
// "DbPassword1", "DbPassword2", "AdminPassword") replaces them at run time.
// None of them is ever logged; only the initial administrator password is
// shown, by the login's first-start hint.
#include <QString>

namespace jxc {

QString dbPassword1();
QString dbPassword2();
QString adminInitialPassword();

}  // namespace jxc
