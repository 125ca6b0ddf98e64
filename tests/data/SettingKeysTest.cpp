// The table of every setting: the readers' defaults, the typed
// readers, section names, and the document and statistics texts with their
// runs of blanks.
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace jxc;
using R = SettingReader;

namespace {

// Runs of blanks are part of the compared texts. Giving them as counts makes a difference of one
// blank visible in the source, where a typed run would hide it.
QString blanks(int n) {
    return QString(n, u' ');
}

// The recurring texts of the document print sections, built from their description (counts of
// blanks as its notes give them), not copied from the table.
const QString kAcceptance = QStringLiteral("验收结论：以上货品质量均为合格，准予进仓。") + blanks(11) +
                            QStringLiteral("验收人：") + blanks(7) + QStringLiteral("仓管员：") + blanks(1);
// Serves as the dialog default of PrintDiaoBo and as the printing default of PrintDiaoBo,
// PrintQingLing, PrintSunHao and PrintPanDian, so a change here touches the expectations of four
// sections.
const QString kTransferCopies =
    QStringLiteral("单据说明：（白色：存根联，红色：财务联，绿色：接收仓库，蓝色：随货同行联）");
// The address line as the options dialog shows it. The telephone and mobile parts come from shared
// constants, so the expected text follows them when they change.
const QString kAddress = QStringLiteral("公司地址：广东省岚溪市XX镇XX街XX号") + blanks(2) + QStringLiteral("电话：") +
                         kMaskedTelephone + blanks(2) + QStringLiteral("手机：") + kMaskedMobile;
// The printing counterpart of kAddress: the same parts and blanks, but a hint to set the address
// in the options replaces most of the address. PrintTuiHuo ShuoMing3, for example, expects
// kAddress for the dialog and this text for layout 140.
const QString kPrintedAddress = QStringLiteral("公司地址：广东省岚溪市(在选项设置地址等)") + blanks(2) +
                                QStringLiteral("电话：") + kMaskedTelephone + blanks(2) + QStringLiteral("手机：") +
                                kMaskedMobile;

// Each test starts with an empty settings folder, so an entry counts as missing until the test
// saves it. The checks of defaults depend on that, and within a test they must come before the
// first save of the same key.
class SettingKeysTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // Must stay below dir_: its initializer reads the path, and members are built in the order of
    // declaration. On destruction the order is reversed, so the redirection ends before the folder
    // is removed.
    ScopedSettingsFolder folder_{dir_.path()};
};

