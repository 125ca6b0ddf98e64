/*
 * Keeps the figures of a stock-take line in step with the stock and posts the count. While the
 * operator works, BookStockChanged, editStarted and fillFromGoods preview the book stock through
 * takeBookStock, and CalcRow derives the difference and its value. On saving, postLines puts the
 * stock it read into the grid, writes the document and puts the preview back; afterCommit then
 * shows saved_, or afterFailure moves the cursor to stoppedAt_. Both members carry state from
 * postLines to those later steps.
 */
#include "documents/warehouse/fCHkcpdModel.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/GridCheck.h"
#include "data/StockLedger.h"
#include "documents/warehouse/fCHkctbModel.h"
#include "picking/GoodsSearch.h"
#include "platform/Database.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

#include <utility>

namespace jxc {

const QString fCHkcpdModel::kDuplicateBatch =
    QStringLiteral("第%1行与第%2行是同一货号的货品，同一货号在一张盘点单中只能盘点一次！");
const QString fCHkcpdModel::kBookStockMoved =
    QStringLiteral("第%1行货品的库存在修改之后已有变动，盘点前库存、损益和货值已按现在的库存重新显示。"
                   "请核对，再按“确定”即保存所显示的数字。");

namespace {

DocConfig makeStockTakeConfig() {
    // Whatever is not assigned below, such as the window size, the reversal flag and its failure
    // text, stays as the transfer has it, so a change there reaches the stock-take too.
    DocConfig c = transferConfig();
    c.windowClass = QStringLiteral("fCHkcpd");
    c.caption = QStringLiteral("库存盘点");
    c.title = QStringLiteral(" 库 存 盘 点 单 ");
    c.right = QStringLiteral("盘点单");
    c.headerTable = QStringLiteral("库存盘点");
    c.lineTable = QStringLiteral("盘点明细");
    c.prefix = QStringLiteral("PD");
    using R = HeaderRole;
    c.header = {headerBox(u"txtDanHao", u"单号", u"盘点单号", R::Number, true),
                headerBox(u"dtpDate", u"日期", u"盘点日期", R::Date),
                headerBox(u"cboKF", u"盘点库房", u"盘点库房", R::Warehouse, true),
                headerBox(u"txtYaoPingKaiJi", u"货品会计", u"货品会计:", R::Signature, false, true),
                headerBox(u"txtCangGuanYuan", u"仓管员", u"仓管员:", R::Signature, false, true),
                headerBox(u"txtQingLingRen", u"负责人", u"负责人:", R::Signature),
                headerBox(u"txtBeiZhu", u"备注", u"备 注:", R::Remark)};
    c.gridTag = QStringLiteral("PanDian");
    c.gridKind = GridKind::StockTake;
    c.formatString = QStringLiteral(
        "^|^  编码  |^      名     称      |^  规 格    |^ 单位 |^ 盘点前库存|^ 盘点后库存|^ 盘点损益 |^  进价 |^ 损益金额|^  货号 "
        ";序号|1|2|3");
    using E = CellEditor;
    using F = CellForm;
    c.columns = {docColumn(u"序号", u"", E::None, F::Text),
                 docColumn(u"编码", u"编号", E::Code, F::Text),
                 docColumn(u"名称", u"名称", E::Name, F::Text),
                 docColumn(u"规格", u"规格", E::None, F::Text),
                 docColumn(u"单位", u"单位", E::Unit, F::Text),
                 docColumn(u"盘点前库存", u"盘点前库存数", E::Number, F::Quantity),
                 docColumn(u"盘点后库存", u"盘点后库存数", E::Number, F::Quantity),
                 docColumn(u"盘点损益", u"盘点库存损益", E::None, F::Money),
                 docColumn(u"进价", u"进价", E::Number, F::Price),
                 docColumn(u"损益金额", u"盘点损益金额", E::None, F::Money),
                 docColumn(u"货号", u"货号", E::Text, F::Text)};
    c.colUnit = pdcol::Unit;
    // The template's quantity column is the book stock, not the count; the count is reached
    // through pdcol::After.
    c.colQty = pdcol::Before;
    c.colInPrice = pdcol::InPrice;
    c.colOutPrice = pdcol::InPrice;
    c.colBatch = pdcol::Batch;
    c.commands = defaultCommandTexts();
    c.commands[size_t(DocCommand::Find)].tooltip = QStringLiteral("按一定的条件在所有盘点单资料中查找合条件的记录");
    c.commands[size_t(DocCommand::All)].tooltip = QStringLiteral("加载所有盘点单全部单据，点‘状态’按扭可以逐条记录浏览");
    c.listTitle = QStringLiteral("库存盘点");
    c.detailTitle = QStringLiteral("盘点明细明细表");
    c.incompleteNotice = QStringLiteral("该单数据不完整!");
    c.rowCountField = QStringLiteral("盘点行数");
    c.totalFields = {QStringLiteral("盘点前货值"), QStringLiteral("盘点后货值"), QStringLiteral("损益合计")};
    c.storedTotalsFormat = QStringLiteral("0.00");
    c.printSection = QStringLiteral("PrintPanDian");
    c.printTitle = QStringLiteral("库存盘点单");
    c.layoutCode1 = 130;
    c.layoutCode2 = 131;
    return c;
}

}  // namespace

const DocConfig& stockTakeConfig() {
    // Built on the first call, which pulls in transferConfig() at that moment, so neither depends
    // on the initialisation order of the source files.
    static const DocConfig c = makeStockTakeConfig();
    return c;
}

fCHkcpdModel::fCHkcpdModel() : DocModel(stockTakeConfig()) {}

// The flag is ignored: unfilled rows never count. A row with price 2.5, book stock 10 and count 8
// adds 25 and 20.
MoneySums fCHkcpdModel::lineSums(bool) {
    MoneySums sums;
    for (int r = 1; r < grid().rows(); ++r) {
        if (!isFilled(r)) continue;
        const double price = cellNumber(r, pdcol::InPrice);
        sums.add(r, cellNumber(r, pdcol::Before) * price, cellNumber(r, pdcol::After) * price);
    }
    return sums;
}

// With 10 before, 8 after and a price of 2.5 the difference is -2 and the value -5.00. The totals
// are left alone.
void fCHkcpdModel::CalcRow(int r) {
    DocGrid& g = grid();
    // A difference of quantities is a quantity: 524.5 − 524.7 is −0.2, not
    // −0.200000000000045.
    const double diff = RoundQuantity(Val(g.textMatrix(r, pdcol::After)) - Val(g.textMatrix(r, pdcol::Before)));
    g.setTextMatrix(r, pdcol::Diff, plainNumber(diff));
    g.setTextMatrix(r, pdcol::Amount, Format(Val(g.textMatrix(r, pdcol::InPrice)) * diff, QStringLiteral("0.00")));
}

StockTakeBooks fCHkcpdModel::books() const {
    return StockTakeBooks(mode() == DocMode::Editing ? storedDanHao() : QString());
}

// Gives up silently when the code or batch is empty, the read throws or there is no figure; the
// row then keeps its texts. Totals are left to the caller, so a loop over rows refreshes them
// once.
void fCHkcpdModel::takeBookStock(StockTakeBooks& books, int r, bool countFollows) {
    DocGrid& g = grid();
    const QString code = g.textMatrix(r, pdcol::Code);
    const QString batch = g.textMatrix(r, pdcol::Batch);
    if (code.isEmpty() || batch.isEmpty()) return;
    std::optional<double> book;
    try {
        book = books.book(roleText(HeaderRole::Warehouse), code, batch, g.textMatrix(r, pdcol::Unit));
    } catch (const std::exception&) {
        return;
    }
    if (!book) return;
    // Both texts are read before the cell is overwritten, because the test below compares the
    // count with the former book stock. If 10 becomes 12, a count of 10 follows to 12, while a
    // count of 8 stays and the difference becomes -4.
    const QString oldBook = g.textMatrix(r, pdcol::Before);
    const QString count = g.textMatrix(r, pdcol::After);
    g.setTextMatrix(r, pdcol::Before, plainNumber(*book));
    if (countFollows && (count.isEmpty() || Val(count) == Val(oldBook)))
        g.setTextMatrix(r, pdcol::After, plainNumber(*book));
    CalcRow(r);
}

void fCHkcpdModel::BookStockChanged(int r) {
    try {
        StockTakeBooks b = books();
        takeBookStock(b, r, true);
    } catch (const std::exception&) {
        // The line check names what cannot be read.
    }
    // The values before and after the count follow the book stock at once,
    // so that the totals shown at 确定 are the ones stored.
    CeckMoney();
}

void fCHkcpdModel::editStarted() {
    // The stored count is the operator's figure and stays.
    try {
        // One reader serves all rows. If it cannot be built, the grid keeps the stored figures and
        // the totals are still refreshed.
        StockTakeBooks b = books();
        for (int r = 1; r < grid().rows(); ++r)
            if (isFilled(r)) takeBookStock(b, r, false);
    } catch (const std::exception&) {
    }
    CeckMoney();
}

// Takes its values from the current record of g_rsYP, so that has to stand on the goods of row r.
// The unit is filled first because the book stock is read in the line's unit.
void fCHkcpdModel::fillFromGoods(int r) {
    DocGrid& g = grid();
    if (g.textMatrix(r, pdcol::Unit).isEmpty()) g.setTextMatrix(r, pdcol::Unit, g_rsYP->text(QStringLiteral("散量单位")));
    if (Val(g.textMatrix(r, pdcol::InPrice)) == 0) g.setTextMatrix(r, pdcol::InPrice, {});
    lookUpPrice(r, pdcol::InPrice, g_rsYP->number(QStringLiteral("进价")), false);
    // The book stock is that of the line's batch; without a batch it waits
    // for the batch number (BookStockChanged).
    if (g.textMatrix(r, pdcol::Before).isEmpty()) BookStockChanged(r);
    // A difference of quantities is a quantity: 524.5 − 524.7 is −0.2, not
    // −0.200000000000045.
    const double diff = RoundQuantity(Val(g.textMatrix(r, pdcol::After)) - Val(g.textMatrix(r, pdcol::Before)));
    g.setTextMatrix(r, pdcol::Diff, Format(diff, QStringLiteral("0.00")));
    g.setTextMatrix(r, pdcol::Amount, Format(Val(g.textMatrix(r, pdcol::InPrice)) * Val(g.textMatrix(r, pdcol::Diff)),
                                             QStringLiteral("0.00")));
}

bool fCHkcpdModel::checkChain() {
    const auto [first, second] = duplicateBatch(grid(), pdcol::Batch);
    // Data rows count from 1, so 0 as the second row means no duplicate. Otherwise the cursor goes
    // to the batch cell of the second line named in the message.
    if (second == 0) return true;
    prompter().msgBox(kDuplicateBatch.arg(first).arg(second), Buttons::OK, Icon::Exclamation);
    grid().setRow(second);
    grid().setCol(pdcol::Batch);
    if (onGridCheckFailed) onGridCheckFailed();
    return false;
}

// The stock is posted before the lines are written because posting returns the book stock that the
// lines must carry.
void fCHkcpdModel::postLines(SaveContext& ctx) {
    fault("stock");
    const auto books =
        postStockTake(grid(), roleText(HeaderRole::Warehouse), [this](int r, int c) { return cellNumber(r, c); });
    // The lines and the header's values carry the book stock just read. The
    // grid takes it once the save has committed (afterCommit) and keeps the
    // preview if anything fails.
    const BookFigures preview = bookFigures(books);
    QStringList movedRows;
    for (const auto& [r, book] : books) {
        // Compared as display texts, so only a change the grid would show counts as moved, and
        // compared before the cell is overwritten below.
        if (plainNumber(cellNumber(r, pdcol::Before)) != plainNumber(book)) movedRows << QString::number(r);
        storedBook_[r] = book;
        grid().setTextMatrix(r, pdcol::Before, plainNumber(book));
        CalcRow(r);
    }
    try {
        showSums(lineSums(true));  // an amount beyond the money range fails the save
        // An edit stores only what the operator confirmed: a batch booked on
        // by another copy since 修改 shows its new figures, and the next 确定
        // stores them.
        if (!movedRows.isEmpty() && !ctx.adding) {
            // Leaving by this throw keeps the new figures in the grid, so the next attempt
            // compares against them: shown 10 and read 12 stops, then 12 against 12 goes through.
            // A new document is not stopped.
            stoppedAt_ = movedRows.first().toInt();
            throw DocStepError({{kBookStockMoved.arg(movedRows.join(QStringLiteral("、"))), Icon::Exclamation}});
        }
        saved_ = bookFigures(books);
        writeLineRows(ctx);
        // Built after showSums so that it carries the new totals. The UPDATE changes an existing
        // header row and inserts none; the values follow the order of the placeholders, with the
        // number last.
        const QVariantMap header = headerRow(ctx);
        QStringList sets;
        QVariantList values;
        for (const QString& f : cfg_.totalFields) {
            sets << Database::quoteId(f) + QStringLiteral(" = ?");
            values << header.value(f);
        }
        values << ctx.danHao;
        ctx.db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE \"单号\" = ?")
                           .arg(Database::quoteId(cfg_.headerTable), sets.join(QStringLiteral(", "))),
                       values);
    } catch (...) {
        // Cleared on both ways out, so completeLine cannot put this save's stock into a later
        // document.
        storedBook_.clear();
        if (movedRows.isEmpty() || ctx.adding) showBookFigures(preview);  // else the new figures stay on show
        throw;
    }
    storedBook_.clear();
    showBookFigures(preview);
}

