/*
 * Shows the stock rows of FCKC one at a time, edits and deletes them, and lists expired batches
 * and a batch's purchases or sales. It can also act as the batch picker of the sales window,
 * handing the shown row back when it closes. The base form handles the bound boxes, while
 * showUnbound fills the four price boxes and blank dates after each reposition and saveEdit writes
 * them back. sCurSQL and curParams_ belong together: they are the statement the value list wraps,
 * so whatever changes the rows must set both.
 */
#include "masterdata/fCHKc.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "common/fFind.h"
#include "common/fPView.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/StockLedger.h"
#include "data/Validators.h"
#include "masterdata/BatchPicker.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/Value.h"

namespace jxc {

const QString fCHKc::kTip = QStringLiteral(
    "若当前显示的库存货品资料有误,可在此点\"修改\"按扭更改货品的库存资料。若更改了货品批号，包含此货品单据的批号会被同步更新！");
const QString fCHKc::kPickerTip = QStringLiteral("找到您要销售的该货号货品后，关闭窗口,返回销售界面！");

namespace {

const QString kTable = QStringLiteral("FCKC");
const QString kAllRows = QStringLiteral("SELECT * FROM \"FCKC\"");
const QString kOrder = QStringLiteral(" ORDER BY \"进货日期\", \"数量\"");

// A date picker shows its minimum as an empty box: the row holds no date.
const QDate kNoDate(1900, 1, 1);

QString priceText(const Recordset& rs, const QString& field, const QString& fmt) {
    // NULL gives an empty box, which keeps a missing price apart from a price of zero, shown as
    // "0.000".
    const QVariant v = rs.value(field);
    return v.isNull() ? QString() : Format(v.toDouble(), fmt);
}

}  // namespace

// Counting days from the first of the month avoids an invalid date: 2024-05-15 gives 2023-05-15,
// and 2024-02-29 gives 2023-02-01 plus 28 days, which is 2023-03-01.
QDate yearBefore(const QDate& today) { return QDate(today.year() - 1, today.month(), 1).addDays(today.day() - 1); }

// ---------------------------------------------------------------------------
// Building

fCHKc::fCHKc(QWidget* owner) : MasterForm(owner) {
    setObjectName(QStringLiteral("fCHKc"));
    // The controls must exist before `form` takes their pointers below, and Form_Load comes last
    // because it loads records into them.
    buildControls();

    form.table = kTable;
    form.caption = QStringLiteral("货品库存资料");
    form.sizeTwips = QSize(8280, 5640);
    form.listTitle = QStringLiteral("库存货品表");
    form.printTitle = QStringLiteral("库存货品");
    form.listHint = QStringLiteral("选中项目双击列表显示该单据！");
    form.inputs = {txtBanHao,    txtMingCheng, txtGuiGe,        txtChanDi,       txtShuLiang,
                   txtPiHao,     dtpXiaoQi,    txtChuKuJia,     txtPiZhunWenHao, txtRuKuJia,
                   txtChuKuJia2, txtLingShu,   txtShenChanQiYe, dtpJingHuRiQi,   txtBeiZhu};
    // saveEdit takes the text of this box as the row's code, both for the batch change and for the
    // Index value, so it has to stay as loaded.
    form.lockedInEdit = {txtBanHao};
    form.deleteQuote = txtBanHao;
    form.deleteSuffix = QStringLiteral(
        "? 提示：如果有此类型的货品，那么将不可对此类货品进行统计和进行相关单据的冲销等反操作,并将造成库存数可能不准确！");
    form.findPrompt = QStringLiteral("输入要查找的货品编号或名称:");
    // Index holds warehouse, code and batch joined together, so a full key finds its exact row
    // before a plain code is tried.
    form.findEqual = {QStringLiteral("Index"), QStringLiteral("编号")};
    form.findContains = QStringLiteral("名称");
    // 新增 is hidden in this window; browseFocus names the button that gets the focus instead.
    form.focusNewOnBrowse = false;
    form.rowButtons = {cmd0, cmdGeQi, cmdJiLu};
    Form_Load();
}

QDateEdit* fCHKc::addDatePicker(const char* name, const QString& field, int left, int top, int width, int height) {
    auto* d = new QDateEdit(this);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setMinimumDate(kNoDate);
    // Qt shows this text in place of the minimum date. It is a space because an empty special text
    // counts as none set, and 1900-01-01 would appear.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kNoDate);
    d->setGeometry(rectFromTwips(left, top, width, height));
    d->setEnabled(false);
    bind(d, field);
    return d;
}

void fCHKc::buildControls() {
    // No adding state: 新增 is not part of this window, nor is a default or
    // cancel button.
    cmdNew->hide();
    cmdNew->setDefault(false);

    lblTip = addLabel("lblTip", kTip, 150, 60, 7785, 345);
    lblTip->setWordWrap(true);
    setBack(150, 525, 6465, 4485);

    txtBanHao = addTextBox("txtBanHao", QStringLiteral("编号"), 1185, 705, 1695, 273);
    lblKF = addLabel("lblKF", QString(), 1185, 1095, 1695, 285);
    lblDanWei = addLabel("lblDanWei", QString(), 1185, 1515, 1695, 285);
    for (QLabel* l : {lblKF, lblDanWei}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // These two are labels and are not in form.inputs, so warehouse and unit can be read but not
    // typed over. saveEdit still reads the warehouse from lblKF.
    bind(lblKF, QStringLiteral("库房"));
    bind(lblDanWei, QStringLiteral("单位"));
    txtShuLiang = addTextBox("txtShuLiang", QStringLiteral("数量"), 1185, 1920, 1695, 264);
    dtpXiaoQi = addDatePicker("dtpXiaoQi", QStringLiteral("效期"), 1185, 2310, 1725, 285);
    // The four price boxes are created without a field name: showUnbound formats their values, and
    // saveEdit decides which of them to write.
    txtRuKuJia = addTextBox("txtRuKuJia", QString(), 1185, 2715, 1728, 315);
    txtChuKuJia2 = addTextBox("txtChuKuJia2", QString(), 1185, 3150, 1728, 315);
    txtShenChanQiYe = addTextBox("txtShenChanQiYe", QStringLiteral("生产企业"), 1185, 3600, 2745, 315);
    txtBeiZhu = addTextBox("txtBeiZhu", QStringLiteral("备注"), 1185, 4035, 5085, 264);
    placeDta(1185, 4425, 5055, 315);

    txtMingCheng = addTextBox("txtMingCheng", QStringLiteral("名称"), 4545, 720, 1703, 273);
    txtGuiGe = addTextBox("txtGuiGe", QStringLiteral("规格"), 4545, 1125, 1703, 264);
    txtChanDi = addTextBox("txtChanDi", QStringLiteral("产地"), 4545, 1530, 1703, 264);
    txtPiHao = addTextBox("txtPiHao", QStringLiteral("货号"), 4545, 1920, 1703, 264);
    txtPiZhunWenHao = addTextBox("txtPiZhunWenHao", QStringLiteral("批文"), 4545, 2310, 1703, 264);
    txtChuKuJia = addTextBox("txtChuKuJia", QString(), 4545, 2715, 1703, 315);
    txtLingShu = addTextBox("txtLingShu", QString(), 4545, 3165, 1703, 315);
    dtpJingHuRiQi = addDatePicker("dtpJingHuRiQi", QStringLiteral("进货日期"), 4545, 3615, 1695, 285);

    QFont priceFont(QStringLiteral("宋体"));
    priceFont.setPointSizeF(10.5);
    priceFont.setBold(true);
    for (QLineEdit* t : {txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu}) t->setFont(priceFont);
    installNumKeyFilter(txtRuKuJia);
    installNumKeyFilter(txtChuKuJia);

    // Labels left of their boxes, their text ending at the box. A label starts
    // at its column's left edge, or further left when its text needs the room
    // and nothing stands there; what still does not fit wraps.
    const auto label = [this](QWidget* box, const QString& text, int leftTwips) {
        auto* l = new QLabel(text, this);
        const QRect g = box->geometry();
        const int needed = l->fontMetrics().horizontalAdvance(text) + 2;
        // The leftmost pixel the label may use: just inside the back panel at first, then pushed
        // right by each widget that ends left of the box and overlaps it vertically.
        int floor = lblBack->geometry().left() + 3;
        for (QWidget* other : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect o = other->geometry();
            if (other != box && other != l && other != lblBack && other != lblTip && o.right() < g.left() &&
                o.bottom() > g.top() && o.top() < g.bottom())
                floor = std::max(floor, o.right() + 5);
        }
        const int columnLeft = std::max(floor, twipsToPixels(leftTwips));
        // With the box at 300, floor 200 and the column at 230, a text needing 80 fits into the 97
        // free pixels and starts at 217. One needing 120 does not fit, so it starts at 230 and
        // wraps within 67 pixels.
        const int left = g.left() - 3 - floor >= needed ? std::min(columnLeft, g.left() - 3 - needed) : columnLeft;
        // The minimum height gives a wrapped text more room than a low box would; the label stays
        // centred on its box.
        const int height = std::max(g.height(), 30);
        l->setGeometry(left, g.center().y() - height / 2, g.left() - 3 - left, height);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setWordWrap(true);
        return l;
    };
    // The labels come after all the boxes, because the lambda measures against the widgets already
    // placed.
    label(txtBanHao, QStringLiteral("编 号"), 345);
    label(lblKF, QStringLiteral("库 房"), 345);
    label(lblDanWei, QStringLiteral("单 位"), 345);
    label(txtShuLiang, QStringLiteral("数 量:"), 345);
    label(dtpXiaoQi, QStringLiteral("效 期:"), 345);
    label(txtRuKuJia, QStringLiteral("单位实际进价:"), 360);
    label(txtChuKuJia2, QStringLiteral("单位参考售价2:"), 360);
    label(txtShenChanQiYe, QStringLiteral("生产企业:"), 345);
    label(txtBeiZhu, QStringLiteral("备 注"), 345);
    label(txtMingCheng, QStringLiteral("名 称"), 3255);
    label(txtGuiGe, QStringLiteral("规 格"), 3255);
    label(txtChanDi, QStringLiteral("生产企业简称(产地):"), 3255);
    label(txtPiHao, QStringLiteral("货(批)号:"), 3255);
    label(txtPiZhunWenHao, QStringLiteral("批文:"), 3255);
    label(txtChuKuJia, QStringLiteral("单位参考售价:"), 3255);
    label(txtLingShu, QStringLiteral("单位参考零售价:"), 3255);
    label(dtpJingHuRiQi, QStringLiteral("进货日期:"), 4080);

    cmd0 = addButton("cmd0", QStringLiteral("0库存 &O"), QStringLiteral("删除所有库存为0的记录"));
    cmdGeQi = addButton("cmdGeQi", QStringLiteral("过期 &G"), QStringLiteral("所有超出有效期的货品列表"));
    cmdJiLu = addButton("cmdJiLu", QStringLiteral("记录 &J"), QStringLiteral("此批货品的购进或销售记录"));
    for (QPushButton* b : {cmd0, cmdGeQi, cmdJiLu}) b->setEnabled(false);
    connect(cmd0, &QPushButton::clicked, this, [this] { cmd0_Click(); });
    connect(cmdGeQi, &QPushButton::clicked, this, [this] { cmdGeQi_Click(); });
    connect(cmdJiLu, &QPushButton::clicked, this, [this] { cmdJiLu_Click(); });

    setTooltips({}, QStringLiteral("中止修改库存的操作"),
                QStringLiteral("修改当前货品库存资料的操作,修改完后点‘确定’。"),
                QStringLiteral("删除当前显示的货品库存资料"),
                QStringLiteral("按一定的条件在所有货品库存数资料中查找合条件的记录"));
    cmdFindBanHao->setToolTip(QStringLiteral("按编号查找定位货品"));
    // Twelve buttons and twelve tops, paired by position; a button added here needs its own top.
    placeButtonColumn({cmdEdit, cmdCancel, cmdDelete, cmdFind, cmdFindBanHao, cmdAll, cmdList, cmdPrint, cmdPreview,
                       cmd0, cmdGeQi, cmdJiLu},
                      6975, 950, 310, {345, 751, 1157, 1563, 1969, 2375, 2781, 3187, 3593, 3999, 4405, 4815});
}

// ---------------------------------------------------------------------------
// Loading and display

void fCHKc::LoadData(bool bLoadAll, const QString& sSelYP, const QString& sKF) {
    Q_UNUSED(sKF);  // the caller's warehouse; the rows of every warehouse are held
    QStringList where;
    QVariantList params;
    if (!sSelYP.isEmpty()) {
        where << QStringLiteral("\"名称\" LIKE ? ESCAPE '\\'");
        // With % on both sides a part of the name is enough. The text goes in as a bound value, so
        // quotes in it cannot change the statement.
        params << QStringLiteral("%") + likeLiteral(sSelYP) + QStringLiteral("%");
    }
    // The question is put only when bLoadAll is true. Otherwise rows with zero stock are included
    // without asking.
    if (bLoadAll &&
        prompter().msgBox(QStringLiteral("显示库存为0的库存记录吗？"), Buttons::YesNo, Icon::Question) == Answer::No)
        where << QStringLiteral("\"数量\" <> 0");
    QString sql = kAllRows;
    // A name text together with the answer No gives WHERE "名称" LIKE ? ESCAPE '\' AND "数量" <> 0,
    // followed by the order.
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += kOrder;
    try {
        openRecords(sql, params);
        // Stored only after the records opened, so a statement that failed does not become the
        // source of the value list.
        sCurSQL = sql;
        curParams_ = params;
        // The rows are sorted by ascending receipt date, so the last one is the most recently
        // received.
        if (hasRows()) dta->data().moveLast();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Reached after a failed load as well, so the buttons are set for whatever records are held.
    SetCmdState(Browse);
}

void fCHKc::dta_Reposition() {
    // The base goes first; showUnbound then adds the prices and blanks the dates that are NULL in
    // the row.
    MasterForm::dta_Reposition();
    showUnbound();
}

void fCHKc::showUnbound() {
    // A box with no entry here counts as changed in saveEdit, so entries of the previous row must
    // not survive.
    shownPrices_.clear();
    for (QLineEdit* t : {txtRuKuJia, txtChuKuJia, txtChuKuJia2, txtLingShu}) t->clear();
    if (!hasCurrentRow()) return;
    const Recordset& rs = *recordset();
    const struct {
        QLineEdit* box;
        const char* field;
        const char* fmt;
    } prices[] = {{txtRuKuJia, "进价", "0.000"},
                  {txtChuKuJia, "售价", "0.000"},
                  {txtChuKuJia2, "售价2", "0.000"},
                  {txtLingShu, "零售价", "0.00"}};
    for (const auto& p : prices) {
        // Each price has its own try: one that cannot be read leaves its box empty and the others
        // are still shown.
        try {
            p.box->setText(priceText(rs, QString::fromUtf8(p.field), QString::fromLatin1(p.fmt)));
            shownPrices_.insert(p.box, p.box->text());
        } catch (const std::exception&) {
        }
    }
    for (QDateEdit* d : {dtpXiaoQi, dtpJingHuRiQi}) {
        try {
            if (rs.value(d == dtpXiaoQi ? QStringLiteral("效期") : QStringLiteral("进货日期")).isNull())
                d->setDate(kNoDate);
        } catch (const std::exception&) {
        }
    }
}

bool fCHKc::hasCurrentRow() const {
    const Recordset* rs = recordset();
    try {
        // An empty set, a position before the first or after the last row, and an error while
        // reading all count as having no row.
        return rs && rs->recordCount() > 0 && !rs->eof() && !rs->bof();
    } catch (const std::exception&) {
        return false;
    }
}

void fCHKc::Form_Activate() {
    // Coming back to the window shows the row as stored; a pending edit keeps
    // what was typed.
    if (mode() == Browse) {
        SetDtaCaption();
        showUnbound();
    }
}

void fCHKc::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Esc presses a button of this window. As the sales
    // window's batch picker, Esc closes it as its close box does (the shown
    // row goes back to the sale; a pending edit of a row refuses).
    const int key = event->key();
    if (key == Qt::Key_Escape && picker_ && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Goes straight to QWidget, past MasterForm's handler, which would otherwise get these
        // keys.
        QWidget::keyPressEvent(event);
        return;
    }
    MasterForm::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// States

void fCHKc::SetCmdState(int iMode) {
    // A request for the adding state is dropped and the window stays in the state it has.
    if (iMode == Adding) return;
    MasterForm::SetCmdState(iMode);
    // Follows the base call so that the base's own button settings cannot leave 取消 disabled during
    // an edit.
    if (iMode == Editing) cmdCancel->setEnabled(true);
}

QWidget* fCHKc::browseFocus() { return cmdEdit; }

// ---------------------------------------------------------------------------
// Commands

void fCHKc::cmdAll_Click() {
    sFindCaption.clear();
    LoadData(true, QString(), QString());
    // Has to follow LoadData, which ends in SetCmdState(Browse) and so sets the buttons anew.
    cmdAll->setEnabled(false);
    // The value list covers the whole table, whatever the answer was.
    sCurSQL = kAllRows;
    // kAllRows has no placeholders, so values left from an earlier search must go with it.
    curParams_.clear();
}

// An ordinary stock window asks no further right here. As the picker, it needs kPickerEditRight
// for editing, deleting and clearing zero stock.
bool fCHKc::pickerAllows() { return !picker_ || operatorHasRight(kPickerEditRight); }

bool fCHKc::canEdit() { return pickerAllows(); }

bool fCHKc::canDelete() { return pickerAllows(); }

// Kept before anything is typed: saveEdit passes the old batch number along with the new one, and
// the difference decides whether document lines change too.
void fCHKc::afterEditStarted() { sOldPiHao = txtPiHao->text(); }

void fCHKc::cmdEdit_Click() {
    // The caption tells the two uses of the button apart. The second click goes to saveEdit
    // instead of the base's save, because the prices, NULL dates and batch number need their own
    // handling.
    if (cmdEdit->text() == kEditCaption)
        MasterForm::cmdEdit_Click();
    else
        saveEdit();
}

void fCHKc::saveEdit() {
    Recordset* rs = recordset();
    try {
        // Thrown so that a missing record is reported through editFailed like any other failed
        // save.
        if (!rs) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
        const QString kf = lblKF->text();
        const QString code = txtBanHao->text();
        const QString batch = txtPiHao->text();
        const QDate received = dtpJingHuRiQi->date();
        const QString receivedText = received == kNoDate ? QString() : received.toString(QStringLiteral("yyyy-MM-dd"));
        // The row and, when its batch number changed, the document lines of its
        // warehouse are stored in one transaction.
        ChangeHuoHao(kf, code, sOldPiHao, batch, receivedText, [&] {
            writeBound();
            // writeBound has just written the pickers' dates, and for an empty picker that is
            // 1900-01-01. It is replaced with NULL before the row is stored.
            for (QDateEdit* d : {dtpXiaoQi, dtpJingHuRiQi})
                if (d->date() == kNoDate)
                    rs->setValue(d == dtpXiaoQi ? QStringLiteral("效期") : QStringLiteral("进货日期"), QVariant());
            // Joined without separators: warehouse "A", code "101" and batch "B7" give "A101B7".
            // It is rebuilt at each save because the batch may have changed, and locating a row by
            // its full key depends on it.
            rs->setValue(QStringLiteral("Index"), kf + code + batch);
            // Only prices whose text differs from what was shown are written. A stored 1.23456
            // appears with three decimals, and writing that text back untouched would lose the
            // rest.
            for (const auto& [box, field] : {std::pair{txtRuKuJia, u"进价"}, {txtChuKuJia, u"售价"},
                                             {txtChuKuJia2, u"售价2"}, {txtLingShu, u"零售价"}})
                if (!shownPrices_.contains(box) || box->text() != shownPrices_.value(box))
                    rs->setValue(QString::fromUtf16(field), Val(box->text()));
            // Called inside the callback so that the row is stored in the same transaction as the
            // document lines.
            rs->update();
        });
        SetCmdState(Browse);
        // Shows the row as stored and renews shownPrices_, so the next edit compares with the new
        // prices.
        dta_Reposition();
    } catch (const std::exception& e) {
        editFailed(e);
        // A rolled-back save may have ended the row's edit; the window still
        // edits it, with what was typed, so the next 确定 can store it.
        try {
            // The edit is reopened only when the window still edits and the recordset has stopped.
            // A failure here is dropped, since the first one has been reported.
            if (mode() == Editing && rs && rs->editMode() == Recordset::EditMode::None) rs->edit();
        } catch (const std::exception&) {
        }
    }
}

void fCHKc::afterCancel() {
    // The stored row again: the bound boxes (货号 among them), prices and empty
    // dates.
    showUnbound();
}

void fCHKc::cmdFind_Click() {
    MasterForm::cmdFind_Click();
    // The value list follows the filter's statement whether or not it found rows.
    const fFind& f = fFind::instance();
    // Without a filter statement the previous source and its values stay in force.
    if (f.strSql.isEmpty()) return;
    sCurSQL = f.sSQl;
    curParams_ = f.params;
}

void fCHKc::cmdList_Click() {
    const int answer =
        prompter().msgBox(QStringLiteral("是否以库存货值明细列表形式列表？提示：选否以原始数据表形式列表！"),
                          Buttons::YesNo, Icon::Information);
    if (answer != Answer::Yes) {
        MasterForm::cmdList_Click();  // the rows held, tagged with their key
        return;
    }
    fPView::instance().Lvw->setToolTip(form.listHint);
    // Each row with its purchase and sales value, over the rows the window's source selects.
    const QString values = QStringLiteral(
        "SELECT \"库房\",\"编号\",\"名称\",\"规格\",\"单位\",\"产地\",\"进货日期\",\"货号\",\"进价\",\"售价\","
        "\"售价2\",\"零售价\",\"数量\",\"进价\"*\"数量\" AS \"进价合计\",\"售价\"*\"数量\" AS \"售价合计\","
        "\"生产企业\",\"批文\",\"备注\" FROM (");
    // The current statement becomes a subquery, so its filter and bound values carry over, and it
    // has to return each column named above. A row with 进价 2.5 and 数量 40 gets a 进价合计 of 100.
    ShowQuery(values + sCurSQL + QLatin1Char(')'), QStringLiteral("库存货品明细表"), curParams_);
}

void fCHKc::cmd0_Click() {
    if (!pickerAllows()) return;
    const QString proposed = yearBefore(today()).toString(QStringLiteral("yyyy-MM-dd"));
    const QString answer = prompter().inputBox(
        QStringLiteral("您可以输入一个进货日期，在此日期之前的库存为0的库存信息将被删除！日期格式例如：") + proposed,
        {}, proposed);
    // An empty answer ends the command before anything is read or deleted.
    if (answer.isEmpty()) return;
    const QDateTime d = fromDbDateTime(answer.trimmed());
    if (!d.isValid()) {
        prompter().msgBox(QStringLiteral("'") + answer + QStringLiteral("'不是有效的日期！日期格式例如：") + proposed,
                          Buttons::OK, Icon::Exclamation);
        return;
    }
    // Covers the whole table, whatever filter the window shows. The comparison is strict, so rows
    // received on the given day stay, and so do rows without a receipt date, because a comparison
    // with NULL is not true.
    const QString condition = QStringLiteral(" WHERE \"数量\" = 0 AND \"进货日期\" < ?");
    const QVariantList before = {toDbDate(d.date())};
    try {
        // Counting first spares the operator a confirmation for nothing. With no database open the
        // count is 0 and the method ends here, before g_db is used below.
        const int found =
            g_db ? g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"FCKC\"") + condition, before).toInt() : 0;
        if (found == 0) {
            prompter().msgBox(QStringLiteral("没有找到进货日期在") + answer + QStringLiteral("之前的库存为0的记录。"),
                              Buttons::OK, Icon::Information);
            return;
        }
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return;
    }
    if (prompter().msgBox(QStringLiteral("是否删除库存为0的货号库存信息(删除该货号的库存信息将不可退货或更新库存)？"),
                          Buttons::YesNo, Icon::Question, {}, 1) != Answer::Yes)
        return;
    int deleted = 0;
    try {
        g_ws.beginTrans();
        // The inner try covers what happens after the transaction has begun: it rolls back and
        // passes the error to the outer catch for the message. A failing beginTrans goes to the
        // outer one directly.
        try {
            deleted = g_db->execute(QStringLiteral("DELETE FROM \"FCKC\"") + condition, before);
            g_ws.commitTrans();
        } catch (...) {
            g_ws.rollback();
            throw;
        }
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return;
    }
    // The rows held may include deleted ones, so they are loaded again, which also repeats the
    // question about zero stock. The number deleted is reported after that.
    cmdAll_Click();
    prompter().msgBox(QStringLiteral("共删除了%1条库存为0的库存记录！").arg(deleted), Buttons::OK, Icon::Information);
}

void fCHKc::cmdGeQi_Click() {
    // Reads the whole table, not the rows held. A batch whose 效期 is today is not listed yet, and
    // one without a date is left out.
    ShowQuery(QStringLiteral("SELECT \"库房\", \"编号\", \"名称\", \"规格\", \"单位\", "
                             "\"数量\", \"进价\", \"售价\", \"售价2\", "
                             "\"零售价\", \"货号\", \"效期\", \"批文\", \"产地\", "
                             "\"生产企业\", \"分类\", \"包装规格\", "
                             "\"进货日期\", \"备注\" FROM \"FCKC\" WHERE \"效期\" < ?"),
              QStringLiteral("超出有效期货品"), {toDbDate(today())});
}

void fCHKc::cmdJiLu_Click() {
    const bool purchases = prompter().msgBox(QStringLiteral("选择是或否决定查看购进或销售记录！"), Buttons::YesNo,
                                             Icon::Information) == Answer::Yes;
    // The %1 stands for the price columns, which differ between purchase and sales lines. It is
    // filled before the text is put into the statement below.
    const QString lineColumns = QStringLiteral(
        "l.\"编号\", l.\"名称\", l.\"规格\", l.\"单位\", l.\"数量\", %1, "
        "l.\"货号\", l.\"效期\", l.\"批文\", l.\"产地\", "
        "l.\"生产企业\", l.\"分类\", l.\"包装规格\"");
    // The line table is joined to its header by 单号 to get the date and the partner. The warehouse
    // is not compared, so records of the same code and batch from other warehouses appear too.
    const QString sql = QStringLiteral(
        "SELECT h.\"单号\", h.%1, h.\"日期\", %2 FROM %3 AS l INNER JOIN %4 AS h "
        "ON l.\"单号\" = h.\"单号\" WHERE l.\"货号\" = ? COLLATE NOCASE AND "
        "l.\"编号\" = ?");
    // In the order of the two question marks: batch first, then code.
    const QVariantList params = {txtPiHao->text(), txtBanHao->text()};
    if (purchases) {
        ShowQuery(sql.arg(QStringLiteral("\"供货商\""),
                          lineColumns.arg(QStringLiteral("l.\"进价\", l.\"售价\", l.\"售价2\", l.\"零售价\"")),
                          QStringLiteral("\"入库货品\""), QStringLiteral("\"入库资料\"")),
                  QStringLiteral("货品入库记录"), params);
    } else {
        ShowQuery(
            sql.arg(QStringLiteral("\"客户\""), lineColumns.arg(QStringLiteral("l.\"单价\", l.\"金额\", l.\"零售价\"")),
                    QStringLiteral("\"销售货品\""), QStringLiteral("\"货品销售\"")),
            QStringLiteral("货品销售记录"), params);
    }
}

// ---------------------------------------------------------------------------
// The batch picker's side

void fCHKc::setPicker(BatchWriteBack writeBack) {
    // From here on Esc closes the window and changes to rows need the picker's right; the callback
    // is kept for closeHook.
    picker_ = true;
    writeBack_ = std::move(writeBack);
}

void fCHKc::closeHook() {
    // Both the flag and a callback are needed, so a window opened as an ordinary stock list closes
    // without passing anything on. The hook does not run during an edit, so the boxes hold the
    // shown row and not half-typed text.
    if (!bReturnKc || !writeBack_) return;
    try {
        // With no row listed the boxes are blank: the line's code, name, spec
        // and batch become empty, and the sales look-up shows its hint.
        if (!hasCurrentRow())
            writeBack_({});
        else
            writeBack_({txtBanHao->text(), txtMingCheng->text(), txtGuiGe->text(), txtPiHao->text()});
    } catch (const std::exception&) {
        // The sales window reports its own failures.
    }
}

}  // namespace jxc
