/*
 * Runs the goods pick dialog: text typed in txtEnter is looked up in the catalogue, a hit fills
 * the detail, unit, price and stock controls, and repeated Enter presses carry it through a chain
 * of checks into a line of the target's grid. Keys and focus changes come in through one event
 * filter, which keeps focus_ as the dialog's own record of where the operator is. bFound, bUnitOK,
 * bBatchPick and the tag on txtEnter remember how far the current entry has come; lookUpTyped,
 * ClearTag and afterLine reset them in part. Controls must exist before applyLayout and
 * finishSetup run, since both find them among the dialog's children.
 */
#include "picking/PickCore.h"

#include "common/FormScale.h"
#include "data/DocGrid.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "data/StockLedger.h"
#include "data/Validators.h"
#include "picking/DetailRows.h"
#include "picking/fAddToGrdSel.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace jxc {

namespace {

// Tag value that batchStep puts on txtEnter once a batch is chosen. enterOnGoods then skips the
// chooser until ClearTag empties the tag.
const QString kT = QStringLiteral("T");

// The object name matters as much as the text: applyLayout and layoutDetails find the labels by
// it.
QLabel* label(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, double points) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // QFont's constructor takes a whole point size, so 1 is only a placeholder; setPointSizeF
    // below sets the real one, which may be fractional, such as 10.5.
    e->setFont(QFont(QStringLiteral("宋体"), 1, QFont::Bold));
    QFont f = e->font();
    f.setPointSizeF(points);
    e->setFont(f);
    return e;
}

void setColour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

}  // namespace

