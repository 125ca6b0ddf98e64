/*
 * Builds the sales window, connects its controls to the line model and switches it between
 * browsing, adding and editing. A move of the header cursor runs through Dta_Reposition to
 * showCursorSale, where the model loads the sale and the labels and grid are brought in step.
 * Typed text goes the other way, from the floating editors into model.lines. The constructor
 * relies on a fixed order: the controls are built first, then wired, then the data is loaded. The
 * flags bLoaded, model.bEdit and syncing_ keep the handlers from answering changes made by the
 * window itself.
 */
#include "documents/sales/fCHSalePX.h"

#include "common/CommandButton.h"
#include "common/CutCellTips.h"
#include "common/TextsFromStart.h"
#include "common/ColumnFit.h"
#include "common/DateBox.h"
#include "common/FormScale.h"
#include "common/GridSettings.h"
#include "common/GridWidths.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Validators.h"
#include "documents/sales/SaleModes.h"
#include "documents/sales/SaleTableModel.h"
#include "masterdata/DataNavigator.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "platform/Prompter.h"
#include "printing/CashDrawer.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

namespace jxc {

namespace {

// A guarded pointer: it turns null by itself when the window is destroyed, so code that asks for
// the window later gets null and not a stale address.
QPointer<fCHSalePX> g_sales;

const QString kLeaveWarning =
    QStringLiteral("正在增加或修改数据时,必须更新完再执行其它操作或退出!您可以按下‘取消’或‘确定’按扭。");
const QString kTipText = QStringLiteral(
    "提示：缺省状态下一直回车直至弹出检索窗口,在编码列或名称列键入\"+\"或双击此列弹出检索药品窗口；在表格点击右键选择‘移除行’等操作；F4打开POS钱箱。");
const QString kGridTip = QStringLiteral("缺省状态下一直回车直至弹出检索窗口或在名称列键入药品名称关健字回车检索药品！");

// Left, top, width and height are in twips. The widget comes back with its own type, so the result
// can be assigned straight to a member.
template <typename W>
W* at(W* w, QWidget* parent, const char* name, int left, int top, int width, int height) {
    return placeTwips(w, parent, QString::fromLatin1(name), left, top, width, height);
}

// Captions carry no object name and share one height, 285 twips. The result is kept only where a
// caption must later be hidden or shown.
QLabel* labelAt(QWidget* parent, const QString& text, int left, int top, int width = 900) {
    return placeTwips(new QLabel(text), parent, QString(), left, top, width, 285);
}

// The window sees every key first: F4 opens the cash drawer whichever of its
// controls has the focus, and the key then goes on to that control.
class F4Filter : public QObject {
public:
    // The window is the parent, so the filter goes away with it; Qt then drops the filter from the
    // application too.
    explicit F4Filter(fCHSalePX* w) : QObject(w), w_(w) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // An application-wide filter also sees events for objects that are not widgets. The widget
        // test must pass before the cast below is valid.
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Comparing top-level windows leaves F4 alone while it is typed in another window or in a
        // dialog over this one.
        if (k->key() != Qt::Key_F4 || static_cast<QWidget*>(watched)->window() != w_) return false;
        // A key travels up through the parents: act once per key press.
        if (k == last_ && k->timestamp() == lastTime_) return false;
        // The pointer is kept for comparison and is not dereferenced later. The address alone
        // would not do, because a later key event can be created at the same address; the
        // timestamp tells the two apart.
        last_ = k;
        lastTime_ = k->timestamp();
        w_->F4();
        return false;
    }

private:
    fCHSalePX* w_;
    const QKeyEvent* last_ = nullptr;
    quint64 lastTime_ = 0;
};

}  // namespace

fCHSalePX* fCHSalePX::instance() { return g_sales; }

