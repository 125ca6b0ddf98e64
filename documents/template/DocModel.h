#pragma once
// The stock document apart from its window: the header boxes as entry
// fields, the lines as grid-cell texts, the totals, the state and the
// commands it enables, the check before a save, the display of a stored
// document and the save, edit and reversal transactions.
//
// The window binds its widgets to the header fields (bindField) and its grid
// widget to the model (setGrid); tests and helper programs run the same
// model over MemoryFields and a MemoryGrid without any window.
//
// Rules of the lines: a line is filled when its code cell (column 1) is not
// empty; numbers are the cells' leading numbers (Val); prices are shown
// "0.000", amounts "0.00"; totals are summed in Currency.
//
// Saving (SaveDoc) runs ONE transaction: an edit first takes the stored
// document's effects off, read back from the stored rows, and deletes it;
// then the header row (renumbered only when its 单号 is taken), the lines and
// their effects, and for a new document the day counter. No message is shown
// while the transaction is open: questions come first (beforeTransaction),
// failures and notices are reported after the commit or the rollback. A
// failed save leaves the model exactly as typed.
#include "data/DocGrid.h"
#include "data/Validators.h"
#include "documents/template/DocConfig.h"
#include "platform/DbError.h"
#include "platform/Value.h"

#include <QDate>
#include <QHash>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace jxc {

class Database;
class DataControl;

enum class DocMode { Browse = 0, Adding = 1, Editing = 2 };

// A header field held in memory (tests, helper programs, the benchmark).
class MemoryField : public EntryField {
public:
    QString text() const override { return text_; }
    void setText(const QString& t) override { text_ = t; }
    void selectAll() override { selected_ = true; }
    void setFocus() override { ++focusCount_; }
    QString tag() const override { return tag_; }
    void setTag(const QString& t) override { tag_ = t; }
    int focusCount() const { return focusCount_; }

private:
    QString text_, tag_;
    bool selected_ = false;
    int focusCount_ = 0;
};

struct CommandState {
    bool enabled = false;
    QString caption;
};
using CommandStates = std::array<CommandState, kDocCommandCount>;

// The buttons of a state (the state table of the document windows).
CommandStates commandStates(const DocConfig& cfg, DocMode mode, bool hasRows);

// A stored document read back from the file.
struct StoredDoc {
    QVariantMap header;
    std::vector<QVariantMap> lines;  // in Dindex order
    bool exists() const { return !header.isEmpty(); }
};

// A failure of a document step with the messages to show after the rollback.
class DocStepError : public DbError {
public:
    struct Message {
        QString text;
        int icon;
    };
    DocStepError(QList<Message> messages);
    const QList<Message>& messages() const { return messages_; }

private:
    QList<Message> messages_;
};

// The two money sums of a document's lines: each line's product is rounded
// half to even to four decimals and added exactly. A product or a sum beyond
// the money range throws DocStepError naming the line (row).
struct MoneySums {
    Currency in, out;
    void add(int row, double inProduct, double outProduct);
    Currency diff() const;
};

class DocModel;
class KcPoster;
class Statement;
class StockError;

// One line row as a save writes it: the line table's fields and their
// values. Every line of a save fills the same fields in the same order, so
// the INSERT prepared for the first line serves all the others, and the
// fields are kept from one line to the next (start() begins a line).
class LineRow {
public:
    void start();
    // Sets a field's value; a field the row does not hold yet is added.
    void set(const QString& field, const QVariant& value);
    // Null when the line has not set the field.
    QVariant value(const QString& field) const;
    // The fields the line set, in order, and their values (a field of an
    // earlier line that this one did not set is dropped first).
    const QStringList& fields();
    const QVariantList& values() const { return values_; }

private:
    qsizetype find(const QString& field) const;
    QStringList fields_;
    QVariantList values_;
    std::vector<bool> set_;
    qsizetype next_ = 0;  // where the next field is expected
};

// What the steps of one save, edit or reversal share.
struct SaveContext {
    SaveContext(Database& db, DocModel& model);
    ~SaveContext();
    Database& db;
    DocModel& model;
    bool adding = false;       // a new document
    bool reversing = false;    // 冲销
    QString danHao;            // the number being written (renumbered on a duplicate)
    QStringList notices;       // shown after the commit (OK, no icon)
    QList<DocStepError::Message> warnings;  // shown after the commit, before the notices, with their icons

