/*
 * Gives record windows their common behaviour: it builds the controls, shows the navigator's
 * current record in the bound widgets and switches between browsing, adding and editing. Records
 * enter through openRecords or showFilterResult; each reposition signal then leads to showRecord,
 * and writeBound carries the boxes back into the recordset before an update. SetCmdState makes the
 * switches of state, and the captions it sets decide whether 新增 and 修改 start a record or save it.
 * A window describes itself in `form` and binds and places its controls before Form_Load runs.
 */
#include "masterdata/MasterForm.h"

#include "common/ChildActivation.h"
#include "common/FormScale.h"
#include "common/PrintAdapters.h"
#include "common/TextsFromStart.h"
#include "common/fFind.h"
#include "common/fPView.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Validators.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace jxc {

const QString MasterForm::kNewCaption = QStringLiteral("新增 &N");
const QString MasterForm::kEditCaption = QStringLiteral("修改 &E");
const QString MasterForm::kConfirmCaption = QStringLiteral("确定 &O");
const QString MasterForm::kLeaveWarning =
    QStringLiteral("正在增加或修改数据时,必须更新完再执行其它操作或退出!您可以按下‘取消’或‘确定’按扭。");

namespace {

const QString kFilterCaption = QStringLiteral("查询结果:");

}  // namespace

QString leadingNumberText(const QString& text) { return Format(Val(text), QString()); }

// ---------------------------------------------------------------------------
// Building

MasterForm::MasterForm(QWidget* owner) : QWidget(owner) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildTemplate();
    // bEdit is passed as a function, not as a value, so the follower reads the state of the moment
    // at which it asks.
    activation_.follow(this, [this] { Form_Activate(); }, [this] { return bEdit; }, [this] { Form_Deactivate(); });
}

// Form_Unload acts only while loaded_ is set, so a window that was closed before being destroyed
// lowers iOpenForms once, not twice.
MasterForm::~MasterForm() { Form_Unload(); }

void MasterForm::buildTemplate() {
    // The static initialiser runs once per process, ahead of the first font this class asks for.
    static const bool fontsReady = [] {
        installFontSubstitutions();
        return true;
    }();
    Q_UNUSED(fontsReady);
    setFont(QFont(chineseFontFamily(), 9));

    lblBack = new QLabel(this);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lblBack->setLineWidth(2);

    QFont titleFont(QStringLiteral("黑体"), 15);
    // The QFont constructor takes whole point sizes only, so the fraction has to be set
    // afterwards.
    titleFont.setPointSizeF(15.75);
    titleFont.setBold(true);
    titleFont.setUnderline(true);
    // Three labels carry the same text in three colours; setTitle places them one by one and
    // raises them in turn, so the last lies on top where they overlap.
    const QColor titleColours[3] = {palette().color(QPalette::WindowText), QColor(0, 0, 255), QColor(0, 192, 0)};
    for (int i = 0; i < 3; ++i) {
        lblTitle[i] = new QLabel(this);
        lblTitle[i]->setObjectName(QStringLiteral("lblTitle%1").arg(i));
        lblTitle[i]->setFont(titleFont);
        lblTitle[i]->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = lblTitle[i]->palette();
        pal.setColor(QPalette::WindowText, titleColours[i]);
        lblTitle[i]->setPalette(pal);
        lblTitle[i]->hide();
    }

    dta = new DataNavigator(this);
    // Connected before any records are opened, so the first load already fills the boxes.
    connect(&dta->data(), &DataControl::reposition, this, &MasterForm::dta_Reposition);

    cmdNew = addButton("cmdNew", kNewCaption);
    cmdCancel = addButton("cmdCancel", QStringLiteral("取消 &C"));
    cmdEdit = addButton("cmdEdit", kEditCaption);
    cmdDelete = addButton("cmdDelete", QStringLiteral("删除 &D"));
    cmdFind = addButton("cmdFind", QStringLiteral("过滤 &F"));
    cmdFindBanHao = addButton("cmdFindBanHao", QStringLiteral("定位 &S"), QStringLiteral("按编号或名称查找定位记录"));
    cmdAll = addButton("cmdAll", QStringLiteral("全部 &A"),
                       QStringLiteral("加载所有全部记录，点‘状态’按扭可以逐条记录浏览"));
    cmdList = addButton("cmdList", QStringLiteral("列表 &L"), QStringLiteral("将当前已加载的记录以列表形式显示"));
    cmdPrint = addButton("cmdPrint", QStringLiteral("打印 &P"));
    cmdPreview = addButton("cmdPreview", QStringLiteral("预览 &V"));
    cmdNew->setDefault(true);
    // These stay off until the first SetCmdState, which looks at whether there are rows to work
    // on.
    for (QPushButton* b : {cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdAll, cmdList, cmdPrint})
        b->setEnabled(false);

    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdFindBanHao, &QPushButton::clicked, this, [this] { cmdFindBanHao_Click(); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { cmdAll_Click(); });
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
}

