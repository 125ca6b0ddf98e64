/*
 * Keeps the texts and the row count of the printed sheets in the application's settings, one
 * section per kind of sheet. The dialog reads and writes a section by name, while a printed page
 * reaches its section through the sheet code. The two readers have different defaults, so a key
 * never saved can show one text in the dialog and another on paper.
 */
#include "reports/SheetSettings.h"

#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "platform/Value.h"

#include <cmath>

namespace jxc::reports {

namespace {

const QString kPhone = QStringLiteral("0755-00000000");
const QString kMobile = QStringLiteral("13800000000");

}  // namespace

// sheetSection picks from this list by position and the tab captions run parallel to it, so a
// change of order must be made in all three.
const QStringList& sheetSections() {
    static const QStringList s = {"PrintSaleTongJi",   "PrintRuKuTongJi",     "PrintDiaoBoTongJi",
                                  "PrintSunHaoTongJi", "PrintQingLingTongJi", "PrintTuiHuoTongJi"};
    return s;
}

const QStringList& sheetTabCaptions() {
    static const QStringList s = {"销售统计单", "入库统计单", "调拔统计单", "损耗统计单", "请领统计单", "退货统计单"};
    return s;
}

// 300 and any unknown code fall through to the receipts section, index 1.
QString sheetSection(int code) {
    return code == 200 ? sheetSections()[0] : code == 400 ? sheetSections()[2] : sheetSections()[1];
}

SheetTexts readDialogTexts(const QString& section) {
    const auto get = [&](const char* key, const QString& def) {
        return GetSetting(kAppName, section, QLatin1String(key), def);
    };
    return {get("Title", QStringLiteral("XX贸易有限公司统计单(此标题可设置)")),
            get("Title2", QStringLiteral("标题下单据说明(此说明可设置)")),
            get("ShuoMing2", QStringLiteral("单据说明2：(此说明可设置) ")),
            get("ShuoMing3", QStringLiteral("公司地址：广东省岚溪市XX镇XX街XX号  电话：") + kPhone
                                 + QStringLiteral("  (此说明可设置)")),
            get("GeShi", QStringLiteral("10"))};
}

// Saving what readDialogTexts returned, even unchanged, stores its defaults; readPageTexts then
// finds those instead of its own.
void writeDialogTexts(const QString& section, const SheetTexts& t) {
    SaveSetting(kAppName, section, QStringLiteral("Title"), t.title);
    SaveSetting(kAppName, section, QStringLiteral("Title2"), t.title2);
    SaveSetting(kAppName, section, QStringLiteral("ShuoMing2"), t.shuoMing2);
    SaveSetting(kAppName, section, QStringLiteral("ShuoMing3"), t.shuoMing3);
    SaveSetting(kAppName, section, QStringLiteral("GeShi"), t.geShi);
}

// geShi comes back empty here; the row count is read by sheetRowsPerPage.
SheetTexts readPageTexts(int code) {
    const QString section = sheetSection(code);
    const QString kind = code == 200 ? QStringLiteral("销售") : code == 400 ? QStringLiteral("调拔") : QStringLiteral("入库");
    const auto get = [&](const char* key, const QString& def) {
        return GetSetting(kAppName, section, QLatin1String(key), def);
    };
    return {get("Title", QStringLiteral("XX贸易有限公司") + kind + QStringLiteral("统计明细(此标题可设置)")),
            get("Title2", QStringLiteral("标题下单据说明")), get("ShuoMing2", QStringLiteral("单据说明2： ")),
            get("ShuoMing3", QStringLiteral("公司地址：广东省岚溪市(在选项设置地址等)  电话：") + kPhone
                                 + QStringLiteral("  手机：") + kMobile),
            QString()};
}

int rowsPerPage(const QString& geShi) {
    // "2.5" gives 2 and "3.5" gives 4; "0.5" gives 0 and so ends as 1 row.
    const double v = std::nearbyint(Val(geShi));  // the default rounding mode goes half to even
    if (v <= 0) return 1;
    // The limit is applied while the value is still a double, since converting one too large for
    // an int is undefined.
    return v > 32767 ? 32767 : int(v);
}

int sheetRowsPerPage() {
    return rowsPerPage(GetSetting(kAppName, sheetSections()[0], QStringLiteral("GeShi"), QStringLiteral("10")));
}

}  // namespace jxc::reports
