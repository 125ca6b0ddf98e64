#include "platform/Settings.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace jxc {

namespace {

QMutex& folderMutex() {
    static QMutex m;
    return m;
}

QString& folderOverride() {
    static QString f;
    return f;
}

// Section and key names in the INI file: percent-encoded UTF-8, so that '/',
// '\\' and every other character stays one name. The empty name becomes a lone
// "%", which percent-encoding never produces otherwise.
QString encodeName(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("%");
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// The file name of an application: its name with the characters that a file
// name can't hold percent-encoded.
QString encodeFileName(const QString& app) {
    if (app.isEmpty())
        return QStringLiteral("%");
    QString out;
    for (QChar c : app) {
        if (c == u'%' || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|' || c.unicode() < 0x20) {
            out += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        } else {
            out += c;
        }
    }
    if (out == u"." || out == u"..")
        out.replace(u'.', QStringLiteral("%2E"));
    return out;
}

QString defaultFolder() {
    const QString env = qEnvironmentVariable("JXC_SETTINGS_DIR");
    if (!env.isEmpty())
        return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/jxc");
}

// One store file, opened for one operation.
class Store {
public:
    explicit Store(const QString& app) : settings_(settingsFile(app), QSettings::IniFormat) {}
    QSettings& operator*() { return settings_; }
    QSettings* operator->() { return &settings_; }
    ~Store() { settings_.sync(); }

private:
    QSettings settings_;
};

// Settings of this section are secrets (the database passwords): a file
// that holds one is readable by its owner alone.
const QString kSecretSection = QStringLiteral("Secrets");

void protectIfSecret(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    if (settings.childGroups().contains(encodeName(kSecretSection)))
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

QString entryKey(const QString& section, const QString& key) {
    return encodeName(section) + u'/' + encodeName(key);
}

}  // namespace

void setSettingsFolder(const QString& folder) {
    QMutexLocker lock(&folderMutex());
    folderOverride() = folder;
}

QString settingsFolder() {
    QMutexLocker lock(&folderMutex());
    return folderOverride().isEmpty() ? defaultFolder() : folderOverride();
}

QString settingsFile(const QString& app) {
    return QDir(settingsFolder()).filePath(encodeFileName(app) + QStringLiteral(".ini"));
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
    Store store(app);
    const QString k = entryKey(section, key);
    if (!store->contains(k))
        return def;
    const QVariant v = store->value(k);
    // A value holding a comma may come back from the INI layer as a list when
    // another program wrote it unquoted; join it back.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    QDir().mkpath(settingsFolder());
    const QString file = settingsFile(app);
    if (section == kSecretSection) {
        // Owner-only before the secret is written (the store keeps the
        // permissions of the file it replaces) and after.
        if (!QFileInfo::exists(file)) QFile(file).open(QIODevice::WriteOnly);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        Store store(app);
        store->setValue(entryKey(section, key), value);
    }
    protectIfSecret(file);
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    Store store(app);
    if (key.isEmpty())
        store->remove(encodeName(section));
    else
        store->remove(entryKey(section, key));
}

bool HasSetting(const QString& app, const QString& section, const QString& key) {
    Store store(app);
    return store->contains(entryKey(section, key));
}

ScopedSettingsFolder::ScopedSettingsFolder(const QString& folder) {
    {
        QMutexLocker lock(&folderMutex());
        previous_ = folderOverride();
    }
    setSettingsFolder(folder);
}

ScopedSettingsFolder::~ScopedSettingsFolder() {
    setSettingsFolder(previous_);
}

}  // namespace jxc