    // The stock changes of the lines, their statements held for the save.
    KcPoster& stock();
    // Adds amount to the running amount 发生金额 of the partner named `name`
    // in `table`, in the money type's ten-thousandths, so that no floating
    // residue stays (0.10 + 0.20 taken off again leaves exactly 0). Returns
    // the partner rows changed (0: no such partner). A running amount that
    // would pass its bound (data/RunningAmount.h) throws DocStepError naming
    // the partner and its running amount as stored before this save (the
    // figure the partner form shows, not the one an edit's take-off of the
    // old total left in the transaction); nothing is written.
    int addToRunningAmount(const QString& table, const QString& name, double amount);
    // The line row being written and the line INSERT held for the save.
    LineRow line;
    QStringList lineFields;
    std::unique_ptr<Statement> lineInsert;

private:
    std::unique_ptr<KcPoster> stock_;
    // Each partner row's running amount as this transaction first read it,
    // by table and rowid.
    std::map<std::pair<QString, qint64>, double> storedAmounts_;
};

class DocModel {
public:
    explicit DocModel(DocConfig cfg);
    virtual ~DocModel();
    DocModel(const DocModel&) = delete;
    DocModel& operator=(const DocModel&) = delete;

    const DocConfig& config() const { return cfg_; }

    // ---- Grid: the window's grid widget, or the model's own MemoryGrid.
    DocGrid& grid() { return *grid_; }
    const DocGrid& grid() const { return *grid_; }
    void setGrid(DocGrid* grid);  // nullptr: back to the own grid

    // ---- Header fields, by control name (config().header). Unbound
    // controls are held in memory.
    void bindField(const QString& control, EntryField* field);
    EntryField& field(const QString& control);
    QString text(const QString& control) const;
    void setText(const QString& control, const QString& text);
    // The box of a role ("" when the window has none).
    QString roleText(HeaderRole role) const;
    void setRoleText(HeaderRole role, const QString& text);
    QString danHao() const { return roleText(HeaderRole::Number); }
    // The document date; 2000-01-01 is the empty-date marker.
    QDate date() const;
    void setDate(const QDate& d);
    static QDate emptyDate() { return QDate(2000, 1, 1); }

    // ---- Lines
    bool isFilled(int row) const;
    int filledLines() const;
    // The number of a cell: the stored value while the cell still shows what
    // DoSplash wrote for it (no rounding through the display), else Val.
    double cellNumber(int row, int col) const;
    QString cell(int row, int col) const { return grid_->textMatrix(row, col); }

    // The operator chose `unit` in row r's unit cell. A change between the
    // goods' two units converts the line's unit prices by 整散比 (times to
    // the whole unit, divided to the loose unit, shown "0.000" as the look-up
    // writes prices), so that a line keeps its value per piece; the quantity
    // stays as typed; the line amounts and the totals follow. The conversion
    // starts from the price's exact figure (what the look-up or the operator
    // gave, before "0.000" rounded it), so a unit shows what a look-up in it
    // shows and any sequence of changes comes back to the prices it began with.
    void chooseUnit(int r, const QString& unit);
    // Keeps the unrounded figure, in the line's present unit, behind the
    // price that row r shows "0.000" in column c (a pick dialog's batch price
    // or a price typed into it); the unit chooser converts from it while the
    // cell shows it. Each kept figure carries its own unit: a unit change
    // converts only the shown text and keeps the figure in the unit it was in
    // (the cell's number in the former unit, when none was kept), so after
    // the change the kept figure is in the line's former unit, not in its
    // present one; a change back shows it as it is. A figure that does not
    // round to the cell's text is not kept.
    void keepExactPrice(int r, int c, double exact);
    // The operator typed the price that row r shows in column c: kept as
    // that line's own figure, marked typed (unit changes convert it like any
    // kept figure). Another text written into the cell, a new goods code or a
    // cleared grid ends the mark.
    void keepTypedPrice(int r, int c);
    // The price the operator typed into cell (r, c) and the unit it is in,
    // while the cell shows it or a unit change's conversion of it; nullopt for
    // a price a look-up, a pick dialog or the stored line gave.
    struct TypedPrice {
        double value;
        QString unit;
    };
    std::optional<TypedPrice> typedPrice(int r, int c) const;
    // Recomputes row r's amount columns from its quantity and prices
    // (default: 进价合计, 售价合计 and 进销差价 in columns 8 to 10, "0.00").
    virtual void lineAmounts(int r);

    // ---- Totals: purchase value, sale value, their difference.
    Currency sumIn() const { return sumIn_; }
    Currency sumOut() const { return sumOut_; }
    // "0.00" texts of the three total labels ("" after ClearForm).
    QString totalText(int i) const { return totals_[size_t(i)]; }
    void setTotalTexts(const QString& in, const QString& out, const QString& diff);
    // A total as the operator sees it, Val of its label: what a save stores
    // in the header and adds to the partner's running amount.
    double shownTotal(int i) const { return Val(totals_[size_t(i)]); }
    // Recomputes the totals (lineSums) into the labels (filledOnly: only the
    // lines a save writes). An amount beyond the money range leaves the labels
    // as they were; the save reports it.
    void CeckMoney(bool filledOnly = false);
    // The document's two sums over its lines (default: quantity × 进价 and
    // quantity × 售价 of every row). Throws DocStepError naming the line
    // whose amount leaves the money range.
    virtual MoneySums lineSums(bool filledOnly);

