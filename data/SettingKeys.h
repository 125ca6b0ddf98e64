#pragma once
// The one table of every section and key of the settings store, with the
// default of each reader, and the small typed readers that the rest of the
// program uses. Every setting lives under the application
// name kAppName.
//
// Defaults: `def` is the default of the editor (the options dialog or the
// statistics-sheet settings dialog) and of every
// reader not named otherwise; `others` lists the readers whose default
// differs: the main window at start-up or at exit, the login (the login dialog), the
// document windows (GeShi at print time) and the printed page routines
// (the "printing default" column, per layout code where it differs).
#include <QString>
#include <QStringList>
#include <array>
#include <span>

namespace jxc {

// The application name of every setting (and the product title).
inline const QString kAppName = QStringLiteral("澄岭通用进销存系统");

// Value conventions of the settings store.
enum class SettingKind {
    Flag,      // "0" / "1" (readers also accept "True" / "False")
    Number,    // decimal text; readers take its leading number (Val)
    Measure,   // decimal text of a single-precision number
    WordFlag,  // "True" / "False"
    Text,      // free text, stored as typed
};

enum class SettingReader {
    Default,  // the editor and every reader not listed in `others`
    Dialog,   // the options dialog / the statistics-sheet settings dialog (same as Default)
    Start,    // the main window, when it loads
    Exit,     // the main window, at shutdown
    Login,    // the login dialog
    Window,   // the document windows (GeShi, read at every print or preview)
    Print,    // the printed page routines (with their layout code)
};

enum class SectionKind {
    Fixed,          // the section is `section`
    ProgramFolder,  // the section is the program folder's full path
    PrintLayout,    // "Print" followed by a layout code in decimal (Print1, Print120)
    GridTag,        // a document grid's Tag; the key is "Col" followed by a column number
};

enum class DefaultRule {
    Fixed,         // `def` (and `others`)
    TodayYYMMDD,   // today's date formatted "yymmdd" (System / Date, the date check)
    CurrentValue,  // the reader's current value (grid column widths): `def` is empty
};

struct ReaderDefault {
    SettingReader reader = SettingReader::Default;  // Default marks an unused slot
    int layout = 0;                                  // Print: the layout code, 0 = every layout
    const char16_t* value = nullptr;
    bool unreadableTrue = false;  // Flag: a text that can't be read as a flag counts as true
};

struct SettingDef {
    SectionKind sectionKind = SectionKind::Fixed;
    const char16_t* section = nullptr;  // Fixed: the name; GridTag: the tag; PrintLayout: "Print"
    const char16_t* key = nullptr;      // GridTag: "Col"
    SettingKind kind = SettingKind::Text;
    const char16_t* def = u"";
    std::array<ReaderDefault, 4> others{};
    DefaultRule rule = DefaultRule::Fixed;
    const char16_t* note = u"";  // meaning and the rules its readers apply

    QString sectionName() const { return section ? QString::fromUtf16(section) : QString(); }
    QString keyName() const { return QString::fromUtf16(key); }
    QString defaultText() const { return QString::fromUtf16(def); }
    QString noteText() const { return QString::fromUtf16(note); }
};

// Every entry of Tables 1 to 6.
std::span<const SettingDef> settingTable();
// The entry that describes (section, key), or nullptr for an unknown one.
// "Print120" finds the print layout keys, ("RuKu", "Col3") the grid widths,
// and the key DataPath in any section that is not a fixed one the program
// folder's entry.
const SettingDef* findSetting(const QString& section, const QString& key);

// The default that `reader` applies (for Print, of layout code `layout`).
// Empty for an unknown entry and for grid widths (the current width applies).
QString settingDefault(const QString& section, const QString& key, SettingReader reader = SettingReader::Default,
                       int layout = 0);

// The stored text, or the reader's default when the entry is missing. A stored
// empty text stays empty.
QString settingText(const QString& section, const QString& key, SettingReader reader = SettingReader::Default,
                    int layout = 0);
// The text read as a flag (ToFlag): non-zero numbers and "True" are true; a
// text that is neither counts as false, or as true where the table says so for
// that reader (Options / PrintSetup at start-up).
bool settingFlag(const QString& section, const QString& key, SettingReader reader = SettingReader::Default,
                 int layout = 0);
// The leading number of the text (Val): "1-标准(24cm*14cm)" → 1, "abc" → 0.
double settingNumber(const QString& section, const QString& key, SettingReader reader = SettingReader::Default,
                     int layout = 0);
// Writes an entry under kAppName.
void saveSettingText(const QString& section, const QString& key, const QString& value);
// True when the entry exists under kAppName (also with an empty value).
bool settingExists(const QString& section, const QString& key);

// Section and key names.
QString printLayoutSection(int layoutCode);  // 120 → "Print120"
QString gridColumnKey(int column);           // 3 → "Col3"
// The section named after the program folder's full path (native separators).
QString programFolderSection();
// The nine document print sections in the options dialog's tab order
// (PrintRuKuDan ... PrintTuiHuo), the six statistics-sheet sections
// (PrintSaleTongJi ... PrintTuiHuoTongJi) and the eight grid tags.
QStringList documentPrintSections();
QStringList statisticsSections();
QStringList gridTags();

// The partly masked telephone and mobile numbers of the default footers.
inline const QString kMaskedTelephone = QStringLiteral("0755-8XXXXXXX");
inline const QString kMaskedMobile = QStringLiteral("138XXXXXXXX");

}  // namespace jxc