QPushButton* MasterForm::addButton(const char* name, const QString& caption, const QString& tooltip) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(true);  // Enter on a focused button presses it
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

// The box starts disabled, and ControlsEnabled opens it only if it is listed in form.inputs. With
// an empty field name it stays unbound: showRecord, clearBound and writeBound pass it by, and the
// window has to handle its text itself.
QLineEdit* MasterForm::addTextBox(const char* name, const QString& field, int left, int top, int width, int height) {
    auto* t = new QLineEdit(this);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(rectFromTwips(left, top, width, height));
    t->setEnabled(false);
    if (!field.isEmpty()) bind(t, field);
    return t;
}

QComboBox* MasterForm::addComboBox(const char* name, const QString& field, int left, int top, int width, int height,
                                   const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    makeEntryCombo(c);
    c->addItems(items);
    // Adding items can select the first one; index -1 keeps it from looking like a value of the
    // record.
    c->setCurrentIndex(-1);
    c->setGeometry(rectFromTwips(left, top, width, height));
    c->setEnabled(false);
    if (!field.isEmpty()) bind(c, field);
    return c;
}

QLabel* MasterForm::addLabel(const char* name, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, this);
    if (name) l->setObjectName(QLatin1String(name));
    l->setGeometry(rectFromTwips(left, top, width, height));
    return l;
}

