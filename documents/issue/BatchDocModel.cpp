/*
 * Moves batch stock for a document whose lines each name an existing batch. Saving writes the line
 * rows first and then walks the filled grid lines; giving a stored document back walks its stored
 * lines with the same unit conversion and stock call, but the opposite mode. Both take their sign
 * from saveDirection, so an override of that one method turns saving and giving back together.
 */
#include "documents/issue/BatchDocModel.h"

#include "data/Globals.h"
#include "data/StockLedger.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

namespace jxc {

BatchDocModel::BatchDocModel(DocConfig cfg) : DocModel(std::move(cfg)) {}

// Both callers test only for < 0, so an override that returned 0 would act as a raise.
int BatchDocModel::saveDirection(const QVariantMap&) const { return -1; }

QVariantMap BatchDocModel::shownHeader() const {
    QVariantMap h;
    // Keyed by field name, not control name, so that saveDirection can read this map and a stored
    // header row alike.
    for (const HeaderBox& b : cfg_.header)
        if (!b.field.isEmpty()) h.insert(b.field, text(b.control));
    return h;
}

QString BatchDocModel::quantityField() const { return cfg_.columns.value(cfg_.colQty).field; }

void BatchDocModel::gridCheckFailed(bool kcFound) { askToCancel(kcFound); }

void BatchDocModel::fillFromGoods(int r) {
    DocGrid& g = grid();
    auto setIfEmpty = [&](int c, const QString& t) {
        // A negative column means the grid has none; text already in the cell stays.
        if (c >= 0 && g.textMatrix(r, c).isEmpty()) g.setTextMatrix(r, c, t);
    };
    // Catalogue prices are per loose unit and are taken as they stand, with
    // three decimals like every unit price of the grid.
    setIfEmpty(cfg_.colUnit, g_rsYP->text(QStringLiteral("散量单位")));
    lookUpPrice(r, cfg_.colInPrice, g_rsYP->number(QStringLiteral("进价")), false);
    lookUpPrice(r, cfg_.colOutPrice, g_rsYP->number(QStringLiteral("售价")), false);
    lineAmounts(r);
}

void BatchDocModel::postLines(SaveContext& ctx) {
    writeLineRows(ctx);
    const int mode = saveDirection(shownHeader()) < 0 ? kcmode::Subtract : kcmode::Add;
    const QString kf = roleText(HeaderRole::Warehouse);
    const DocGrid& g = grid();
    for (int r = 1; r < g.rows(); ++r) {
        if (!isFilled(r)) continue;
        fault("stock");
        QString sanUnit;
        const QString code = g.textMatrix(r, 1);
        const double q = ToSanLiangOrThrow(code, g.textMatrix(r, cfg_.colUnit), cellNumber(r, cfg_.colQty), sanUnit);
        UpdateKcOrThrow(mode, kf, code, g.textMatrix(r, cfg_.colBatch), q);
    }
}

void BatchDocModel::takeOffStored(SaveContext& ctx, const StoredDoc& stored) {
    // Giving back runs against the direction the stored document was saved in.
    const int mode = saveDirection(stored.header) < 0 ? kcmode::Add : kcmode::Subtract;
    const QString kf = stored.header.value(QStringLiteral("库房")).toString();
    // The quantity field is named per document (损耗数量, 请领数量), so it comes from the column table.
    const QString qtyField = quantityField();
    for (const QVariantMap& line : stored.lines) {
        fault("takeoff");
        const QString code = line.value(QStringLiteral("编号")).toString();
        QString sanUnit;
        // Outside the try on purpose of scope: a failed conversion ends an edit as well, while a
        // missing batch row need not.
        const double q = ToSanLiangOrThrow(code, line.value(QStringLiteral("单位")).toString(),
                                           line.value(qtyField).toDouble(), sanUnit);
        try {
            UpdateKcOrThrow(mode, kf, code, line.value(QStringLiteral("货号")).toString(), q);
        } catch (const StockError& e) {
            // Only a missing row during an edit becomes a warning; other stock errors, and any
            // stock error in a reversal, go on to the caller.
            if (ctx.reversing || e.kind() != StockError::Kind::RowMissing) throw;
            ctx.warnings.append({stockFailText(kf, line.value(QStringLiteral("名称")).toString()), Icon::Exclamation});
        }
    }
}

}  // namespace jxc