    // ---- State
    DocMode mode() const { return mode_; }
    void setMode(DocMode m);
    bool bEdit = false;  // true while adding or editing; the pick dialogs clear and set it
    CommandStates commands(bool hasRows) const { return commandStates(cfg_, mode_, hasRows); }
    // The 单号 of the stored document on show ("" none).
    const QString& storedDanHao() const { return storedDanHao_; }
    // The stored document on show is no longer in the file: another copy
    // voided or deleted it since it was shown.
    bool storedGone() const;
    // storedGone, told with the missing-document warning.
    bool warnIfStoredGone() const;
    int iRows = 0;  // lines counted by the grid check

    // ---- Template operations
    void ClearForm();
    void DoClear();
    void SetFistColNum();
    // 新增: blank form, default warehouse, the proposed number; adding state.
    void StartNew();
    // Shows the stored document numbered sDanHao. Reports a document no
    // longer in the file, one without lines and an incomplete one. False
    // when nothing shown.
    bool ShowStored(const QString& sDanHao);
    // DoSplash: shows the document under the header cursor (a blank form at
    // either end). A document another copy voided or deleted since the
    // cursor reached it gives way, without a word, to the nearest one that
    // exists the way the cursor last moved; the cursor moves there (MovedOn:
    // its count and position are then those of the documents left). With
    // unlessShown, nothing is read while the cursor's number is the one in
    // the number box (Unchanged).
    enum class CursorShow { Unchanged, Shown, MovedOn };
    CursorShow showUnderCursor(DataControl& dta, bool unlessShown = false);
    // The goods look-up into the grid's current row.
    virtual bool FindYaoPingZiLiao(const QString& sField, const QString& sTxt);
    // The checks before a save; false stops it (the operator was told).
    bool CheckEnabled();
    // Saves a new (bReplace false) or edited document. True: committed, the
    // number box shows the stored number and the model shows the document.
    bool SaveDoc(bool bReplace);
    // 冲销 of the shown document in one transaction. True when reversed.
    bool Reverse();
    // Deletes the shown document without touching stock (the plan's 删除).
    bool DeleteStored();
    // Reads a stored document (header and lines), outside or inside a
    // transaction; lineFields: only these fields of the lines (empty: all).
    StoredDoc readStored(Database& db, const QString& sDanHao, const QStringList& lineFields = {}) const;

    // ---- Hooks to the window (all optional)
    std::function<void()> onTotals;           // the total labels changed
    std::function<void()> onHideEditors;      // hide the floating editors and the marker
    std::function<void()> onGridCheckFailed;  // EnterCell on the failing cell
    std::function<void()> onCancel;           // 取消 as the window runs it (a step may ask for it)
    std::function<QDate()> todayFn;           // default: the program clock
    // After a look-up found goods: its whole and loose units (the unit combo).
    std::function<void(const QStringList& units)> onUnits;
    std::function<void()> onGridCleared;      // the grid was cleared: restore its saved column widths

