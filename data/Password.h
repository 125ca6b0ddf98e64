#pragma once
// Operator passwords are stored as salted PBKDF2-HMAC-SHA256 hashes in the
// form "pbkdf2$<iterations>$<salt base64>$<hash base64>".
#include <QString>

namespace jxc {

QString hashPassword(const QString& plain);

// True when `plain` is the password `stored` holds. A stored value that is
// not in hash form (from an older or imported file) is compared as exact,
// case-sensitive text and *wasPlain is set, so that the caller can replace it
// with a hash after a successful login. A missing (null) stored value never
// matches.
bool verifyPassword(const QString& plain, const QString& stored, bool* wasPlain = nullptr);

// True when the stored value is in hash form.
bool isPasswordHash(const QString& stored);

}  // namespace jxc