// Places a right-aligned label that ends 4 pixels before the box. Only line edits and combo boxes
// that already exist are seen as neighbours, so boxes on the same line must be added from left to
// right, each before the label that follows it.
QLabel* MasterForm::addFieldLabel(QWidget* box, const QString& text, int widthTwips) {
    auto* l = new QLabel(text, this);
    const QRect g = box->geometry();
    // Between the box and whatever stands left of it on the same line.
    int left = g.left() - 4 - twipsToPixels(widthTwips);
    // Example: a box at x 100 and a wanted width of 60 pixels give left 36. A neighbour on that
    // line whose right edge is 49 pushes left to 51, and the label shrinks to 45 pixels.
    for (QWidget* other : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect o = other->geometry();
        if (other != box && other != l && other != lblBack && o.right() < g.left() && o.bottom() > g.top() &&
            o.top() < g.bottom() && o.right() + 2 > left && (qobject_cast<QLineEdit*>(other) || qobject_cast<QComboBox*>(other)))
            left = o.right() + 2;
    }
    l->setGeometry(left, g.top(), g.left() - 4 - left, g.height());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The order of the calls matters: fields are shown and written in this order, and Tab walks the
// boxes in it.
void MasterForm::bind(QWidget* control, const QString& field) { bindings_.append({control, field}); }

// The rectangles hold twips, not pixels. form.title must be set before this call, since its text
// is copied into the labels here; an empty title keeps all three hidden.
void MasterForm::setTitle(const QRect& t0, const QRect& t1, const QRect& t2) {
    const QRect r[3] = {t0, t1, t2};
    for (int i = 0; i < 3; ++i) {
        lblTitle[i]->setText(form.title);
        lblTitle[i]->setGeometry(rectFromTwips(r[i].x(), r[i].y(), r[i].width(), r[i].height()));
        lblTitle[i]->setVisible(!form.title.isEmpty());
        lblTitle[i]->raise();
    }
}

void MasterForm::setBack(int left, int top, int width, int height) {
    lblBack->setGeometry(rectFromTwips(left, top, width, height));
    lblBack->lower();
}

void MasterForm::placeDta(int left, int top, int width, int height) {
    // The geometry has to be set first, because addFieldLabel measures from it.
    dta->setGeometry(rectFromTwips(left, top, width, height));
    addFieldLabel(dta, QStringLiteral("状 态"));
}

void MasterForm::placeButton(QPushButton* b, int left, int top, int width, int height) {
    b->setGeometry(rectFromTwips(left, top, width, height));
}

void MasterForm::placeButtonColumn(const QList<QPushButton*>& buttons, int left, int width, int height,
                                   const QList<int>& tops) {
    // Stops at the shorter of the two lists; buttons without a top keep their place.
    for (int i = 0; i < buttons.size() && i < tops.size(); ++i) placeButton(buttons[i], left, tops[i], width, height);
}

void MasterForm::setTooltips(const QString& tNew, const QString& tCancel, const QString& tEdit,
                             const QString& tDelete, const QString& tFind) {
    cmdNew->setToolTip(tNew);
    cmdCancel->setToolTip(tCancel);
    cmdEdit->setToolTip(tEdit);
    cmdDelete->setToolTip(tDelete);
    cmdFind->setToolTip(tFind);
}

QWidget* MasterForm::dialogOwner() { return parentWidget() ? parentWidget() : this; }

// ---------------------------------------------------------------------------
// Record display

void MasterForm::showRecord() {
    Recordset* rs = recordset();
    bool current = false;
    try {
        // No recordset, no rows, a cursor past either end or a failing query all leave `current`
        // false, and the loop then empties the text boxes instead of leaving the previous record's
        // values standing.
        current = rs && rs->recordCount() > 0 && !rs->eof() && !rs->bof();
    } catch (const std::exception&) {
    }
    for (const Binding& b : bindings_) {
        // The try sits inside the loop so that one failing field does not keep the later boxes
        // from being filled.
        try {
            if (auto* c = qobject_cast<QCheckBox*>(b.control)) {
                c->setChecked(current && rs->flag(b.field));
            } else if (auto* d = qobject_cast<QDateTimeEdit*>(b.control)) {
                const QVariant v = current ? rs->value(b.field) : QVariant();
                // A date box has no empty state, so without a stored date it goes on showing the
                // date it had.
                if (v.isValid() && !v.isNull()) d->setDateTime(v.toDateTime());
            } else if (auto* l = qobject_cast<QLabel*>(b.control)) {
                l->setText(current ? rs->text(b.field) : QString());
            } else {
                WidgetField(b.control).setText(current ? rs->text(b.field) : QString());
            }
        } catch (const std::exception&) {
            // A field the record cannot give leaves its box as it was.
        }
    }
    showTextsFromStart(this);
}

// Empties the boxes for a new record. Date boxes are passed over, so a new record starts with the
// date shown last.
void MasterForm::clearBound() {
    for (const Binding& b : bindings_) {
        if (auto* c = qobject_cast<QCheckBox*>(b.control)) c->setChecked(false);
        else if (qobject_cast<QDateTimeEdit*>(b.control)) continue;
        else if (auto* l = qobject_cast<QLabel*>(b.control)) l->clear();
        else WidgetField(b.control).setText(QString());
    }
}

// Copies the boxes into the pending record; the recordset must already be in addNew or edit, and
// nothing is stored until the caller runs update. If a field refuses its value the exception
// leaves the loop at once, with the earlier fields set in the pending record only.
void MasterForm::writeBound() {
    Recordset* rs = recordset();
    if (!rs) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
    for (const Binding& b : bindings_) {
        if (qobject_cast<QLabel*>(b.control)) continue;  // shown only
        if (auto* c = qobject_cast<QCheckBox*>(b.control)) {
            rs->setValue(b.field, c->isChecked());
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(b.control)) {
            rs->setValue(b.field, d->dateTime());
        } else {
            // An emptied box stores no value, so a field that must hold one refuses it.
            const QString t = WidgetField(b.control).text();
            rs->setValue(b.field, t.isEmpty() ? QVariant() : QVariant(t));
        }
    }
}

// Brings the DataControl into line after cmdDelete_Click or FindBanHao has moved the recordset
// directly. Past either end it goes to the first record, otherwise to the record the cursor
// already stands on.
void MasterForm::repositionToCurrent() {
    Recordset* rs = recordset();
    if (!rs) return;
    if (rs->eof() || rs->bof()) dta->data().moveFirst();
    else dta->data().gotoBookmark(rs->bookmark());
}

bool MasterForm::hasRows() const {
    if (!recordset()) return false;
    try {
        return recordset()->recordCount() != 0;
    } catch (const std::exception&) {
        // A count that cannot be read is taken as rows present, so SetCmdState leaves the row
        // commands available.
        return true;
    }
}

void MasterForm::openRecords(const QString& sql, const QVariantList& params) {
    if (!g_db) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    // Stored before the open, so these name the last query tried even when opening it throws.
    curSql_ = sql;
    curParams_ = params;
    dta->data().open(g_db, sql, params);
}

// ---------------------------------------------------------------------------
// States

void MasterForm::SetCmdState(int iMode) {
    // mode_ is the lasting state. bEdit, set through ControlsEnabled below, can be cleared by
    // Form_Deactivate or editFailed while a record is still pending, so code that must know about
    // a pending record has to ask mode_.
    mode_ = iMode;
    if (iMode == Adding || iMode == Editing) {
        ControlsEnabled(true);
        const bool adding = iMode == Adding;
        dta->setCaption(adding ? QStringLiteral("正在增加记录...") : QStringLiteral("正在修改记录..."));
        // The button that started the work turns into 确定 and the other goes off, so only one of
        // them can save. The captions are more than display: cmdNew_Click and cmdEdit_Click
        // compare them to tell a start from a save, so a changed text here changes what a click
        // does.
        if (adding) {
            cmdNew->setText(kConfirmCaption);
            cmdNew->setEnabled(true);
            cmdCancel->setEnabled(true);
            cmdEdit->setEnabled(false);
        } else {
            cmdEdit->setText(kConfirmCaption);
            cmdEdit->setEnabled(true);
            cmdNew->setEnabled(false);
            cmdCancel->setEnabled(false);
        }
        for (QPushButton* b : {cmdDelete, cmdFind, cmdList, cmdAll}) b->setEnabled(false);
        if (form.printing) cmdPrint->setEnabled(false);
        for (QPushButton* b : form.rowButtons) b->setEnabled(false);
    } else {
        ControlsEnabled(false);
        cmdNew->setText(kNewCaption);
        cmdEdit->setText(kEditCaption);
        // Replaces the adding or editing text with the record count and position.
        SetDtaCaption();
        const bool rows = hasRows();
        // Marks left on form.tagControls during one record must not carry over to the next.
        ClearTag();
        cmdNew->setEnabled(true);
        cmdCancel->setEnabled(false);
        for (QPushButton* b : {cmdFind, cmdEdit, cmdList, cmdDelete}) b->setEnabled(rows);
        cmdAll->setEnabled(true);
        if (form.printing) {
            cmdPrint->setEnabled(rows);
            cmdPreview->setEnabled(rows);
        }
        for (QPushButton* b : form.rowButtons) b->setEnabled(rows);
        // Comes after the enabling above, because a disabled button cannot take the focus.
        if (QWidget* w = browseFocus()) w->setFocus();
        showTextsFromStart(this);  // what was typed, saved, from its start too
    }
    // Copies the state of cmdFind, so it has to follow both branches.
    cmdFindBanHao->setEnabled(cmdFind->isEnabled());
}

QWidget* MasterForm::browseFocus() { return form.focusNewOnBrowse ? cmdNew : nullptr; }

void MasterForm::ControlsEnabled(bool bEnabled) {
    for (QWidget* w : form.inputs) w->setEnabled(bEnabled);
    // These are the reverse of the inputs: usable while browsing, locked while a record is being
    // added or edited.
    for (QWidget* w : form.browseOnly) w->setEnabled(!bEnabled);
    bEdit = bEnabled;
    dta->setEnabled(!bEnabled);
}

void MasterForm::ClearTag() {
    // An empty tag is the resting state of these controls.
    for (QWidget* w : form.tagControls) setWidgetTag(w, QString());
}

bool MasterForm::CheckEnabled() {
    try {
        // The steps run in the order of form.checks and the first refusal ends the check. Note the
        // sense of the calls: CheckEmpty, ConfirmOnce and a custom step return true to stop the
        // save, while this method returns false for it. An exception counts as a refusal too.
        for (const CheckStep& step : form.checks) {
            // The default is worked out when its step is reached, so it can depend on what an
            // earlier step left in the boxes.
            const QString def = step.defaultText ? step.defaultText() : QString();
            switch (step.kind) {
            case CheckStep::Empty:
                if (CheckEmpty(step.control, def)) return false;
                break;
            case CheckStep::Once:
                if (ConfirmOnce(step.control, def)) return false;
                break;
            case CheckStep::Custom:
                if (step.custom && step.custom()) return false;
                break;
            }
        }
        return true;
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return false;
    }
}

void MasterForm::DoCancelUpdate() {
    try {
        Recordset* rs = recordset();
        // The pending record is dropped before showRecord, so the boxes get the stored values back
        // and not the abandoned ones. cancelUpdate is called only when something is pending.
        if (rs && rs->editMode() != Recordset::EditMode::None) rs->cancelUpdate();
        showRecord();
        SetCmdState(Browse);
        cmdCancel->setEnabled(false);
        afterCancel();
    } catch (const std::exception& e) {
        ShowErr(e, false);
        // Even a failed cancel returns to browsing, so the operator is not held in an entry state.
        SetCmdState(Browse);
    }
}

void MasterForm::SetDtaCaption() {
    try {
        Recordset* rs = recordset();
        const int n = rs ? rs->recordCount() : 0;
        if (n == 0) {
            dta->setCaption(sFindCaption + QStringLiteral("无记录"));
        } else {
            // absolutePosition counts from 0: on the first of 12 filtered records the caption
            // reads 查询结果:共有:12 条记录; 第 1 条. If the position or count cannot be read, the old
            // caption stays.
            dta->setCaption(sFindCaption + QStringLiteral("共有:%1 条记录; 第 %2 条").arg(n).arg(rs->absolutePosition() + 1));
        }
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------------------
// Loading, leaving and closing

void MasterForm::Form_Load() {
    // A second call does nothing, which keeps iOpenForms at one count per loaded window.
    if (loaded_) return;
    loaded_ = true;
    ++iOpenForms;
    setWindowTitle(form.caption);
    if (form.sizeTwips.isValid())
        resize(twipsToPixels(form.sizeTwips.width()), twipsToPixels(form.sizeTwips.height()));
    // Reads the buttons' y positions, so they must have been placed before Form_Load.
    setTabOrderTopDown();
    if (form.initForm) InitForm(this);
    loadRecords();
}

void MasterForm::setTabOrderTopDown() {
    // Tab walks the boxes in the order they were bound, then the buttons from the top.
    QList<QWidget*> chain;
    for (const Binding& b : bindings_)
        if (!qobject_cast<QLabel*>(b.control)) chain << b.control;
    QList<QPushButton*> buttons = findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    // A stable sort: buttons at the same height keep the order in which findChildren gave them.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](QPushButton* a, QPushButton* b) { return a->y() < b->y(); });
    for (QPushButton* b : buttons) chain << b;
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void MasterForm::Form_Unload() {
    if (!loaded_) return;
    loaded_ = false;
    --iOpenForms;
}

void MasterForm::dta_Reposition() {
    SetDtaCaption();
    showRecord();
}

void MasterForm::Form_Deactivate() {
    if (!bEdit || !form.deactivateWarning) return;
    // Cleared before the question appears, so a further deactivation while it is open returns at
    // the line above. It stays cleared until ControlsEnabled sets it again, which limits the
    // warning to one per add or edit. mode_ is untouched, so Form_QueryUnload still refuses to
    // close.
    bEdit = false;
    // Yes brings the operator back to this window; otherwise the record simply stays pending
    // behind the other one.
    if (prompter().msgBox(kLeaveWarning, Buttons::YesNo, Icon::Exclamation) == Answer::Yes) {
        raise();
        returnToWindow(this);
    }
}

bool MasterForm::Form_QueryUnload() {
    // The guard reads the window's own state: bEdit may have been cleared by
    // the deactivation warning while a record is still pending.
    if (mode_ == Adding || mode_ == Editing) {
        try {
            Recordset* rs = recordset();
            // If the recordset has lost its edit mode while the window is still editing, the edit
            // is started again, so that a later 确定 has a pending record to write to. A failure is
            // ignored because the close is refused either way.
            if (mode_ == Editing && rs && rs->recordCount() > 0 && rs->editMode() == Recordset::EditMode::None)
                rs->edit();
        } catch (const std::exception&) {
        }
        prompter().msgBox(kLeaveWarning, Buttons::OK, Icon::Exclamation);
        return false;
    }
    return true;
}

bool MasterForm::queryClose() { return Form_QueryUnload(); }

void MasterForm::closeEvent(QCloseEvent* event) {
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    // Runs only for a close that is going ahead, and while the window still counts as open in
    // iOpenForms.
    closeHook();
    Form_Unload();
    event->accept();
}

void MasterForm::keyPressEvent(QKeyEvent* event) {
    // Enter presses the default button (新增/确定), Esc the cancel button.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // The key is used up even when the button is off: during an edit, when cmdNew is disabled,
        // Enter reaching the window does nothing and 确定 has to be pressed on cmdEdit.
        if (cmdNew->isVisible() && cmdNew->isEnabled()) cmdNew->click();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (cmdCancel->isVisible() && cmdCancel->isEnabled()) cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Commands

void MasterForm::cmdAll_Click() {
    // Drops the filter prefix, so the caption describes the whole table again.
    sFindCaption.clear();
    try {
        openRecords(QStringLiteral("SELECT * FROM %1").arg(Database::quoteId(form.table)), {});
        // The moves need a record to stand on; they finish on the first one.
        if (hasRows()) {
            dta->data().moveLast();
            dta->data().moveFirst();
        }
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Also reached after a failed open, so that the buttons fit whatever records the window then
    // has.
    SetCmdState(Browse);
}

void MasterForm::cmdNew_Click() {
    if (cmdNew->text() == kNewCaption) {
        try {
            if (!canStartNew()) return;
            // Under a filter the whole table is loaded first, so the new record is added to it and
            // not to the filter result. The recordset is fetched only afterwards because
            // cmdAll_Click opens the records anew.
            if (sFindCaption == kFilterCaption) cmdAll_Click();
            Recordset* rs = recordset();
            if (!rs) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
            // Ahead of SetCmdState, so a refused addNew leaves the window browsing.
            // afterNewStarted comes last: anything it puts into the boxes would otherwise be wiped
            // by clearBound.
            rs->addNew();
            clearBound();
            SetCmdState(Adding);
            afterNewStarted();
        } catch (const std::exception& e) {
            ShowErr(e, false);
        }
        return;
    }
    try {
        // A refusal leaves the window adding, with the typed values in place for correction; so
        // does an exception further down, unless addSaveFailed is made to do more.
        if (!CheckEnabled() || !beforeSave(true)) return;
        writeBound();
        recordset()->update();
        // Makes the record just added the current one before afterSave runs and before SetCmdState
        // writes its position into the caption.
        dta->data().gotoLastModified();
        afterSave(true);
        SetCmdState(Browse);
    } catch (const std::exception& e) {
        addSaveFailed(e);
    }
}

void MasterForm::addSaveFailed(const std::exception& e) { ShowErr(e, false); }

void MasterForm::cmdEdit_Click() {
    try {
        if (cmdEdit->text() == kEditCaption) {
            if (!canEdit()) return;
            Recordset* rs = recordset();
            if (!rs) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
            // The edit starts before the state changes: a record that cannot be
            // edited leaves the window browsing instead of in an editing state
            // that 确定 could never end.
            rs->edit();
            SetCmdState(Editing);
            // Must follow SetCmdState, which has just enabled all inputs, these included.
            for (QWidget* w : form.lockedInEdit) w->setEnabled(false);
            afterEditStarted();
            return;
        }
        // Windows with checkOnEditSave off skip the form.checks steps here, so for them beforeSave
        // is the only test ahead of writing.
        if (form.checkOnEditSave && !CheckEnabled()) return;
        if (!beforeSave(false)) return;
        writeBound();
        recordset()->update();
        afterSave(false);
        SetCmdState(Browse);
    } catch (const std::exception& e) {
        editFailed(e);
    }
}

void MasterForm::editFailed(const std::exception& e) {
    // Only bEdit falls. After a failed save mode_ is still Editing and the boxes stay open, so the
    // operator can correct the values and press 确定 again.
    bEdit = false;
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (db && db->number() == err::Duplicate) {
        // Yes gives up the edit and shows the stored record again; any other answer leaves the
        // typed values for another try.
        if (prompter().msgBox(QStringLiteral("重复的编号或名称，取消更新吗？"), Buttons::YesNo, Icon::None) ==
            Answer::Yes)
            DoCancelUpdate();
        return;
    }
    ShowErr(e, false);
}

void MasterForm::cmdCancel_Click() { DoCancelUpdate(); }

QString MasterForm::deleteQuestion() {
    // Quotes the text shown in the box, so the operator sees which record is meant; without a
    // deleteQuote box the quotes stay empty.
    const QString quoted = form.deleteQuote ? WidgetField(form.deleteQuote).text() : QString();
    return QStringLiteral("是否真的删除 '") + quoted + QLatin1Char('\'') + form.deleteSuffix;
}

void MasterForm::cmdDelete_Click() {
    if (!canDelete()) return;
    // Anything but Yes leaves the record alone.
    if (prompter().msgBox(deleteQuestion(), Buttons::YesNo, Icon::Exclamation, {}, 2) != Answer::Yes) return;
    try {
        Recordset* rs = recordset();
        if (!rs) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
        rs->deleteCurrent();
        // The deleted record must not stay current: after deleting the third of five, the former
        // fourth is shown.
        rs->moveNext();
        // Past the end: the first record (deleting the last one shows the first).
        repositionToCurrent();
        SetCmdState(Browse);
        afterDelete();
    } catch (const std::exception& e) {
        deleteFailed(e);
    }
}

void MasterForm::deleteFailed(const std::exception& e) { ShowErr(e, false); }

void MasterForm::prepareFilter(fFind& f) {
    // Ties the filter to this window's own table, since the result is shown in boxes bound to that
    // table's fields.
    f.CboView->setEditText(form.table);
    f.CboView->setEnabled(false);
}

void MasterForm::cmdFind_Click() {
    try {
        // One filter window serves all callers, so it is prepared again before each showing. An
        // empty strSql afterwards means there is no query to apply, and the present records stay.
        fFind& f = fFind::instance();
        prepareFilter(f);
        f.showModal(dialogOwner());
        if (f.strSql.isEmpty()) return;
        // The move hands the found recordset over to this window; the shared filter window no
        // longer owns it.
        showFilterResult(std::move(f.rLocal), f.sSQl, f.params);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        SetCmdState(Browse);
    }
}

void MasterForm::showFilterResult(std::unique_ptr<Recordset> rs, const QString& sql, const QVariantList& params) {
    // Tested before anything is replaced, so a search without a hit leaves the earlier records,
    // curSql_ and the caption prefix as they were.
    if (!rs || rs->recordCount() == 0) {
        prompter().msgBox(QStringLiteral("没有找到记录!"), Buttons::OK, Icon::Exclamation);
        return;
    }
    dta->data().setRecordset(std::move(rs));
    curSql_ = sql;
    curParams_ = params;
    dta->data().moveLast();
    dta->data().moveFirst();
    // Set before SetCmdState, which builds the caption from it; cmdNew_Click also reads it to
    // recognise a filtered view.
    sFindCaption = kFilterCaption;
    SetCmdState(Browse);
}

void MasterForm::cmdFindBanHao_Click() { FindBanHao(QString()); }

bool MasterForm::FindBanHao(const QString& sFind) {
    // Moving off a pending record would drop what was typed.
    if (mode_ != Browse) return false;
    QString text = sFind;
    if (text.isEmpty()) {
        text = prompter().inputBox(form.findPrompt);
        if (text.isEmpty()) return false;
    }
    Recordset* rs = recordset();
    if (!rs) return false;
    // The data file compares text without regard to letter case; the text is
    // matched literally (no wildcards).
    bool found = false;
    // Whole matches are tried in the order of findEqual before any partial match: entering 12
    // finds the record whose code is 12, even if an earlier record merely contains 12 in its name.
    // A field that cannot be searched counts as no match, and the next one is tried.
    for (const QString& field : form.findEqual) {
        try {
            found = rs->findFirstText(field, text, Recordset::TextMatch::Equal);
        } catch (const std::exception&) {
            found = false;
        }
        if (found) break;
    }
    if (!found && !form.findContains.isEmpty()) {
        try {
            found = rs->findFirstText(form.findContains, text, Recordset::TextMatch::Contains);
        } catch (const std::exception&) {
            found = false;
        }
    }
    // A search that finds nothing leaves the current record in place.
    try {
        repositionToCurrent();
    } catch (const std::exception&) {
    }
    return found;
}

void MasterForm::cmdList_Click() {
    try {
        // The list shows the very records the window holds (the table or the
        // filter result); the hint is set before the rows are tagged.
        fPView& list = fPView::instance();
        // The list window is shared, so title, table name and hint are set on each call; otherwise
        // those of the window that used it last would remain.
        list.setStitle(form.listTitle);
        list.rName = form.table;
        list.Lvw->setToolTip(form.listHint);
        list.doFill(true, &dta->data());
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

void MasterForm::cmdPrint_Click() {
    // The first argument separates the two commands: false here prints, true in cmdPreview_Click
    // previews.
    if (form.printing) PrintRecord(false, recordset(), form.printTitle);
}

void MasterForm::cmdPreview_Click() {
    // cmdPreview is not among the buttons that buildTemplate disables, so a click can arrive in a
    // window without printing; this test then makes it do nothing.
    if (form.printing) PrintRecord(true, recordset(), form.printTitle);
}

}  // namespace jxc