PickCore::PickCore(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("回车确定,按ESC键退出本窗口,空格键返回输入框"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lstBeiXuan = new QListWidget(this);
    lstBeiXuan->setObjectName(QStringLiteral("lstBeiXuan"));
    QPalette lp = lstBeiXuan->palette();
    lp.setColor(QPalette::Base, lp.color(QPalette::Button));
    lstBeiXuan->setPalette(lp);
    lblTip = label(this, QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Frame1 = new QGroupBox(QStringLiteral("备选货品详细资料"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    // Pairs each member pointer with its object name, so that one loop creates the label, stores
    // it in the member and names it alike.
    const struct {
        QLabel** member;
        const char* name;
    } values[] = {{&lblBianMa, "lblBianMa"},   {&lblMingCheng, "lblMingCheng"}, {&lblChanDi, "lblChanDi"},
                  {&lblPingYin, "lblPingYin"}, {&lblGuiGe, "lblGuiGe"},         {&lblZhenSanBi, "lblZhenSanBi"},
                  {&lblBaoZhang, "lblBaoZhang"}, {&lblKc, "lblKc"}};
    for (const auto& v : values) *v.member = label(Frame1, QString::fromLatin1(v.name));
    lblBaoZhang->setToolTip(QStringLiteral("中包装仅作为提供数量备注功能，不作为整散拆零的数量换算；"));
    lblEnter = label(this, QStringLiteral("lblEnter"), QStringLiteral("输入:"));
    txtEnter = lineEdit(this, QStringLiteral("txtEnter"), 10.5);
    txtEnter->setToolTip(QStringLiteral("在此键入药品编号或拼音码，或键入药品名称关键词加\"+\"进行模糊查找"));
    lblDanWeiCap = label(this, QStringLiteral("lblDanWeiCap"), QStringLiteral("单位:"));
    cboDanWei = new QComboBox(this);
    cboDanWei->setObjectName(QStringLiteral("cboDanWei"));
    lblValue = label(this, QStringLiteral("lblValue"), QStringLiteral("数量:"));
    txtValue = lineEdit(this, QStringLiteral("txtValue"), 10.5);
    lblRuKuJia = label(this, QStringLiteral("lblRuKuJia"), QStringLiteral("参考进价"));
    txtRuKuJia = lineEdit(this, QStringLiteral("txtRuKuJia"), 9);
    lblChuKuJia = label(this, QStringLiteral("lblChuKuJia"), QStringLiteral("参考售价"));
    txtChuKuJia = lineEdit(this, QStringLiteral("txtChuKuJia"), 9);
    for (QLineEdit* box : {txtValue, txtRuKuJia, txtChuKuJia}) addNumberBox(box);

    // textChanged also fires when the program sets a different text, so setInput and the insert in
    // eventFilter go through the same look-up as typing.
    connect(txtEnter, &QLineEdit::textChanged, this, &PickCore::lookUpTyped);
    // While ListCandidates clears and refills the list the current row can change; busy_ keeps
    // those changes from looking up goods.
    connect(lstBeiXuan, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!busy_) chooseCandidate(row);
    });
    // activated comes only from the operator's own choice, not from setCurrentIndex. showGoods can
    // therefore refill the box without running unitChanged.
    connect(cboDanWei, qOverload<int>(&QComboBox::activated), this, [this](int) { tryStep([this] { unitChanged(); }); });
}

PickCore::~PickCore() = default;

// ---- Building ---------------------------------------------------------------

void PickCore::addZeroStockBox(const QString& settingKey) {
    cek = new QCheckBox(QStringLiteral("列表中不显示库存为零货品："), this);
    cek->setObjectName(QStringLiteral("cek"));
    cek->setLayoutDirection(Qt::RightToLeft);
    cek->setToolTip(QStringLiteral("选中将在药品列表不显示库存为零的药品"));
    // Kept for saveSettings, which writes the box's state back under the same key on unload.
    cekKey_ = settingKey;
    tryStep([this] { cek->setChecked(settingNumber(QStringLiteral("System"), cekKey_) != 0); });
}

void PickCore::addNumberBox(QLineEdit* box) {
    installNumKeyFilter(box);
    numberBoxes_ << box;
}

QLabel* PickCore::frameCaption(const QString& name, const QString& text) { return label(Frame1, name, text); }

void PickCore::frameCaptions(std::initializer_list<std::pair<const char*, const char16_t*>> captions) {
    for (const auto& [name, text] : captions) frameCaption(QString::fromLatin1(name), QString::fromUtf16(text));
}

void PickCore::addBand(std::initializer_list<const char*> lineNames) {
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraBand"));
    band->setFrameShape(QFrame::Box);
    for (const char* name : lineNames) {
        auto* line = new QFrame(this);
        line->setObjectName(QString::fromLatin1(name));
        line->setFrameShape(QFrame::HLine);
    }
    band->lower();
}

void PickCore::placeBottomRight() {
    // Before the first show the frame's size is not known, so showEvent is asked to repeat the
    // placement.
    placeOnShow_ = !isVisible();
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect avail = screen->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at 0,
    // right() is 1919, and a frame 400 wide is put at x = 1520.
    move(avail.right() + 1 - frameGeometry().width(), avail.bottom() + 1 - frameGeometry().height() - twipsToPixels(300));
    keepOnScreen();
}

void PickCore::keepOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The corner is the screen's; the window with its frame stays within the
    // part of the screen that windows may use (a panel, a short screen).
    const QRect avail = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // Both shifts are zero or negative: a frame bottom at 1060 against a usable bottom of 1039
    // gives dy = -21. The max below keeps the top left corner on screen when the window is larger
    // than the usable area.
    const int dx = std::min(0, avail.right() - frame.right()), dy = std::min(0, avail.bottom() - frame.bottom());
    if (dx || dy) move(std::max(avail.left(), x() + dx), std::max(avail.top(), y() + dy));
}

void PickCore::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The frame around the window is known once it is shown: placed again with it.
    if (placeOnShow_) placeBottomRight();
    placeOnShow_ = false;
    // A window manager draws its frame a moment later.
    QTimer::singleShot(300, this, [this] { keepOnScreen(); });
}

void PickCore::applyLayout(const std::vector<LayoutItem>& items, int widthTwips, int heightTwips) {
    for (const LayoutItem& it : items) {
        const QString name = QString::fromUtf8(it.name);
        // The table may name the dialog itself as well as its children. The search goes down into
        // Frame1 too, where the geometry is relative to the frame. Names that match nothing are
        // skipped, so a table may list controls that a dialog does not create.
        QWidget* w = objectName() == name ? this : findChild<QWidget*>(name);
        if (w) w->setGeometry(rectFromTwips(it.left, it.top, it.width, it.height));
    }
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

// Call last in a derived constructor. The details rows are laid out on the scaled frame, and the
// size is fixed only after scaling. The event filter goes on the children that exist now; a
// control created later would get neither key routing nor focus tracking.
void PickCore::finishSetup() {
    ResizeForm(this);
    layoutDetails();
    setFixedSize(size());
    Frame1->raise();
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &PickCore::focusWindowChanged);
}