fCHSalePX::fCHSalePX(QWidget* parent) : QDialog(parent) {
    // Set before the hook below is installed. The hook captures nothing and reads g_sales on each
    // call, so it answers false once the window is gone.
    g_sales = this;
    // The batch chooser offers the retail price in retail mode.
    fAddToGrdSel::hookRetailMode = [] { return g_sales && g_sales->cek->isChecked(); };
    setObjectName(QStringLiteral("fCHSalePX"));
    setWindowTitle(saleConfig().caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsToPixels(12000), twipsToPixels(9000));
    // Paired with the decrement in the destructor.
    ++iOpenForms;
    qApp->installEventFilter(new F4Filter(this));
    // The order matters: buildGrid ends with ClearForm, which writes the total labels made by
    // buildHeader, and wire uses controls from all three builders.
    buildHeader();
    buildGrid();
    buildButtons();
    wire();
    InitForm(this);
    // The grid's least row height, 305 twips of the design screen, grows with the window.
    const double fy = scaleFactors(this).y();
    // Twips become pixels first, then take the window's vertical factor; rounding comes last.
    const auto scaled = [fy](int twips) { return int(std::lround(twipsToPixels(twips) * fy)); };
    mfG->verticalHeader()->setMinimumSectionSize(scaled(305));
    mfG->verticalHeader()->setDefaultSectionSize(scaled(305));
    // The floating editors, sized like the grid's rows.
    txtBianMa->setFixedHeight(scaled(216) + 2);
    // The editors are lower than a row (216 twips plus 2 pixels against 305 twips); EnterCell
    // centres them by half of the difference.
    txtMingCheng->setFixedHeight(scaled(216) + 2);
    txtMoney->setFixedHeight(scaled(204) + 2);
    model.setMode(DocMode::Browse);
    // cek starts unchecked, so this call goes straight to the layout code. No toggled signal would
    // otherwise apply the wholesale layout at the start.
    setRetail(false);
    // A failed load is reported and the window still opens.
    try {
        if (pnlStatus) pnlStatus->setText(QStringLiteral("正在加载中，请稍候..."));
        if (g_rsKF) KFCboFill(cboKF);
        if (g_rsKeHu) BanHaoCboFill(cboKeHu, *g_rsKeHu);
        loadAll();
        // Shows the sale unconditionally, whatever the cursor moves in loadAll have already put on
        // show.
        DoSplash();
        if (pnlStatus) pnlStatus->setText(QStringLiteral("就绪"));
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Fitted widths, or those the operator set; the first document is shown already.
    widths_->fit();
    widths_->reload();
}

// Members are destroyed before the base class deletes the child widgets, so the model goes while
// the table and grid still exist. Dropping the callbacks here keeps a late change of the lines
// from reaching a window already half taken down.
fCHSalePX::~fCHSalePX() {
    --iOpenForms;
    model.lines.onReset = nullptr;
    model.lines.onCell = nullptr;
    model.lines.onCurrent = nullptr;
}

void fCHSalePX::buildHeader() {
    lblBack = at(new QLabel, this, "lblBack", 105, 105, 10350, 7170);
    lblBack->setFrameShape(QFrame::Panel);
    lblBack->setFrameShadow(QFrame::Sunken);
    const QColor colours[3] = {Qt::black, Qt::darkGreen, Qt::blue};
    // Three copies of the title, each 15 twips further right and down (left edges 3900, 3915 and
    // 3930), give a shadow. The transparent backgrounds let the lower copies show, and the blue
    // one, made last, lies on top.
    for (int i = 0; i < 3; ++i) {
        lblTitle[i] = at(new QLabel(saleConfig().title), this, "lblTitle", 3900 + 15 * i, 180 + 15 * i, 3600, 450);
        QFont f(QStringLiteral("黑体"));
        f.setPointSizeF(15.75);
        f.setBold(true);
        f.setUnderline(true);
        lblTitle[i]->setFont(f);
        lblTitle[i]->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(colours[i].name()));
    }
    labelAt(this, QStringLiteral("日期"), 240, 720, 500);
    auto* date = at(new DateBox, this, "dtpDate", 720, 690, 1500, 315);  // Tab leaves it at once
    date->setEmptyDate(DocModel::emptyDate());  // a new sale's date: empty until the save sets today
    dtpDate = date;
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDate->setCalendarPopup(true);
    labelAt(this, QStringLiteral("单号"), 2400, 720, 500);
    txtDanHao = at(new QLineEdit, this, "txtDanHao", 2880, 690, 1800, 315);
    labelAt(this, QStringLiteral("提货库房"), 4860, 720, 900);
    cboKF = at(new QComboBox, this, "cboKF", 5700, 690, 1900, 315);
    makeEntryCombo(cboKF);
    cboKF->setToolTip(QStringLiteral("新增单据时请键入或选择库房编号"));
    labelAt(this, QStringLiteral("客户"), 7780, 720, 500);
    cboKeHu = at(new QComboBox, this, "cboKeHu", 8280, 690, 2100, 315);
    makeEntryCombo(cboKeHu);
    cboKeHu->setToolTip(QStringLiteral("新增单据时请键入或选择客户编号"));

    labelAt(this, QStringLiteral("制单人:"), 240, 5760);
    txtYaoPingKaiJi = at(new QLineEdit, this, "txtYaoPingKaiJi", 1080, 5730, 1800, 315);
    labelAt(this, QStringLiteral("发货人:"), 3150, 5760);
    txtCangGuanYuan = at(new QLineEdit, this, "txtCangGuanYuan", 3990, 5730, 1800, 315);
    labelAt(this, QStringLiteral("签收人:"), 6060, 5760);
    txtQingLingRen = at(new QLineEdit, this, "txtQingLingRen", 6900, 5730, 1800, 315);
    labelAt(this, QStringLiteral("备 注:"), 240, 6150);
    txtBeiZhu = at(new QLineEdit, this, "txtBeiZhu", 1080, 6120, 5600, 315);
    lblRMB = at(new QLabel(QStringLiteral("￥:")), this, "lblRMB", 6900, 6150, 3300, 285);
    QFont big = lblRMB->font();
    big.setBold(true);
    big.setPointSizeF(12);
    lblRMB->setFont(big);
    lblChuKuSumCap = labelAt(this, QStringLiteral("金额合计:"), 240, 6540);
    lblChuKuSum = at(new QLabel, this, "lblChuKuSum", 1080, 6540, 1800, 285);
    lblJiaoLai = labelAt(this, QStringLiteral("交来:"), 3150, 6540);
    txtJiaoLai = at(new QLineEdit, this, "txtJiaoLai", 3990, 6510, 1800, 315);
    lblZhaoShu = labelAt(this, QStringLiteral("找赎:"), 6060, 6540);
    txtZhaoShu = at(new QLineEdit, this, "txtZhaoShu", 6900, 6510, 1800, 315);
    txtZhaoShu->setReadOnly(true);
    // These two stay hidden; showTotals still writes totals 0 and 2 into them, so their text can
    // be read.
    lblRuKuSum = at(new QLabel, this, "lblRuKuSum", 0, 0, 10, 10);
    lblMoney = at(new QLabel, this, "lblMoney", 0, 0, 10, 10);
    lblRuKuSum->hide();
    lblMoney->hide();
    labelAt(this, QStringLiteral("状 态:"), 240, 6900, 700);
    Dta = at(new DataNavigator, this, "Dta", 960, 6870, 4200, 330);
    cek = at(new QCheckBox(QStringLiteral("零售方式")), this, "cek", 5400, 6900, 1300, 285);
    cek->setToolTip(QStringLiteral(
        "选中零售方式则在检索窗口中销售数量以散量单位计，并且单据打印为窄幅POS小票的形式。"));
    cekCol = at(new QCheckBox(QStringLiteral("显示所有列")), this, "cekCol", 6900, 6900, 1500, 285);
    lblTip = at(new QLabel(kTipText), this, "lblTip", 240, 7800, 10200, 450);
    lblTip->setWordWrap(true);
    for (QLineEdit* e : {txtJiaoLai}) installNumKeyFilter(e);
    const std::pair<const char*, QWidget*> bound[] = {
        {"txtDanHao", txtDanHao}, {"dtpDate", dtpDate}, {"cboKF", cboKF}, {"cboKeHu", cboKeHu},
        {"txtYaoPingKaiJi", txtYaoPingKaiJi}, {"txtCangGuanYuan", txtCangGuanYuan},
        {"txtQingLingRen", txtQingLingRen}, {"txtBeiZhu", txtBeiZhu}, {"txtJiaoLai", txtJiaoLai},
        {"txtZhaoShu", txtZhaoShu}};
    // The model reaches the header boxes by these names and gets plain pointers; fields_ owns the
    // objects behind them and must not be emptied while the model uses them.
    for (const auto& [name, w] : bound) {
        fields_.push_back(std::make_unique<WidgetField>(w));
        model.bindField(QString::fromLatin1(name), fields_.back().get());
    }
}

