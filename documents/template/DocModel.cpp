#include "documents/template/DocModel.h"

#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/GridCheck.h"
#include "data/Numbering.h"
#include "data/StockLedger.h"
#include "platform/Clock.h"
#include "platform/DataControl.h"
#include "platform/Database.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jxc {

// ---- Config look-ups -------------------------------------------------------

const HeaderBox* DocConfig::box(HeaderRole role) const {
    for (const HeaderBox& b : header)
        if (b.role == role) return &b;
    return nullptr;
}

const HeaderBox* DocConfig::boxByControl(const QString& control) const {
    for (const HeaderBox& b : header)
        if (b.control == control) return &b;
    return nullptr;
}

int DocConfig::columnOfField(const QString& field) const {
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field) return c;
    return -1;
}

QList<int> DocConfig::unitPriceColumns() const {
    QList<int> cols;
    for (int c : QList<int>{colInPrice, colOutPrice} + extraUnitPrices)
        if (c > 0 && !cols.contains(c)) cols << c;
    return cols;
}

std::array<DocCommandText, kDocCommandCount> defaultCommandTexts() {
    auto t = [](const char16_t* c, const char16_t* tip) {
        return DocCommandText{QString::fromUtf16(c), QString::fromUtf16(tip)};
    };
    return {t(u"新增 &N", u"新增或继续下一张单据录入"),
            t(u"取消 &C", u"中止新增单据的操作"),
            t(u"修改 &E", u"修改当前单据"),
            t(u"删除 &D", u"删除当前单据"),
            t(u"冲销 &I", u"删除当前单据，并使单据产生库存数无效"),
            t(u"定位 &S", u"按编号查找定位单据"),
            t(u"过滤 &F", u"按一定的条件在所有入库单资料中查找合条件的记录"),
            t(u"全部 &A", u"加载所有全部单据，点‘状态’按扭可以逐条记录浏览"),
            t(u"列表 &V", u"列表方式显示当前已加载的单据"),
            t(u"明细 &M", u"所有单据的明细货品记录"),
            t(u"打印 &P", u"打印单据"),
            t(u"预览 &V", u"打印前预览")};
}

// ---- State table -----------------------------------------------------------

CommandStates commandStates(const DocConfig& cfg, DocMode mode, bool hasRows) {
    static const QString kConfirm = QStringLiteral("确定 &O");
    CommandStates s;
    for (int i = 0; i < kDocCommandCount; ++i) s[size_t(i)].caption = cfg.commands[size_t(i)].caption;
    auto at = [&](DocCommand c) -> CommandState& { return s[size_t(c)]; };
    switch (mode) {
    case DocMode::Adding:
        at(DocCommand::New) = {true, kConfirm};
        at(DocCommand::Cancel).enabled = true;
        break;
    case DocMode::Editing:
        at(DocCommand::Edit) = {true, kConfirm};
        break;
    case DocMode::Browse:
        at(DocCommand::New).enabled = true;
        at(DocCommand::All).enabled = true;
        for (DocCommand c : {DocCommand::Edit, DocCommand::Find, DocCommand::List, DocCommand::PrintSet,
                             DocCommand::Print, DocCommand::Preview})
            at(c).enabled = hasRows;
        at(cfg.reversal ? DocCommand::ChongXiao : DocCommand::Delete).enabled = hasRows;
        break;
    }
    at(DocCommand::FindBanHao).enabled = at(DocCommand::Find).enabled;
    return s;
}

// ---- Cell forms ------------------------------------------------------------

QString cellText(CellForm form, const QVariant& value) {
    if (value.isNull()) return {};
    switch (form) {
    case CellForm::Quantity: return Format(value.toDouble(), QString());
    case CellForm::Price: return Format(value.toDouble(), QStringLiteral("0.000"));
    case CellForm::Money: return Format(value.toDouble(), QStringLiteral("0.00"));
    case CellForm::Expiry: {
        const QDateTime d = fromDbDateTime(value.toString());
        return d.isValid() ? d.date().toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
    }
    case CellForm::Text: break;
    }
    return value.toString();
}