// The name, maker, 规格 and stock may take two lines (a stock of fifteen
// digits with its unit and warehouse is wider than the frame).
void PickCore::layoutDetails() {
    const auto caption = [this](const char* name) { return Frame1->findChild<QLabel*>(QString::fromLatin1(name)); };
    layoutDetailRows(Frame1, {{caption("capBianMa"), lblBianMa, 1},
                              {caption("capMingCheng"), lblMingCheng, 2},
                              {caption("capChanDi"), lblChanDi, 2},
                              {caption("capPingYin"), lblPingYin, 1},
                              {caption("capGuiGe"), lblGuiGe, 2},
                              {caption("capZhenSanBi"), lblZhenSanBi, 1},
                              {caption("capBaoZhang"), lblBaoZhang, 1},
                              {caption("capKc"), lblKc, 2}});
}

void PickCore::setDetail(QLabel* label, const QString& text) { setDetailText(label, text, label == lblBaoZhang); }

// ---- Showing a goods ----------------------------------------------------------

bool PickCore::FindYp(const QString& sField, const QString& sFind) {
    // Filled apart from goods_, so a miss leaves the former goods in place; callers must go by
    // bFound or the result, not by goods_. A look-up that throws counts as a miss.
    GoodsItem g;
    bool hit = false;
    try {
        hit = seekGoods(sField, sFind, &g);
    } catch (...) {
        hit = false;
    }
    if (!hit) {
        Frame1->hide();
        bFound = false;
        tryStep([this] { goodsMissing(); });
        return false;
    }
    Frame1->show();
    // Must come before showGoods, because showPrices and refreshStock read goods_ rather than the
    // argument.
    goods_ = g;
    // A failure while filling the controls is swallowed, and the goods still counts as found.
    tryStep([&] { showGoods(goods_); });
    bFound = true;
    // Drops the batch chosen for the former goods, so the next Enter starts with the chooser
    // again.
    ClearTag();
    return true;
}

void PickCore::fillDetails(const GoodsItem& g) {
    setDetail(lblBianMa, g.code);
    setDetail(lblMingCheng, g.name);
    setDetail(lblGuiGe, g.spec);
    setDetail(lblChanDi, g.maker);
    setDetail(lblZhenSanBi, g.ratioText);
    setDetail(lblBaoZhang, g.midPackText);
    setDetail(lblPingYin, g.approval);
}

// The order counts: showPrices and refreshStock work with the unit shown in cboDanWei, so the box
// must be filled and its index set first.
void PickCore::showGoods(const GoodsItem& g) {
    fillDetails(g);
    cboDanWei->clear();
    cboDanWei->addItem(g.wholeUnit);
    cboDanWei->addItem(g.looseUnit);
    // Entry 0 is the whole unit, entry 1 the loose one. A default that is not the whole unit
    // selects the loose one.
    cboDanWei->setCurrentIndex(defaultUnit(g) == g.wholeUnit ? 0 : 1);
    showPrices(unitText());
    refreshStock(true);
}

// The catalogue prices are per loose unit and are converted to the unit shown. A price that is not
// set leaves its box empty, which keeps it apart from a real price of 0.000.
void PickCore::showPrices(const QString& unit) {
    const auto put = [&](QLineEdit* box, double loosePrice, bool set) {
        if (set) showPrice(box, goodsPrice(loosePrice, unit), QStringLiteral("0.000"));
        else box->clear();
    };
    put(txtRuKuJia, goods_.purchase, goods_.purchaseSet);
    put(txtChuKuJia, goods_.sale, goods_.saleSet);
}

void PickCore::showPrice(QLineEdit* box, double figure, const QString& format) {
    box->setText(Format(figure, format));
    // After setText, because keepFigure stores the box's present text as the key to the figure.
    keepFigure(box, figure);
}

void PickCore::keepFigure(QLineEdit* box, double figure) { figures_.insert(box, {box->text(), figure}); }

// The box shows a rounded text, while the kept figure has the full precision. With 1.23456 shown
// as 1.235 this returns 1.23456; once the operator types 1.24 the texts differ and the result is
// 1.24.
double PickCore::boxFigure(QLineEdit* box) const {
    const auto kept = figures_.constFind(box);
    return kept != figures_.constEnd() && kept->first == box->text() ? kept->second : Val(box->text());
}

void PickCore::refreshStock(bool colour) {
    const QString unit = unitText();
    try {
        stock_ = GetKcShu(warehouseCode(), goods_.code, unit);
    } catch (...) {
        // A failed query counts as no stock, so stockStep and quantityStep treat it like an empty
        // warehouse.
        stock_ = 0;
    }
    setDetail(lblKc, stockText(stock_, unit, warehouseCode()));
    // Black for stock above zero, red for zero or less. Callers that pass false leave the former
    // colour, as the unit change does.
    if (colour) setColour(lblKc, stock_ > 0 ? Qt::black : Qt::red);
}

QString PickCore::unitText() const { return cboDanWei->currentText(); }

