// The options dialog: the dialog's defaults, every value through the
// settings store and back, and the dialog's rules.
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "shell/Options.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

// Tests the options dialog from its defaults through saving and reopening to its closing rules,
// with the settings store placed in a temporary folder. Values travel from the store into the
// controller's values and from there into the controls, and saving takes the way back. The tests
// enter this path at different points: some write the store first and open the window, others
// change the controls or the values and read the store. Messages and the folder dialog are
// answered by the scripted prompter.
const QString kStandardLayout = QStringLiteral("1-标准(24cm*14cm)");

// Enabled as far as the box itself goes (the frames of unselected tabs are disabled).
bool enabled(const QWidget* box) { return box->isEnabledTo(box->parentWidget()); }

// Each test starts with an empty store, because the settings folder is a new temporary one. The
// folder is declared first since the settings member needs its path.
class OptionsTest : public ::testing::Test {
protected:
    // The marker tells a key that was never written from one stored with an empty text, which are
    // different results in these tests.
    QString stored(const QString& section, const QString& key) const {
        return GetSetting(kAppName, section, key, QStringLiteral("<missing>"));
    }
    // Counts the keys in the file itself, so an entry written by mistake shows up even if no test
    // asks for it by name.
    int storedEntries() const {
        QSettings ini(settingsFile(kAppName), QSettings::IniFormat);
        return int(ini.allKeys().size());
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    ScriptedPrompter prompts;
};

// Every control set away from its default; texts with line breaks and an
// empty title and backup folder.
OptionsValues changedValues() {
    // Starts from the defaults, so a field that isn't set below, such as the second title of a tab
    // without one, still compares equal after reloading.
    OptionsValues v = defaultOptions();
    v.title.clear();
    v.autoBackUp = false;
    v.backUpPath.clear();
    v.printSetup = true;
    v.autoPrintSave = false;
    v.allowRuKuDanJia = false;
    v.noEditYF = true;
    v.warehouse = QStringLiteral("02");
    v.exitSaleMode = false;
    v.gridRows = QStringLiteral("8");
    v.rows = QStringLiteral("15");
    // The values and the tab definitions are parallel lists: index i must mean the same tab in
    // both. The last layout is chosen so that it differs from the default.
    for (size_t i = 0; i < v.print.size(); ++i) {
        const PrintTabDef& t = printTabs()[i];
        PrintTabValues& p = v.print[i];
        p.geShi = t.layouts.last();
        p.title = t.caption + QStringLiteral("标题\n第二行");
        p.shuoMing = t.stem + QStringLiteral(" 说明1");
        // The two trailing blanks are deliberate test data. They must survive both the text box
        // and the settings file.
        p.shuoMing2 = t.stem + QStringLiteral(" 说明2  ");
        // Optional texts are set only where the tab has the field. Without one the value couldn't
        // be saved, and the comparison after reloading would fail.
        if (t.hasTitle2) p.title2 = QStringLiteral("标题下");
        if (t.hasShuoMing3) p.shuoMing3 = t.stem + QStringLiteral(" 说明3");
    }
    return v;
}

TEST_F(OptionsTest, AnEmptyStoreShowsTheDialogDefaults) {
    Options window;
    window.startUp();
    EXPECT_TRUE(prompts.messages().isEmpty());
    const OptionsValues& v = window.controller().values;
    EXPECT_EQ(v, defaultOptions());
    EXPECT_EQ(window.txtTitle->text(), QStringLiteral("澄岭通用进销存系统"));
    EXPECT_TRUE(window.cekAutoBackUp->isChecked());
    EXPECT_TRUE(window.cekAutoPrintSetup->isChecked());
    // Two boxes with similar names: this one belongs to the key PrintSetup, while
    // cekAutoPrintSetup shows AutoPrintSave.
    EXPECT_FALSE(window.cekPrintSetup->isChecked());
    EXPECT_TRUE(window.cekAllowRuKuDanJia->isChecked());
    EXPECT_TRUE(window.cekExitSaleMode->isChecked());
    EXPECT_FALSE(window.cekEditYF->isChecked());
    EXPECT_EQ(window.txtPath->text(), QString());
    EXPECT_EQ(window.txtGridRows->text(), QStringLiteral("11"));
    EXPECT_EQ(window.txtRows->text(), QStringLiteral("10"));
    ASSERT_EQ(window.printControls.size(), 9);
    for (const auto& c : window.printControls) {
        EXPECT_EQ(c.geShi->currentText(), kStandardLayout);
        // Asks for the box's own state, because the frame around it is disabled while its tab
        // isn't selected.
        EXPECT_TRUE(enabled(c.title));
        EXPECT_TRUE(enabled(c.shuoMing1));
        EXPECT_TRUE(enabled(c.shuoMing2));
    }
    EXPECT_EQ(window.printControls[0].shuoMing2->toPlainText(),
              QStringLiteral("验收结论：以上货品质量均为合格，准予进仓。           验收人：       仓管员： "));
    EXPECT_EQ(window.printControls[1].title2->toPlainText(), QStringLiteral("(只作发票附件)  注：本单未加销货单位章无效"));
    EXPECT_EQ(window.printControls[5].shuoMing2->toPlainText(), QStringLiteral("此处为单据说明2。      仓管员： "));
    // The window is never shown in this test, so isVisible() would be false for every control.
    // isVisibleTo() tells whether this one would appear together with the window.
    EXPECT_FALSE(window.printControls[0].shuoMing3->isVisibleTo(&window));
    EXPECT_EQ(storedEntries(), 0);  // opening writes nothing
}

TEST_F(OptionsTest, EveryValueRoundTripsThroughTheStore) {
    const OptionsValues v = changedValues();
    // The starting text shows at the end whether the callback really ran.
    QString caption = QStringLiteral("unchanged");
    {
        Options window;
        window.startUp();
        // The values go from the controller into the controls, and Apply reads them back before
        // saving. A field lost in either direction would show up in the store or after reopening.
        window.controller().values = v;
        window.showValues();
        // The count below follows from the tabs: nine tabs with a layout, a title and two
        // descriptions make 36 entries, and the optional second titles and third descriptions add
        // the remaining four.
        window.cmdApply->click();  // the controls are read back, then saved
    }
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The ten Options values, the title and 40 print texts; not Repair.
    EXPECT_EQ(storedEntries(), 51);
    EXPECT_FALSE(settingExists(QStringLiteral("Options"), QStringLiteral("Repair")));
    // Stored as shown: flags 0/1, texts exactly, empty texts stay empty.
    EXPECT_EQ(stored("Options", "AutoBackUp"), QStringLiteral("0"));
    EXPECT_EQ(stored("Options", "PrintSetup"), QStringLiteral("1"));
    // The box is called cekEditYF, but ticking it stores 1 under cekNoEditYF: a tick means that
    // the warehouse is locked.
    EXPECT_EQ(stored("Options", "cekNoEditYF"), QStringLiteral("1"));
    EXPECT_EQ(stored("Options", "BackUpPath"), QString());
    EXPECT_EQ(stored("System", "Title"), QString());
    EXPECT_EQ(stored("Options", "txtYF"), QStringLiteral("02"));
    EXPECT_EQ(stored("PrintSaleDan", "Title2"), QStringLiteral("标题下"));
    EXPECT_EQ(stored("PrintSaleDan", "ShuoMing"), QStringLiteral("Sale 说明1"));
    EXPECT_EQ(stored("PrintTuiHuo", "ShuoMing3"), QStringLiteral("TuiHuo 说明3"));
    EXPECT_EQ(stored("PrintRuKuDan", "GeShi"), QStringLiteral("2-格式2(24.1cm*9.3cm)(推荐)"));
    EXPECT_EQ(stored("PrintDiaoBo", "Title"), QStringLiteral("调拔单标题\n第二行"));
    // A tab without a third description gets no entry at all, not even an empty one.
    EXPECT_EQ(stored("PrintLinShu", "ShuoMing3"), QStringLiteral("<missing>"));

    // A second dialog reads everything from the store, so nothing can survive merely in the first
    // one's memory.
    Options reopened;
    reopened.startUp();
    EXPECT_EQ(reopened.controller().values, v);
    EXPECT_EQ(reopened.txtTitle->text(), QString());
    EXPECT_EQ(reopened.txtPath->text(), QString());
    EXPECT_EQ(reopened.cboKF->currentText(), QStringLiteral("02"));
    EXPECT_EQ(reopened.findChild<QPlainTextEdit*>("txtSaleTitle2")->toPlainText(), QStringLiteral("标题下"));
    EXPECT_EQ(reopened.findChild<QPlainTextEdit*>("txtCaiGouShuoMing2")->toPlainText(), QStringLiteral("CaiGou 说明2  "));

    // Saving also shows the title as the main window's caption.
    OptionsController controller([&](const QString& title) { caption = title; });
    controller.values.title = QStringLiteral("新标题");
    EXPECT_TRUE(controller.save());
    EXPECT_EQ(caption, QStringLiteral("新标题"));
}

TEST_F(OptionsTest, ACheckBoxValueThatIsNoNumberStopsTheFilling) {
    // The order of filling matters here: these first two values are applied before "yes" stops it,
    // and the folder and title saved below are never reached. Both good values are 0, the opposite
    // of the default, so it is visible that they were applied.
    SaveSetting(kAppName, "Options", "AutoPrintSave", "0");
    SaveSetting(kAppName, "Options", "cekExitSaleMode", "0");
    SaveSetting(kAppName, "Options", "cekAllowRuKuDanJia", "yes");
    SaveSetting(kAppName, "Options", "BackUpPath", "/srv/backup");
    SaveSetting(kAppName, "System", "Title", "T");
    Options window;
    window.startUp();
    // One message for the whole attempt: the filling ends at the first bad value instead of going
    // on with the next.
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("错误号：13")));
    EXPECT_FALSE(window.cekAutoPrintSetup->isChecked());  // filled before the failure
    EXPECT_FALSE(window.cekExitSaleMode->isChecked());
    EXPECT_TRUE(window.cekAllowRuKuDanJia->isChecked());  // not reached: as designed
    EXPECT_EQ(window.txtPath->text(), QString());
    // The stored "T" isn't shown, because the title comes after the failure.
    EXPECT_EQ(window.txtTitle->text(), kAppName);
}