void fCHSalePX::buildGrid() {
    mfG = at(new QTableView, this, "mfG", 210, 1110, 10140, 4500);
    setGridTag(mfG, saleConfig().gridTag);
    table_ = new SaleTableModel(model.lines, this);
    mfG->setModel(table_);
    // A long name, 规格 or batch widens its column (the window outlives no line).
    connect(table_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int r = from.row(); r <= to.row(); ++r)
            for (int c = from.column(); c <= to.column(); ++c)
                widenColumnForText(mfG, c, table_->index(r, c).data().toString());
    });
    connect(table_, &QAbstractItemModel::modelReset, this, [this] { widenColumnsForTexts(mfG); });
    widths_ = new GridWidths(mfG, SaleLines::formatString());
    widths_->afterDrag = [this] {
        if (model.bEdit && Img->isVisible()) EnterCell();  // the editor over its cell's new place
    };
    tipCutCells(mfG);
    mfG->verticalHeader()->hide();
    // A double-click or typing opens no editor of the view's own; editing goes through the three
    // floating line edits below.
    mfG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mfG->setSelectionMode(QAbstractItemView::SingleSelection);
    mfG->setSelectionBehavior(QAbstractItemView::SelectItems);
    mfG->setToolTip(kGridTip);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    // As children of the viewport the editors share its coordinates, so EnterCell can use the
    // rectangle visualRect returns as it is. The event filter sends their keys, focus changes and
    // double-clicks to this window's eventFilter.
    for (QLineEdit** e : {&txtBianMa, &txtMingCheng, &txtMoney}) {
        *e = new QLineEdit(mfG->viewport());
        (*e)->setFrame(false);
        (*e)->setFont(f);
        (*e)->setStyleSheet(QStringLiteral("color: rgb(0,0,192)"));
        (*e)->hide();
        (*e)->installEventFilter(this);
    }
    txtBianMa->setObjectName(QStringLiteral("txtBianMa"));
    txtMingCheng->setObjectName(QStringLiteral("txtMingCheng"));
    txtMoney->setObjectName(QStringLiteral("txtMoney"));
    // Quantity and price take numbers only, typed or pasted; the batch number any text.
    installNumKeyFilter(txtMoney)->setActive([this] { return model.lines.col() != salecol::Batch; });
    // The marker of the current row; EnterCell lays it over column 0 of that row.
    Img = new QLabel(mfG->viewport());
    Img->setObjectName(QStringLiteral("Img"));
    Img->setText(QStringLiteral("▶"));
    Img->setAlignment(Qt::AlignCenter);
    Img->hide();
    // Presses and double-clicks on the cells are handled in eventFilter and do not reach the view.
    mfG->viewport()->installEventFilter(this);
    // The model's callbacks are set later, in wire, so ClearForm's own call of showTotals is what
    // fills the labels here.
    ClearForm();
}