void PickCore::clearOnMiss() {
    txtRuKuJia->clear();
    txtChuKuJia->clear();
}

void PickCore::unitChanged() {
    showPrices(unitText());
    refreshStock(false);
    if (lblKc->text().isEmpty()) setDetail(lblKc, QStringLiteral("未指定库房"));
    // Empties the tag of a chosen batch, so the next Enter asks for the batch again under the new
    // unit.
    ClearTag();
}

void PickCore::chooseUnit(int index) {
    if (index < 0 || index >= cboDanWei->count()) return;
    // setCurrentIndex does not emit activated, so the work of a unit change has to be started here
    // by hand.
    cboDanWei->setCurrentIndex(index);
    tryStep([this] { unitChanged(); });
}

// Takes back what batchStep left behind: the tag that skips the chooser and the captions for
// actual prices. The text in the boxes stays.
void PickCore::ClearTag() {
    for (QWidget* w : {static_cast<QWidget*>(txtChuKuJia), static_cast<QWidget*>(txtRuKuJia),
                       static_cast<QWidget*>(txtEnter)})
        setWidgetTag(w, QString());
    lblRuKuJia->setText(QStringLiteral("参考进价"));
    lblChuKuJia->setText(QStringLiteral("参考售价"));
}

// ---- Typing and searching -------------------------------------------------------

void PickCore::setInput(const QString& text) { txtEnter->setText(text); }

void PickCore::lookUpTyped(const QString& text) {
    // The first hit ends the search, so a 拼音码 match wins over 编号, and that over 名称. Each miss on
    // the way runs goodsMissing, while clearOnMiss runs only when all three fail.
    const bool found = FindYp(QStringLiteral("拼音码"), text) || FindYp(QStringLiteral("编号"), text) ||
                       FindYp(QStringLiteral("名称"), text);
    if (!found) tryStep([this] { clearOnMiss(); });
    // New text starts a new entry: the unit stage is due again, and Enter in txtEnter may search
    // again.
    bUnitOK = false;
    bBatchPick = false;
}

bool PickCore::stockFilterApplies() { return true; }

void PickCore::ListCandidates() {
    const QString t = txtEnter->text();
    if (t.isEmpty()) return;
    busy_ = true;
    lstBeiXuan->clear();
    // Caption and colour are saved here and put back at the end, after a failed search as well.
    const QPalette keep = lblEnter->palette();
    const QString keepText = lblEnter->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    setColour(lblEnter, Qt::red);
    lblEnter->setText(QStringLiteral("稍候.."));
    // Lets the waiting caption be painted before the search blocks. User input is excluded, so a
    // second Enter cannot start another search inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        GoodsQuery q;
        q.text = t;
        // cek is null in dialogs that never called addZeroStockBox; their searches are not
        // filtered by stock.
        q.stockOnly = cek && cek->isChecked() && stockFilterApplies();
        q.warehouse = warehouseCode();
        q.limit = kMaxCandidates;
        for (const GoodsCandidate& c : searchGoods(q)) {
            auto* item = new QListWidgetItem(candidateText(c, spacedCandidates()), lstBeiXuan);
            // chooseCandidate looks the goods up by this code, so the visible text can be
            // formatted freely.
            item->setData(Qt::UserRole, c.code);
        }
    } catch (const std::exception& e) {
        // Rows added before the failure are dropped, so a partial list is not offered as the
        // result.
        lstBeiXuan->clear();
        ShowErr(e, false);
    }
    busy_ = false;
    QApplication::restoreOverrideCursor();
    // Enabled again before the focus moves: disabling the window took the
    // focus away, and a disabled control cannot take it.
    setEnabled(true);
    if (lstBeiXuan->count() > 0) {
        focusOn(lstBeiXuan, false);
        // Blocked so that setting the row does not itself run chooseCandidate. The direct call
        // below works even if row 0 was already current, when no change would be signalled.
        lstBeiXuan->blockSignals(true);
        lstBeiXuan->setCurrentRow(0);
        lstBeiXuan->blockSignals(false);
        chooseCandidate(0);
    } else if (focus_) {
        focus_->setFocus();
    }
    lblEnter->setPalette(keep);
    // If the saved caption was itself the waiting text, putting it back would leave the dialog
    // looking busy, so the plain caption is used.
    lblEnter->setText(keepText == QStringLiteral("稍候..") ? QStringLiteral("输入") : keepText);
}

