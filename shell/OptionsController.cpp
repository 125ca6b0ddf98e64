/*
 * Moves the options between the settings store and an OptionsValues struct, and decides when the
 * dialog may save and close. The table behind printTabs() drives the tab captions, defaults,
 * reading and writing, so the document tabs keep one order throughout. Reading and writing report
 * failures as an ErrInfo whose number is 0 on success; load and save show them to the user.
 * Confirming runs save, then a notice, then requestClose, which alone sets closed_ in the code
 * here.
 */
#include "shell/OptionsController.h"

#include "data/SettingKeys.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "platform/Value.h"

#include <QDir>
#include <QFileInfo>

namespace jxc {

// Both hooks start empty. The dialog disables the matching button while its hook is empty.
std::function<void(QWidget*)> hookClearStockDocuments;
std::function<void(QWidget*)> hookClearGoodsCatalogue;

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kSystem = QStringLiteral("System");
constexpr int kTypeMismatch = 13;     // run-time error: a text where a number is needed
constexpr int kPathAccessError = 75;  // run-time error: path or file access

// The number at the start of each layout is significant: printTextsEnabled evaluates the text with
// Val, and 0 means the custom layout. The whole text is what gets stored.
const QStringList kLayoutsRecommended = {QStringLiteral("0-自定义格式(不推荐)"), QStringLiteral("1-标准(24cm*14cm)(推荐)"),
                                         QStringLiteral("2-格式2(24.1cm*9.3cm)(推荐)")};
const QStringList kLayoutsRetail = {QStringLiteral("0-自定义格式"), QStringLiteral("1-标准格式"),
                                    QStringLiteral("2-种子销售单")};
const QStringList kLayoutsStandard = {QStringLiteral("0-自定义格式"), QStringLiteral("1-标准格式(24cm*14cm)")};
const QStringList kLayoutsReturn = {QStringLiteral("0-自定义格式(不推荐)"), QStringLiteral("1-标准(24cm*14cm)(推荐)")};

// Fills the common fields; makeTabs sets the flags for the extra texts afterwards.
PrintTabDef tabDef(const char16_t* caption, const char16_t* stem, const char16_t* section, QStringList layouts,
                   bool switches) {
    PrintTabDef t;
    t.caption = QString::fromUtf16(caption);
    t.stem = QString::fromUtf16(stem);
    t.section = QString::fromUtf16(section);
    t.layouts = std::move(layouts);
    t.layoutSwitchesTexts = switches;
    return t;
}

// The order is shared by the captions, the dialog's controls and OptionsValues::print, so those
// must all follow a change made here.
std::vector<PrintTabDef> makeTabs() {
    std::vector<PrintTabDef> tabs = {
        tabDef(u"入库单", u"RuKu", u"PrintRuKuDan", kLayoutsRecommended, true),
        tabDef(u"销售单", u"Sale", u"PrintSaleDan", kLayoutsRecommended, true),
        tabDef(u"零售单", u"LinShu", u"PrintLinShu", kLayoutsRetail, true),
        tabDef(u"调拔单", u"DiaoBo", u"PrintDiaoBo", kLayoutsStandard, true),
        tabDef(u"请领单", u"QingLing", u"PrintQingLing", kLayoutsStandard, true),
        tabDef(u"损耗单", u"SunHao", u"PrintSunHao", kLayoutsStandard, true),
        tabDef(u"盘点单", u"PanDian", u"PrintPanDian", kLayoutsStandard, true),
        tabDef(u"采购单", u"CaiGou", u"PrintCaiGou", kLayoutsStandard, false),
        tabDef(u"退货单", u"TuiHuo", u"PrintTuiHuo", kLayoutsReturn, false),
    };
    // The flags are set by position: 0 is 入库单, 1 is 销售单 and 8 is 退货单. Inserting a tab before one
    // of them means adjusting these indexes.
    tabs[0].hasShuoMing3 = true;  // kept; its box is hidden
    tabs[1].hasTitle2 = tabs[1].hasShuoMing3 = tabs[1].shuoMing3Shown = true;
    tabs[8].hasShuoMing3 = tabs[8].shuoMing3Shown = true;
    return tabs;
}

// A check box's stored value: a number (0 clear, else ticked); any other text
// is refused with a type mismatch.
bool checkValue(const QString& section, const QString& key, ErrInfo& error) {
    // Surrounding blanks are dropped, so " 1 " counts as ticked, as does "-1". "True" or an empty
    // text isn't a number and gives error 13.
    const QString text = settingText(section, key, SettingReader::Dialog).trimmed();
    bool isNumber = false;
    const double n = text.toDouble(&isNumber);
    if (!isNumber) {
        error = {kTypeMismatch, QStringLiteral("类型不匹配: %1 / %2 = \"%3\"").arg(section, key, text)};
        return false;
    }
    return n != 0;
}

// Writes the form that checkValue reads back.
QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The store's file can be written (made when missing).
bool storeWritable() {
    // For a missing file the folder is created and tested instead; a folder that couldn't be
    // created isn't writable, so the result is false.
    const QFileInfo file(settingsFile(kAppName));
    if (file.exists()) return file.isWritable();
    QDir().mkpath(file.absolutePath());
    return QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

// Built on the first call and kept for the life of the program, so references to its entries stay
// valid. It copies the layout lists above, so static initialisers in other source files mustn't
// call it.
const std::vector<PrintTabDef>& printTabs() {
    static const std::vector<PrintTabDef> tabs = makeTabs();
    return tabs;
}

// Two fixed captions come first, then the nine documents, eleven in all. Options::build relies on
// that offset of two.
QStringList optionTabCaptions() {
    QStringList captions = {QStringLiteral("系统设置"), QStringLiteral("单据网格")};
    for (const PrintTabDef& t : printTabs()) captions << t.caption;
    return captions;
}

// Check boxes, backup folder and warehouse aren't looked up here and keep the initial values of
// OptionsValues. A text the tab doesn't use stays empty.
OptionsValues defaultOptions() {
    const auto def = [](const QString& section, const QString& key) {
        return settingDefault(section, key, SettingReader::Dialog);
    };
    OptionsValues v;
    v.title = def(kSystem, QStringLiteral("Title"));
    v.gridRows = def(kOptions, QStringLiteral("GridRows"));
    v.rows = def(kOptions, QStringLiteral("Rows"));
    for (const PrintTabDef& t : printTabs()) {
        PrintTabValues p;
        p.geShi = def(t.section, QStringLiteral("GeShi"));
        p.title = def(t.section, QStringLiteral("Title"));
        if (t.hasTitle2) p.title2 = def(t.section, QStringLiteral("Title2"));
        p.shuoMing = def(t.section, QStringLiteral("ShuoMing"));
        p.shuoMing2 = def(t.section, QStringLiteral("ShuoMing2"));
        if (t.hasShuoMing3) p.shuoMing3 = def(t.section, QStringLiteral("ShuoMing3"));
        v.print.push_back(p);
    }
    return v;
}

// Stops at the first bad check box and returns its error. Values read before it stay in v and
// later ones are untouched: a bad AutoBackUp leaves three flags updated, but the backup path and
// everything after it as they were.
ErrInfo readOptions(OptionsValues& v) {
    ErrInfo error;
    const auto text = [](const QString& section, const QString& key) {
        return settingText(section, key, SettingReader::Dialog);
    };
    // The target changes only when the stored text was a number, so a refused value leaves the old
    // flag in place.
    const auto check = [&](bool& target, const QString& key) {
        const bool value = checkValue(kOptions, key, error);
        if (error.number == 0) target = value;
        return error.number == 0;
    };
    try {
        if (!check(v.autoPrintSave, QStringLiteral("AutoPrintSave"))) return error;
        if (!check(v.exitSaleMode, QStringLiteral("cekExitSaleMode"))) return error;
        if (!check(v.allowRuKuDanJia, QStringLiteral("cekAllowRuKuDanJia"))) return error;
        if (!check(v.autoBackUp, QStringLiteral("AutoBackUp"))) return error;
        v.backUpPath = text(kOptions, QStringLiteral("BackUpPath"));
        if (!check(v.noEditYF, QStringLiteral("cekNoEditYF"))) return error;
        if (!check(v.printSetup, QStringLiteral("PrintSetup"))) return error;
        v.title = text(kSystem, QStringLiteral("Title"));
        v.warehouse = text(kOptions, QStringLiteral("txtYF"));
        v.gridRows = text(kOptions, QStringLiteral("GridRows"));
        v.rows = text(kOptions, QStringLiteral("Rows"));
        // Sized before the loop, which writes by index.
        v.print.resize(printTabs().size());
        for (size_t i = 0; i < printTabs().size(); ++i) {
            const PrintTabDef& t = printTabs()[i];
            PrintTabValues& p = v.print[i];
            p.geShi = text(t.section, QStringLiteral("GeShi"));
            p.title = text(t.section, QStringLiteral("Title"));
            if (t.hasTitle2) p.title2 = text(t.section, QStringLiteral("Title2"));
            p.shuoMing = text(t.section, QStringLiteral("ShuoMing"));
            p.shuoMing2 = text(t.section, QStringLiteral("ShuoMing2"));
            if (t.hasShuoMing3) p.shuoMing3 = text(t.section, QStringLiteral("ShuoMing3"));
        }
    } catch (const std::exception& e) {
        // An exception from the store becomes an ordinary error result; whatever was read up to
        // then remains in v.
        return fromException(e);
    }
    return error;
}

ErrInfo writeOptions(const OptionsValues& v) {
    // Tested before the first key is written, so an unwritable store is refused as a whole. An
    // exception later on can still leave the earlier keys saved.
    if (!storeWritable())
        return {kPathAccessError, QStringLiteral("路径/文件访问错误，设置无法保存：") +
                                      QDir::toNativeSeparators(settingsFile(kAppName))};
    try {
        const auto put = [](const QString& section, const QString& key, const QString& value) {
            saveSettingText(section, key, value);
        };
        put(kOptions, QStringLiteral("AutoPrintSave"), flagText(v.autoPrintSave));
        put(kOptions, QStringLiteral("cekExitSaleMode"), flagText(v.exitSaleMode));
        put(kOptions, QStringLiteral("cekAllowRuKuDanJia"), flagText(v.allowRuKuDanJia));
        put(kOptions, QStringLiteral("AutoBackUp"), flagText(v.autoBackUp));
        put(kOptions, QStringLiteral("BackUpPath"), v.backUpPath);
        put(kOptions, QStringLiteral("cekNoEditYF"), flagText(v.noEditYF));
        put(kOptions, QStringLiteral("PrintSetup"), flagText(v.printSetup));
        put(kOptions, QStringLiteral("txtYF"), v.warehouse);
        put(kOptions, QStringLiteral("GridRows"), v.gridRows);
        put(kOptions, QStringLiteral("Rows"), v.rows);
        put(kSystem, QStringLiteral("Title"), v.title);
        // Both limits count: a v.print shorter than the table writes just the tabs it has, and the
        // other sections keep their stored texts.
        for (size_t i = 0; i < printTabs().size() && i < v.print.size(); ++i) {
            const PrintTabDef& t = printTabs()[i];
            const PrintTabValues& p = v.print[i];
            put(t.section, QStringLiteral("Title"), p.title);
            if (t.hasTitle2) put(t.section, QStringLiteral("Title2"), p.title2);
            put(t.section, QStringLiteral("ShuoMing"), p.shuoMing);
            put(t.section, QStringLiteral("ShuoMing2"), p.shuoMing2);
            if (t.hasShuoMing3) put(t.section, QStringLiteral("ShuoMing3"), p.shuoMing3);
            put(t.section, QStringLiteral("GeShi"), p.geShi);
        }
    } catch (const std::exception& e) {
        return fromException(e);
    }
    return {};
}

// For a tab that switches, "0-自定义格式" gives 0 and disables the texts, while "1-标准格式" gives 1 and
// enables them. 采购单 and 退货单 don't switch, so theirs stay enabled for any layout.
bool printTextsEnabled(const PrintTabDef& tab, const QString& geShi) {
    return !tab.layoutSwitchesTexts || Val(geShi) != 0;
}

// Two is the smallest count accepted: "2" passes and "1" doesn't.
bool rowsAccepted(const QString& text) { return Val(text) >= 2; }

// ---------------------------------------------------------------------------

OptionsController::OptionsController(std::function<void(const QString&)> setCaption)
    : setCaption_(std::move(setCaption)) {}

// A read error is shown but doesn't stop the dialog, which goes on with the values held at that
// point.
void OptionsController::load() {
    const ErrInfo error = readOptions(values);
    if (error.number != 0) ShowErr(error, false);
}

bool OptionsController::save() {
    const ErrInfo error = writeOptions(values);
    if (error.number != 0) {
        ShowErr(error, false);
        return false;
    }
    // Set only after a successful write, so the main window doesn't take a title that wasn't
    // stored.
    if (setCaption_) setCaption_(values.title);
    return true;
}

void OptionsController::ok() {
    // A failed save has already been reported, and closed_ stays false so the dialog remains open.
    if (!save()) return;
    prompter().msgBox(QStringLiteral("您的有些设置须在下次启动才有效！"), Buttons::OK, Icon::Information);
    requestClose();
}

// A fixed warehouse needs a code: with noEditYF set and an empty warehouse the close is refused.
// With the flag clear, an empty warehouse is accepted.
bool OptionsController::requestClose() {
    if (values.noEditYF && values.warehouse.isEmpty()) {
        prompter().msgBox(QStringLiteral("请输入库房！"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    closed_ = true;
    return true;
}

// The message is shown before this returns, which is why the dialog guards its call against a
// nested focus change.
bool OptionsController::leaveRows(const QString& text) {
    if (rowsAccepted(text)) return true;
    prompter().msgBox(QStringLiteral("行数太少了！"), Buttons::OK, Icon::Exclamation);
    return false;
}

void OptionsController::chooseBackupFolder() {
    // An empty path starts the choice at the program's folder. The result goes into values and
    // reaches the store with the next save.
    const QString start = values.backUpPath.isEmpty() ? programFolder() : values.backUpPath;
    values.backUpPath = QDir::toNativeSeparators(prompter().folder(QStringLiteral("请选择软件备份目录："), start));
}

}  // namespace jxc
