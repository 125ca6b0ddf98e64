#pragma once
// The settings store: GetSetting / SaveSetting / DeleteSetting of per-user text values addressed by application name,
// section and key.
//
// Held as one INI file per application name in a per-user folder. Section and
// key names may hold any text, '/', '\\', ':' and Chinese included (the
// program folder's full path is a section): they are encoded so that the INI
// layer neither splits them into groups nor mangles them, and two different
// names are always two different entries. Names are compared exactly (letter
// case counts). An entry stored with an empty value reads back as the empty
// text; only a missing entry gives the default. Every write reaches the file
// at once, so another store instance or process sees it.
#include <QString>

namespace jxc {

// The stored text, or def when the entry is missing.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = QString());
// Creates or replaces the entry.
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Removes one entry, or the whole section when key is empty.
void DeleteSetting(const QString& app, const QString& section, const QString& key = QString());
// True when the entry exists (also with an empty value).
bool HasSetting(const QString& app, const QString& section, const QString& key);

// The folder that holds the store's files. By default the per-user
// configuration folder (the environment variable JXC_SETTINGS_DIR, when set,
// takes its place); tests point it at a temporary folder. An empty text
// returns to the default.
void setSettingsFolder(const QString& folder);
QString settingsFolder();
// The file that holds the settings of one application name.
QString settingsFile(const QString& app);

// Tests: points the store at a folder for the lifetime of a scope and puts the
// previous folder back afterwards.
class ScopedSettingsFolder {
public:
    explicit ScopedSettingsFolder(const QString& folder);
    ~ScopedSettingsFolder();
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    QString previous_;
};

}  // namespace jxc