void PickCore::chooseCandidate(int row) {
    // An emptied list reports row -1, for which item() returns null.
    QListWidgetItem* item = lstBeiXuan->item(row);
    if (!item) return;
    if (lstBeiXuan->currentRow() != row) {
        // Without the block the row change would come back here through the connected signal and
        // look the goods up twice.
        lstBeiXuan->blockSignals(true);
        lstBeiXuan->setCurrentRow(row);
        lstBeiXuan->blockSignals(false);
    }
    FindYp(QStringLiteral("编号"), item->data(Qt::UserRole).toString());
}

// ---- Activation and the edit flag ---------------------------------------------------

void PickCore::updateWarehouse() {
    PickTarget* t = target();
    // Without a target, or with one that has no warehouse, sKF keeps its last value.
    if (t && t->hasWarehouse()) sKF = t->warehouse();
}

void PickCore::refreshOnActivation() { refreshStock(false); }

void PickCore::activated() {
    // Read and cleared in one step, so a closed message box spares the focus for one activation
    // only.
    const bool keepFocus = std::exchange(backFromMessage_, false);
    // First, because the frame title and the stock figure below use the warehouse code.
    tryStep([this] { updateWarehouse(); });
    tryStep([this] {
        if (PickTarget* t = target()) t->hideCellEditors();
    });
    Frame1->setTitle(QStringLiteral("库房") + warehouseCode() + QStringLiteral("货品详细资料"));
    if (bFound) tryStep([this] { refreshOnActivation(); });
    // During a batch pick the edit flag and the focus belong to that stage. Returning from the
    // chooser must not throw the operator back to txtEnter.
    if (!bBatchPick) {
        tryStep([this] { holdEditFlag(); });
        if (!keepFocus) focusOn(txtEnter, false);
    }
    tryStep([this] { afterActivation(); });
}

void PickCore::deactivated() {
    if (!bBatchPick) tryStep([this] { releaseEditFlag(); });
}

void PickCore::holdEditFlag() {
    PickTarget* t = target();
    if (!t || !t->hasEditFlag()) return;
    QWidget* w = t->window();
    if (held_ && held_ != w) releaseEditFlag();
    // The old value is read only when the hold begins. If the flag was true, heldWas_ becomes true
    // and the flag false; reading it again on a later activation would record that false and lose
    // the true.
    if (held_ != w) {
        held_ = w;
        heldWas_ = t->editFlag();
    }
    t->setEditFlag(false);
}

void PickCore::releaseEditFlag() {
    if (!held_) return;
    PickTarget* t = target();
    // heldWas_ describes the held window alone, so it is written back only while the target is
    // still that window.
    if (t && t->window() == held_) t->setEditFlag(heldWas_);
    held_ = nullptr;
}

void PickCore::unloadDialog() {
    // Escape and closing the window can both lead here; the flag makes the second call do nothing.
    if (unloaded_) return;
    unloaded_ = true;
    bBatchPick = false;
    tryStep([this] { releaseEditFlag(); });
    tryStep([this] { saveSettings(); });
    hide();
    // Deferred deletion, because the call may come from one of the dialog's own event handlers,
    // which is still on the stack.
    deleteLater();
}

