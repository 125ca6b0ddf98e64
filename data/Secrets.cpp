#include "data/Secrets.h"

#include "platform/Settings.h"

namespace jxc {

namespace {

// An empty setting counts as missing: an empty database key would make a
// plain, unprotected file.
QString secret(const char* key, const char* buildDefault) {
    const QString value = GetSetting(QStringLiteral("澄岭通用进销存系统"), QStringLiteral("Secrets"),
                                     QString::fromLatin1(key));
    return value.isEmpty() ? QString::fromUtf8(buildDefault) : value;
}

}  // namespace

QString dbPassword1() { return secret("DbPassword1", JXC_DB_PASSWORD1); }
QString dbPassword2() { return secret("DbPassword2", JXC_DB_PASSWORD2); }
QString adminInitialPassword() { return secret("AdminPassword", JXC_ADMIN_PASSWORD); }

}  // namespace jxc