QVariant storedValue(CellForm form, const QString& text) {
    switch (form) {
    case CellForm::Quantity:
    case CellForm::Price:
    case CellForm::Money: return Val(text);
    case CellForm::Expiry: {
        if (text.trimmed().isEmpty()) return QVariant();
        const QDate d = ExpiryDate(text);
        if (!d.isValid()) throw DbError(err::Conversion, QStringLiteral("'%1'不是有效的日期。").arg(text));
        return d;
    }
    case CellForm::Text: break;
    }
    return text;
}

DocStepError::DocStepError(QList<Message> messages)
    : DbError(err::Generic, messages.isEmpty() ? QString() : messages.first().text), messages_(std::move(messages)) {}

// ---- Model -----------------------------------------------------------------

DocModel::DocModel(DocConfig cfg) : cfg_(std::move(cfg)) {
    ownGrid_ = std::make_unique<MemoryGrid>(std::max(iGridRows, 2), int(cfg_.columns.size()), cfg_.gridTag);
    grid_ = ownGrid_.get();
}

DocModel::~DocModel() = default;

void DocModel::setGrid(DocGrid* grid) { grid_ = grid ? grid : ownGrid_.get(); }

std::function<void(const char*)>& DocModel::faultHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

void DocModel::fault(const char* step) const {
    if (faultHook()) faultHook()(step);
}

QDate DocModel::todayDate() const { return todayFn ? todayFn() : today(); }

void DocModel::bindField(const QString& control, EntryField* field) {
    if (field) fields_[control] = field;
    else fields_.remove(control);
}

EntryField& DocModel::field(const QString& control) {
    if (EntryField* f = fields_.value(control)) return *f;
    auto& own = ownFields_[control];
    if (!own) own = std::make_unique<MemoryField>();
    fields_[control] = own.get();
    return *own;
}

QString DocModel::text(const QString& control) const {
    EntryField* f = fields_.value(control);
    return f ? f->text() : QString();
}

void DocModel::setText(const QString& control, const QString& text) { field(control).setText(text); }

QString DocModel::roleText(HeaderRole role) const {
    const HeaderBox* b = cfg_.box(role);
    return b ? text(b->control) : QString();
}

void DocModel::setRoleText(HeaderRole role, const QString& t) {
    if (const HeaderBox* b = cfg_.box(role)) setText(b->control, t);
}

QDate DocModel::date() const {
    const QDate d = QDate::fromString(roleText(HeaderRole::Date), Qt::ISODate);
    return d.isValid() ? d : emptyDate();
}

void DocModel::setDate(const QDate& d) { setRoleText(HeaderRole::Date, d.toString(Qt::ISODate)); }

void DocModel::setMode(DocMode m) {
    const bool startsEdit = m == DocMode::Editing && mode_ != DocMode::Editing;
    mode_ = m;
    bEdit = m != DocMode::Browse;
    if (m == DocMode::Browse) {
        for (const HeaderBox& b : cfg_.header)
            if (b.role == HeaderRole::Signature || b.role == HeaderRole::Warehouse) field(b.control).setTag({});
        if (onHideEditors) onHideEditors();
    }
    if (startsEdit) editStarted();
}

// ---- Lines and totals ------------------------------------------------------

bool DocModel::isFilled(int row) const { return !grid_->textMatrix(row, 1).isEmpty(); }

int DocModel::filledLines() const {
    int n = 0;
    for (int r = 1; r < grid_->rows(); ++r) n += isFilled(r) ? 1 : 0;
    return n;
}

double DocModel::cellNumber(int row, int col) const {
    const QString t = grid_->textMatrix(row, col);
    auto it = shown_.find({row, col});
    if (it != shown_.end() && it->second.text == t && it->second.code == grid_->textMatrix(row, 1))
        return it->second.value;
    return Val(t);
}

void DocModel::setTotalTexts(const QString& in, const QString& out, const QString& diff) {
    totals_ = {in, out, diff};
    if (onTotals) onTotals();
}