// A missing entry has no single default; the reader decides. AutoBackUp gives "1" to the dialog
// but "0" at exit, so passing the wrong reader changes behaviour without any error.
TEST_F(SettingKeysTest, ReadersWithTheirOwnDefaults) {
    struct Case {
        const char* section;
        const char* key;
        R reader;
        const char* expected;
    };
    const Case cases[] = {
        {"System", "Title", R::Start, "澄岭通用进销存系统"},
        {"System", "Title", R::Dialog, "澄岭通用进销存系统"},
        {"System", "Title", R::Login, ""},
        {"Options", "AutoBackUp", R::Dialog, "1"},
        {"Options", "AutoBackUp", R::Exit, "0"},
        {"Options", "PrintSetup", R::Dialog, "0"},
        {"Options", "PrintSetup", R::Start, "1"},
        {"Options", "AutoPrintSave", R::Start, "1"},
        {"Options", "AutoPrintSave", R::Dialog, "1"},
        {"Options", "BackUpPath", R::Exit, ""},
        {"Options", "GridRows", R::Start, "11"},
        {"Options", "Rows", R::Print, "10"},
        {"Options", "cekAllowRuKuDanJia", R::Dialog, "1"},
        {"Options", "cekNoEditYF", R::Dialog, "0"},
        {"Options", "cekExitSaleMode", R::Default, "1"},
        {"Options", "Repair", R::Login, "1"},
        {"Options", "txtYF", R::Start, ""},
        {"System", "CekNoSplash0", R::Default, "0"},
        {"PrintRuKuDan", "GeShi", R::Dialog, "1-标准(24cm*14cm)"},
        {"PrintRuKuDan", "GeShi", R::Window, "1"},
        {"PrintTuiHuo", "GeShi", R::Window, "1"},
    };
    for (const auto& c : cases) {
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        // The default is checked on its own and then through the normal reading path. With nothing
        // saved, both must give the same text.
        EXPECT_EQ(settingDefault(section, key, c.reader), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
        EXPECT_EQ(settingText(section, key, c.reader), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
    }
    // Missing entries as flags.
    EXPECT_TRUE(settingFlag("Options", "AutoBackUp", R::Dialog));
    EXPECT_FALSE(settingFlag("Options", "AutoBackUp", R::Exit));
    EXPECT_TRUE(settingFlag("Options", "PrintSetup", R::Start));
    EXPECT_FALSE(settingFlag("Options", "PrintSetup", R::Dialog));
    // Called without a reader, which must also find the default "1" of this key.
    EXPECT_TRUE(settingFlag("Options", "Repair"));
    // The window's default and the dialog's longer layout text must both read as 1, because the
    // number is taken from the start of the text: "1-标准(24cm*14cm)" gives 1.
    EXPECT_EQ(settingNumber("PrintSaleDan", "GeShi", R::Window), 1);
    EXPECT_EQ(settingNumber("PrintSaleDan", "GeShi", R::Dialog), 1);
}

TEST_F(SettingKeysTest, StoredValuesAndUnreadableFlags) {
    // At start-up: PrintSetup missing or "1" true, "0" false, "x" true;
    // AutoPrintSave unreadable counts as false.
    saveSettingText("Options", "PrintSetup", "0");
    EXPECT_FALSE(settingFlag("Options", "PrintSetup", R::Start));
    saveSettingText("Options", "PrintSetup", "x");
    // How unreadable text counts depends on the key: "x" is true here but false for AutoPrintSave
    // below. One common conversion for both keys would break one of the two.
    EXPECT_TRUE(settingFlag("Options", "PrintSetup", R::Start));
    saveSettingText("Options", "PrintSetup", "True");
    EXPECT_TRUE(settingFlag("Options", "PrintSetup", R::Start));
    saveSettingText("Options", "AutoPrintSave", "x");
    EXPECT_FALSE(settingFlag("Options", "AutoPrintSave", R::Start));
    saveSettingText("Options", "AutoPrintSave", "-1");
    // A true value need not be 1; -1 counts as well.
    EXPECT_TRUE(settingFlag("Options", "AutoPrintSave", R::Start));

    // GridRows "8" → 8, "abc" → 0.
    saveSettingText("Options", "GridRows", "8");
    EXPECT_EQ(settingNumber("Options", "GridRows", R::Start), 8);
    saveSettingText("Options", "GridRows", "abc");
    // The unreadable text gives 0, not the default 11 that a missing entry would give. Callers
    // must therefore be ready for 0 rows.
    EXPECT_EQ(settingNumber("Options", "GridRows", R::Start), 0);

    // Layout texts read by their number.
    saveSettingText("PrintRuKuDan", "GeShi", "2-格式2(24.1cm*9.3cm)(推荐)");
    // Reading stops at the first character that cannot continue the number, so the sizes 24.1 and
    // 9.3 further on have no influence.
    EXPECT_EQ(settingNumber("PrintRuKuDan", "GeShi", R::Window), 2);
    saveSettingText("PrintDiaoBo", "GeShi", "0-自定义格式");
    // This 0 is read from the text itself. Unreadable text gave 0 for GridRows above, so the
    // number alone does not tell the two cases apart.
    EXPECT_EQ(settingNumber("PrintDiaoBo", "GeShi", R::Window), 0);

    // A stored empty text is the empty text, not the reader's default.
    saveSettingText("Options", "BackUpPath", "");
    EXPECT_EQ(settingText("Options", "BackUpPath", R::Exit), QString());
    saveSettingText("System", "Title", "");
    // The start-up default of Title is not empty, so an empty result can come only from the stored
    // entry. Qt treats a null and an empty QString as equal, so the comparison tests the content
    // alone.
    EXPECT_EQ(settingText("System", "Title", R::Start), QString());
    // Existence has to be asked for separately, since a reader with an empty default returns the
    // same text for a missing entry and for one stored empty.
    EXPECT_TRUE(settingExists("System", "Title"));
    EXPECT_TRUE(settingFlag("Options", "Repair"));  // still missing: the default "1"
}

TEST_F(SettingKeysTest, DocumentPrintTextsOfTable3) {
    // Dialog defaults.
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // The dialog has one default for each key, so these rows need no layout code. They can differ
    // from the printed defaults below: the dialog title of PrintSunHao says 损耗单, the printed one
    // 报损单.
    const Case dialog[] = {
        {"PrintRuKuDan", "Title", QStringLiteral("XX贸易公司货品验收进仓单(此标题可在选项设置)")},
        {"PrintRuKuDan", "ShuoMing", QStringLiteral("单据说明：（白色：存根联，红色：财务联，绿色：仓库联，蓝色：购销组）")},
        {"PrintRuKuDan", "ShuoMing2", kAcceptance},
        {"PrintRuKuDan", "ShuoMing3", kAddress},
        {"PrintSaleDan", "Title", QStringLiteral("XX贸易有限公司货品销售单(此标题可在选项设置)")},
        {"PrintSaleDan", "Title2", QStringLiteral("(只作发票附件)") + blanks(2) + QStringLiteral("注：本单未加销货单位章无效")},
        {"PrintSaleDan", "ShuoMing",
         QStringLiteral("单据说明：（白色：存根联，红色：客户联，黄色：财务联，绿色：仓库联，蓝色：随货同行联）")},
        {"PrintSaleDan", "ShuoMing2", QStringLiteral("发货人：") + blanks(10) + QStringLiteral("出库复核：") + blanks(6) +
                                          QStringLiteral("签收人：") + blanks(1)},
        {"PrintSaleDan", "ShuoMing3", kAddress},
        {"PrintLinShu", "Title", QStringLiteral("货品零售单(此标题可在选项设置)")},
        {"PrintLinShu", "ShuoMing", QStringLiteral("票款及货额当面点清，出门概不退换")},
        {"PrintLinShu", "ShuoMing2", QStringLiteral("晴岗商场 地址：北京路9号 电话：") + kMaskedTelephone + blanks(2) +
                                         QStringLiteral("多谢惠顾")},
        {"PrintDiaoBo", "Title", QStringLiteral("XX贸易公司货品调拔单(此标题可在选项设置)")},
        {"PrintDiaoBo", "ShuoMing", kTransferCopies},
        {"PrintDiaoBo", "ShuoMing2", kAcceptance},
        {"PrintQingLing", "Title", QStringLiteral("XX贸易公司货品请领单(此标题可在选项设置)")},
        {"PrintQingLing", "ShuoMing", QStringLiteral("此处为单据说明1。")},
        {"PrintQingLing", "ShuoMing2", QStringLiteral("此处为单据说明2。") + blanks(4) + QStringLiteral("仓管员：") + blanks(1)},
        {"PrintSunHao", "Title", QStringLiteral("XX贸易公司货品损耗单(此标题可在选项设置)")},
        {"PrintSunHao", "ShuoMing", QStringLiteral("此处为单据说明1。")},
        {"PrintSunHao", "ShuoMing2", QStringLiteral("此处为单据说明2。") + blanks(6) + QStringLiteral("仓管员：") + blanks(1)},
        {"PrintPanDian", "Title", QStringLiteral("XX贸易公司货品盘点单(此标题可在选项设置)")},
        {"PrintPanDian", "ShuoMing", QStringLiteral("此处为单据说明1：")},
        {"PrintPanDian", "ShuoMing2", QStringLiteral("此处为单据说明2。") + blanks(11) + QStringLiteral("盘点人：") +
                                          blanks(7) + QStringLiteral("仓管员：") + blanks(1)},
        {"PrintCaiGou", "Title", QStringLiteral("XX贸易公司货品采购单(此标题可在选项设置)")},
        {"PrintCaiGou", "ShuoMing", QStringLiteral("此处为单据说明1：")},
        {"PrintCaiGou", "ShuoMing2", QStringLiteral("此处为单据说明2。") + blanks(11) + QStringLiteral("盘点人：") +
                                         blanks(7) + QStringLiteral("仓管员：") + blanks(1)},
        {"PrintTuiHuo", "Title", QStringLiteral("XX贸易有限公司货品退货单(此标题可在选项设置)")},
        {"PrintTuiHuo", "ShuoMing",
         QStringLiteral("说明：质量状况含外观性状、包装、标签及标识,符合规定填‘合格’（可在选项中设置）")},
        {"PrintTuiHuo", "ShuoMing2", QStringLiteral("验收员：") + blanks(10) + QStringLiteral("审核：") + blanks(6) +
                                         QStringLiteral("保管员：") + blanks(5) + QStringLiteral("财务：")},
        {"PrintTuiHuo", "ShuoMing3", kAddress},
    };
    for (const auto& c : dialog)
        EXPECT_EQ(settingText(c.section, c.key, R::Dialog), c.expected) << c.section << "/" << c.key;
    // The layout default is the same for all document sections, so a loop over the section list
    // replaces a row in each group.
    for (const QString& s : documentPrintSections())
        EXPECT_EQ(settingText(s, "GeShi", R::Dialog), QStringLiteral("1-标准(24cm*14cm)")) << s.toStdString();

    // Printing defaults, per layout code.
    struct PrintCase {
        const char* section;
        const char* key;
        int layout;
        QString expected;
    };
    // When printing, the default can also depend on the layout code. PrintLinShu has one title for
    // layout 20 and another for 21, and PrintRuKuDan ShuoMing2 has 11 blanks in the middle for
    // layout 1 but a single one for layout 2. Each section has its own codes, so a code must be
    // passed with the section it belongs to.
    const PrintCase print[] = {
        {"PrintRuKuDan", "Title", 1, QStringLiteral("XX贸易公司货品验收进仓单(此标题可在选项设置)")},
        {"PrintRuKuDan", "ShuoMing2", 1, kAcceptance},
        {"PrintRuKuDan", "ShuoMing2", 2, QStringLiteral("验收结论：以上货品质量均为合格，准予进仓。") + blanks(1) +
                                             QStringLiteral("验收人：") + blanks(7) + QStringLiteral("仓管员：") + blanks(1)},
        {"PrintSaleDan", "Title2", 10, QStringLiteral("(只作发票附件)  注：本单未加销货单位章无效")},
        {"PrintSaleDan", "ShuoMing", 10,
         QStringLiteral("单据说明：（白色：存根联，红色：客户，黄色：财务，绿色：仓库，蓝色：随货同行）（可在选项中设置）")},
        {"PrintSaleDan", "ShuoMing", 11,
         QStringLiteral("单据说明：（白色：存根联，红色：客户，黄色：财务，绿色：仓库，蓝色：随货同行）（可在选项中设置）")},
        {"PrintSaleDan", "ShuoMing2", 10, QStringLiteral("发货人：") + blanks(10) + QStringLiteral("出库复核：") +
                                              blanks(6) + QStringLiteral("签收人：")},
        {"PrintSaleDan", "ShuoMing2", 11, QStringLiteral("以上货品质量均为合格。") + blanks(1) + QStringLiteral("发货人：") +
                                              blanks(10) + QStringLiteral("出库复核：") + blanks(6) +
                                              QStringLiteral("签收人：")},
        {"PrintSaleDan", "ShuoMing3", 11, kPrintedAddress},
        {"PrintLinShu", "Title", 20, QStringLiteral("货品零售单(此标题可在选项设置)")},
        {"PrintLinShu", "Title", 21, QStringLiteral("种 子 销 售 票")},
        {"PrintLinShu", "ShuoMing", 20, QStringLiteral("票款及货额当面点清，出门概不退换")},
        {"PrintLinShu", "ShuoMing", 21, QStringLiteral("(当日有效)")},
        {"PrintLinShu", "ShuoMing2", 20, QStringLiteral("晴岗商场 地址：(在选项中设置) 电话：") + kMaskedTelephone +
                                             blanks(2) + QStringLiteral("多谢惠顾")},
        {"PrintLinShu", "ShuoMing2", 21, QStringLiteral("注：请您保管好发票、标签、包装袋、以便核实。")},
        {"PrintDiaoBo", "ShuoMing", 30, kTransferCopies},
        {"PrintDiaoBo", "ShuoMing2", 30, kAcceptance},
        {"PrintQingLing", "ShuoMing", 110, kTransferCopies},
        {"PrintQingLing", "ShuoMing2", 110, kAcceptance},
        {"PrintSunHao", "Title", 120, QStringLiteral("XX贸易公司货品报损单(此标题可在选项设置)")},
        {"PrintSunHao", "ShuoMing", 120, kTransferCopies},
        {"PrintSunHao", "ShuoMing2", 120, kAcceptance},
        {"PrintPanDian", "Title", 130, QStringLiteral("XX贸易公司货品盘点单(此标题可在选项设置)")},
        {"PrintPanDian", "ShuoMing", 130, kTransferCopies},
        {"PrintPanDian", "ShuoMing2", 130, kAcceptance},
        {"PrintCaiGou", "ShuoMing", 100, QStringLiteral("单据说明1")},
        {"PrintCaiGou", "ShuoMing2", 100, QStringLiteral("单据说明2")},
        {"PrintTuiHuo", "ShuoMing3", 140, kPrintedAddress},
        {"PrintTuiHuo", "ShuoMing2", 140, QStringLiteral("验收员：          审核：      保管员：     财务：")},
    };
    // The layout goes into the failure message because section and key alone occur more than once
    // in this table.
    for (const auto& c : print)
        EXPECT_EQ(settingText(c.section, c.key, R::Print, c.layout), c.expected)
            << c.section << "/" << c.key << " layout " << c.layout;

    // A saved text wins over every reader's default.
    saveSettingText("PrintSunHao", "Title", "本店报损单");
    // An entry is stored without reader or layout, so one save replaces both the printed and the
    // dialog default.
    EXPECT_EQ(settingText("PrintSunHao", "Title", R::Print, 120), QStringLiteral("本店报损单"));
    EXPECT_EQ(settingText("PrintSunHao", "Title", R::Dialog), QStringLiteral("本店报损单"));
}

TEST_F(SettingKeysTest, StatisticsSheetTextsOfTable4) {
    // Begins like kAddress but ends with a hint that the text can be set, where kAddress has the
    // mobile number.
    const QString dialogShuoMing3 = QStringLiteral("公司地址：广东省岚溪市XX镇XX街XX号") + blanks(2) +
                                    QStringLiteral("电话：") + kMaskedTelephone + blanks(2) +
                                    QStringLiteral("(此说明可设置)");
    for (const QString& s : statisticsSections()) {
        EXPECT_EQ(settingText(s, "Title", R::Dialog), QStringLiteral("XX贸易有限公司统计单(此标题可设置)"));
        EXPECT_EQ(settingText(s, "Title2", R::Dialog), QStringLiteral("标题下单据说明(此说明可设置)"));
        EXPECT_EQ(settingText(s, "ShuoMing2", R::Dialog), QStringLiteral("单据说明2：(此说明可设置)") + blanks(1));
        EXPECT_EQ(settingText(s, "ShuoMing3", R::Dialog), dialogShuoMing3);
        // In these sections GeShi is the number of rows per page. In the document sections the
        // same key holds a layout text that starts with its number.
        EXPECT_EQ(settingText(s, "GeShi", R::Dialog), QStringLiteral("10"));
    }
    // The dialog offers one common title for all statistics sections, while each printed sheet has
    // a title of its own. The other printed texts are shared and are checked in the loop.
    const std::pair<const char*, QString> printed[] = {
        {"PrintSaleTongJi", QStringLiteral("XX贸易有限公司销售统计明细(此标题可设置)")},
        {"PrintRuKuTongJi", QStringLiteral("XX贸易有限公司入库统计明细(此标题可设置)")},
        {"PrintDiaoBoTongJi", QStringLiteral("XX贸易有限公司调拔统计明细(此标题可设置)")},
    };
    for (const auto& [section, title] : printed) {
        EXPECT_EQ(settingText(section, "Title", R::Print), title);
        EXPECT_EQ(settingText(section, "Title2", R::Print), QStringLiteral("标题下单据说明"));
        // The hint in brackets is gone from the printed text, but the blank at the end stays and
        // is part of the comparison.
        EXPECT_EQ(settingText(section, "ShuoMing2", R::Print), QStringLiteral("单据说明2：") + blanks(1));
        EXPECT_EQ(settingText(section, "ShuoMing3", R::Print), kPrintedAddress);
    }
    EXPECT_EQ(settingText("PrintSaleTongJi", "GeShi", R::Print), QStringLiteral("10"));

    // The rows per page of all three sheets come from PrintSaleTongJi; the
    // table says that 0 or less counts as 1 (applied by the printing pages).
    const SettingDef* geShi = findSetting("PrintSaleTongJi", "GeShi");
    // An ASSERT, because the next lines use the pointer and must not run when it is null.
    ASSERT_NE(geShi, nullptr);
    EXPECT_EQ(geShi->kind, SettingKind::Number);
    EXPECT_TRUE(geShi->noteText().contains(QStringLiteral("0 or less counts as 1")));
    saveSettingText("PrintSaleTongJi", "GeShi", "0");
    // The stored 0 comes back unchanged. The lower limit of 1 is not applied on reading, so code
    // that divides rows into pages has to apply it before using the number.
    EXPECT_EQ(settingNumber("PrintSaleTongJi", "GeShi", R::Print), 0);
}

TEST_F(SettingKeysTest, PrintLayoutSectionsAndGridWidths) {
    EXPECT_EQ(printLayoutSection(120), QStringLiteral("Print120"));
    EXPECT_EQ(printLayoutSection(1), QStringLiteral("Print1"));
    EXPECT_EQ(gridColumnKey(0), QStringLiteral("Col0"));
    EXPECT_EQ(gridColumnKey(12), QStringLiteral("Col12"));

    const QString sec = printLayoutSection(120);
    EXPECT_EQ(settingNumber(sec, "sngLeft"), 1);
    EXPECT_EQ(settingNumber(sec, "sngTop"), 0);
    // This flag is stored as the word "False" or "True" instead of a digit. Read as text it gives
    // the word, and settingFlag turns the word into a bool.
    EXPECT_EQ(settingText(sec, "bTaoDa"), QStringLiteral("False"));
    EXPECT_FALSE(settingFlag(sec, "bTaoDa"));
    EXPECT_FALSE(settingFlag(sec, "bSale"));
    EXPECT_EQ(settingNumber(sec, "sngBi"), 1);
    EXPECT_EQ(findSetting(sec, "bTaoDa")->kind, SettingKind::WordFlag);
    saveSettingText(sec, "bTaoDa", "True");
    saveSettingText(sec, "sngLeft", "2.5");
    EXPECT_TRUE(settingFlag(sec, "bTaoDa"));
    // The fraction must survive, so the number cannot be narrowed to an integer on the way.
    EXPECT_EQ(settingNumber(sec, "sngLeft"), 2.5);
    EXPECT_EQ(settingNumber("Print121", "sngLeft"), 1);  // each code its own section
    // "Print" alone does not make a layout section; what follows it has to be a number, as in
    // Print120.
    EXPECT_EQ(findSetting("PrintX", "sngLeft"), nullptr);

    // Column 3 stands for any column: the table describes a grid section by its kind and needs no
    // entry for each single column.
    for (const QString& tag : gridTags()) {
        const SettingDef* d = findSetting(tag, gridColumnKey(3));
        ASSERT_NE(d, nullptr) << tag.toStdString();
        EXPECT_EQ(d->sectionKind, SectionKind::GridTag);
        EXPECT_EQ(d->rule, DefaultRule::CurrentValue);
    }
    // RuKu is a grid section, but the key must also have the form of Col and a number, so both
    // parts take part in the match.
    EXPECT_EQ(findSetting("RuKu", "Width"), nullptr);
    saveSettingText("RuKu", gridColumnKey(2), "30");
    EXPECT_EQ(settingNumber("RuKu", gridColumnKey(2)), 30);
}

TEST_F(SettingKeysTest, ProgramFolderSectionsAndTheDate) {
    EXPECT_FALSE(programFolderSection().isEmpty());
    // A path is recognised as a program folder both with a leading slash and with a drive letter,
    // whatever system the test runs on.
    EXPECT_EQ(findSetting("/opt/jxc", "DataPath")->sectionKind, SectionKind::ProgramFolder);
    EXPECT_EQ(findSetting("C:\\Program Files\\jxc", "DataPath")->sectionKind, SectionKind::ProgramFolder);
    // The key alone is not enough: the same DataPath under a fixed section name is unknown.
    EXPECT_EQ(findSetting("Options", "DataPath"), nullptr);
    saveSettingText("/opt/jxc", "DataPath", "/data/a.dat");
    saveSettingText("/opt/jxc2", "DataPath", "/data/b.dat");
    EXPECT_EQ(settingText("/opt/jxc", "DataPath", R::Login), QStringLiteral("/data/a.dat"));
    // One folder name is the beginning of the other, so this fails if sections are matched by
    // prefix instead of by the whole path.
    EXPECT_EQ(settingText("/opt/jxc2", "DataPath", R::Login), QStringLiteral("/data/b.dat"));
    EXPECT_EQ(settingText("/opt/jxc3", "DataPath", R::Login), QString());

    ScopedTestClock clock(QDateTime(QDate(2006, 4, 1), QTime(9, 0)));
    // This default is worked out from the clock at the time of reading: two digits each for year,
    // month and day. The clock stays fixed until the end of the test, and a saved value then takes
    // precedence over it.
    EXPECT_EQ(settingText("System", "Date"), QStringLiteral("060401"));
    saveSettingText("System", "Date", "060402");
    EXPECT_EQ(settingText("System", "Date"), QStringLiteral("060402"));

    EXPECT_EQ(findSetting("Options", "NoSuchKey"), nullptr);
    // An unknown key yields an empty default and no error, so a misspelt key name shows up only as
    // an empty text.
    EXPECT_EQ(settingDefault("Options", "NoSuchKey"), QString());
}

// Needs no settings folder, since it reads only the table itself. One pass checks that no entry
// occurs twice and collects the keys of the fixed sections; the lists are compared afterwards.
TEST(SettingKeysTable, CoversEveryKeyOfTheTablesOnce) {
    QSet<QString> seen;
    QMap<QString, QStringList> keysBySection;
    for (const SettingDef& d : settingTable()) {
        // The section kind is part of the identity, so equal names under different kinds do not
        // count as duplicates. The bars keep the joined parts apart: "ab" with "c" stays different
        // from "a" with "bc".
        const QString id = QString::number(int(d.sectionKind)) + u'|' + d.sectionName() + u'|' + d.keyName();
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
        if (d.sectionKind == SectionKind::Fixed)
            keysBySection[d.sectionName()] << d.keyName();
        // Every reader default holds a value for a real reader.
        for (const ReaderDefault& o : d.others) {
            // Places without a value are skipped; only a filled one has to name a particular
            // reader.
            if (o.value) {
                EXPECT_NE(o.reader, R::Default) << id.toStdString();
            }
        }
    }
    // List equality includes the order, so moving rows within a section of the table fails here
    // even when no key is lost. A section that is absent altogether yields an empty list and fails
    // as well.
    EXPECT_EQ(keysBySection["System"], (QStringList{"Title", "Date", "CekNoSplash0"}));
    EXPECT_EQ(keysBySection["Options"].size(), 12);
    const QStringList four{"Title", "ShuoMing", "ShuoMing2", "GeShi"};
    const QStringList five{"Title", "ShuoMing", "ShuoMing2", "ShuoMing3", "GeShi"};
    EXPECT_EQ(keysBySection["PrintRuKuDan"], five);
    EXPECT_EQ(keysBySection["PrintSaleDan"], (QStringList{"Title", "Title2", "ShuoMing", "ShuoMing2", "ShuoMing3", "GeShi"}));
    for (const char* s : {"PrintLinShu", "PrintDiaoBo", "PrintQingLing", "PrintSunHao", "PrintPanDian", "PrintCaiGou"})
        EXPECT_EQ(keysBySection[s], four) << s;
    EXPECT_EQ(keysBySection["PrintTuiHuo"], five);
    int documentEntries = 0;
    // The sum is 5 for PrintRuKuDan, 6 for PrintSaleDan, 6 times 4 for the sections with four keys
    // and 5 for PrintTuiHuo, which makes 40. A new key in a document section changes this total
    // too.
    for (const QString& s : documentPrintSections())
        documentEntries += keysBySection[s].size();
    EXPECT_EQ(documentEntries, 40);  // the options dialog writes 40 print entries
    for (const QString& s : statisticsSections())
        EXPECT_EQ(keysBySection[s], (QStringList{"Title", "Title2", "ShuoMing2", "ShuoMing3", "GeShi"})) << s.toStdString();
    EXPECT_EQ(kAppName, QStringLiteral("澄岭通用进销存系统"));
}

}  // namespace
