// The stock return slip (140): an 8 mm page whose lines carry a description
// over maker and approval number, batch over expiry date, and in their upper
// half unit, negative quantity, unit price and negative amount over the label
// "退货原因：". The return type in the window decides the party label and
// look-up, the price and amount columns and the document total; a totals band
// and an inspection band close the table; there is no page mark.
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Database.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "printing/pages/GoodsFacts.h"

namespace jxc {
namespace {

QString s(const char16_t* t) { return QString::fromUtf16(t); }

// The party as printed: the name, followed by " <code>" when the name is
// found among the suppliers (a return to a supplier) or the customers.
QString partyText(const QString& name, bool toSupplier) {
    const QString table = toSupplier ? s(u"供货单位") : s(u"分销客户");
    const QVariant code =
        g_db->scalar(QStringLiteral("SELECT 编号 FROM %1 WHERE 名称 = ?").arg(Database::quoteId(table)), {name});
    return code.isNull() ? name : name + QStringLiteral(" <") + code.toString() + u'>';
}

// The expiry of the batch in the window's warehouse: "" without a stock row,
// one blank for the no-expiry marker 2050-01-01, else the date.
QString expiryText(const QString& kf, const QString& code, const QString& batch) {
    Statement st = g_db->prepare(QStringLiteral("SELECT 效期 FROM FCKC WHERE 编号 = ? AND 库房 = ? AND 货号 = ?"));
    st.bindAll({code, kf, batch});
    if (!st.next()) return {};
    const QDate d = fromDbDateTime(st.value(0).toString()).date();
    if (!d.isValid()) return {};
    if (d == QDate(2050, 1, 1)) return s(u" ");
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

void TuiHuoPage(int firstRow) {
    PageDraw d;
    const DocSnapshot& doc = *g_Grd;
    const int R = g_iRows;
    const double Y0 = 17;
    const QString section = s(u"PrintTuiHuo");
    auto setting = [&](const char* key) {
        return settingText(section, QString::fromLatin1(key), SettingReader::Print, pmTuiHuo);
    };
    auto toSupplier = [&] { return doc.text(QStringLiteral("cboLeiXing")) == s(u"入库退货"); };

    if (!g_bTaoDa) {
        d.font(16, true, true);
        d.centreOver(2, setting("Title"));
        d.font(10);
        d.left(0, 12, toSupplier() ? s(u"供货商：") : s(u"客 户："));
        d.left(90, 12, s(u"开单日期："));
        d.left(150, 12, s(u"退货单号："));

        d.skipFailures = true;
        d.step([&] {
            d.pen(2 * d.z);
            d.box(0, Y0, 200, Y0 + 8 * R + 18);
        });
        d.step([&] { d.pen(1); });
        for (int i = 1; i <= R + 1; ++i) d.step([&] { d.line(0, Y0 + 8 * i, 200, Y0 + 8 * i); });
        d.step([&] { d.line(0, Y0 + 8 * R + 12, 200, Y0 + 8 * R + 12); });
        for (double x : {16.0, 88.0, 110.0}) d.step([&] { d.line(x, Y0, x, Y0 + 8 * R + 8); });
        for (double x : {121.0, 131.0, 148.0, 167.0}) d.step([&] { d.line(x, Y0, x, Y0 + 8); });

        d.step([&] { d.font(10); });
        const std::pair<double, double> at[] = {{3.5, 2}, {40, 0.8}, {40, 4.2}, {95.6, 0.8}, {93, 4.2},
                                                {112, 2}, {123, 2},  {135, 2},  {152, 2},    {172, 2}};
        const QString heads[] = {s(u"编 号"), s(u"品名/分类/规格"), s(u"生产企业 /批文"), s(u"货号"), s(u"有效期"),
                                 s(u"单位"),  s(u"数量"),           s(u"单价"),           s(u"金 额"), s(u"质量状况")};
        for (int i = 0; i < 10; ++i) d.step([&] { d.left(at[i].first, Y0 + at[i].second, heads[i]); });

        const double totalsY = Y0 + 8 * R + 8.5, checkY = Y0 + 8 * R + 13;
        d.step([&] { d.left(2, totalsY, s(u"本页退货金额(大写)：")); });
        d.step([&] { d.left(110, totalsY, s(u"(小写)：")); });
        d.step([&] { d.left(155, totalsY, s(u"本单合计：")); });
        d.step([&] { d.left(2, checkY, s(u"抽检货号：")); });
        d.step([&] { d.left(42, checkY, s(u"数量：")); });
        d.step([&] { d.left(82, checkY, s(u"验收结论：")); });
        d.step([&] { d.left(122, checkY, s(u"备注：")); });

        d.step([&] {
            d.font(9);
            d.left(2, Y0 + 8 * R + 18.8, setting("ShuoMing"));
        });
        d.step([&] {
            d.font(10);
            d.left(2, Y0 + 8 * R + 26, setting("ShuoMing2"));
        });
        d.step([&] { d.left(155, Y0 + 8 * R + 26, s(u"(业务)制单：") + sCzyName); });
        d.step([&] {
            d.font(9);
            d.left(2, Y0 + 8 * R + 22, setting("ShuoMing3"));
        });
    }

    // Both modes from here: the data in 10 pt.
    d.skipFailures = !g_bTaoDa;
    d.step([&] { d.font(10); });
    d.step([&] { d.left(16, Y0 - 5, partyText(doc.text(QStringLiteral("cboGYS")), toSupplier())); });
    d.step([&] { d.left(108, Y0 - 5, FormatDate(doc.date(QStringLiteral("dtpDate")), QStringLiteral("yyyy年MM月dd日"))); });
    d.step([&] { d.left(168, Y0 - 5, doc.text(QStringLiteral("txtDanHao"))); });

    const QString kf = doc.text(QStringLiteral("cboKF"));
    Currency sum;
    forEachPageLine(firstRow, [&](int j, const QStringList& cells) {
        auto cell = [&](int c) { return cells.value(c); };
        const double Y = Y0 + 8 * j;
        const bool supplier = toSupplier();
        d.step([&] { d.centre(8, Y + 2, cell(1)); });
        GoodsFacts g;
        d.step([&] { g = lookUpGoodsFacts(cell(1)); });
        if (g.found) {
            d.step([&] {
                d.left(17, Y + 0.8,
                       d.fit(cell(2).left(18) + u'、' + g.categoryName.left(6) + u'、' + cell(3).left(10), 70));
            });
            d.step([&] { d.left(17, Y + 4.2, d.fit(g.maker.left(12) + u'、' + g.approval.left(12), 70)); });
        }
        d.step([&] { d.centre(100, Y + 0.8, cell(11)); });
        d.step([&] { d.centre(99, Y + 4.2, expiryText(kf, cell(1), cell(11))); });
        d.step([&] { d.left(113, Y + 0.4, cell(4)); });
        d.step([&] { d.left(111, Y + 4.4, s(u"退货原因：")); });
        d.step([&] { d.right(130, Y + 0.3, u'-' + cell(5)); });
        d.step([&] { d.right(148, Y + 0.3, formatCell(cell(supplier ? 6 : 7), QStringLiteral("0.000"))); });
        const QString amount = cell(supplier ? 8 : 9);
        d.step([&] { d.right(167, Y + 0.3, u'-' + formatCell(amount, QStringLiteral("0.00"))); });
        sum += Currency::fromDouble(Val(amount));
        // The rules of a drawn line's band, in both modes.
        for (double x : {121.0, 131.0, 148.0}) d.step([&] { d.line(x, Y, x, Y + 4); });
        d.step([&] { d.line(167, Y, 167, Y + 8); });
        d.step([&] { d.line(110, Y + 4, 167, Y + 4); });
    });

    const double totalsY = Y0 + 8 * R + 8.5;
    d.step([&] { d.left(39, totalsY, s(u"(负)") + GetDaXie(sum.toString())); });
    d.step([&] { d.right(142, totalsY, u'-' + Format(sum.toDouble(), QStringLiteral("0.00"))); });
    d.step([&] {
        d.left(175, totalsY, u'-' + doc.text(toSupplier() ? QStringLiteral("lblRuKuSum") : QStringLiteral("lblChuKuSum")));
    });
}

}  // namespace

JXC_PRINT_PAGE(pmTuiHuo, TuiHuoPage);

}  // namespace jxc