namespace {

DocStepError moneyOverflow(int row) {
    const QString bound = QString::fromUtf8(kMoneyBoundText);
    const QString text = row > 0 ? QStringLiteral("第 %1 行的金额超出范围（金额的绝对值必须小于 %2），单据不能保存!").arg(row).arg(bound)
                                 : QStringLiteral("合计金额超出范围（金额的绝对值必须小于 %1），单据不能保存!").arg(bound);
    return DocStepError({{text, Icon::Exclamation}});
}

}  // namespace

void MoneySums::add(int row, double inProduct, double outProduct) {
    // A line beyond the range names its row; lines that each fit but whose
    // sum does not name the total.
    Currency lineIn, lineOut;
    try {
        lineIn = Currency::fromDoubleEven(inProduct);
        lineOut = Currency::fromDoubleEven(outProduct);
    } catch (const MoneyOverflow&) {
        throw moneyOverflow(row);
    }
    try {
        in = in.plusChecked(lineIn);
        out = out.plusChecked(lineOut);
    } catch (const MoneyOverflow&) {
        throw moneyOverflow(0);
    }
}

Currency MoneySums::diff() const {
    try {
        if (in.units() == std::numeric_limits<std::int64_t>::min()) throw MoneyOverflow();
        return out.plusChecked(-in);
    } catch (const MoneyOverflow&) {
        throw moneyOverflow(0);
    }
}

MoneySums DocModel::lineSums(bool filledOnly) {
    MoneySums sums;
    for (int r = 1; r < grid_->rows(); ++r) {
        if (filledOnly && !isFilled(r)) continue;
        const double q = cellNumber(r, cfg_.colQty);
        sums.add(r, q * cellNumber(r, cfg_.colInPrice), q * cellNumber(r, cfg_.colOutPrice));
    }
    return sums;
}

void DocModel::showSums(const MoneySums& sums) {
    const QString f = QStringLiteral("0.00");
    const QString in = Format(sums.in.toDouble(), f);
    const QString out = Format(sums.out.toDouble(), f);
    // The difference is that of the two totals as shown (2.09 − 2.50 is
    // −0.41, not −0.415 shown −0.42), so that the header, the list and the
    // printed page add up to the cent. The lines keep their own amounts.
    const Currency diff = MoneySums{Currency::fromText(in), Currency::fromText(out)}.diff();
    sumIn_ = sums.in;
    sumOut_ = sums.out;
    setTotalTexts(in, out, Format(diff.toDouble(), f));
}

void DocModel::CeckMoney(bool filledOnly) {
    try {
        showSums(lineSums(filledOnly));
    } catch (const DocStepError&) {
        // Typing goes on; the save names the line.
    }
}

// ---- Clearing and numbering --------------------------------------------------

void DocModel::ClearForm() {
    setDate(emptyDate());
    for (const HeaderBox& b : cfg_.header)
        if (b.role != HeaderRole::Date && b.role != HeaderRole::Remark && b.clearedByClearForm) setText(b.control, {});
    sumIn_ = sumOut_ = Currency();
    setTotalTexts({}, {}, {});
    storedDanHao_.clear();
    DoClear();
    grid_->setRows(std::max(iGridRows, 2));
    for (int r = 1; r < grid_->rows(); ++r) grid_->setTextMatrix(r, 0, QString::number(r));
}

void DocModel::DoClear() {
    shown_.clear();
    exact_.clear();
    const int rows = grid_->rows();
    grid_->setRows(1);
    grid_->setRows(std::max(rows, 2));
    for (int c = 0; c < cfg_.columns.size(); ++c) grid_->setTextMatrix(0, c, cfg_.columns[c].caption);
    if (onGridCleared) onGridCleared();
    SetFistColNum();
}