void fCHkcpdModel::completeLine(int row, LineRow& line) const {
    // The exact value read, not its display text.
    const auto it = storedBook_.find(row);
    if (it != storedBook_.end()) line.set(QStringLiteral("盘点前库存数"), it->second);
}

// Texts are kept rather than numbers, so showing them again restores the cells exactly without
// CalcRow. The count is left out because posting does not change it.
fCHkcpdModel::BookFigures fCHkcpdModel::bookFigures(const std::vector<std::pair<int, double>>& books) const {
    BookFigures s;
    for (const auto& [r, book] : books)
        s.rows[r] = {cell(r, pdcol::Before), cell(r, pdcol::Diff), cell(r, pdcol::Amount)};
    s.totals = {totalText(0), totalText(1), totalText(2)};
    s.in = sumIn();
    s.out = sumOut();
    return s;
}

void fCHkcpdModel::showBookFigures(const BookFigures& s) {
    DocGrid& g = grid();
    for (const auto& [r, t] : s.rows) {
        g.setTextMatrix(r, pdcol::Before, t.before);
        g.setTextMatrix(r, pdcol::Diff, t.diff);
        g.setTextMatrix(r, pdcol::Amount, t.amount);
    }
    setSums(s.in, s.out);
    setTotalTexts(s.totals[0], s.totals[1], s.totals[2]);
}

void fCHkcpdModel::afterFailure() {
    // After the stop-once message the operator goes on at the count of the
    // first line whose book stock moved.
    const int r = std::exchange(stoppedAt_, 0);
    // Zero means the failure was not the stop-once. The exchange above resets the row, so a later
    // failure of another kind does not move the cursor.
    if (r <= 0 || r >= grid().rows()) return;
    grid().setRow(r);
    grid().setCol(pdcol::After);
    if (onGridCheckFailed) onGridCheckFailed();
}

void fCHkcpdModel::afterCommit() {
    showBookFigures(saved_);
    saved_ = {};
}

void fCHkcpdModel::takeOffStored(SaveContext& ctx, const StoredDoc& stored) {
    try {
        // The warehouse comes from the stored header, not the box, which may have been changed
        // during the edit.
        takeOffStockTake(stored.header.value(QStringLiteral("盘点库房")).toString(), stored.lines);
    } catch (const LineStockError& e) {
        rethrowTakeOff(e, ctx, e.failText());
    }
}

}  // namespace jxc
