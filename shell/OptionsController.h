#pragma once
// The options dialog "系统设置选项" without its window: what each tab edits,
// reading and writing the settings store with the dialog's defaults, and the
// rules of the dialog (layout boxes, row counts, Ctrl+Tab, the warehouse
// demanded on closing). The window Options shows `values` in its controls and
// forwards its events here.
#include "data/ErrorReporter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace jxc {

// One document tab: its stem (the control names txt + stem + Title, ...), its
// print section and the layout choices of its combo box.
struct PrintTabDef {
    QString caption;  // 入库单
    QString stem;     // RuKu
    QString section;  // PrintRuKuDan
    QStringList layouts;
    bool hasTitle2 = false;         // 标题下说明 (销售单)
    bool hasShuoMing3 = false;      // the key ShuoMing3 is kept
    bool shuoMing3Shown = false;    // ... and its box is shown
    bool layoutSwitchesTexts = false;  // layout 0 disables the tab's text boxes
};
// The nine document tabs in tab order (tabs 3 to 11).
const std::vector<PrintTabDef>& printTabs();
// The two tabs before them and all eleven captions.
QStringList optionTabCaptions();
inline constexpr int kOptionTabCount = 11;

struct PrintTabValues {
    QString geShi, title, title2, shuoMing, shuoMing2, shuoMing3;
    bool operator==(const PrintTabValues&) const = default;
};

// What the controls show.
struct OptionsValues {
    // 系统设置
    QString title;            // txtTitle: System/Title
    bool autoBackUp = true;   // cekAutoBackUp: AutoBackUp
    QString backUpPath;       // txtPath: BackUpPath ("" = the program folder)
    bool printSetup = false;  // cekPrintSetup: PrintSetup
    bool autoPrintSave = true;  // cekAutoPrintSetup: AutoPrintSave
    // 单据网格
    bool allowRuKuDanJia = true;  // cekAllowRuKuDanJia
    bool noEditYF = false;        // cekEditYF: cekNoEditYF
    QString warehouse;            // cboKF's text: txtYF
    bool exitSaleMode = true;     // cekExitSaleMode
    QString gridRows;             // txtGridRows: GridRows
    QString rows;                 // txtRows: Rows
    // one per printTabs()
    std::vector<PrintTabValues> print;

    bool operator==(const OptionsValues&) const = default;
};

// The dialog's defaults (the values of an empty store).
OptionsValues defaultOptions();
// Fills `v` from the store in the dialog's order. A check box whose stored
// text is not a number stops the filling there: the error is returned and
// the controls not reached keep what they held. Number 0: all read.
ErrInfo readOptions(OptionsValues& v);
// Writes the 51 entries: the ten Options values, System/Title, then the
// print sections in tab order. A store that can't be written returns the
// error before anything is written. Number 0: saved.
ErrInfo writeOptions(const OptionsValues& v);

// The tab's title and 说明 boxes are enabled for this layout text.
bool printTextsEnabled(const PrintTabDef& tab, const QString& geShi);
// A row count box may be left with this text (its number is at least 2).
bool rowsAccepted(const QString& text);

// Called by the clearing buttons of the first tab (the clearing of stock
// documents and of the goods catalogue); installed by their owner. Until
// then the buttons are disabled.
extern std::function<void(QWidget* owner)> hookClearStockDocuments;
extern std::function<void(QWidget* owner)> hookClearGoodsCatalogue;

class OptionsController {
public:
    // setCaption: shows the saved title as the main window's caption.
    explicit OptionsController(std::function<void(const QString&)> setCaption = {});

    OptionsValues values = defaultOptions();
    int tab = 0;  // the selected tab, 0-based

    // doGetSetting: values from the store; a failure is reported (ShowErr).
    void load();
    // doSaveSetting: the store and the main window's caption; false after a
    // reported failure.
    bool save();

    // 确定: save, the notice, then the close check. 应用: save only.
    void ok();
    void apply() { save(); }
    // 取消 or the close box: the close check.
    void cancel() { requestClose(); }
    // False (after "请输入库房！") while the warehouse lock is ticked and no
    // warehouse is chosen.
    bool requestClose();
    bool closed() const { return closed_; }

    // Ctrl+Tab: the next tab, the first after the last.
    void nextTab() { tab = (tab + 1) % kOptionTabCount; }
    // A row box loses the focus with this text: false (after "行数太少了！")
    // when the focus is to stay.
    bool leaveRows(const QString& text);
    // 目录: the chosen folder, or "" (the program folder) when cancelled.
    void chooseBackupFolder();

private:
    std::function<void(const QString&)> setCaption_;
    bool closed_ = false;
};

}  // namespace jxc
