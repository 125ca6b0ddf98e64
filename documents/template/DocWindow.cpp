/*
 * Shows one kind of document and lets it be edited, with a DocModel holding the state and the
 * rules. The header boxes and the grid are bound to the model as fields, and the model answers
 * through callbacks set while the controls are built. In browse mode the moves of the data cursor
 * choose the document shown. While adding or editing, one editor at a time floats over the current
 * cell: the event filter handles its keys, leaveEditor() checks or looks up what was typed, and
 * EnterCell() opens the next editor. The model's bEdit keeps cursor moves from replacing the shown
 * document.
 */
#include "documents/template/DocWindow.h"

#include "common/ChildActivation.h"
#include "common/ColumnFit.h"
#include "common/FormScale.h"
#include "common/CutCellTips.h"
#include "common/TextsFromStart.h"
#include "common/GridSettings.h"
#include "common/GridWidths.h"
#include "common/DateBox.h"
#include "common/ListRegistry.h"
#include "common/WindowKeys.h"
#include "common/fFind.h"
#include "common/fPView.h"
#include "common/fmenu.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/GridCheck.h"
#include "masterdata/DataNavigator.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "printing/DocumentPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace jxc {

// Used twice: as a question when the window loses the activation during an edit, and as a plain
// refusal when it is to be closed.
const QString DocWindow::kLeaveWarning =
    QStringLiteral("正在增加或修改数据时,必须更新完再执行其它操作或退出!您可以按下‘取消’或‘确定’按扭。");
const QString DocWindow::kLocateRefused =
    QStringLiteral("正在增加或修改单据，不能定位其它单据！请先按‘确定’或‘取消’完成当前单据。");

// ---- TableGrid ---------------------------------------------------------------

int TableGrid::rows() const { return t_->rowCount(); }
int TableGrid::cols() const { return t_->columnCount(); }
void TableGrid::setRows(int n) { t_->setRowCount(std::max(n, 0)); }
// Qt gives -1 when there is no current cell; here that becomes 0, the caption row, so callers test
// for less than 1.
int TableGrid::row() const { return std::max(t_->currentRow(), 0); }
int TableGrid::col() const { return std::max(t_->currentColumn(), 0); }
// Moving the current cell fires currentCellChanged, which runs EnterCell() and so places an editor
// during an edit.
void TableGrid::setRow(int r) { t_->setCurrentCell(r, col()); }
void TableGrid::setCol(int c) { t_->setCurrentCell(row(), c); }

// A cell without an item reads as empty, which allows setTextMatrix() to create items only for
// cells that get text.
QString TableGrid::textMatrix(int r, int c) const {
    const QTableWidgetItem* it = t_->item(r, c);
    return it ? it->text() : QString();
}

// A position outside the grid is ignored. Clearing a cell that has no item creates none.
void TableGrid::setTextMatrix(int r, int c, const QString& text) {
    if (r < 0 || r >= rows() || c < 0 || c >= cols()) return;
    QTableWidgetItem* it = t_->item(r, c);
    if (!it) {
        if (text.isEmpty()) return;
        it = new QTableWidgetItem;
        // Without the editable flag: typing goes through the floating editors, never through the
        // table's own.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table's real headers are hidden, so row 0 and column 0 are coloured and centred to
        // look like them.
        if (r == 0 || c == 0) {
            it->setBackground(QColor(212, 208, 200));
            it->setTextAlignment(Qt::AlignCenter);
        }
        // The table owns the item from here on.
        t_->setItem(r, c, it);
    }
    it->setText(text);
    widenColumnForText(t_, c, text);
}

// A position below 0 or past the end appends: with 5 rows, both -1 and 9 add row 5. The text goes
// into column 0.
void TableGrid::addItem(const QString& text, int before) {
    const int at = (before < 0 || before >= rows()) ? rows() : before;
    t_->insertRow(at);
    if (!text.isEmpty()) setTextMatrix(at, 0, text);
}

// The caption row cannot be removed, nor the last row under it: with 2 rows left the answer is
// false.
bool TableGrid::removeItem(int r) {
    if (rows() <= 2 || r < 1 || r >= rows()) return false;
    t_->removeRow(r);
    return true;
}

QString TableGrid::tag() const { return gridTag(t_); }

// ---- Fields over widgets -------------------------------------------------------

namespace {

// The date box as an entry field whose text is the ISO date.
class DateField : public EntryField {
public:
    explicit DateField(QDateEdit* d) : d_(d) {}
    QString text() const override { return d_->date().toString(Qt::ISODate); }
    // Text that is no ISO date gives an invalid QDate, which QDateEdit ignores, so the date shown
    // stays.
    void setText(const QString& t) override { d_->setDate(QDate::fromString(t, Qt::ISODate)); }
    void selectAll() override { d_->selectAll(); }
    void setFocus() override { d_->setFocus(); }
    QString tag() const override { return widgetTag(d_); }
    void setTag(const QString& t) override { setWidgetTag(d_, t); }

private:
    // Not owned; the box is a child of the window.
    QDateEdit* d_;
};

const QColor kEditorText(0, 192, 0);

}  // namespace

// ---- Building ------------------------------------------------------------------

DocWindow::DocWindow(std::unique_ptr<DocModel> model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    setObjectName(config().windowClass);
    // The window deletes itself once a close is accepted, so pointers to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // A pick dialog that takes the activation clears bEdit first.
    activation_.follow(
        this, [this] { Form_Activate(); }, [this] { return model_->bEdit; }, [this] { Form_Deactivate(); });
}

// Clears the shared pointer to the active document, so that it does not point to a destroyed
// window. closeEvent() does the same, but a window can also be destroyed without being closed.
DocWindow::~DocWindow() {
    if (activeDocument() == this) setActiveDocument(nullptr);
}