void DocModel::followMovedLines() {
    // Column 0 still holds the number a line had before a row was inserted
    // or removed above it: its kept values go with it. A new row has no
    // number and keeps nothing; a removed line's values are dropped.
    for (auto* kept : {&shown_, &exact_}) {
        if (kept->empty()) continue;
        std::map<std::pair<int, int>, Shown> moved;
        for (int r = 1; r < grid_->rows(); ++r) {
            bool ok = false;
            const int was = grid_->textMatrix(r, 0).toInt(&ok);
            if (!ok) continue;
            for (auto it = kept->lower_bound({was, 0}); it != kept->end() && it->first.first == was; ++it)
                moved.emplace(std::pair{r, it->first.second}, it->second);
        }
        *kept = std::move(moved);
    }
}

void DocModel::SetFistColNum() {
    if (grid_->rows() < iGridRows) grid_->setRows(iGridRows);
    followMovedLines();
    for (int r = 1; r < grid_->rows(); ++r) grid_->setTextMatrix(r, 0, QString::number(r));
    if (onHideEditors) onHideEditors();
}

void DocModel::StartNew() {
    CheckAutoNumOnNew();
    setMode(DocMode::Adding);
    ClearForm();
    setRoleText(HeaderRole::Warehouse, sDefaultKF);
    setRoleText(HeaderRole::Number, cfg_.prefix + todayDate().toString(QStringLiteral("yyyyMMdd")) +
                                        QString::number(autoNumCounter(*g_db, cfg_.counterField())));
}

// ---- Display -----------------------------------------------------------------

StoredDoc DocModel::readStored(Database& db, const QString& sDanHao, const QStringList& lineFields) const {
    // Header and lines from one state of the file: another copy that voids
    // or edits the document meanwhile leaves it whole or gone, never halved.
    const ReadTransaction whole(db);
    StoredDoc doc;
    auto readRows = [&](const QString& sql, auto&& each) {
        Statement st = db.prepare(sql);
        st.bind(1, sDanHao);
        // The fields are named once; every row is a copy of that map with
        // its values filled in, in the map's order (column[k] is the column
        // of the k-th field; of two columns of one name the last one counts).
        QVariantMap shape;
        std::vector<int> column;
        while (st.next()) {
            if (column.empty()) {
                QHash<QString, int> last;
                for (int i = 0; i < st.columnCount(); ++i) last.insert(st.columnName(i), i);
                for (auto it = last.cbegin(); it != last.cend(); ++it) shape.insert(it.key(), QVariant());
                for (auto it = shape.cbegin(); it != shape.cend(); ++it) column.push_back(last.value(it.key()));
            }
            QVariantMap row = shape;
            size_t k = 0;
            for (auto it = row.begin(); it != row.end(); ++it) it.value() = st.value(column[k++]);
            each(std::move(row));
        }
    };
    readRows(QStringLiteral("SELECT * FROM %1 WHERE \"单号\" = ?").arg(Database::quoteId(cfg_.headerTable)),
             [&](QVariantMap r) { doc.header = std::move(r); });
    fault("read");
    if (doc.exists()) {
        QStringList names;
        for (const QString& f : lineFields) names << Database::quoteId(f);
        readRows(QStringLiteral("SELECT %1 FROM %2 WHERE \"单号\" = ? ORDER BY \"Dindex\", rowid")
                     .arg(names.isEmpty() ? QStringLiteral("*") : names.join(','), Database::quoteId(cfg_.lineTable)),
                 [&](QVariantMap r) { doc.lines.push_back(std::move(r)); });
    }
    return doc;
}