TEST_F(OptionsTest, LayoutZeroDisablesTheTextsOfTheTabsThatUseThem) {
    // Whether layout 0 disables the texts depends on the tab: 3 and 1 do so, 7 and 8 keep them
    // enabled. Tab 0 has another layout and serves as the counterexample. The tab number is the
    // index into printControls.
    const struct {
        QString section, layout;
        int tab;
        bool enabled;
    } cases[] = {
        {"PrintDiaoBo", "0-自定义格式", 3, false},
        {"PrintSaleDan", "0-自定义格式(不推荐)", 1, false},
        {"PrintRuKuDan", "2-格式2(24.1cm*9.3cm)(推荐)", 0, true},
        {"PrintCaiGou", "0-自定义格式", 7, true},  // its texts stay enabled
        {"PrintTuiHuo", "0-自定义格式(不推荐)", 8, true},
    };
    // Saved before the window exists, because startUp() is what reads the layouts and sets the
    // boxes.
    for (const auto& c : cases) SaveSetting(kAppName, c.section, "GeShi", c.layout);
    Options window;
    window.startUp();
    for (const auto& c : cases) {
        const auto& controls = window.printControls[c.tab];
        EXPECT_EQ(controls.geShi->currentText(), c.layout);
        EXPECT_EQ(enabled(controls.title), c.enabled) << c.section.toStdString();
        EXPECT_EQ(enabled(controls.shuoMing1), c.enabled) << c.section.toStdString();
        EXPECT_EQ(enabled(controls.shuoMing2), c.enabled) << c.section.toStdString();
    }
    // On the sales tab the second title stays usable under layout 0, while the third description
    // is switched off with the other texts.
    EXPECT_TRUE(enabled(window.printControls[1].title2));
    EXPECT_FALSE(enabled(window.printControls[1].shuoMing3));

    // Choosing a layout in the box switches them at once.
    window.printControls[3].geShi->setCurrentIndex(1);
    EXPECT_TRUE(enabled(window.printControls[3].title));
}

