/*
 * Holds the print state, moves a layout's five settings between that state and the settings store,
 * and runs the page loops. GetPrintSet and SavePrintSet find their section through g_iPrintMode,
 * so it must be set before either call. DoPrintDan works from its code argument and sets g_iRows,
 * g_iPages and g_sngPage before it calls the page routine. g_Grd and g_Prn are borrowed: nothing
 * here deletes them.
 */
#include "printing/PrintState.h"

#include "data/SettingKeys.h"
#include "platform/Value.h"
#include "printing/Layouts.h"
#include "printing/PrintSurface.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace jxc {

const DocSnapshot* g_Grd = nullptr;
int g_iPrintMode = 0;
bool g_bTaoDa = false;
bool g_bSale = false;
float g_sngLeft = 0;
float g_sngTop = 0;
float g_sngZoom = 1;
float g_sngBi = 1;
PrintSurface* g_Prn = nullptr;
float g_sngPage = 0;
int g_iPages = 0;
int g_iRows = 0;

namespace {

const QString kOptions = QStringLiteral("Options");

// A stored single-precision number; the text must be a number.
float readMeasure(const QString& section, const QString& key) {
    const QString text = settingText(section, key, SettingReader::Print).trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw std::runtime_error(QStringLiteral("打印设置 %1 的 %2 不是数字：“%3”。").arg(section, key, text).toStdString());
    return float(v);
}

bool readFlag(const QString& section, const QString& key) {
    const QString text = settingText(section, key, SettingReader::Print).trimmed();
    // Asks twice with opposite defaults. A readable text gives the same answer both times;
    // differing answers mean that the default came back and the text is no flag.
    const bool t = ToFlag(text, true), f = ToFlag(text, false);
    if (t != f)
        throw std::runtime_error(
            QStringLiteral("打印设置 %1 的 %2 不是 True 或 False：“%3”。").arg(section, key, text).toStdString());
    return t;
}

}  // namespace

QString measureText(float v) {
    // Catches negative zero too, which to_chars would write as "-0".
    if (v == 0)
        return QStringLiteral("0");
    char buf[32];
    // The float overload gives the shortest text that reads back to the same float: 0.1f becomes
    // "0.1", not the longer digits of its double value. No terminating null is written, hence the
    // explicit length below.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString printSection(int code) {
    return printLayoutSection(code);
}

// Values are stored as they are read, so when one throws, those before it already belong to the
// new layout.
void GetPrintSet() {
    const QString s = printSection(g_iPrintMode);
    g_sngLeft = readMeasure(s, QStringLiteral("sngLeft"));
    g_sngTop = readMeasure(s, QStringLiteral("sngTop"));
    g_bTaoDa = readFlag(s, QStringLiteral("bTaoDa"));
    g_bSale = readFlag(s, QStringLiteral("bSale"));
    g_sngBi = readMeasure(s, QStringLiteral("sngBi"));
}

void SavePrintSet() {
    const QString s = printSection(g_iPrintMode);
    const auto word = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    saveSettingText(s, QStringLiteral("sngLeft"), measureText(g_sngLeft));
    saveSettingText(s, QStringLiteral("sngTop"), measureText(g_sngTop));
    saveSettingText(s, QStringLiteral("bTaoDa"), word(g_bTaoDa));
    saveSettingText(s, QStringLiteral("bSale"), word(g_bSale));
    saveSettingText(s, QStringLiteral("sngBi"), measureText(g_sngBi));
}

int rowsPerPage(int code) {
    if (code == pmLinShu)
        return 5;
    if (code == pmZhongZi)
        return 1;
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The
    // limits are applied before the conversion to int, and results below 1 are left for the
    // callers to reject.
    const double rows = std::nearbyint(settingNumber(kOptions, QStringLiteral("Rows"), SettingReader::Print));
    if (rows > 32767)
        return 32767;
    if (rows < -32768)
        return -32768;
    return int(rows);
}

QString nothingToPrintReason(int code) {
    if (!layoutDraws(code)) {
        const LayoutInfo* info = layoutInfo(code);
        const QString name = info ? QString::fromUtf16(info->what) : QStringLiteral("格式%1").arg(code);
        return QStringLiteral("“%1”没有可打印的页面格式，没有打印。请在“选项”中为该单据选择其他打印格式。").arg(name);
    }
    if (code < kFirstSheetCode && rowsPerPage(code) < 1)
        return QStringLiteral("单据每页打印行数为%1，无法分页打印。请在“选项”中把单据打印行数设为1以上。")
            .arg(rowsPerPage(code));
    return {};
}

void DoPrintDan(int code) {
    // The destructor puts the counter back on every way out: the early return, the normal end and
    // an exception from a page routine.
    struct PageCounterReset {
        ~PageCounterReset() { g_sngPage = 0; }
    } reset;
    g_sngPage = 0;
    const int R = rowsPerPage(code);
    g_iRows = R;
    if (R < 1)
        throw std::runtime_error(nothingToPrintReason(code).toStdString());
    const int n = g_Grd ? g_Grd->lineCount() : 0;
    // Rounds up: 23 lines at 10 per page give 32 / 10 = 3 pages. No lines give 0 pages, and the
    // loop does not run.
    g_iPages = (n + R - 1) / R;
    const PageRoutine page = pageRoutine(code);
    for (int p = 1; p <= g_iPages; ++p) {
        g_sngPage = g_sngPage + 1;
        // Counts lines from 1: page 3 with R = 10 begins at 30 - 9 = 21.
        const int firstRow = R * int(g_sngPage) - (R - 1);
        if (page)
            page(firstRow);
        // Tested after drawing, so a preview gets its first page and nothing is ended there.
        if (!g_Prn || !g_Prn->isPrinter())
            return;
        g_Prn->endDoc();
    }
}

void runPageLoop(int code) {
    if (code >= kFirstSheetCode) {
        if (const SheetLoop loop = sheetLoop(code))
            loop(code);
        return;
    }
    DoPrintDan(code);
}

}  // namespace jxc
