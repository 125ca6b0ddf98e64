/*
 * Answers reads of the program's settings from the settings store, falling back on a table of
 * defaults. A read through settingText() returns the stored text if there is one; otherwise
 * settingDefault() finds the table row with findSetting() and lets readerDefault() pick a text for
 * that reader and print layout. settingFlag() and settingNumber() convert the same text, so the
 * three agree on which value applies. Saving goes straight to the store without consulting the
 * table, and from then on each reader gets the saved text. The helpers at the end build the
 * section and key names that findSetting() recognises by pattern.
 */
#include "data/SettingKeys.h"

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/Value.h"

#include <QCoreApplication>
#include <QDir>

namespace jxc {

namespace {

using R = SettingReader;
using K = SettingKind;

// The partly masked numbers (kMaskedTelephone, kMaskedMobile).
#define JXC_TEL u"0755-8XXXXXXX"
// These are macros, not constants, because the longer texts below are joined from adjacent string
// literals by the compiler. Each piece needs the u prefix to stay UTF-16.
#define JXC_MOBILE u"138XXXXXXXX"

// The four recurring texts of the document print sections. Runs of blanks are part of the texts.
// Acceptance line: 11 blanks before 验收人, 7 before 仓管员, one at the end.
#define JXC_ACCEPTANCE u"验收结论：以上货品质量均为合格，准予进仓。           验收人：       仓管员： "
// Serves 调拔单 as its ordinary default and the request, loss and stocktaking sheets as their
// printing default, so an edit here changes all four.
#define JXC_TRANSFER_COPIES u"单据说明：（白色：存根联，红色：财务联，绿色：接收仓库，蓝色：随货同行联）"
// The address that the options dialog shows while nothing is saved. The next macro is its printed
// counterpart, which tells the user where to set the address; the two differ until a text is
// stored.
#define JXC_ADDRESS u"公司地址：广东省岚溪市XX镇XX街XX号  电话：" JXC_TEL u"  手机：" JXC_MOBILE
#define JXC_PRINTED_ADDRESS u"公司地址：广东省岚溪市(在选项设置地址等)  电话：" JXC_TEL u"  手机：" JXC_MOBILE

// 此处为单据说明2。 + 11 blanks + 盘点人： + 7 blanks + 仓管员： + 1 blank
#define JXC_PANDIAN_NOTE2 u"此处为单据说明2。           盘点人：       仓管员： "

// Read through settingNumber(), this text counts as its leading number, 1. The default "1" given
// to the Window reader thus selects the same layout, though the text differs.
#define JXC_GESHI_DEFAULT u"1-标准(24cm*14cm)"
#define JXC_GESHI_NOTE u"layout: the number of the text chooses the printed layout (0: the external print component, 1 standard, 2 second layout)"

// Layout 0 makes the entry valid for each layout that has no entry of its own. An empty text is
// still a default: at the login the system title is "" when nothing is stored, whereas a null
// value marks an unused slot and is skipped.
constexpr ReaderDefault on(R reader, const char16_t* value, int layout = 0) {
    return ReaderDefault{reader, layout, value, false};
}

// The document print texts of Tables 2 and 3.
#define JXC_DOC_TITLE(sec, dialogText) \
    SettingDef{.section = sec, .key = u"Title", .kind = K::Text, .def = dialogText}

// findSetting() returns the first row that fits, so a second row with the same section and key
// would never be reached. The texts are what users see and print before saving anything, blanks
// included. Rows without .others give the same default to all readers, and members left out keep
// the initial values of SettingDef.
const SettingDef kTable[] = {
    // ---- System, the program folder, Options ----
    {.section = u"System", .key = u"Title", .kind = K::Text, .def = u"澄岭通用进销存系统",
     .others = {on(R::Login, u"")},
     .note = u"title of the system: main window caption and message-box title; empty at the login means never configured"},
    {.section = u"System", .key = u"Date", .kind = K::Text, .def = u"", .rule = DefaultRule::TodayYYMMDD,
     .note = u"yymmdd of the last day the data file was opened; a later stored day triggers the date warning (the date check at opening)"},
    {.section = u"System", .key = u"CekNoSplash0", .kind = K::Flag, .def = u"0",
     .note = u"pick dialogs: hide goods without stock"},
    {.sectionKind = SectionKind::ProgramFolder, .key = u"DataPath", .kind = K::Text, .def = u"",
     .note = u"full path of the data file; empty means clQtx.dat in the program folder"},
    {.section = u"Options", .key = u"AutoPrintSave", .kind = K::Flag, .def = u"1",
     .note = u"the external print component saves its print parameters itself (start; unreadable counts as false)"},
    {.section = u"Options", .key = u"AutoBackUp", .kind = K::Flag, .def = u"1",
     .others = {on(R::Exit, u"0")},
     .note = u"offer the exit backup when the program closes"},
    {.section = u"Options", .key = u"BackUpPath", .kind = K::Text, .def = u"",
     .note = u"folder of the exit backup; empty (also stored empty) means the program folder"},
    {.section = u"Options", .key = u"PrintSetup", .kind = K::Flag, .def = u"0",
     .others = {ReaderDefault{R::Start, 0, u"1", true}},
     .note = u"this computer may change print layouts; at start a value that is no flag counts as true"},
    {.section = u"Options", .key = u"cekAllowRuKuDanJia", .kind = K::Flag, .def = u"1",
     .note = u"kept and shown by the options dialog only"},
    {.section = u"Options", .key = u"cekNoEditYF", .kind = K::Flag, .def = u"0",
     .note = u"kept and shown; makes the options dialog insist on a warehouse"},
    {.section = u"Options", .key = u"txtYF", .kind = K::Text, .def = u"",
     .note = u"this computer's default warehouse code (sDefaultKF)"},
    {.section = u"Options", .key = u"GridRows", .kind = K::Number, .def = u"11",
     .note = u"least number of rows of the document grids (iGridRows: leading number, nearest integer)"},
    {.section = u"Options", .key = u"Rows", .kind = K::Number, .def = u"10",
     .note = u"data rows per printed document page (all layouts but 20 and 21)"},
    {.section = u"Options", .key = u"cekExitSaleMode", .kind = K::Flag, .def = u"1",
     .note = u"closing the sales window asks for no exit password"},
    {.section = u"Options", .key = u"Repair", .kind = K::Flag, .def = u"1",
     .note = u"\"0\": the last run ended abnormally; the next login compacts and repairs the data file"},
    {.section = u"Options", .key = u"BusyWait", .kind = K::Number, .def = u"30",
     .note = u"seconds a statement waits for another copy's lock on the shared data file before it gives up with 3260"},

    // ---- Beyond the documented keys: the passwords of the build, replaceable at run time ----
    {.section = u"Secrets", .key = u"DbPassword1", .kind = K::Text, .def = u"",
     .note = u"first database password; empty or missing: the build option (never shown or logged)"},
    {.section = u"Secrets", .key = u"DbPassword2", .kind = K::Text, .def = u"",
     .note = u"second database password; empty or missing: the build option (never shown or logged)"},
    {.section = u"Secrets", .key = u"AdminPassword", .kind = K::Text, .def = u"",
     .note = u"the administrator's initial password; empty or missing: the build option"},

    // ---- Tables 2 and 3: the nine document print sections ----
    // 入库单
    JXC_DOC_TITLE(u"PrintRuKuDan", u"XX贸易公司货品验收进仓单(此标题可在选项设置)"),
    {.section = u"PrintRuKuDan", .key = u"ShuoMing", .kind = K::Text,
     .def = u"单据说明：（白色：存根联，红色：财务联，绿色：仓库联，蓝色：购销组）"},
    {.section = u"PrintRuKuDan", .key = u"ShuoMing2", .kind = K::Text, .def = JXC_ACCEPTANCE,
     .others = {on(R::Print, JXC_ACCEPTANCE, 1),
                on(R::Print, u"验收结论：以上货品质量均为合格，准予进仓。 验收人：       仓管员： ", 2)}},
    {.section = u"PrintRuKuDan", .key = u"ShuoMing3", .kind = K::Text, .def = JXC_ADDRESS,
     .note = u"read by no page; its box is hidden in the options dialog"},
    {.section = u"PrintRuKuDan", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 销售单
    JXC_DOC_TITLE(u"PrintSaleDan", u"XX贸易有限公司货品销售单(此标题可在选项设置)"),
    {.section = u"PrintSaleDan", .key = u"Title2", .kind = K::Text, .def = u"(只作发票附件)  注：本单未加销货单位章无效"},
    {.section = u"PrintSaleDan", .key = u"ShuoMing", .kind = K::Text,
     .def = u"单据说明：（白色：存根联，红色：客户联，黄色：财务联，绿色：仓库联，蓝色：随货同行联）",
     .others = {on(R::Print, u"单据说明：（白色：存根联，红色：客户，黄色：财务，绿色：仓库，蓝色：随货同行）（可在选项中设置）")}},
    {.section = u"PrintSaleDan", .key = u"ShuoMing2", .kind = K::Text,
     .def = u"发货人：          出库复核：      签收人： ",
     .others = {on(R::Print, u"发货人：          出库复核：      签收人：", 10),
                on(R::Print, u"以上货品质量均为合格。 发货人：          出库复核：      签收人：", 11)}},
    {.section = u"PrintSaleDan", .key = u"ShuoMing3", .kind = K::Text, .def = JXC_ADDRESS,
     .others = {on(R::Print, JXC_PRINTED_ADDRESS)}},
    {.section = u"PrintSaleDan", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 零售单
    {.section = u"PrintLinShu", .key = u"Title", .kind = K::Text, .def = u"货品零售单(此标题可在选项设置)",
     .others = {on(R::Print, u"种 子 销 售 票", 21)}},
    {.section = u"PrintLinShu", .key = u"ShuoMing", .kind = K::Text, .def = u"票款及货额当面点清，出门概不退换",
     .others = {on(R::Print, u"(当日有效)", 21)}},
    {.section = u"PrintLinShu", .key = u"ShuoMing2", .kind = K::Text,
     .def = u"晴岗商场 地址：北京路9号 电话：" JXC_TEL u"  多谢惠顾",
     .others = {on(R::Print, u"晴岗商场 地址：(在选项中设置) 电话：" JXC_TEL u"  多谢惠顾", 20),
                on(R::Print, u"注：请您保管好发票、标签、包装袋、以便核实。", 21)}},
    {.section = u"PrintLinShu", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .note = u"read by no part (kept and shown)"},
    // 调拔单
    JXC_DOC_TITLE(u"PrintDiaoBo", u"XX贸易公司货品调拔单(此标题可在选项设置)"),
    {.section = u"PrintDiaoBo", .key = u"ShuoMing", .kind = K::Text, .def = JXC_TRANSFER_COPIES},
    {.section = u"PrintDiaoBo", .key = u"ShuoMing2", .kind = K::Text, .def = JXC_ACCEPTANCE},
    {.section = u"PrintDiaoBo", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 请领单
    JXC_DOC_TITLE(u"PrintQingLing", u"XX贸易公司货品请领单(此标题可在选项设置)"),
    {.section = u"PrintQingLing", .key = u"ShuoMing", .kind = K::Text, .def = u"此处为单据说明1。",
     .others = {on(R::Print, JXC_TRANSFER_COPIES)}},
    {.section = u"PrintQingLing", .key = u"ShuoMing2", .kind = K::Text, .def = u"此处为单据说明2。    仓管员： ",
     .others = {on(R::Print, JXC_ACCEPTANCE)}},
    {.section = u"PrintQingLing", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 损耗单
    {.section = u"PrintSunHao", .key = u"Title", .kind = K::Text, .def = u"XX贸易公司货品损耗单(此标题可在选项设置)",
     .others = {on(R::Print, u"XX贸易公司货品报损单(此标题可在选项设置)")}},
    {.section = u"PrintSunHao", .key = u"ShuoMing", .kind = K::Text, .def = u"此处为单据说明1。",
     .others = {on(R::Print, JXC_TRANSFER_COPIES)}},
    {.section = u"PrintSunHao", .key = u"ShuoMing2", .kind = K::Text, .def = u"此处为单据说明2。      仓管员： ",
     .others = {on(R::Print, JXC_ACCEPTANCE)}},
    {.section = u"PrintSunHao", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 盘点单
    JXC_DOC_TITLE(u"PrintPanDian", u"XX贸易公司货品盘点单(此标题可在选项设置)"),
    {.section = u"PrintPanDian", .key = u"ShuoMing", .kind = K::Text, .def = u"此处为单据说明1：",
     .others = {on(R::Print, JXC_TRANSFER_COPIES)}},
    {.section = u"PrintPanDian", .key = u"ShuoMing2", .kind = K::Text, .def = JXC_PANDIAN_NOTE2,
     .others = {on(R::Print, JXC_ACCEPTANCE)}},
    {.section = u"PrintPanDian", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 采购单
    JXC_DOC_TITLE(u"PrintCaiGou", u"XX贸易公司货品采购单(此标题可在选项设置)"),
    {.section = u"PrintCaiGou", .key = u"ShuoMing", .kind = K::Text, .def = u"此处为单据说明1：",
     .others = {on(R::Print, u"单据说明1")}},
    {.section = u"PrintCaiGou", .key = u"ShuoMing2", .kind = K::Text, .def = JXC_PANDIAN_NOTE2,
     .others = {on(R::Print, u"单据说明2")}},
    {.section = u"PrintCaiGou", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},
    // 退货单
    JXC_DOC_TITLE(u"PrintTuiHuo", u"XX贸易有限公司货品退货单(此标题可在选项设置)"),
    {.section = u"PrintTuiHuo", .key = u"ShuoMing", .kind = K::Text,
     .def = u"说明：质量状况含外观性状、包装、标签及标识,符合规定填‘合格’（可在选项中设置）"},
    {.section = u"PrintTuiHuo", .key = u"ShuoMing2", .kind = K::Text,
     .def = u"验收员：          审核：      保管员：     财务："},
    {.section = u"PrintTuiHuo", .key = u"ShuoMing3", .kind = K::Text, .def = JXC_ADDRESS,
     .others = {on(R::Print, JXC_PRINTED_ADDRESS)}},
    {.section = u"PrintTuiHuo", .key = u"GeShi", .kind = K::Number, .def = JXC_GESHI_DEFAULT,
     .others = {on(R::Window, u"1")}, .note = JXC_GESHI_NOTE},

// ---- the six statistics-sheet sections ----
#define JXC_STAT_TITLE2 u"标题下单据说明(此说明可设置)"
#define JXC_STAT_NOTE2 u"单据说明2：(此说明可设置) "
#define JXC_STAT_NOTE3 u"公司地址：广东省岚溪市XX镇XX街XX号  电话：" JXC_TEL u"  (此说明可设置)"
#define JXC_STAT_TITLE u"XX贸易有限公司统计单(此标题可设置)"
// A printed sheet (layout codes 200, 300, 400): printing defaults of its own.
#define JXC_PRINTED_STAT(sec, printTitle, geShiPrint, geShiNote)                                                   \
    {.section = sec, .key = u"Title", .kind = K::Text, .def = JXC_STAT_TITLE, .others = {on(R::Print, printTitle)}}, \
    {.section = sec, .key = u"Title2", .kind = K::Text, .def = JXC_STAT_TITLE2,                                     \
     .others = {on(R::Print, u"标题下单据说明")}},                                                                  \
    {.section = sec, .key = u"ShuoMing2", .kind = K::Text, .def = JXC_STAT_NOTE2,                                   \
     .others = {on(R::Print, u"单据说明2： ")}},                                                                    \
    {.section = sec, .key = u"ShuoMing3", .kind = K::Text, .def = JXC_STAT_NOTE3,                                   \
     .others = {on(R::Print, JXC_PRINTED_ADDRESS)}},                                                                \
    {.section = sec, .key = u"GeShi", .kind = K::Number, .def = u"10", .others = geShiPrint, .note = geShiNote}
// A sheet that is not printed (kept and shown only).
#define JXC_UNPRINTED_STAT(sec)                                                                  \
    {.section = sec, .key = u"Title", .kind = K::Text, .def = JXC_STAT_TITLE},                   \
    {.section = sec, .key = u"Title2", .kind = K::Text, .def = JXC_STAT_TITLE2},                 \
    {.section = sec, .key = u"ShuoMing2", .kind = K::Text, .def = JXC_STAT_NOTE2},               \
    {.section = sec, .key = u"ShuoMing3", .kind = K::Text, .def = JXC_STAT_NOTE3},               \
    {.section = sec, .key = u"GeShi", .kind = K::Number, .def = u"10",                           \
     .note = u"kept and shown only: the printed sheets take their rows from PrintSaleTongJi"}

    JXC_PRINTED_STAT(u"PrintSaleTongJi", u"XX贸易有限公司销售统计明细(此标题可设置)",
                     (std::array<ReaderDefault, 4>{on(R::Print, u"10")}),
                     u"rows per printed page of all three printed statistics sheets (200, 300, 400); "
                     u"a value of 0 or less counts as 1"),
    JXC_PRINTED_STAT(u"PrintRuKuTongJi", u"XX贸易有限公司入库统计明细(此标题可设置)", (std::array<ReaderDefault, 4>{}),
                     u"kept and shown only: the printed sheets take their rows from PrintSaleTongJi"),
    JXC_PRINTED_STAT(u"PrintDiaoBoTongJi", u"XX贸易有限公司调拔统计明细(此标题可设置)", (std::array<ReaderDefault, 4>{}),
                     u"kept and shown only: the printed sheets take their rows from PrintSaleTongJi"),
    JXC_UNPRINTED_STAT(u"PrintSunHaoTongJi"),
    JXC_UNPRINTED_STAT(u"PrintQingLingTongJi"),
    JXC_UNPRINTED_STAT(u"PrintTuiHuoTongJi"),

    // ---- print layout sections, "Print" & layout code ----
    {.sectionKind = SectionKind::PrintLayout, .section = u"Print", .key = u"sngLeft", .kind = K::Measure, .def = u"1",
     .note = u"left margin, mm"},
    {.sectionKind = SectionKind::PrintLayout, .section = u"Print", .key = u"sngTop", .kind = K::Measure, .def = u"0",
     .note = u"top margin, mm"},
    {.sectionKind = SectionKind::PrintLayout, .section = u"Print", .key = u"bTaoDa", .kind = K::WordFlag,
     .def = u"False", .note = u"print on pre-printed stationery"},
    {.sectionKind = SectionKind::PrintLayout, .section = u"Print", .key = u"bSale", .kind = K::WordFlag,
     .def = u"False", .note = u"the preview's check box 取消附加信息"},
    {.sectionKind = SectionKind::PrintLayout, .section = u"Print", .key = u"sngBi", .kind = K::Measure, .def = u"1",
     .note = u"preview ratio, 1 meaning 100 percent"},

// ---- grid column widths, section = the grid's Tag, key "Col" & column ----
#define JXC_GRID(tag)                                                                                       \
    {.sectionKind = SectionKind::GridTag, .section = tag, .key = u"Col", .kind = K::Number, .def = u"",   \
     .rule = DefaultRule::CurrentValue,                                                                    \
     .note = u"column width in twips; the reading default is the current width; below 50 hides the column"}
    JXC_GRID(u"RuKu"),
    JXC_GRID(u"JiaHua"),
    JXC_GRID(u"TiaoZheng"),
    JXC_GRID(u"Sale"),
    JXC_GRID(u"QingLing"),
    JXC_GRID(u"SunHao"),
    JXC_GRID(u"DiaoBo"),
    JXC_GRID(u"PanDian"),
};

// Only 0 to 9 count, whereas QChar::isDigit() would also accept digits of other scripts. An empty
// text is refused, which keeps the bare words "Print" and "Col" from passing as numbered names.
bool isDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Separates the numbered layout sections from the named sheets: "Print200" passes, while
// "PrintSaleDan" fails at its S. The 5 is the length of "Print"; the match respects letter case.
bool isPrintLayoutSectionName(const QString& section) {
    return section.startsWith(u"Print") && isDigits(QStringView(section).mid(5));
}

// "Col0" and "Col12" pass, "Col" and "Col-1" do not. The 3 is the length of "Col".
bool isColumnKey(const QString& key) {
    return key.startsWith(u"Col") && isDigits(QStringView(key).mid(3));
}

// Tells findSetting() which section names are already taken, so that they are not mistaken for a
// program folder. Layout sections are recognised by pattern, because the table holds only their
// common prefix "Print"; the other names are compared with the table rows.
bool isFixedSectionName(const QString& section) {
    if (isPrintLayoutSectionName(section))
        return true;
    for (const SettingDef& d : kTable) {
        // Program folder rows are left out, since their section is the folder's path and is not
        // written in the table.
        if ((d.sectionKind == SectionKind::Fixed || d.sectionKind == SectionKind::GridTag) && d.section &&
            section == QStringView(d.section))
            return true;
    }
    return false;
}

// The reader default that applies, or nullptr for the table's `def`.
const ReaderDefault* readerDefault(const SettingDef& d, SettingReader reader, int layout) {
    // The general reader and the options dialog work with the table's own def, whatever other
    // readers have been given.
    if (reader == R::Default || reader == R::Dialog)
        return nullptr;
    // An entry for exactly this layout wins over a general one, wherever it stands in the list;
    // hence two passes. For the Title of PrintLinShu, printing layout 21 finds its own text here.
    // Layout 20 finds none, nor a general entry below, so it ends with nullptr and the table's
    // def.
    if (layout != 0) {
        for (const ReaderDefault& o : d.others) {
            if (o.value && o.reader == reader && o.layout == layout)
                return &o;
        }
    }
    // Entries for one particular layout are ignored in this pass: a caller that passes layout 0
    // never receives a text meant for layout 21.
    for (const ReaderDefault& o : d.others) {
        if (o.value && o.reader == reader && o.layout == 0)
            return &o;
    }
    return nullptr;
}

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run, as do the
// pointers from findSetting().
std::span<const SettingDef> settingTable() {
    return kTable;
}

// Looks for names known exactly or by pattern first, and only then for the program folder, whose
// section can be nearly any text. The comparisons respect letter case, so "system" does not find
// "System". Returns nullptr when nothing fits.
const SettingDef* findSetting(const QString& section, const QString& key) {
    for (const SettingDef& d : kTable) {
        switch (d.sectionKind) {
        case SectionKind::Fixed:
            if (section == QStringView(d.section) && key == QStringView(d.key))
                return &d;
            break;
        case SectionKind::PrintLayout:
            // The row's section is not compared, since it is only the prefix. "Print20" and
            // "Print300" with the key sngLeft both lead to the one sngLeft row.
            if (key == QStringView(d.key) && isPrintLayoutSectionName(section))
                return &d;
            break;
        case SectionKind::GridTag:
            // One row stands for all columns of a grid: "RuKu" with "Col3" finds the row whose key
            // is just "Col".
            if (section == QStringView(d.section) && isColumnKey(key))
                return &d;
            break;
        // Put off to the second loop, because accepting a folder must wait until the other kinds
        // have been tried.
        case SectionKind::ProgramFolder:
            break;
        }
    }
    // The section is accepted for what it is not, without comparing it with
    // programFolderSection(). DataPath under a folder path finds its row, also for a copy in
    // another folder; DataPath under "System" finds nothing.
    for (const SettingDef& d : kTable) {
        if (d.sectionKind == SectionKind::ProgramFolder && key == QStringView(d.key) && !isFixedSectionName(section))
            return &d;
    }
    return nullptr;
}

// A setting that the table does not know gives a null string, not an error. Since null and empty
// texts compare equal in Qt, a mistyped key looks like a setting whose default is empty.
QString settingDefault(const QString& section, const QString& key, SettingReader reader, int layout) {
    const SettingDef* d = findSetting(section, key);
    if (!d)
        return QString();
    // The reader's own text comes before the rule of the row, so an entry in .others would also
    // replace a computed default.
    if (const ReaderDefault* o = readerDefault(*d, reader, layout))
        return QString::fromUtf16(o->value);
    switch (d->rule) {
    case DefaultRule::TodayYYMMDD:
        // Worked out anew at each call. A computer with no stored day reads today as the last
        // opening, which is not a later day and so gives no date warning.
        return FormatDate(today(), QStringLiteral("yymmdd"));
    // The current width of a column is known only to the grid, so such rows fall back on their
    // empty def, and the caller has to keep the present width itself.
    case DefaultRule::CurrentValue:
    case DefaultRule::Fixed:
        break;
    }
    return d->defaultText();
}

// Presence decides, not content: a text stored empty is returned empty and does not bring the
// default back. BackUpPath relies on this, as its empty value has a meaning of its own.
QString settingText(const QString& section, const QString& key, SettingReader reader, int layout) {
    if (HasSetting(kAppName, section, key))
        return GetSetting(kAppName, section, key);
    return settingDefault(section, key, reader, layout);
}

// The reader's entry also decides how a text that is no flag is taken, even when that text is
// stored. With PrintSetup stored as "abc", the Start reader gets true and the Default reader
// false. An unknown setting or a reader without an entry leaves it at false.
bool settingFlag(const QString& section, const QString& key, SettingReader reader, int layout) {
    bool unreadable = false;
    if (const SettingDef* d = findSetting(section, key)) {
        if (const ReaderDefault* o = readerDefault(*d, reader, layout))
            unreadable = o->unreadableTrue;
    }
    return ToFlag(settingText(section, key, reader, layout), unreadable);
}

// Reads the leading number and ignores what follows, which lets GeShi store a whole list entry:
// "1-标准(24cm*14cm)" gives 1. Rounding and limits, such as the least value of a row count, are left
// to the caller.
double settingNumber(const QString& section, const QString& key, SettingReader reader, int layout) {
    return Val(settingText(section, key, reader, layout));
}

// The table is not consulted, so a key without a row is saved too, and the value is not checked
// against its kind. Once saved, the text replaces the differing defaults of all readers, so dialog
// and printout then show the same.
void saveSettingText(const QString& section, const QString& key, const QString& value) {
    SaveSetting(kAppName, section, key, value);
}

// Asks the store only: a setting that has a row in the table but was never saved gives false. This
// is how a caller can tell a saved value from a default.
bool settingExists(const QString& section, const QString& key) {
    return HasSetting(kAppName, section, key);
}

// Code 200 gives "Print200", the form isPrintLayoutSectionName() accepts. A negative code would
// give "Print-1", for which findSetting() has no row.
QString printLayoutSection(int layoutCode) {
    return QStringLiteral("Print") + QString::number(layoutCode);
}

// Column 3 gives "Col3", which isColumnKey() recognises. A negative column would not be found in
// the table.
QString gridColumnKey(int column) {
    return QStringLiteral("Col") + QString::number(column);
}

// The path itself is the section name, so copies of the program in different folders each keep
// their own DataPath, and a moved program starts without one. Needs an existing QCoreApplication,
// because the path is taken from it.
QString programFolderSection() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

// The names are written out, not drawn from the table, so a sheet added to the table has to be
// added here as well. The order is that of the table.
QStringList documentPrintSections() {
    return {QStringLiteral("PrintRuKuDan"), QStringLiteral("PrintSaleDan"),  QStringLiteral("PrintLinShu"),
            QStringLiteral("PrintDiaoBo"),  QStringLiteral("PrintQingLing"), QStringLiteral("PrintSunHao"),
            QStringLiteral("PrintPanDian"), QStringLiteral("PrintCaiGou"),   QStringLiteral("PrintTuiHuo")};
}

// Holds the printed and the unprinted statistics sheets alike, in table order. Like the list
// above, it has to be kept in step with the table by hand.
QStringList statisticsSections() {
    return {QStringLiteral("PrintSaleTongJi"),   QStringLiteral("PrintRuKuTongJi"),
            QStringLiteral("PrintDiaoBoTongJi"), QStringLiteral("PrintSunHaoTongJi"),
            QStringLiteral("PrintQingLingTongJi"), QStringLiteral("PrintTuiHuoTongJi")};
}

// The same eight tags as the grid rows of the table but in another order, so a position in this
// list must not be used as a position there; look rows up by name with findSetting().
QStringList gridTags() {
    return {QStringLiteral("RuKu"),     QStringLiteral("Sale"),   QStringLiteral("JiaHua"), QStringLiteral("QingLing"),
            QStringLiteral("SunHao"),   QStringLiteral("DiaoBo"), QStringLiteral("PanDian"), QStringLiteral("TiaoZheng")};
}

}  // namespace jxc