void PickCore::saveSettings() {
    if (cek && !cekKey_.isEmpty())
        saveSettingText(QStringLiteral("System"), cekKey_, cek->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- Keys and focus -------------------------------------------------------------

QList<QWidget*> PickCore::entryBoxes() const { return {txtValue, txtRuKuJia, txtChuKuJia}; }
QList<QWidget*> PickCore::spaceOnLeave() const { return {txtEnter, txtChuKuJia}; }
QList<QWidget*> PickCore::spaceOffOnEnter() const { return {txtEnter, txtValue, txtRuKuJia, txtChuKuJia}; }

void PickCore::focusEntered(QWidget* w) {
    focus_ = w;
    if (spaceOffOnEnter().contains(w)) bSpaceToInput = false;
}

// With the default lists, going from txtEnter to the candidate list leaves bSpaceToInput true,
// while going from txtEnter to txtValue sets it true and then false again as txtValue is entered.
void PickCore::focusLeft(QWidget* w) {
    if (spaceOnLeave().contains(w)) bSpaceToInput = true;
}

void PickCore::focusOn(QWidget* w, bool selectAll) {
    if (!w) return;
    // The bookkeeping is done here and not left to focus events, which do not arrive while the
    // window is hidden or inactive. Leaving comes before entering, so the box entered has the last
    // word on bSpaceToInput.
    if (focus_ != w) {
        if (focus_) focusLeft(focus_);
        focusEntered(w);
    }
    if (auto* e = qobject_cast<QLineEdit*>(w); e && selectAll) e->selectAll();
    w->setFocus();
}

void PickCore::keyEnter() {
    // Taken before the stages run, because they move the focus; enterInBox must see the box in
    // which Enter was pressed.
    QWidget* where = focus_;
    enterKeyDown(where);
    if (bFound) tryStep([this] { enterOnGoods(); }, reportEnterErrors());
    enterInBox(where);
}

void PickCore::enterInBox(QWidget* where) {
    // bBatchPick is set once the Enter has reached the batch stage, and the list is then not
    // searched anew.
    if (where == txtEnter && !bBatchPick) ListCandidates();
}

void PickCore::keyEscape() {
    // Resolved before the unload, and guarded in case the window is destroyed meanwhile.
    QPointer<QWidget> back;
    tryStep([&] {
        if (PickTarget* t = target()) back = t->window();
    });
    unloadDialog();
    // The document window takes the activation back, whatever window the
    // platform would activate next.
    if (back && back->isVisible()) back->activateWindow();
}

void PickCore::keySpace() {
    if (bSpaceToInput) focusOn(txtEnter, true);
    if (spaceClearsUnit()) bUnitOK = false;
}

void PickCore::keyArrow(int) {
    if (lstBeiXuan->count() > 0) focusOn(lstBeiXuan, false);
}

void PickCore::keyChar(QChar) {
    if (charsReturnToInput() && bSpaceToInput) focusOn(txtEnter, false);
}

bool PickCore::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) activated();
    else if (e->type() == QEvent::WindowDeactivate) deactivated();
    else if (e->type() == QEvent::WindowBlocked && isOwnMessage(QApplication::activeModalWidget()))
        backFromMessage_ = true;
    return QDialog::event(e);
}

bool PickCore::isOwnMessage(const QWidget* w) const {
    return qobject_cast<const QMessageBox*>(w) && w->parentWidget() && w->parentWidget()->window() == this;
}

void PickCore::focusWindowChanged() {
    // Another window than this dialog and its messages: coming back from it
    // is an activation of its own.
    QWidget* now = QApplication::activeWindow();
    // No active window at all leaves the flag alone, as that can be the moment between a message
    // closing and the dialog becoming active.
    if (now && now != this && !isOwnMessage(now)) backFromMessage_ = false;
}

void PickCore::closeEvent(QCloseEvent* e) {
    unloadDialog();
    e->accept();
}

bool PickCore::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Popups, such as the unit box's list, are windows of their own and keep their normal key
    // handling.
    if (!w || (w != this && w->window() != this)) return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows or opening a popup is not a move between boxes, so focus_ and
        // bSpaceToInput stay as they were.
        if (w != this && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (e->type() == QEvent::FocusIn) focusEntered(w);
            else focusLeft(w);
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Shortcuts with Ctrl or Alt, such as copy and paste, go on to the widget untouched.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QWidget* where = focus_ ? focus_.data() : w;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        keyEnter();
        return true;
    case Qt::Key_Escape:
        keyEscape();
        return true;
    case Qt::Key_Space:
        keySpace();
        if (entryBoxes().contains(where)) {
            focusOn(txtEnter, false);
            return true;
        }
        return focus_ != where;  // moved to the input box: the key is spent
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (where == txtEnter || entryBoxes().contains(where)) {
            keyArrow(k->key());
            // In an entry box the arrow is always used up. In txtEnter it is used up only if the
            // list took the focus; with an empty list it goes on to the box.
            return entryBoxes().contains(where) || lstBeiXuan->hasFocus();
        }
        return false;
    default:
        break;
    }
    const QString text = k->text();
    // Control characters such as Backspace are not printable and pass through, as does all text
    // typed in txtEnter itself.
    if (!text.isEmpty() && text.at(0).isPrint() && where != txtEnter) {
        // Asked before keyChar, because moving to txtEnter sets bSpaceToInput to false and the
        // answer would be lost.
        const bool before = bSpaceToInput && charsReturnToInput();
        keyChar(text.at(0));
        if (before) {
            // The character starts the new search text.
            txtEnter->insert(text);
            return true;
        }
    }
    return false;
}

void PickCore::tryStep(const std::function<void()>& f, bool report) {
    try {
        f();
    } catch (const std::exception& e) {
        // Only standard exceptions carry a text to show; anything else is dropped even when report
        // is true.
        if (report) ShowErr(e, false);
    } catch (...) {
    }
}

// ---- The Enter stages --------------------------------------------------------------

bool PickCore::finderStep() { return frmActive.data() == this; }