TEST_F(OptionsTest, RowCountsBelowTwoAreRefused) {
    // The number is taken from the start of the text: "12行" counts as 12 and passes, while "abc"
    // and the empty text give no number and are refused. "1.5" is below two, and "2" is the
    // smallest value accepted.
    const struct {
        QString text;
        bool accepted;
    } cases[] = {{"1", false}, {"2", true}, {"abc", false}, {"", false}, {"12行", true}, {"1.5", false}};
    OptionsController controller;
    for (const auto& c : cases) {
        prompts.clear();
        // The result tells whether the field may be left. A refusal comes with exactly one
        // message, an accepted value with none.
        EXPECT_EQ(controller.leaveRows(c.text), c.accepted) << c.text.toStdString();
        EXPECT_EQ(prompts.messages(), c.accepted ? QStringList{} : QStringList{QStringLiteral("行数太少了！")});
    }
}

TEST_F(OptionsTest, CtrlTabWalksTheTabsAndOnlyTheSelectedFrameShows) {
    Options window;
    window.startUp();
    // The window must really be shown, since isVisible() is false for children of a hidden window.
    window.show();
    EXPECT_TRUE(window.fraSample1[0]->isVisible());
    EXPECT_FALSE(window.fraSample1[1]->isVisible());

    window.tbsOptions->setCurrentIndex(10);  // 退货单
    EXPECT_TRUE(window.fraSample1[10]->isVisible());
    // The tab bar has other tabs before the printing ones, so print index 8 sits on tab 10.
    QWidget* box = window.printControls[8].title;
    // Ctrl+Shift+Tab must leave the selection alone; walking goes forward only.
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.tbsOptions->currentIndex(), 10);
    // Tab 10 is the last, so the step forward wraps round to tab 0.
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(window.fraSample1[0]->isVisible());
    EXPECT_TRUE(window.fraSample1[0]->isEnabled());
    EXPECT_FALSE(window.fraSample1[10]->isVisible());
    // Frames of unselected tabs are disabled as well as hidden, which is why the other tests look
    // at a box apart from its frame.
    EXPECT_FALSE(window.fraSample1[10]->isEnabled());
}

