/*
 * Turns a password into a self-describing hash text and checks an entered password against a
 * stored one. hashPassword draws a fresh salt, runs derive and joins scheme, iteration count, salt
 * and hash into one string; verifyPassword takes that string apart with parse and repeats derive
 * with the stored salt and count. Since both travel with the value, a changed kIterations leaves
 * existing hashes checkable.
 */
#include "data/Password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace jxc {

namespace {

// About 30 ms per check on an ordinary desktop: slow for guessing, quick for
// a login.
constexpr int kIterations = 100000;
constexpr int kMaxIterations = 10000000;  // a stored value asking for more is not trusted
constexpr int kSaltBytes = 16;
// parse refuses a hash of any other length, so after a change here existing hashes would no longer
// be recognised as hashes.
constexpr int kHashBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2");

QByteArray derive(const QString& plain, const QByteArray& salt, int iterations) {
    const QByteArray pwd = plain.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pwd.constData(), int(pwd.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt, hash;
};

bool parse(const QString& stored, ParsedHash* out) {
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return false;
    // The abort option makes a stray character fail the whole decoding; by default Qt skips such
    // characters and would return other bytes.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes) return false;
    if (out) *out = {iterations, salt.decoded, hash.decoded};
    return true;
}

}  // namespace

QString hashPassword(const QString& plain) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for the salt");
    const QByteArray hash = derive(plain, salt, kIterations);
    // Base64 text contains neither "$" nor "%", so parse gets exactly four parts back and no
    // inserted text is mistaken for a placeholder.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool isPasswordHash(const QString& stored) { return parse(stored, nullptr); }

bool verifyPassword(const QString& plain, const QString& stored, bool* wasPlain) {
    ParsedHash h;
    const bool hashed = parse(stored, &h);
    // Set before the comparison, so it can be true for a wrong password too; it matters only
    // together with a true result. A null value counts as neither form, an empty one as plain
    // text.
    if (wasPlain) *wasPlain = !hashed && !stored.isNull();
    if (stored.isNull()) return false;
    if (hashed) return sameBytes(derive(plain, h.salt, h.iterations), h.hash);
    // Plain text: compare digests so that neither content nor length shows in the timing.
    const auto digest = [](const QString& s) {
        return QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha256);
    };
    return sameBytes(digest(plain), digest(stored));
}

}  // namespace jxc