void fCHSalePX::buildButtons() {
    const auto& texts = saleConfig().commands;
    // This array, the names below, the texts of saleConfig() and the array in SetEditState are
    // matched by index. A command moved in one must be moved in all, or a button gets another's
    // caption or state.
    QPushButton** buttons[] = {&cmdNew,    &cmdCancel, &cmdEdit, &cmdDelete,   &cmdChongXiao, &cmdFindBanHao,
                               &cmdFind,   &cmdAll,    &cmdList, &cmdPrintSet, &cmdPrint,     &cmdPreview};
    const char* names[] = {"cmdNew",  "cmdCancel", "cmdEdit", "cmdDelete",   "cmdChongXiao", "cmdFindBanHao",
                           "cmdFind", "cmdAll",    "cmdList", "cmdPrintSet", "cmdPrint",     "cmdPreview"};
    // Buttons stand 600 twips apart from 150 down: the first at 150, the second at 750, the
    // twelfth at 6750.
    for (int i = 0; i < kDocCommandCount; ++i) {
        *buttons[i] = commandButton(this, names[i], texts[size_t(i)].caption, texts[size_t(i)].tooltip);
        (*buttons[i])->setGeometry(rectFromTwips(10575, 150 + 600 * i, 1275, 480));
    }
    cmdNew->setDefault(true);
    cmdDelete->setEnabled(false);
}