// Creates the controls and their connections; positions come later, in Form_Load(). The object
// names matter, since placeItems() finds controls by them.
void DocWindow::buildControls() {
    const DocConfig& cfg = config();
    lblBack = new QLabel(this);
    lblBack->setObjectName("lblBack");
    // Three copies of the title, which setTitle() places slightly apart to give a shadow. They let
    // mouse events through to what lies beneath.
    for (int i = 0; i < 3; ++i) {
        lblTitle[i] = new QLabel(cfg.title, this);
        lblTitle[i]->setObjectName(QStringLiteral("lblTitle%1").arg(i));
        QFont f = lblTitle[i]->font();
        f.setPointSizeF(15.75);  // as every title of the family
        f.setBold(true);
        f.setUnderline(true);
        lblTitle[i]->setFont(f);
        lblTitle[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    lblTitle[0]->setStyleSheet("color: rgb(0,128,0)");
    lblTitle[1]->setStyleSheet("color: rgb(0,0,255)");
    lblTitle[2]->setStyleSheet("color: black");

    // The role of a box decides its widget. Each widget is entered in boxes and bound to the model
    // under the control name from the config, so the two can be matched by that name alone.
    for (const HeaderBox& b : cfg.header) {
        QWidget* w = nullptr;
        EntryField* f = nullptr;
        switch (b.role) {
        case HeaderRole::Date: {
            auto* date = new DateBox(this);
            date->setEmptyDate(DocModel::emptyDate());  // a new document's date: empty until the save sets today
            dtpDate = date;
            dtpDate->setCalendarPopup(true);
            dtpDate->setDisplayFormat("yyyy-MM-dd");
            w = dtpDate;
            f = new DateField(dtpDate);
            break;
        }
        case HeaderRole::Warehouse:
        case HeaderRole::Party: {
            auto* c = new QComboBox(this);
            makeEntryCombo(c);
            installNumKeyFilter(c, {}, PasteRule::Keys);
            // The filter gives the combo its type-ahead and reduces its text when the focus
            // leaves.
            c->installEventFilter(this);
            (b.role == HeaderRole::Warehouse ? cboKF : partyBox) = c;
            if (b.role == HeaderRole::Warehouse) c->setToolTip(QStringLiteral("新增时单据请键入或选择库房编号"));
            w = c;
            break;
        }
        // All other roles get a plain line edit. Only the number and remark boxes are also kept in
        // members; the rest are reached through boxes.
        default: {
            auto* e = new QLineEdit(this);
            if (b.role == HeaderRole::Number) txtDanHao = e;
            if (b.role == HeaderRole::Remark) txtBeiZhu = e;
            w = e;
        }
        }
        w->setObjectName(b.control);
        boxes.insert(b.control, w);
        // The date box has brought its own adapter, whose text is the ISO date; combos and line
        // edits share WidgetField.
        if (!f) f = new WidgetField(w);
        model_->bindField(b.control, f);
        // The model works with the bare pointer, so the adapter is kept here for as long as the
        // window lives.
        fieldOwners_.emplace_back(f);
        QLabel* l = new QLabel(b.label, this);
        l->setObjectName("lbl" + b.control);
        labels.insert(b.control, l);
    }

    // Makes a caption and a value label. The caption is entered in labels under the value's name,
    // and the value label is returned.
    auto total = [this](const char* name, const char* caption) {
        auto* cap = new QLabel(QString::fromUtf8(caption), this);
        cap->setObjectName(QString::fromUtf8(name) + "Cap");
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels.insert(QString::fromUtf8(name), cap);
        return l;
    };
    lblRuKuSum = total("lblRuKuSum", "入库合计:");
    lblChuKuSum = total("lblChuKuSum", "出库合计:");
    lblMoney = total("lblMoney", "差价合计:");
    lblMoney->setToolTip(QStringLiteral("每一行的(出库单价-入库单价)*调拨数量 结果之和"));

    mfG = new QTableWidget(this);
    mfG->setObjectName("mfG");
    mfG->setColumnCount(int(cfg.columns.size()));
    mfG->horizontalHeader()->hide();
    mfG->verticalHeader()->hide();
    mfG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mfG->setSelectionMode(QAbstractItemView::SingleSelection);
    mfG->verticalHeader()->setDefaultSectionSize(22);
    setGridTag(mfG, cfg.gridTag);
    // The model sees the table only through this adapter, which must exist before the first cell
    // change, as EnterCell() reads the position from it.
    grid_ = std::make_unique<TableGrid>(mfG);
    model_->setGrid(grid_.get());
    // Mouse, keys and setRow() or setCol() all end here, so this one connection keeps the editor
    // on the current cell.
    connect(mfG, &QTableWidget::currentCellChanged, this, [this] { EnterCell(); });
    mfG->viewport()->installEventFilter(this);
    // After the filter above: a drag on a caption's border is the widths'.
    widths_ = new GridWidths(mfG, cfg.formatString);
    widths_->afterDrag = [this] {
        if (model_->bEdit && Img->isVisible()) EnterCell();  // the editor over its cell's new place
    };
    tipCutCells(mfG);
    // The editors are children of the window and not of the table, so they would stay in place
    // while the cells scroll away beneath them. They are hidden instead.
    connect(mfG->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { CltVisible(), Img->hide(); });
    connect(mfG->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { CltVisible(), Img->hide(); });

    auto editor = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setFrame(false);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, kEditorText);
        e->setPalette(p);
        e->hide();
        e->installEventFilter(this);
        return e;
    };
    txtBianMa = editor("txtBianMa");
    txtBianMa->setToolTip(QStringLiteral("键入\"+\"号弹出录入药品对话框"));
    txtMingCheng = editor("txtMingCheng");
    txtGuiGe = editor("txtGuiGe");
    txtMoney = editor("txtMoney");
    installNumKeyFilter(txtMoney);
    cboDanWei = new QComboBox(this);
    cboDanWei->setObjectName("cboDanWei");
    cboDanWei->hide();
    cboDanWei->installEventFilter(this);
    Img = new QLabel(QStringLiteral("▶"), this);
    Img->setObjectName("Img");
    Img->setAlignment(Qt::AlignCenter);
    // The marker covers the row number under it, as a picture would.
    Img->setAutoFillBackground(true);
    Img->setBackgroundRole(QPalette::Button);
    Img->hide();
    Img->installEventFilter(this);

    // Each change in a box goes straight into the current cell. syncing_ blocks this while
    // EnterCell() fills the box from that cell.
    for (QLineEdit* e : {txtBianMa, txtMingCheng, txtMoney})
        connect(e, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (!syncing_) grid_->setText(t);
        });
    // This box writes only into filled rows, so text typed on an empty row does not reach the
    // grid.
    connect(txtGuiGe, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_ && model_->isFilled(grid_->row())) grid_->setText(t);
    });
    // activated comes only from a choice by the operator, not from setCurrentIndex() in
    // EnterCell().
    connect(cboDanWei, &QComboBox::activated, this, [this] { unitChosen(); });

    Dta = new DataNavigator(this);
    Dta->setObjectName("Dta");
    connect(&Dta->data(), &DataControl::reposition, this, [this] { Dta_Reposition(); });
    labels.insert("Dta", new QLabel(QStringLiteral("状 态:"), this));

    cekCol = new QCheckBox(QStringLiteral("显示所有列"), this);
    cekCol->setObjectName("cekCol");
    connect(cekCol, &QCheckBox::toggled, this, [this](bool on) { widths_->setShowAll(on); });

    // names, clicks, the config's commands and DocCommand share one order. A command added or
    // moved in one must be added or moved in the others, or a button gets the caption or the
    // action of its neighbour.
    static const char* names[kDocCommandCount] = {"cmdNew",  "cmdCancel", "cmdEdit", "cmdDelete",
                                                  "cmdChongXiao", "cmdFindBanHao", "cmdFind", "cmdAll",
                                                  "cmdList", "cmdPrintSet", "cmdPrint", "cmdPreview"};
    using Click = void (DocWindow::*)();
    static const Click clicks[kDocCommandCount] = {
        &DocWindow::cmdNew_Click,   &DocWindow::cmdCancel_Click,     &DocWindow::cmdEdit_Click,
        &DocWindow::cmdDelete_Click, &DocWindow::cmdChongXiao_Click, &DocWindow::cmdFindBanHao_Click,
        &DocWindow::cmdFind_Click,  &DocWindow::cmdAll_Click,        &DocWindow::cmdList_Click,
        &DocWindow::cmdPrintSet_Click, &DocWindow::cmdPrint_Click,   &DocWindow::cmdPreview_Click};
    for (int i = 0; i < kDocCommandCount; ++i) {
        auto* b = new QPushButton(cfg.commands[size_t(i)].caption, this);
        b->setObjectName(names[i]);
        b->setToolTip(cfg.commands[size_t(i)].tooltip);
        // Until applyStates() has run, only the buttons from PrintSet on are enabled.
        b->setEnabled(i >= int(DocCommand::PrintSet));
        const Click click = clicks[i];
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        cmd[size_t(i)] = b;
    }
    cmd[0]->setDefault(true);
    // Enter presses 新增 (确定 while adding) from any control but a command
    // button and the floating editors, which handle Enter themselves; the
    // buttons' access keys come before the main window's menus.
    setDefaultButton(this, cmd[0]);
    for (QWidget* e : {static_cast<QWidget*>(txtBianMa), static_cast<QWidget*>(txtMingCheng),
                       static_cast<QWidget*>(txtGuiGe), static_cast<QWidget*>(txtMoney),
                       static_cast<QWidget*>(cboDanWei)})
        keepEnterKey(e);

    lblHint = new QLabel(this);
    lblHint->setObjectName("lblHint");
    lblHint->setWordWrap(true);

    // The callbacks may hold this, because the model belongs to the window.
    model_->onTotals = [this] { refreshTotals(); };
    model_->onHideEditors = [this] {
        CltVisible();
        Img->hide();
    };
    model_->onGridCheckFailed = [this] { EnterCell(); };
    // A cleared grid takes the widths the operator set again, as the sales
    // window's does, and shows its first column; the texts of the next
    // document widen the other columns.
    model_->onGridCleared = [this] { widths_->reload(); };
    model_->onUnits = [this](const QStringList& units) {
        cboDanWei->clear();
        cboDanWei->addItems(units);
    };
}

