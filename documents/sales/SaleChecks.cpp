#include "documents/sales/SaleChecks.h"

#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/GridCheck.h"
#include "data/StockLedger.h"
#include "platform/Prompter.h"

#include <optional>

namespace jxc {

SaleGridCheck CheckSaleGrid(SaleLines& lines, int& iRows) {
    iRows = 0;
    for (int r = 1; r < lines.rows(); ++r) {
        if (!lines.isFilled(r)) continue;
        const QString n = QString::number(r);
        QString warning;
        int col = 0;
        // A number cell: its value not 0, a plain number within the bound
        // (a quantity, with its loose factor, one the stock keeps as typed).
        auto number = [&](int c, const QString& what, std::optional<double> looseFactor) -> QString {
            const QString text = lines.cell(r, c);
            const NumberFault fault = Val(text) == 0 ? NumberFault::NotNumber
                                      : looseFactor  ? quantityFault(text, *looseFactor)
                                                     : numberFault(text);
            if (fault != NumberFault::None) col = c;
            return numberWarning(fault, r, "请输入第 " + n + " 行的" + what + "!", what);
        };
        auto test = [&](bool failed, int c, const QString& text) {
            if (warning.isEmpty() && failed) warning = text, col = c;
        };
        test(lines.cell(r, salecol::Unit).isEmpty(), salecol::Unit, "请输入第" + n + "行单位!");
        if (warning.isEmpty())
            warning = number(salecol::Qty, QStringLiteral("数量"),
                             looseFactor(lines.cell(r, salecol::Code), lines.cell(r, salecol::Unit)));
        if (warning.isEmpty()) warning = number(salecol::Price, QStringLiteral("单价"), std::nullopt);
        test(lines.cell(r, salecol::Batch).isEmpty(), salecol::Batch, "请输入第 " + n + " 行的货号!");
        test(!ExpiryDate(lines.cell(r, salecol::Expiry)).isValid(), salecol::Expiry, "请输入第 " + n + " 行的有效期!");
        if (!warning.isEmpty()) {
            prompter().msgBox(warning, Buttons::OK, Icon::Exclamation);
            lines.setRow(r);
            lines.setCol(col);
            return SaleGridCheck::Stopped;
        }
        ++iRows;
    }
    return iRows ? SaleGridCheck::Passed : SaleGridCheck::NoLines;
}

QString saleMissQuestion(const QString& code, const QString& batch) {
    return "没有找到" + code + "的货号为'" + batch + "的库存信息。重新录入货号吗？";
}

namespace {

void reportNull() { ShowErr(ErrInfo{err::NullValue, {}}, false); }

// Runs one step; a failure is reported and the look-up goes on.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

QString asText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return plainNumber(v.toDouble());
    return v.toString();
}

}  // namespace

bool LookUpSaleLine(SaleLines& lines, const QString& sKF, bool bAsk,
                    const std::function<void(const QString&)>& setTip, const std::function<void()>& calc) {
    const int r = lines.row();
    const QString code = lines.cell(r, salecol::Code);
    const QString batch = lines.cell(r, salecol::Batch);
    if (code.isEmpty()) {
        if (setTip) setTip(kSaleLookupHint);
        return false;
    }
    if (batch.isEmpty()) return false;
    bool found = false;
    try {
        found = SeekKc(sKF, code, batch);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
    if (!found) {
        if (!bAsk) return false;
        if (prompter().msgBox(saleMissQuestion(code, batch), Buttons::YesNo, Icon::Exclamation) == Answer::Yes) {
            lines.setRow(r);
            lines.setCol(salecol::Batch);
        } else {
            GrdClearRow(lines.mfG());
        }
        return false;
    }
    // Read every field first: the category query below does not move g_rsKC,
    // but a caller's handler might.
    QVariantMap kc;
    for (const char* f : {"名称", "规格", "产地", "单位", "售价", "效期", "批文", "零售价", "生产企业", "进价"})
        step([&] { kc[QString::fromUtf8(f)] = g_rsKC->value(QString::fromUtf8(f)); });
    auto need = [&](const char* field, int col, bool onlyEmpty = false) {
        if (onlyEmpty && !lines.cell(r, col).isEmpty()) return;
        const QVariant v = kc.value(QString::fromUtf8(field));
        if (v.isNull()) return reportNull();
        lines.setCell(r, col, asText(v));
    };
    auto optional = [&](const char* field, int col) {
        const QVariant v = kc.value(QString::fromUtf8(field));
        if (!v.isNull()) lines.setCell(r, col, asText(v));
    };
    need("名称", salecol::Name);
    need("规格", salecol::Spec);
    optional("产地", salecol::Origin);
    need("单位", salecol::Unit, true);
    // The batch's prices are per loose unit; the line shows them in its own
    // unit, rounded to the decimals the column shows once stored (单价
    // "0.000", 零售价 "0.00"): 10.00 a 盒 of 24 is 0.417 a 粒, so that the
    // window, the stored line and the printed page all reckon with 0.417.
    // Without the factor (a goods broken in the catalogue) no price is
    // written, so the line check asks for one.
    std::optional<double> ratio;
    step([&] { ratio = UnitRatio(code, lines.cell(r, salecol::Unit)); });
    auto price = [&](const char* field, int col, int decimals, bool onlyEmpty = false) {
        if (!ratio || (onlyEmpty && !lines.cell(r, col).isEmpty())) return;
        const QVariant v = kc.value(QString::fromUtf8(field));
        if (v.isNull()) return reportNull();
        lines.setCell(r, col, plainNumber(RoundTo(v.toDouble() * *ratio, decimals)));
    };
    price("售价", salecol::Price, 3, true);
    lines.setCell(r, salecol::Amount,
                  plainNumber(Val(lines.cell(r, salecol::Price)) * Val(lines.cell(r, salecol::Qty))));
    need("效期", salecol::Expiry);
    optional("批文", salecol::PiWen);
    price("零售价", salecol::Retail, 2);
    optional("生产企业", salecol::Maker);
    step([&] { lines.setCell(r, salecol::Category, goodsCategoryName(code)); });  // "" without a category
    if (kc.value(QStringLiteral("进价")).isNull())
        reportNull();
    else if (ratio)
        lines.setCost(r, costcol::InPrice, plainNumber(kc.value(QStringLiteral("进价")).toDouble() * *ratio));
    if (calc) step(calc);
    return true;
}

}  // namespace jxc