    // A test hook called at each named step of a save or reversal
    // ("header", "line", "stock", "party", "counter", "commit", "takeoff"),
    // between the header and the lines of a stored document's read ("read")
    // and between the header cursor's move and the read of its document ("cursor"):
    // an exception thrown from it fails that step.
    static std::function<void(const char* step)>& faultHook();
    void fault(const char* step) const;

protected:
    // ---- Steps a document overrides
    // The window's own header checks after CheckEmpty (true passes).
    virtual bool checkChain() { return true; }
    // After the line check failed on a grid that has lines (the failing cell
    // is current). kcFound: a line passed every check before the failure.
    virtual void gridCheckFailed(bool kcFound) {}
    // The question of the documents that offer to drop the document there: a
    // line check that failed before any line passed, while row 1 holds a line,
    // asks "要取消修改吗？" (否 the default, Esc 否); Yes runs onCancel (in the
    // editing state too).
    void askToCancel(bool kcFound);
    // After chooseUnit converted row r's prices, before its amounts follow.
    virtual void unitChanged(int r) { (void)r; }
    // The editing state begins (修改) on a stored document.
    virtual void editStarted() {}
    // Questions before the transaction; false cancels the save.
    virtual bool beforeTransaction(bool bReplace) { return true; }
    // Line rows and their effects, inside the transaction.
    virtual void postLines(SaveContext& ctx) { writeLineRows(ctx); }
    // Takes a stored document's effects off (edit, reversal).
    virtual void takeOffStored(SaveContext& ctx, const StoredDoc& stored) {}
    // After a save committed, before its messages: the model shows what was
    // stored where the transaction wrote other values than the grid held.
    virtual void afterCommit() {}
    // The header row to write.
    virtual QVariantMap headerRow(const SaveContext& ctx) const;
    // Fields of line row `row` beyond the column table (computed amounts).
    virtual void completeLine(int row, LineRow& line) const {}
    // A look-up's price for cell (r, c) from the catalogue's price per loose
    // unit of the goods g_rsYP stands on: an empty cell shows it "0.000",
    // per the whole unit (times 整散比) when fillWhole. While the cell shows
    // the catalogue's figure in the line's unit (the look-up's, or a pick
    // dialog's), the unit chooser converts from that figure unrounded, unless
    // the line already keeps a figure for what the cell shows.
    void lookUpPrice(int r, int c, double loosePrice, bool fillWhole);
    // After a save failed and its messages were shown (nothing was stored).
    virtual void afterFailure() {}
    // Fills row r from the goods g_rsYP stands on, after 编号, 名称 and 规格
    // (default: the plan's layout: whole unit, prices per whole unit, the
    // three amounts of columns 8 to 10).
    virtual void fillFromGoods(int r);
    // ---- Template helpers
    // Writes every filled line as a row of the line table (Dindex = grid row).
    void writeLineRows(SaveContext& ctx);
    void writeLineRow(SaveContext& ctx, int row);
    // Fills `line` with the fields of grid row `row` (a new line of it).
    void lineRow(int row, const QString& sDanHao, LineRow& line) const;
    // Gives every stored line's quantity (its 数量, converted by toLoose) back
    // to the stored warehouse's batch in kcmode `mode`; a failure is passed on
    // as rethrowTakeOff does, naming the warehouse and the goods.
    using LooseQuantity = std::function<double(const QString& code, const QString& unit, double qty)>;
    void giveBackLines(SaveContext& ctx, const StoredDoc& stored, int mode, const LooseQuantity& toLoose);
    // Reports a failure caught after the rollback.
    void reportFailure(const std::exception& e) const;
    QDate todayDate() const;
    // Shows the sums in the three labels, "0.00"; the difference is the
    // shown out total minus the shown in total.
    void showSums(const MoneySums& sums);
    // Puts back sums shown earlier (with their label texts, setTotalTexts).
    void setSums(Currency in, Currency out) {
        sumIn_ = in;
        sumOut_ = out;
    }

    DocConfig cfg_;

private:
    // A number kept for a cell while the cell shows `text` on the line of goods `code`.
    struct Shown {
        QString code;
        QString text;
        double value;
        QString unit;  // exact prices: the unit `value` is in (stored values: none)
        bool typed = false;  // exact prices: the operator typed it into the cell
    };
    void insertHeader(SaveContext& ctx);
    // Shows a stored document read whole (after ClearForm); reports one
    // without lines and an incomplete one. False when nothing shown.
    bool showDoc(const StoredDoc& doc);
    // The exact price kept for cell (r, c) while the cell still shows it on
    // the same goods; nullptr when none.
    const Shown* keptExact(int r, int c) const;
    // Moves the kept values of shown lines to the rows the lines now stand in.
    void followMovedLines();
    void showNotices(const QStringList& notices) const;

    std::unique_ptr<DocGrid> ownGrid_;
    DocGrid* grid_ = nullptr;
    std::map<QString, std::unique_ptr<MemoryField>> ownFields_;
    QHash<QString, EntryField*> fields_;
    Currency sumIn_, sumOut_;
    std::array<QString, 3> totals_;
    DocMode mode_ = DocMode::Browse;
    QString storedDanHao_;
    std::map<std::pair<int, int>, Shown> shown_;
    std::map<std::pair<int, int>, Shown> exact_;  // unit prices before "0.000" rounded them
};

// Call inside the catch of a stock failure while a stored document is taken
// off: a reversal passes the ledger's own failure on (it refuses the whole
// reversal); an edit fails with the ledger's warning, then failText.
[[noreturn]] void rethrowTakeOff(const StockError& e, const SaveContext& ctx, const QString& failText);

// The display text of a stored value in a column's form.
QString cellText(CellForm form, const QVariant& value);
// The stored value of a cell text in a column's form (the expiry may be null).
QVariant storedValue(CellForm form, const QString& text);

}  // namespace jxc