void DocWindow::place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(rectFromTwips(left, top, width, height));
}

// All sizes are in twips. The label ends 30 twips before its box: left 1200 with labelWidth 900
// puts it at 300 with a width of 870, so it ends at 1170. A control this window does not have is
// skipped.
void DocWindow::placeBox(const QString& control, int left, int top, int width, int height, int labelWidth) {
    if (QWidget* w = boxes.value(control)) place(w, left, top, width, height);
    if (QLabel* l = labels.value(control)) {
        place(l, left - labelWidth, top, labelWidth - 30, height);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// One column of buttons in command order: with height 400 and gap 50 the third one stands 900
// below the first.
void DocWindow::placeButtons(int left, int top, int width, int height, int gap) {
    for (int i = 0; i < kDocCommandCount; ++i) place(cmd[size_t(i)], left, top + i * (height + gap), width, height);
}

// An entry with a label width is a header box and is placed together with its label. Others are
// found by object name among the direct children, and names without a control are passed over.
void DocWindow::placeItems(const std::vector<DocLayoutItem>& table) {
    for (const DocLayoutItem& it : table) {
        const QString name = QString::fromLatin1(it.name);
        if (it.labelWidth > 0) placeBox(name, it.left, it.top, it.width, it.height, it.labelWidth);
        else if (QWidget* w = findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            place(w, it.left, it.top, it.width, it.height);
    }
}

// The black title lies in front; the blue and green copies, shifted right by 30 and 45 twips and
// up by 15, show behind it as a shadow.
void DocWindow::setTitle(int left, int top, int width, int height) {
    place(lblTitle[2], left, top, width, height);
    place(lblTitle[1], left + 30, top - 15, width, height);
    place(lblTitle[0], left + 45, top - 15, width, height);
    lblTitle[2]->raise();
}

void DocWindow::refreshTotals() {
    lblRuKuSum->setText(model_->totalText(0));
    lblChuKuSum->setText(model_->totalText(1));
    lblMoney->setText(model_->totalText(2));
}

void DocWindow::fillCombos() {
    // There is no warehouse box when the config names none.
    if (cboKF) {
        cboKF->clear();
        KFCboFill(cboKF);
    }
}

// ---- Load, state, display -------------------------------------------------------

void DocWindow::Form_Load() {
    // bLoaded is set by cmdAll_Click() below, so a later call does nothing.
    if (bLoaded) return;
    try {
        ++iOpenForms;
        setWindowTitle(config().caption);
        resize(twipsToPixels(config().sizeTwips.width()), twipsToPixels(config().sizeTwips.height()));
        placeControls();
        InitForm(this);
        // Rows as tall as the unit box in the scaled font, and 5 twips more.
        const int rowHeight = cboDanWei->sizeHint().height() + std::max(1, twipsToPixels(5));
        mfG->verticalHeader()->setMinimumSectionSize(rowHeight);
        mfG->verticalHeader()->setDefaultSectionSize(rowHeight);
        if (pnlStatus) pnlStatus->setText(QStringLiteral("正在加载中，请稍候..."));
        // Opens the cursor over the stored documents and puts the window into browse state;
        // DoSplash() below needs that cursor.
        cmdAll_Click();
        fillCombos();
        DoSplash();
        if (pnlStatus) pnlStatus->setText(QStringLiteral("就绪"));
    } catch (const std::exception& e) {
        ShowErr(e, false);
        // Closed from the event loop and not here, so that the caller of Form_Load() can still
        // finish with the window.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Every column shows its caption, the format string's blanks and a
    // shop's usual content whole (spare width to 名称), or the width the
    // operator set; the first document is shown already.
    widths_->fit();
    widths_->reload();
}

bool DocWindow::hasRows() const {
    const Recordset* rs = Dta->recordset();
    try {
        // If the count cannot be read, the answer in the handler is true, so that SetEditState()
        // does not empty the form because of a read error.
        return rs && rs->recordCount() > 0;
    } catch (...) {
        return true;
    }
}

void DocWindow::ClearTag() {
    for (const HeaderBox& b : config().header)
        if (b.role == HeaderRole::Signature || b.role == HeaderRole::Warehouse) model_->field(b.control).setTag({});
}

void DocWindow::showCaption() {
    if (model_->mode() == DocMode::Adding) Dta->setCaption(QStringLiteral("正在增加记录..."));
    else if (model_->mode() == DocMode::Editing) Dta->setCaption(QStringLiteral("正在修改记录..."));
    else ShowDtaCaption(Dta->data(), sFindCaption);
}

void DocWindow::applyStates() {
    // The model decides the state and caption of each command from its mode and whether there are
    // documents. Header boxes are open outside browse mode, except those locked while editing a
    // stored document, and the navigator is open only in browse mode.
    const CommandStates s = model_->commands(hasRows());
    for (int i = 0; i < kDocCommandCount; ++i) {
        cmd[size_t(i)]->setEnabled(s[size_t(i)].enabled);
        cmd[size_t(i)]->setText(s[size_t(i)].caption);
    }
    const bool on = model_->mode() != DocMode::Browse;
    for (const HeaderBox& b : config().header)
        if (QWidget* w = boxes.value(b.control))
            w->setEnabled(on && !(b.lockedInEdit && model_->mode() == DocMode::Editing));
    Dta->setEnabled(!on);
}

// iState is a DocMode as a number: 0 browse, 1 adding, 2 editing. The mode must be set first,
// since the buttons and the caption are worked out from it.
void DocWindow::SetEditState(int iState) {
    model_->setMode(DocMode(iState));
    applyStates();
    showCaption();
    if (iState == 0) {
        // With no documents there is nothing for the cursor to show, so what is left of the last
        // one is cleared.
        if (!hasRows()) model_->DoClear();
        ClearTag();
        cmd[size_t(DocCommand::New)]->setFocus();
        showTextsFromStart(this);  // what was typed and saved, from its start too
    }
}

// false shows the cursor's document again even if it is already on the screen, which is how typed
// changes are discarded after a cancel.
void DocWindow::DoSplash() { showCursorDocument(false); }

void DocWindow::Dta_Reposition() {
    // Cursor moves are ignored during an edit and before the first load. reloadAndLocate() and
    // Del() set bEdit for just this effect while they requery.
    if (model_->bEdit || !bLoaded) return;
    try {
        showCaption();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    showCursorDocument(true);
}

void DocWindow::showCursorDocument(bool unlessShown) {
    try {
        // With unlessShown set, a document already shown is left alone and nothing below runs.
        const DocModel::CursorShow s = model_->showUnderCursor(Dta->data(), unlessShown);
        if (s == DocModel::CursorShow::Unchanged) return;
        // Moved on past documents voided elsewhere: the count of those left.
        if (s == DocModel::CursorShow::MovedOn) showCaption();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    showTextsFromStart(this);
}

bool DocWindow::shownDocumentGone() {
    // The warning has been given by then; DoSplash() replaces the missing document with one the
    // cursor can still show. Callers must stop when the answer is true.
    if (!model_->warnIfStoredGone()) return false;
    DoSplash();
    return true;
}

bool DocWindow::FindDanHao(const QString& sDanHao) {
    return jxc::FindDanHao(DocWindowRef{Dta->data(), model_->bEdit, [this] { DoSplash(); }}, sDanHao);
}

// Refused while a document is being added or edited. The answer is true then too, so true does not
// prove that the document was located.
bool DocWindow::locateFromList(const QString& sDanHao) {
    // The located document would replace the one being typed.
    if (model_->mode() != DocMode::Browse) {
        prompter().msgBox(kLocateRefused, Buttons::OK, Icon::Exclamation);
        return true;
    }
    return jxc::FindDanHao(DocWindowRef{Dta->data(), model_->bEdit, [this] { DoSplash(); }}, sDanHao, false);
}

bool DocWindow::FindYaoPingZiLiao(const QString& sField, const QString& sTxt) {
    return model_->FindYaoPingZiLiao(sField, sTxt);
}

// ---- Commands ---------------------------------------------------------------------

void DocWindow::cmdAll_Click() {
    try {
        // The cursor covers the whole table again, so the caption of an earlier search no longer
        // applies.
        sFindCaption.clear();
        Dta->data().open(g_db, QStringLiteral("SELECT * FROM %1 ORDER BY \"日期\"").arg(Database::quoteId(config().headerTable)));
        if (hasRows()) {
            Dta->data().moveLast();
            Dta->data().moveFirst();
        }
        // Set after the open and the moves, so on the first load those moves do not each display a
        // document.
        bLoaded = true;
        SetEditState(0);
    } catch (const DbError& e) {
        if (e.number() == err::NoCurrentRecord) {
            DbErrorQuit();
            return;
        }
        ShowErr(e, false);
    }
}

// One button with two jobs: in browse mode it starts a new document, while adding it checks and
// saves it. If the check or the save fails, the mode stays and so does what was typed.
void DocWindow::cmdNew_Click() {
    if (model_->mode() == DocMode::Adding) {
        splitHeaderCombos();
        try {
            if (!model_->CheckEnabled() || !model_->SaveDoc(false)) return;
            hidePickDialog(false);
            afterSaved(false);
        } catch (const std::exception& e) {
            ShowErr(e, false);
        }
        return;
    }
    try {
        model_->StartNew();
        SetEditState(1);
        if (txtDanHao) txtDanHao->setFocus();
    } catch (const std::exception& e) {
        ShowErr(e, false);
        // A start that failed halfway goes back to browse mode and shows the cursor's document
        // again.
        cmdCancel_Click();
    }
}

void DocWindow::splitHeaderCombos() {
    // Enter presses 确定 without leaving the box typed in: each combo is
    // reduced to its code (the party to its name) as on leaving.
    for (QWidget* w : std::as_const(boxes))
        if (auto* c = qobject_cast<QComboBox*>(w)) CboSplit(c, c == partyBox);
}

void DocWindow::afterSaved(bool) {
    // Taken from the model after the save, which may have given the document another number.
    const QString number = model_->danHao();
    model_->setMode(DocMode::Browse);  // no reposition display while the list reloads
    reloadAndLocate(number);
    // Must come after the reload: SetEditState() clears the form when the cursor has no rows, and
    // the old cursor has none when this was the first document of an empty table.
    SetEditState(0);
    mfG->horizontalScrollBar()->setValue(0);  // the saved document from its first column
}

// Brings the cursor to the saved document. The present selection, perhaps a search result, is read
// again first; only if the number is not in it is the whole table opened and searched.
void DocWindow::reloadAndLocate(const QString& number) {
    const bool keep = model_->bEdit;
    model_->bEdit = true;  // the saved document stays as shown
    try {
        Dta->data().requery();
        Recordset* rs = Dta->recordset();
        const auto same = [&](Recordset* r) {
            return r->findFirstText(QStringLiteral("单号"), number, Recordset::TextMatch::Exact);
        };
        if (!rs || !same(rs)) {
            sFindCaption.clear();
            Dta->data().open(g_db, QStringLiteral("SELECT * FROM %1 ORDER BY \"日期\"").arg(Database::quoteId(config().headerTable)));
            rs = Dta->recordset();
            if (rs) same(rs);
        }
        // The search moved the recordset; this takes the data control to the same place.
        if (rs && !rs->eof()) Dta->data().gotoBookmark(rs->bookmark());
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Reached after an error too, as the handler above does not rethrow; otherwise cursor moves
    // would stay ignored.
    model_->bEdit = keep;
}

// Nothing has been written while typing, so a cancel only has to return to browse mode and show
// the stored document over the typed one.
void DocWindow::cmdCancel_Click() {
    SetEditState(0);
    cmd[size_t(DocCommand::Cancel)]->setEnabled(false);
    hidePickDialog(false);
    DoSplash();
}

// Like 新增, one button with two jobs: the first click opens the stored document for editing, the
// next one saves it.
void DocWindow::cmdEdit_Click() {
    if (model_->mode() != DocMode::Editing) {
        if (model_->storedDanHao().isEmpty()) return;
        try {
            // Checked before the edit begins, so that nobody types into a document that no longer
            // exists.
            if (shownDocumentGone()) return;
        } catch (const std::exception& e) {
            ShowErr(e, false);
            return;
        }
        SetEditState(2);
        return;
    }
    splitHeaderCombos();
    try {
        // A failed check or save keeps the edit and what was typed.
        if (!model_->CheckEnabled()) return;
        if (!model_->SaveDoc(true)) {
            if (!model_->storedGone()) return;
            // Voided by another copy during the edit (told): there is nothing
            // left to store the edit into, so the window goes back to browsing.
            hidePickDialog(true);
            SetEditState(0);
            DoSplash();
            return;
        }
        hidePickDialog(true);
        afterSaved(true);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

// Serves both commands: bUpdateAll takes back the document's effects through Reverse(), otherwise
// DeleteStored() removes only the document. sMsg is the question up to the number, which is added
// here with the closing quote.
void DocWindow::Del(bool bUpdateAll, const QString& sMsg) {
    try {
        if (model_->storedDanHao().isEmpty() || shownDocumentGone()) return;
        if (prompter().msgBox(sMsg + model_->storedDanHao() + "'", Buttons::YesNo, Icon::Exclamation, {}, 2) !=
            Answer::Yes)
            return;
        if (!(bUpdateAll ? model_->Reverse() : model_->DeleteStored())) {
            // Voided by another copy while the question waited: told, and the nearest shown.
            if (model_->storedGone()) DoSplash();
            return;
        }
        Recordset* rs = Dta->recordset();
        // The position counts from 0 and is noted before the requery, so that the document moving
        // up into the gap is shown next. After deleting position 2 of 5, position 2 is shown
        // again; after deleting the last, position 4, only 4 remain and the first is shown.
        const int pos = rs ? std::max(rs->absolutePosition(), 0) : 0;
        // Keeps the requery from displaying documents through Dta_Reposition(); DoSplash() shows
        // the right one afterwards.
        model_->bEdit = true;
        Dta->data().requery();
        model_->bEdit = false;
        rs = Dta->recordset();
        if (!rs || rs->recordCount() == 0) {
            model_->ClearForm();
        } else {
            rs->setAbsolutePosition(pos < rs->recordCount() ? pos : 0);
            Dta->data().gotoBookmark(rs->bookmark());
            DoSplash();
        }
        SetEditState(0);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

// The config's reversal flag decides between this command and cmdDelete_Click(): for each kind of
// document just one of the two does anything.
void DocWindow::cmdChongXiao_Click() {
    if (config().reversal) Del(true, config().reversalQuestion);
}

void DocWindow::cmdDelete_Click() {
    if (!config().reversal) Del(false, QStringLiteral("删除该单将不会影响现有库存数。是否真的删除 '\""));
}

void DocWindow::cmdFindBanHao_Click() { FindDanHao(QString()); }

void DocWindow::cmdFind_Click() {
    try {
        fFind& f = fFind::instance();
        // The search dialog is shared, so it is set to this window's header table, and its choice
        // is locked.
        f.CboView->setEditText(config().headerTable);
        f.CboView->setEnabled(false);
        f.showModal(window());
        // An empty query means the dialog was left without a search; the present selection stays.
        if (f.strSql.isEmpty()) return;
        if (!f.rLocal || f.rLocal->recordCount() == 0) {
            prompter().msgBox(QStringLiteral("没有找到记录!"), Buttons::OK, Icon::Exclamation);
            return;
        }
        // The data control takes over the result, and the window browses only these documents
        // until cmdAll_Click() opens the whole table.
        Dta->data().setRecordset(std::move(f.rLocal));
        sFindCaption = QStringLiteral("查询结果:");
        Dta->data().moveFirst();
        SetEditState(0);
        DoSplash();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

namespace {

// The list window over a table of this document kind (or the loaded cursor).
void showList(const QString& title, const QString& table, const QString& hint, DataControl* loaded) {
    // Given a loaded cursor, the list shows the documents already selected, such as a search
    // result; without one it reads the table.
    try {
        fPView& list = fPView::instance();
        list.setStitle(title);
        list.rName = table;
        list.Lvw->setToolTip(hint);
        if (loaded) list.doFill(true, loaded);
        else list.doFill(false);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

}  // namespace

void DocWindow::cmdList_Click() {
    showList(config().listTitle, config().headerTable, kDocumentListHint, config().listLoaded ? &Dta->data() : nullptr);
}

// Whatever its name says, this opens the list of the stored line rows.
void DocWindow::cmdPrintSet_Click() { showList(config().detailTitle, config().lineTable, kGoodsListHint, nullptr); }

// The values are keyed by control name, the totals by the names of their labels. The date is
// passed as a date and not as text.
QVariantMap DocWindow::printHeader() const {
    QVariantMap h;
    for (const HeaderBox& b : config().header) {
        if (b.role == HeaderRole::Date) h.insert(b.control, model_->date());
        else h.insert(b.control, model_->text(b.control));
    }
    h.insert("lblRuKuSum", model_->totalText(0));
    h.insert("lblChuKuSum", model_->totalText(1));
    h.insert("lblMoney", model_->totalText(2));
    return h;
}

// Printing and preview pass the same data and differ only in the flag.
void DocWindow::cmdPrint_Click() {
    printDocument({config().printSection, config().printTitle, config().layoutCode1, config().layoutCode2}, false,
                  *grid_, printHeader(), [this] { SetPrintInfo(); });
}

void DocWindow::cmdPreview_Click() {
    printDocument({config().printSection, config().printTitle, config().layoutCode1, config().layoutCode2}, true,
                  *grid_, printHeader(), [this] { SetPrintInfo(); });
}

// ---- Activation and closing ---------------------------------------------------------

void DocWindow::Form_Activate() {
    frmActive = this;
    setActiveDocument(this);
    regainCell();
}

void DocWindow::regainCell() {
    // Back from a pick dialog: the current cell's editor again, not whatever
    // control Qt chose when the dialog hid the editor.
    if (regainCell_ && model_->bEdit && model_->mode() != DocMode::Browse) {
        mfG->setFocus();
        // Without a valid cell the first code cell becomes current.
        if (grid_->row() < 1 || grid_->col() < 1) mfG->setCurrentCell(std::max(grid_->row(), 1), 1);  // runs EnterCell
        else EnterCell();
    }
    // Cleared even when no cell was regained, so that an old request does not pull the focus into
    // the grid on a later activation.
    regainCell_ = false;
}

// Asks whether to come back when the window is left during an edit. Only a Yes returns to it.
void DocWindow::Form_Deactivate() {
    if (!model_->bEdit) return;
    QApplication::processEvents();
    // Cleared before the question, because the message box can itself deactivate the window and
    // would otherwise bring the question up again. The mode stays as it is, and Form_QueryUnload()
    // relies on that.
    model_->bEdit = false;
    if (prompter().msgBox(kLeaveWarning, Buttons::YesNo, Icon::Exclamation) == Answer::Yes) {
        returnToWindow(this);
        setFocus();
    }
}

bool DocWindow::Form_QueryUnload() {
    // The state itself decides: a typed document is never dropped by closing,
    // even after the deactivation warning cleared bEdit.
    if (model_->mode() != DocMode::Browse) {
        prompter().msgBox(kLeaveWarning, Buttons::OK, Icon::Exclamation);
        return false;
    }
    try {
        // Failing to store the column widths must not keep the window open, so errors here are
        // swallowed.
        widths_->save();
    } catch (...) {
    }
    return true;
}

bool DocWindow::queryClose() { return Form_QueryUnload(); }

void DocWindow::closeEvent(QCloseEvent* event) {
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    // Counted down only for a loaded window. bLoaded is then cleared, so a second close event does
    // not count twice and later cursor moves are ignored.
    if (bLoaded) --iOpenForms;
    bLoaded = false;
    hidePickDialog(true);
    if (activeDocument() == this) setActiveDocument(nullptr);
    event->accept();
}

// ---- Floating editors ----------------------------------------------------------------

QWidget* DocWindow::editorFor(CellEditor e) const {
    // The counterpart of kindOf(). A new kind of editor has to be added to both, and also to the
    // lists of editors to hide in CltVisible() and placeEditor().
    switch (e) {
    case CellEditor::Code: return txtBianMa;
    case CellEditor::Name: return txtMingCheng;
    case CellEditor::Text: return txtGuiGe;
    case CellEditor::Number: return txtMoney;
    case CellEditor::Unit: return cboDanWei;
    case CellEditor::None: break;
    }
    return nullptr;
}

void DocWindow::CltVisible(bool) {
    // Only a pick dialog hides the editors of a window that is not active:
    // when it goes, the focus comes back to the grid's cell.
    if (!isActiveWindow()) regainCell_ = true;
    // Hides the editors and nothing else; the row marker stays, and callers that want it gone hide
    // Img themselves.
    for (QWidget* e : {static_cast<QWidget*>(txtMoney), static_cast<QWidget*>(txtBianMa),
                       static_cast<QWidget*>(txtMingCheng), static_cast<QWidget*>(cboDanWei),
                       static_cast<QWidget*>(txtGuiGe)})
        e->hide();
}

CellEditor DocWindow::kindOf(const QWidget* w) const {
    return w == txtBianMa      ? CellEditor::Code
           : w == txtMingCheng ? CellEditor::Name
           : w == txtGuiGe     ? CellEditor::Text
           : w == txtMoney     ? CellEditor::Number
           : w == cboDanWei    ? CellEditor::Unit
                               : CellEditor::None;
}

void DocWindow::placeEditor(QWidget* editor, bool combo) {
    const int r = grid_->row(), c = grid_->col();
    const QRect cell = mfG->visualRect(mfG->model()->index(r, c));
    // The cell's rectangle is relative to the table's viewport, but the editor is a child of the
    // window, so the corner is converted.
    const QPoint at = mfG->viewport()->mapTo(this, cell.topLeft());
    // A line edit keeps its natural height and is centred: in a cell 30 high, a box of 22 starts 4
    // lower. The combo fills the cell.
    const int h = combo ? cell.height() : std::min(editor->sizeHint().height(), cell.height());
    editor->setGeometry(at.x(), combo ? at.y() : at.y() + (cell.height() - h) / 2, cell.width(), h);
    for (QWidget* other : {static_cast<QWidget*>(txtMoney), static_cast<QWidget*>(txtBianMa),
                           static_cast<QWidget*>(txtMingCheng), static_cast<QWidget*>(cboDanWei),
                           static_cast<QWidget*>(txtGuiGe)})
        if (other != editor) other->hide();
    // The others are hidden by now, so the editor that loses the focus is no longer visible and
    // its FocusOut does not run leaveEditor() again.
    editor->show();
    editor->raise();
    editor->setFocus();
}

void DocWindow::unitChosen() {
    // The chooser writes only into the unit cell it was placed over.
    if (syncing_ || !model_->bEdit || grid_->col() != config().colUnit) return;
    model_->chooseUnit(grid_->row(), cboDanWei->currentText());
}

// Puts the marker on the current row and the right editor over the current cell. Outside an edit,
// and on the caption row, it does nothing.
void DocWindow::EnterCell() {
    if (!model_->bEdit || !grid_) return;
    const int r = grid_->row(), c = grid_->col();
    if (r < 1) return;
    const QRect cell = mfG->visualRect(mfG->model()->index(r, 0));
    const QPoint at = mfG->viewport()->mapTo(this, cell.topLeft());
    Img->setGeometry(at.x(), at.y(), cell.width(), cell.height());
    Img->show();
    Img->raise();
    const CellEditor kind = c < config().columns.size() ? config().columns[c].editor : CellEditor::None;
    QWidget* e = editorFor(kind);
    // A column without an editor can still be current, for example after a click; the marker shows
    // but no editor does.
    if (!e) {
        CltVisible();
        return;
    }
    // Filling the editor must not write back into the grid. Each path below clears the flag before
    // it places the editor.
    syncing_ = true;
    if (kind == CellEditor::Unit) {
        cboDanWei->clear();
        try {
            // The choices are the whole and the loose unit of the goods whose code stands in
            // column 1. If the code is unknown or the lookup fails, the list stays empty.
            g_rsYP->setIndex(QStringLiteral("编号"));
            if (g_rsYP->seek(QStringLiteral("="), {grid_->textMatrix(r, 1)}))
                cboDanWei->addItems({g_rsYP->text(QStringLiteral("整量单位")), g_rsYP->text(QStringLiteral("散量单位"))});
        } catch (...) {
        }
        // A unit that is not in the list gives -1, and nothing is selected.
        cboDanWei->setCurrentIndex(cboDanWei->findText(grid_->text()));
        syncing_ = false;
        placeEditor(cboDanWei, true);
        return;
    }
    auto* box = static_cast<QLineEdit*>(e);
    box->setText(grid_->text());
    // Remembers the code on arrival, so that releasing a key looks it up only after the text has
    // changed.
    if (kind == CellEditor::Code) lookedUp_ = box->text();
    // A number starts with the caret at its end, so Right leaves the cell at once; other texts
    // start at the front, so Left does.
    box->setCursorPosition(kind == CellEditor::Number ? box->text().size() : 0);
    syncing_ = false;
    placeEditor(box, false);
}

// Finishes the visible editor before the cell changes. A code or name is looked up and expiry text
// is checked; only the expiry check can answer false, which means the caller must stay on the
// cell.
bool DocWindow::leaveEditor(int toCol) {
    if (!model_->bEdit || leaving_) return true;
    // The lookup or a message box can move the focus and bring another FocusOut here; the flag
    // makes that inner call return at once.
    leaving_ = true;
    bool ok = true;
    if (txtBianMa->isVisible()) {
        // An unknown code empties the box, and through its textChanged handler the cell as well.
        if (!model_->FindYaoPingZiLiao(QStringLiteral("编号"), txtBianMa->text())) txtBianMa->clear();
    } else if (txtMingCheng->isVisible()) {
        // Where the config asks for it, a name is looked up only on the way to the code column, so
        // moving elsewhere keeps the name as typed.
        if (!config().nameLookUpOnlyToCode || toCol == 1)
            model_->FindYaoPingZiLiao(QStringLiteral("名称"), txtMingCheng->text());
    } else if (txtGuiGe->isVisible()) {
        ok = textCellValid(grid_->col());
    }
    leaving_ = false;
    return ok;
}

void DocWindow::goTo(int row, int col, bool appendRow) {
    if (appendRow) GrdAddRow(*grid_);
    else grid_->setRow(row);
    grid_->setCol(col);
}

void DocWindow::openPickFromGrid(CellEditor from, bool byPlus) {
    pickFrom_ = from;
    pickByPlus_ = byPlus;
    // Set here explicitly: the window is still active at this point, and CltVisible() sets the
    // flag only for an inactive one. Without it the editor would not come back after the dialog.
    regainCell_ = true;
    CltVisible();
    setActiveDocument(this);
    frmActive = this;
    openPickDialog();
}

void DocWindow::numberKeyUp(int) {
    // An empty box is not calculated, so clearing a number before typing a new one leaves the row
    // alone.
    if (!txtMoney->text().isEmpty()) GrdCalcRow(*grid_, txtMoney->text());
}

// Only expiry columns are checked. An empty text passes, and so does a row that is not filled.
bool DocWindow::textCellValid(int col) {
    if (col >= config().columns.size() || config().columns[col].form != CellForm::Expiry) return true;
    if (!model_->isFilled(grid_->row()) || txtGuiGe->text().trimmed().isEmpty() ||
        ExpiryDate(txtGuiGe->text()).isValid())
        return true;
    prompter().msgBox(QStringLiteral("必须输入货品有效期！"), Buttons::OK, Icon::Exclamation);
    return false;
}

// True means the key is used up here, false leaves it to the editor. Arrow keys are turned into a
// WalkKey and carried out below; all other keys are settled inside the switch.
bool DocWindow::editorKey(QWidget* editor, CellEditor kind, QKeyEvent* key) {
    const int r = grid_->row(), c = grid_->col();
    auto* box = qobject_cast<QLineEdit*>(editor);
    const bool mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    WalkKey wk;
    switch (key->key()) {
    case Qt::Key_Left: wk = WalkKey::Left; break;
    case Qt::Key_Right: wk = WalkKey::Right; break;
    case Qt::Key_Up: wk = WalkKey::Up; break;
    case Qt::Key_Down: wk = WalkKey::Down; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The plain text box is left out because its own handler writes only into filled rows, and
        // this line would get round that.
        if (box && kind != CellEditor::Text) grid_->setText(box->text());
        // The focus leaves the editor for the grid: the code or name is
        // looked up as on any leaving (a code that names no goods blanks the
        // row and empties the code).
        if (!leaveEditor(c)) return true;
        editor->hide();
        mfG->setFocus();
        return true;
    case Qt::Key_Plus:
        if (kind == CellEditor::Code || kind == CellEditor::Name) {
            openPickFromGrid(kind, true);
            return true;
        }
        return false;
    default:
        // The unit can only be chosen from the list.
        return kind == CellEditor::Unit && !key->text().isEmpty();
    }
    // Up and Down step through the unit list, so they do not change the row here.
    if (kind == CellEditor::Unit && (wk == WalkKey::Up || wk == WalkKey::Down)) return false;
    if (box && !mods && kind != CellEditor::Unit) {
        // An arrow first moves the caret and leaves the cell only at the end of the text: in 12,
        // Right with the caret after the 1 stays in the box, and after the 2 goes to the next
        // cell. With Shift, Ctrl or Alt held this test is skipped.
        if (wk == WalkKey::Left && box->cursorPosition() != 0) return false;
        if (wk == WalkKey::Right && box->cursorPosition() != box->text().size()) return false;
    }
    // An expiry cell holding no date keeps the arrow keys.
    if (kind == CellEditor::Text && config().columns[c].form == CellForm::Expiry && !box->text().trimmed().isEmpty() &&
        !ExpiryDate(box->text()).isValid())
        return true;
    const WalkTarget t = walk(config(), grid_->rows(), r, c, wk);
    // Where there is no cell to go to, Left and Right are used up, while Up and Down go on to the
    // editor.
    if (!t.moves) return wk == WalkKey::Left || wk == WalkKey::Right;
    // Leaving the cell looks the code (or name) up first.
    if (!leaveEditor(t.col)) return true;
    // Done after leaveEditor(), because the move runs EnterCell(), which refills the boxes from
    // the new cell.
    goTo(t.row, t.col, t.appendRow);
    return true;
}

// Serves three groups in turn: the header combos, the table with its row marker, and the floating
// editors. Returning true keeps the event from the widget.
bool DocWindow::eventFilter(QObject* watched, QEvent* event) {
    QWidget* w = qobject_cast<QWidget*>(watched);
    // Header combos: type-ahead on release, reduced to code or name on leaving.
    if ((w == cboKF || w == partyBox) && w) {
        auto* c = static_cast<QComboBox*>(w);
        if (event->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Nor Enter: its press may have reduced the box to its code (确定).
            if (k != Qt::Key_Backspace && k != Qt::Key_Escape && k != Qt::Key_Space && k != Qt::Key_Left &&
                k != Qt::Key_Right && k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Return && k != Qt::Key_Enter)
                CboAutoFind(c);
        } else if (event->type() == QEvent::FocusOut) {
            CboSplit(c, c == partyBox);
        }
        return false;
    }
    if (watched == mfG->viewport() || watched == Img) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QModelIndex at = watched == mfG->viewport() ? mfG->indexAt(m->pos()) : QModelIndex();
            // If the expiry text is refused, the click is dropped and the cell stays current. A
            // click on the marker has no cell of its own and counts as staying in the present
            // column.
            if (!leaveEditor(at.isValid() ? at.column() : grid_->col())) return true;
            if (watched == mfG->viewport()) {
                const QModelIndex idx = mfG->indexAt(m->pos());
                // The table has not handled the press yet, so the cell is made current here; the
                // menu below names the row and must mean the one clicked.
                if (idx.isValid()) mfG->setCurrentCell(idx.row(), idx.column());
            }
            if (m->button() == Qt::RightButton && model_->bEdit) {
                fmenu& menu = fmenu::instance();
                const QString r = QString::number(grid_->row());
                menu.mnuRemove->setText(QStringLiteral("移除第") + r + QStringLiteral("行"));
                menu.mnuInser->setText(QStringLiteral("在第") + r + QStringLiteral("行前插入行"));
                setActiveDocument(this);
                frmActive = this;
                menu.mnuCGJH->exec(m->globalPosition().toPoint());
            }
            // Called even if the cell has not changed, since a click on the cell already current
            // gives no change signal and a hidden editor would not return.
            EnterCell();
            // A press on the marker ends here; one on the table goes on to it.
            return watched == Img;
        }
        return false;
    }
    const CellEditor kind = kindOf(w);
    if (kind == CellEditor::None) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return editorKey(w, kind, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // The code is looked up when a key has changed it: the release of
        // a key that closed a message box (Enter, Esc, Space) changes
        // nothing and does not ask again.
        if (kind == CellEditor::Code && txtBianMa->text().size() > 3 && !k->isAutoRepeat() &&
            txtBianMa->text() != lookedUp_) {
            // Noted before the lookup, so that a message it brings up cannot lead to a second
            // lookup of the same text. Codes are tried from the fourth character on: typing 1001
            // looks up once, after the last digit.
            lookedUp_ = txtBianMa->text();
            if (model_->FindYaoPingZiLiao(QStringLiteral("编号"), txtBianMa->text())) model_->CeckMoney();
        } else if (kind == CellEditor::Number) {
            // On release the box already holds the new text, so the row is calculated first and
            // the totals follow from it.
            numberKeyUp(grid_->row());
            model_->CeckMoney();
        } else if (kind == CellEditor::Unit) {
            unitChosen();
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (kind == CellEditor::Code || kind == CellEditor::Name) {
            // A double click opens the same dialog as the + key; the flag records which of the two
            // it was.
            openPickFromGrid(kind, false);
            return true;
        }
        return false;
    case QEvent::FocusOut: {
        // Only a move to another control of this window leaves the editor: a
        // message box or another window taking the focus does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        // Only the expiry check refuses, so the focus goes back to txtGuiGe. It waits for the
        // event loop, because the present focus change is still under way and would override it.
        if (w->isVisible() && !syncing_ && !leaveEditor(grid_->col()))
            QTimer::singleShot(0, txtGuiGe, [this] { txtGuiGe->setFocus(); });
        return false;
    }
    default:
        return false;
    }
}

}  // namespace jxc