void fCHSalePX::wire() {
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdChongXiao, &QPushButton::clicked, this, [this] { cmdChongXiao_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdFindBanHao, &QPushButton::clicked, this, [this] { cmdFindBanHao_Click(); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { loadAll(); });
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(false); });
    connect(cmdPrintSet, &QPushButton::clicked, this, [this] { cmdList_Click(true); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(false); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPrint_Click(true); });
    connect(cek, &QCheckBox::toggled, this, [this](bool on) { setRetail(on); });
    connect(cekCol, &QCheckBox::toggled, this, [this](bool on) { widths_->setShowAll(on); });
    connect(&Dta->data(), &DataControl::reposition, this, [this] { Dta_Reposition(); });
    // textChanged also fires when code changes the box, as when showCursorSale clears it, so the
    // change is worked out again then too.
    connect(txtJiaoLai, &QLineEdit::textChanged, this, [this] {
        const SaleChange c = saleChange(txtJiaoLai->text(), lblChuKuSum->text());
        txtZhaoShu->setText(c.text);
        txtZhaoShu->setStyleSheet(c.red ? QStringLiteral("color: rgb(255,0,0)") : QStringLiteral("color: black"));
    });
    for (QComboBox* c : {cboKF, cboKeHu}) {
        installNumKeyFilter(c, {}, PasteRule::Keys);
        if (c->lineEdit()) {
            // textEdited reports typing only. Text that code puts into the box, such as a
            // completed entry, does not start another search.
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [c] { CboAutoFind(c); });
            // Lets eventFilter see the box lose the focus, when CboSplit cuts the entry down to
            // the warehouse code or the customer name.
            c->installEventFilter(this);
        }
    }
    model.onTotals = [this] { showTotals(); };
    model.onHideEditors = [this] {
        CltVisible(false);
        Img->hide();
    };
    model.onGridCheckFailed = [this] { EnterCell(); };
    // A cleared grid (a new sale, a stored one shown) takes the widths the
    // operator set again and shows its first column.
    model.onGridCleared = [this] { widths_->reload(); };
    model.onTip = [this](const QString& t) { lblTip->setText(t); };
    model.onNoLines = [this] { openPickDialog(); };
    // The lines and the view each report their current cell to the other. syncing_ breaks the
    // circle: while one side is being set, the answer from the other is ignored.
    model.lines.onCurrent = [this] { syncCurrent(); };
    connect(mfG->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (syncing_ || !i.isValid()) return;
        syncing_ = true;
        model.lines.setRow(i.row() + 1);
        model.lines.setCol(i.column());
        syncing_ = false;
        // Called after syncing_ is cleared, so the editor is placed once, for the final row and
        // column, and not after each of the two setters.
        EnterCell();
    });
    // A reset of the rows (a row added or removed, the grid cleared) leaves
    // the view without a current cell; it takes the lines' current cell again
    // (without the editors, which the next move of the cell brings up).
    connect(table_, &QAbstractItemModel::modelReset, this, [this] {
        if (!syncing_) showLinesCell();
    });
    // The editor and marker were placed for the old scroll position, so they are hidden; the next
    // EnterCell places them again.
    connect(mfG->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        CltVisible(false);
        Img->hide();
    });
    connect(mfG->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        CltVisible(false);
        Img->hide();
    });
    // Each change of text is written to the current line at once. EnterCell blocks the signal
    // while it loads a cell, so showing an editor does not count as a change.
    for (QLineEdit* e : {txtBianMa, txtMingCheng, txtMoney})
        connect(e, &QLineEdit::textChanged, this, [this, e] { editorChanged(e); });
}

QString fCHSalePX::warehouse() const { return cboKF->currentText(); }

QString fCHSalePX::partyText() const { return cboKeHu->currentText(); }

// Total 1 is shown twice: with the currency sign in lblRMB, and bare in lblChuKuSum, whose text
// the tendered-money handler passes to saleChange.
void fCHSalePX::showTotals() {
    lblRuKuSum->setText(model.totalText(0));
    lblChuKuSum->setText(model.totalText(1));
    lblMoney->setText(model.totalText(2));
    lblRMB->setText(QStringLiteral("￥：") + model.totalText(1));
}