bool DocModel::ShowStored(const QString& sDanHao) {
    ClearForm();
    StoredDoc doc;
    try {
        doc = readStored(*g_db, sDanHao);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
    if (!doc.exists()) {
        // Voided or deleted by another copy since the window listed it.
        prompter().msgBox(missingDocText(sDanHao), Buttons::OK, Icon::Exclamation);
        return false;
    }
    return showDoc(doc);
}

DocModel::CursorShow DocModel::showUnderCursor(DataControl& dta, bool unlessShown) {
    bool moved = false;
    const auto shown = [&] { return moved ? CursorShow::MovedOn : CursorShow::Shown; };
    for (;;) {
        const Recordset* rs = dta.recordset();
        if (!rs || rs->eof() || rs->bof()) {
            ClearForm();
            return shown();
        }
        fault("cursor");
        // The row may have gone since the cursor reached it: its number can
        // no longer be read (3167), or the document is no longer in the file.
        QString number;
        bool gone = false;
        try {
            number = rs->text(QStringLiteral("单号"));
        } catch (const DbError& e) {
            if (e.number() != err::RecordDeleted) throw;
            gone = true;
        }
        if (!moved && !gone && unlessShown && number == danHao()) return CursorShow::Unchanged;
        ClearForm();
        StoredDoc doc;
        if (!gone) {
            try {
                doc = readStored(*g_db, number);
            } catch (const std::exception& e) {
                ShowErr(e, false);
                return shown();
            }
            if (doc.exists()) {
                showDoc(doc);
                return shown();
            }
        }
        // On, quietly, to the nearest document that exists. A cursor that
        // cannot tell its row is gone (a read-only result) stays, and the
        // operator is told.
        if (!dta.keepOnExistingRow()) {
            prompter().msgBox(missingDocText(number), Buttons::OK, Icon::Exclamation);
            return shown();
        }
        moved = true;
    }
}

bool DocModel::showDoc(const StoredDoc& doc) {
    if (doc.lines.empty()) {
        prompter().msgBox(QStringLiteral("找不到该单货品名录!"), Buttons::OK, Icon::Critical);
        return false;
    }
    // A stored field without a value costs one message; its box or cell stays blank.
    const auto reportNull = [](const QVariant& v) {
        if (v.isNull()) ShowErr(ErrInfo{err::NullValue, {}}, false);
        return v.isNull();
    };
    if (!cfg_.incompleteNotice.isEmpty()) {
        const QVariant count = doc.header.value(cfg_.rowCountField);
        reportNull(count);
        if (count.toInt() != int(doc.lines.size())) prompter().msgBox(cfg_.incompleteNotice, Buttons::OK, Icon::Critical);
    }

    for (const HeaderBox& b : cfg_.header) {
        if (b.field.isEmpty()) continue;
        const QVariant v = doc.header.value(b.field);
        reportNull(v);
        if (b.role == HeaderRole::Date) {
            const QDateTime d = fromDbDateTime(v.toString());
            setDate(d.isValid() ? d.date() : emptyDate());
        } else {
            setText(b.control, v.toString());
        }
    }
    const QString& f = cfg_.storedTotalsFormat;
    auto total = [&](int i) { return doc.header.value(cfg_.totalFields[size_t(i)]).toDouble(); };
    sumIn_ = Currency::fromDouble(total(0));
    sumOut_ = Currency::fromDouble(total(1));
    auto totalLabel = [&](int i) {
        return reportNull(doc.header.value(cfg_.totalFields[size_t(i)])) ? QString() : Format(total(i), f);
    };
    setTotalTexts(totalLabel(0), totalLabel(1), totalLabel(2));

    // The cleared grid's rows keep their numbers; a line numbers its own row,
    // and a row added past the cleared grid that no line fills has none.
    const int n = int(doc.lines.size());
    grid_->setRows(cfg_.freeRowBelowLines ? std::max(n, iGridRows) + 1 : std::max(grid_->rows(), n + 1));
    for (int i = 0; i < n; ++i) {
        const int r = i + 1;
        grid_->setTextMatrix(r, 0, QString::number(r));
        const QVariantMap& line = doc.lines[size_t(i)];
        const QString code = line.value(QStringLiteral("编号")).toString();
        for (int c = 1; c < cfg_.columns.size(); ++c) {
            const DocColumn& col = cfg_.columns[c];
            if (col.field.isEmpty()) continue;
            const QVariant v = line.value(col.field);
            if (reportNull(v)) continue;
            const QString t = cellText(col.form, v);
            grid_->setTextMatrix(r, c, t);
            if (col.form == CellForm::Quantity || col.form == CellForm::Price || col.form == CellForm::Money)
                shown_[{r, c}] = Shown{code, t, v.toDouble(), QString()};
        }
    }
    storedDanHao_ = doc.header.value(QStringLiteral("单号")).toString();
    return true;
}

// ---- Goods look-up -----------------------------------------------------------

bool DocModel::FindYaoPingZiLiao(const QString& sField, const QString& sTxt) {
    const int r = grid_->row();
    bool found = false;
    try {
        g_rsYP->setIndex(sField);
        found = g_rsYP->seek(QStringLiteral("="), {sTxt});
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    if (!found) {
        GrdClearRow(*grid_);
        return false;
    }
    grid_->setTextMatrix(r, 1, g_rsYP->text(QStringLiteral("编号")));
    grid_->setTextMatrix(r, 2, g_rsYP->text(QStringLiteral("名称")));
    if (!g_rsYP->value(QStringLiteral("规格")).isNull()) grid_->setTextMatrix(r, 3, g_rsYP->text(QStringLiteral("规格")));
    const QStringList units = {g_rsYP->text(QStringLiteral("整量单位")), g_rsYP->text(QStringLiteral("散量单位"))};
    try {
        fillFromGoods(r);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    if (onUnits) onUnits(units);
    return true;
}

void DocModel::fillFromGoods(int r) {
    auto setIfEmpty = [&](int c, const QString& t) {
        if (c >= 0 && grid_->textMatrix(r, c).isEmpty()) grid_->setTextMatrix(r, c, t);
    };
    setIfEmpty(cfg_.colUnit, g_rsYP->text(QStringLiteral("整量单位")));
    lookUpPrice(r, cfg_.colInPrice, g_rsYP->number(QStringLiteral("进价")), true);
    lookUpPrice(r, cfg_.colOutPrice, g_rsYP->number(QStringLiteral("售价")), true);
    lineAmounts(r);
}

void DocModel::lookUpPrice(int r, int c, double loosePrice, bool fillWhole) {
    if (c <= 0 || c >= grid_->cols()) return;
    const double ratio = g_rsYP->number(QStringLiteral("整散比"));
    if (grid_->textMatrix(r, c).isEmpty())
        grid_->setTextMatrix(r, c, Format(fillWhole ? loosePrice * ratio : loosePrice, QStringLiteral("0.000")));
    // A figure the line already keeps for what the cell shows (a pick
    // dialog's batch or typed price) stays: the catalogue's only rounds alike.
    if (keptExact(r, c)) return;
    const bool whole = grid_->textMatrix(r, cfg_.colUnit) == g_rsYP->text(QStringLiteral("整量单位"));
    keepExactPrice(r, c, whole ? loosePrice * ratio : loosePrice);
}

void DocModel::keepExactPrice(int r, int c, double exact) {
    if (r <= 0 || r >= grid_->rows() || c <= 0 || c >= grid_->cols()) return;
    const QString t = grid_->textMatrix(r, c);
    if (t.isEmpty() || Format(exact, QStringLiteral("0.000")) != t) return;
    exact_[{r, c}] = Shown{grid_->textMatrix(r, 1), t, exact, grid_->textMatrix(r, cfg_.colUnit)};
}

void DocModel::keepTypedPrice(int r, int c) {
    if (r <= 0 || r >= grid_->rows() || c <= 0 || c >= grid_->cols()) return;
    const QString t = grid_->textMatrix(r, c);
    if (t.isEmpty()) {
        exact_.erase({r, c});
        return;
    }
    exact_[{r, c}] = Shown{grid_->textMatrix(r, 1), t, Val(t), grid_->textMatrix(r, cfg_.colUnit), true};
}

std::optional<DocModel::TypedPrice> DocModel::typedPrice(int r, int c) const {
    const Shown* kept = keptExact(r, c);
    if (!kept || !kept->typed) return std::nullopt;
    return TypedPrice{kept->value, kept->unit};
}

const DocModel::Shown* DocModel::keptExact(int r, int c) const {
    const auto kept = exact_.find({r, c});
    if (kept == exact_.end() || kept->second.code != grid_->textMatrix(r, 1) || kept->second.text != grid_->textMatrix(r, c))
        return nullptr;
    return &kept->second;
}

void DocModel::lineAmounts(int r) {
    if (grid_->cols() <= 10) return;
    const double q = cellNumber(r, cfg_.colQty), in = cellNumber(r, cfg_.colInPrice),
                 out = cellNumber(r, cfg_.colOutPrice);
    const QString p2 = QStringLiteral("0.00");
    grid_->setTextMatrix(r, 8, Format(q * in, p2));
    grid_->setTextMatrix(r, 9, Format(q * out, p2));
    grid_->setTextMatrix(r, 10, Format((out - in) * q, p2));
}

void DocModel::chooseUnit(int r, const QString& unit) {
    const QString was = grid_->textMatrix(r, cfg_.colUnit);
    if (unit.isEmpty() || unit == was) return;
    grid_->setTextMatrix(r, cfg_.colUnit, unit);
    // The prices were for the unit the line had: they follow the chosen one
    // by the ratio the stock counts each unit with, so stored prices and
    // stock-row prices agree with the quantities. None when the goods or its
    // 整散比 is unusable (the line check and the save name those).
    const QString code = grid_->textMatrix(r, 1);
    double toRatio = 0, wasRatio = 0;
    if (!was.isEmpty()) {
        try {
            toRatio = UnitRatio(code, unit);
            wasRatio = UnitRatio(code, was);
        } catch (const StockError&) {
        } catch (const std::exception& e) {
            ShowErr(e, false);
        }
    }
    const double factor = wasRatio > 0 ? toRatio / wasRatio : 0;
    if (factor > 0 && factor != 1 && std::isfinite(factor)) {
        for (int c : cfg_.unitPriceColumns()) {
            const QString t = c < grid_->cols() ? grid_->textMatrix(r, c) : QString();
            if (t.isEmpty()) continue;
            // The figure to convert and its unit: the exact price kept while
            // the cell still shows it, else the cell's own number in the unit
            // the line had. A figure in the chosen unit is shown as it is, so
            // that each figure shown is at most one conversion from its source.
            Shown exact{code, t, cellNumber(r, c), was};
            if (const Shown* kept = keptExact(r, c); kept && (kept->unit == was || kept->unit == unit)) exact = *kept;
            const double value = exact.unit == unit ? exact.value : exact.value * toRatio / wasRatio;
            exact.text = Format(value, QStringLiteral("0.000"));
            grid_->setTextMatrix(r, c, exact.text);
            exact_[{r, c}] = exact;
        }
    }
    unitChanged(r);
    lineAmounts(r);
    CeckMoney();
}

// ---- Check -------------------------------------------------------------------

bool DocModel::CheckEnabled() {
    try {
        if (date() == emptyDate()) setDate(todayDate());
        for (const HeaderBox& b : cfg_.header)
            if (b.required && CheckEmpty(field(b.control))) return false;
        if (!checkChain()) return false;
        bool kcFound = false;
        const QString kf = cfg_.gridWarehouse ? roleText(HeaderRole::Warehouse) : QString();
        if (!CheckGrid(iRows, *grid_, kf, cfg_.gridKind, kcFound)) {
            if (iRows > 0 || filledLines() > 0) {
                if (onGridCheckFailed) onGridCheckFailed();
                gridCheckFailed(kcFound);
            }
            return false;
        }
        if (mode_ == DocMode::Adding) {
            for (const HeaderBox& b : cfg_.header) {
                if (b.role != HeaderRole::Signature) continue;
                if (ConfirmOnce(field(b.control), b.defaultOperator ? sCzyName : QString())) return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
}

void DocModel::askToCancel(bool kcFound) {
    if (kcFound || !isFilled(1)) return;
    // 否 is the default: an Enter meant for the message before keeps the typed document.
    if (prompter().msgBox(QStringLiteral("要取消修改吗？"), Buttons::YesNo, Icon::Question, {}, 2) == Answer::Yes &&
        onCancel)
        onCancel();
}

}  // namespace jxc