TEST_F(OptionsTest, TheBackupFolderIsChosenOrEmptiedByTheFolderDialog) {
    Options window;
    window.startUp();
    prompts.answerPath(QStringLiteral("/srv/backup"));
    window.cmdPath->click();
    EXPECT_EQ(window.txtPath->text(), QStringLiteral("/srv/backup"));
    EXPECT_EQ(prompts.last().kind, ScriptedPrompter::Kind::Folder);
    EXPECT_EQ(prompts.last().caption, QStringLiteral("请选择软件备份目录："));
    // An empty answer clears the box; the path chosen before isn't kept.
    prompts.answerPath(QString());
    window.cmdPath->click();
    EXPECT_EQ(window.txtPath->text(), QString());
}

TEST_F(OptionsTest, TheWarehouseLockDemandsAWarehouseBeforeClosing) {
    Options window;
    window.startUp();
    window.show();
    // Locks the warehouse while none is chosen, the one combination that the dialog must not be
    // closed with.
    window.cekEditYF->setChecked(true);
    // OK saves first and checks the warehouse afterwards, so the notice about the next start comes
    // before the demand, and the lock is already stored when closing is refused.
    window.cmdOK->click();
    EXPECT_EQ(prompts.messages(),
              (QStringList{QStringLiteral("您的有些设置须在下次启动才有效！"), QStringLiteral("请输入库房！")}));
    EXPECT_EQ(stored("Options", "cekNoEditYF"), QStringLiteral("1"));  // saved all the same
    EXPECT_TRUE(window.isVisible());

    prompts.clear();
    // Cancel is held to the same rule, otherwise it would be a way round the demand.
    window.cmdCancel->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("请输入库房！")});
    EXPECT_TRUE(window.isVisible());

    // A chosen warehouse keeps its code only.
    window.cboKF->addItem(QStringLiteral("01\u2014总库"));
    // The entry joins code and name with a dash. Only the part before it, "01", may reach the
    // store.
    window.cboKF->setCurrentIndex(0);
    prompts.clear();
    window.cmdOK->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stored("Options", "txtYF"), QStringLiteral("01"));
}

}  // namespace