void fCHSalePX::setRetail(bool retail) {
    // When the box differs, ticking it fires toggled, which calls this method again with both
    // equal. The code below thus runs once, whether the operator or a caller made the switch.
    if (cek->isChecked() != retail) return cek->setChecked(retail);  // toggled comes back here
    model.retail = retail;
    const SaleModeView v = saleModeView(retail);
    for (QWidget* w : std::initializer_list<QWidget*>{lblChuKuSumCap, lblChuKuSum})
        w->setVisible(v.showTotal);
    lblJiaoLai->setVisible(v.showTendered);
    txtJiaoLai->setVisible(v.showTendered);
    lblZhaoShu->setVisible(v.showChange);
    txtZhaoShu->setVisible(v.showChange);
    QRect r = lblTip->geometry();
    // QRect::bottom() is the last row inside the rectangle (top 0, height 10 gives 9), hence the +
    // 1. moveTop keeps the label's size.
    r.moveTop(lblBack->geometry().bottom() + 1 + twipsToPixels(v.tipBelowTwips));
    lblTip->setGeometry(r);
}

void fCHSalePX::ControlsEnabled(bool bEnabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtDanHao, dtpDate, cboKeHu, txtBeiZhu, cboKF, txtQingLingRen,
                                                      txtCangGuanYuan, txtYaoPingKaiJi, txtJiaoLai})
        w->setEnabled(bEnabled);
    // The cursor can be moved only while the boxes are locked, so a sale being typed is not left
    // by way of the navigator.
    Dta->setEnabled(!bEnabled);
}

void fCHSalePX::SetEditState(int iState) {
    // The number is cast unchecked; callers must pass a value of DocMode.
    const DocMode mode = DocMode(iState);
    // Must come first: model.commands below is given only the row count and takes the mode from
    // the model.
    model.setMode(mode);
    ControlsEnabled(mode != DocMode::Browse);
    // With no recordset open the window counts as having no rows.
    const bool hasRows = Dta->recordset() && Dta->recordset()->recordCount() > 0;
    if (mode == DocMode::Adding) Dta->setCaption(QStringLiteral("正在增加记录..."));
    if (mode == DocMode::Editing) Dta->setCaption(QStringLiteral("正在修改记录..."));
    if (mode == DocMode::Browse) {
        ShowDtaCaption(Dta->data(), sFindCaption);
        CltVisible(false);
        Img->hide();
        // With no sale under the cursor nothing would replace what was typed, so it is cleared
        // here.
        if (!hasRows) DoClear();
        model.ClearTag();
    }
    const CommandStates s = model.commands(hasRows);
    QPushButton* buttons[] = {cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdChongXiao, cmdFindBanHao,
                              cmdFind, cmdAll, cmdList, cmdPrintSet, cmdPrint, cmdPreview};
    for (int i = 0; i < kDocCommandCount; ++i) {
        buttons[i]->setEnabled(s[size_t(i)].enabled);
        buttons[i]->setText(s[size_t(i)].caption);
    }
    // The loop may just have enabled it. wire connects no handler to this button, so it is
    // switched off again in every mode.
    cmdDelete->setEnabled(false);
    if (mode == DocMode::Browse) {
        // Done after the loop, because a button that is still disabled would not take the focus.
        cmdNew->setFocus();
        showTextsFromStart(this);  // what was typed and saved, from its start too
    }
}

void fCHSalePX::ClearForm() {
    model.ClearForm();
    model.lines.setCaptions();
    showTotals();
}

void fCHSalePX::DoClear() {
    model.DoClear();  // the widths as the operator set them again (onGridCleared)
    model.lines.setCaptions();
}

void fCHSalePX::SetFistColNum() {
    model.SetFistColNum();
    CltVisible(false);
    Img->hide();
}