bool PickCore::stockStep(int icon) {
    if (stock_ > 0) return false;
    prompter().msgBox(QStringLiteral("没有库存,不能继续！"), Buttons::OK, icon);
    focusOn(txtEnter, true);
    return true;
}

// With two different units the first Enter stops on the unit box and sets bUnitOK, and the second
// passes. Fewer than two entries, or two equal ones, leave nothing to choose and pass at once. An
// empty unit text stops every time.
bool PickCore::unitStep() {
    if (cboDanWei->count() < 2 || cboDanWei->itemText(0) == cboDanWei->itemText(1)) bUnitOK = true;
    if (!unitText().isEmpty() && bUnitOK) return false;
    bUnitOK = true;
    focusOn(cboDanWei, false);
    return true;
}

bool PickCore::quantityStep(int icon, bool selectText) {
    // With a stock of 5 a quantity of 6 stops and 5 passes. An empty box reads as 0.
    if (!(stock_ < Val(txtValue->text()))) return false;
    prompter().msgBox(QStringLiteral("库存数小于您输入的数量,不能继续！"), Buttons::OK, icon);
    focusOn(txtValue, selectText);
    return true;
}

bool PickCore::batchStep(const BatchRequest& req) {
    PickTarget* t = target();
    QString sql = QStringLiteral("SELECT \"编号\", \"名称\", \"规格\", \"数量\", \"单位\", \"货号\", \"进货日期\", \"效期\", "
                                 "\"进价\", \"售价\", \"售价2\", \"零售价\", \"生产企业\", ");
    if (req.packingField) sql += QStringLiteral("\"包装规格\", ");
    sql += QStringLiteral("\"备注\" FROM \"FCKC\" WHERE \"编号\" = ? AND \"库房\" = ?");
    if (!req.zeroRowsToo) sql += QStringLiteral(" AND \"数量\" <> 0");
    auto rs = Recordset::open(g_db, sql, Recordset::Type::Snapshot, {goods_.code, warehouseCode()});
    // Set before the chooser opens: the deactivation it causes must not release the edit flag, and
    // the return must not reset the focus. It stays set until new text is typed, the line is
    // finished or the dialog is unloaded.
    bBatchPick = true;
    if (rs->recordCount() == 0 && req.skipWhenEmpty) {
        ClearTag();
        return true;
    }
    fAddToGrdSel sel(parentWidget() ? parentWidget() : this);
    bHideCol.assign(size_t(rs->fieldCount()) + 1, false);
    LvwFill(*rs, sel.Lvw);
    sel.keepPrices(*rs);
    // Released before run(), so the recordset is not held while the operator decides.
    rs.reset();
    sel.txtCtl = txtValue;
    sel.mfG = t ? t->grid() : nullptr;
    sel.txtJingJia = txtRuKuJia;
    sel.txtShuJia = txtChuKuJia;
    sel.lblZhengSanBi = req.packingLabel;
    sel.iPiHaoIndex = req.iPiHaoIndex;
    sel.iValueIndex = req.iValueIndex;
    sel.iOpration = req.iOpration;
    sel.doc = t;
    sel.lblDanWei->setText(unitText());
    sel.run();
    // The quantity box is how the result comes back: zero or empty means that nothing was picked.
    // Only a real pick replaces the figures behind the price boxes, whose texts must already be
    // final here.
    if (Val(txtValue->text()) != 0) {
        keepFigure(txtRuKuJia, sel.jingJiaFigure);
        keepFigure(txtChuKuJia, sel.shuJiaFigure);
    }
    // The chooser belongs to the main window, which Qt activates when it
    // closes: the focus comes back here, on the box the next step names.
    raise();
    activateWindow();
    lblRuKuJia->setText(QStringLiteral("实际进价"));
    lblChuKuJia->setText(QStringLiteral("实际售价"));
    if (Val(txtValue->text()) == 0) {
        focusOn(txtEnter, true);
        return true;
    }
    // The pick is done, so the following Enter presses go past the chooser to the price checks.
    setWidgetTag(txtEnter, kT);
    return false;
}

// The validators return true when Enter must stop; the box concerned then gets the focus with its
// text selected.
bool PickCore::stopAt(bool (*check)(EntryField&, const QString&), QWidget* box, const QString& def) {
    WidgetField f(box);
    if (!check(f, def)) return false;
    focusOn(box, true);
    return true;
}

bool PickCore::checkZero(QLineEdit* box, const QString& def) { return stopAt(&CheckZero, box, def); }
bool PickCore::confirmOnce(QWidget* box, const QString& def) { return stopAt(&ConfirmOnce, box, def); }
bool PickCore::checkEmpty(QLineEdit* box, const QString& def) { return stopAt(&CheckEmpty, box, def); }