void fCHSalePX::loadAll() {
    sFindCaption.clear();
    try {
        // While this is false Dta_Reposition returns at once, so cursor events during the opening
        // load nothing.
        bLoaded = false;
        Dta->data().open(g_db, QStringLiteral("SELECT * FROM \"货品销售\" ORDER BY \"日期\""));
        bLoaded = true;
        if (Recordset* rs = Dta->recordset(); rs && rs->recordCount() > 0) {
            // Repositions count again by now. The cursor ends on the first row, the sale with the
            // earliest date.
            Dta->data().moveLast();
            Dta->data().moveFirst();
        }
    } catch (const DbError& e) {
        if (e.number() == err::NoCurrentRecord) return DbErrorQuit();
        ShowErr(e, false);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Repeated for the case that opening threw after the flag was lowered; left false, it would
    // make Dta_Reposition ignore later moves.
    bLoaded = true;
    SetEditState(0);
}

void fCHSalePX::Dta_Reposition() {
    // A move of the cursor must not overwrite a sale being typed. locate raises bEdit for a moment
    // to use this same test.
    if (model.bEdit || !bLoaded) return;
    try {
        ShowDtaCaption(Dta->data(), sFindCaption);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Runs even if the caption failed; a sale already on show is not loaded again.
    showCursorSale(true);
}

void fCHSalePX::DoSplash() { showCursorSale(false); }

void fCHSalePX::showCursorSale(bool unlessShown) {
    try {
        const DocModel::CursorShow s = model.showUnderCursor(Dta->data(), unlessShown);
        // Leaving here keeps the money tendered and the change as they stand, since the same sale
        // is still on show.
        if (s == DocModel::CursorShow::Unchanged) return;
        // Moved on past sales voided elsewhere: the count of those left.
        if (s == DocModel::CursorShow::MovedOn) ShowDtaCaption(Dta->data(), sFindCaption);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        // After a failure the window shows an empty document and not a half-loaded one; the steps
        // below then run for it as well.
        ClearForm();
    }
    model.lines.setCaptions();
    txtJiaoLai->clear();
    // Cleared second: emptying the tendered box can fire the handler that writes a new text here.
    txtZhaoShu->clear();
    showTotals();
    showTextsFromStart(this);
}

void fCHSalePX::DoCancelUpdate() { SetEditState(0); }

// Moves the cursor without showing the sale; a caller that wants it on show must call DoSplash or
// showCursorSale afterwards. False when no recordset is open or the number is not found.
bool fCHSalePX::locate(const QString& danHao) {
    Recordset* rs = Dta->recordset();
    if (!rs) return false;
    const bool was = model.bEdit;
    model.bEdit = true;  // the reposition handler stays idle
    const bool found = rs->findFirstText(QStringLiteral("单号"), danHao, Recordset::TextMatch::Equal);
    // Put back to its former value, not to false, so that a search made during editing does not
    // end the editing.
    model.bEdit = was;
    return found;
}

bool fCHSalePX::QueryUnload() {
    if (model.bEdit) {
        prompter().msgBox(kLeaveWarning, Buttons::OK, Icon::Exclamation);
        return false;
    }
    // Widths that cannot be saved must not keep the window open, so an error here is dropped.
    try {
        widths_->save();
    } catch (...) {
    }
    // Asked last, so an operator still editing sees the warning without first being asked about
    // leaving.
    return saleExitAllowed();
}

bool fCHSalePX::queryClose() { return QueryUnload(); }

void fCHSalePX::closeEvent(QCloseEvent* e) {
    // On a refusal nothing has been taken down yet and the window goes on as before.
    if (!closeAllowed()) return e->ignore();
    // The pick dialog acts on this window, so it is unloaded first.
    fAddToGrdSale::unload();
    bLoaded = false;
    // The base version is called directly; reject() is overridden to call close() and would lead
    // back here.
    QDialog::done(QDialog::Rejected);  // ends a modal showing
    e->accept();
}

// Every way out (Esc aside, which does nothing here) goes through the closing rules.
void fCHSalePX::reject() { close(); }

void fCHSalePX::changeEvent(QEvent* e) {
    // The event also arrives when the window loses the activation, and then it must not register
    // itself as the active document.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        frmActive = this;
        setActiveDocument(this);
    }
    QDialog::changeEvent(e);
}

void fCHSalePX::keyPressEvent(QKeyEvent* e) {
    // QDialog would turn Esc into reject(), which closes this window. Other keys keep its
    // handling, such as Enter pressing the default button.
    if (e->key() == Qt::Key_Escape) return e->ignore();  // Esc does not close the window
    QDialog::keyPressEvent(e);
}

void fCHSalePX::F4() {
    // Called from within an event filter, and Qt does not support exceptions passing through its
    // event handling, so a failing port ends in a message here.
    try {
        OpenCashDrawer();
    } catch (const std::exception& e) {
        prompter().msgBox(QString::fromStdString(e.what()) + QStringLiteral(",打开端口出错。"), Buttons::OK,
                          Icon::Exclamation);
    }
}

}  // namespace jxc