// Each Enter runs the chain from the top and ends at the first stage that stops it; bUnitOK and
// the txtEnter tag let settled stages pass. 采购计划 skips the stock, quantity and batch stages. 库存退货
// skips the stock and quantity checks but picks a batch, with zero rows listed and iOpration 8.
// Other captions go through all of them.
void PickCore::enterOnGoods() {
    if (finderStep()) return;
    PickTarget* t = target();
    const QString cap = t ? t->caption() : QString();
    const bool plan = cap == QStringLiteral("采购计划"), back = cap == QStringLiteral("库存退货");
    if (!plan && !back && stockStep(Icon::Critical)) return;
    if (unitStep()) return;
    if (!plan && !back && quantityStep(Icon::Critical, true)) return;
    if (!plan && widgetTag(txtEnter) != kT) {
        BatchRequest req;
        req.zeroRowsToo = back;
        req.iOpration = back ? 8 : 0;
        if (batchStep(req)) return;
    }
    // Evaluated from left to right up to the first stop, so one Enter raises at most one of these
    // questions, quantity before prices.
    if (checkZero(txtValue, QStringLiteral("1")) || confirmOnce(txtRuKuJia) || checkZero(txtRuKuJia) ||
        confirmOnce(txtChuKuJia) || checkZero(txtChuKuJia))
        return;
    if (writeLine() < 0) return;
    afterLine(true, true);
}

int PickCore::writeLine() {
    PickTarget* t = target();
    DocGrid* g = t ? t->grid() : nullptr;
    if (!g) return -1;
    const int n = g->rows();
    // Row 0 is left out. With rows() = 3 and rows 1 and 2 taken, r reaches 3, a row is appended
    // and, its code being empty, is used. The bound n thus leaves room for exactly one new row.
    for (int r = 1; r <= n; ++r) {
        if (r >= g->rows()) appendRow(*t);
        g->setRow(r);
        g->setTextMatrix(r, 0, QString::number(r));
        // An empty column 1 marks a free row; the rows passed over are only renumbered in column
        // 0.
        if (!g->textMatrix(r, 1).isEmpty()) continue;
        lineColumns(*g, r);
        tryStep([&] { completeLine(*t); });
        // After the look-up, which may keep the catalogue's figure for a
        // price that only rounds alike.
        for (const auto& [box, c] : priceColumns())
            tryStep([&, box = box, c = c] { t->keepExactPrice(r, c, boxFigure(box)); });
        return r;
    }
    return -1;
}

void PickCore::appendRow(PickTarget& t) {
    DocGrid* g = t.grid();
    // The row count before adding is the new row's index: with 3 rows the new one is numbered 3.
    // The second grid is then brought to the same count, so that rows correspond.
    g->addItem(QString::number(g->rows()));
    if (DocGrid* second = t.secondGrid()) second->setRows(g->rows());
}

void PickCore::completeLine(PickTarget& t) { t.findGoods(QStringLiteral("编号"), goods_.code); }

void PickCore::lineColumns(DocGrid& g, int r) {
    g.setTextMatrix(r, 4, unitText());
    g.setTextMatrix(r, 5, plainNumber(Val(txtValue->text())));
    writePrices(g, r);
    // The tooltip of the quantity box serves as the carrier for column 11; grids with fewer
    // columns do without it.
    if (g.cols() > 11) g.setTextMatrix(r, 11, txtValue->toolTip());
}

// Writes the rounded texts only; writeLine hands the unrounded figures to the target afterwards
// through keepExactPrice.
void PickCore::writePrices(DocGrid& g, int r) {
    for (const auto& [box, c] : priceColumns())
        if (c < g.cols()) g.setTextMatrix(r, c, Format(Val(box->text()), QStringLiteral("0.000")));
}

void PickCore::afterLine(bool emptyQuantity, bool appendAfterLast) {
    bUnitOK = false;
    PickTarget* t = target();
    if (t) tryStep([t] { t->totals(); });
    if (DocGrid* g = t ? t->grid() : nullptr) {
        tryStep([&] { t->setTopRow(g->row()); });
        // Keeps a free row below the line when it was written into the last one.
        if (appendAfterLast && g->row() == g->rows() - 1) appendRow(*t);
    }
    if (emptyQuantity) txtValue->clear();
    focusOn(txtEnter, true);
    ClearTag();
    bBatchPick = false;
    // After focusOn, because entering txtEnter sets this flag to false.
    bSpaceToInput = true;
}

}  // namespace jxc
