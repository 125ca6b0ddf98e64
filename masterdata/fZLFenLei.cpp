/*
 * Maintains a three-level classification of goods in one window, each level with its own table and
 * tab. Changing the tab opens that level's rows, fills the list and moves to the first record;
 * each move then updates the boxes, the caption, the highlighted row and the chosen parent. The
 * chosen parent codes are kept as tags on two read-only boxes, and they filter the lower levels,
 * fill the key columns of new rows and form the prefix of a goods code. While loadingLevel_ is
 * set, moves leave those choices alone. The window can also run as a modal picker that ends when
 * it hides, with a generated code in sReturn.
 */
#include "masterdata/fZLFenLei.h"

#include "common/FormScale.h"
#include "common/fFind.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Validators.h"
#include "masterdata/GoodsCode.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace jxc {

namespace {

const QString kDept = QStringLiteral("Prod_Dept");
const QString kType = QStringLiteral("Prod_Type");
const QString kSeek = QStringLiteral("Prod_Seek");
const QString kArrow = QStringLiteral("→   ");

const QString kNoDaLei = QStringLiteral("请点击大类，选择其中的一个类别！如果没有大类，请先新增一个大类。");
const QString kNoZhongLei = QStringLiteral("请点击中类，选择其中的一个类别！如果没有中类，请先新增一个中类。");
const QString kCodeLength = QStringLiteral(
    "货品编号由 大类(1位)+中类(1位)+小类(2位)+货品编码(3位)组成， 大类及中类的编码长度不能超过1位(即0-9)，请重新输入！");

QString sqlFrom(const QString& table) { return QStringLiteral("SELECT * FROM ") + Database::quoteId(table); }

// A LIKE pattern matching texts that begin with `prefix` literally (ESCAPE '\').
QString startsWithPattern(QString prefix) {
    // The backslash has to be escaped first, or the ones added for % and _ would be doubled. "1_2"
    // becomes "1\_2%"; in the opposite order it would be "1\\_2%", where the underscore is a
    // wildcard again.
    prefix.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    prefix.replace(QLatin1Char('%'), QLatin1String("\\%"));
    prefix.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return prefix + QLatin1Char('%');
}

// Builds a display-only box for the name of a chosen parent. It takes no focus and is painted in
// the button colour so that it reads as a label; the parent's code goes into its tag, not its
// text.
QLineEdit* parentBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(rectFromTwips(left, top, width, height));
    t->setReadOnly(true);
    t->setFrame(false);
    t->setAlignment(Qt::AlignCenter);
    t->setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    f.setBold(true);
    t->setFont(f);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    t->setPalette(pal);
    return t;
}

}  // namespace

fZLFenLei::fZLFenLei(QWidget* owner) : MasterForm(owner) {
    setObjectName(QStringLiteral("fZLFenLei"));
    lblBack->hide();  // this window is not skinned

    // The tab strip: tabs over a client panel that holds the list and the record frame.
    fraTabs = new QFrame(this);
    fraTabs->setObjectName(QStringLiteral("fraTabs"));
    fraTabs->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->setDrawBase(false);
    tbsOptions->setExpanding(false);
    for (const char* t : {"大类", "中类", "小类"}) tbsOptions->addTab(QString::fromUtf8(t));
    const QRect strip = rectFromTwips(225, 210, 7830, 5520);
    // The tab height depends on font and style, so the panel gets what is left of the fixed strip,
    // overlapping the tabs by one pixel. With tabs 24 pixels high the panel starts 23 below the
    // strip's top and is 23 shorter, which keeps the bottom edge in place.
    const int tabHeight = tbsOptions->sizeHint().height();
    tbsOptions->setGeometry(strip.left() + 2, strip.top(), strip.width() - 4, tabHeight);
    fraTabs->setGeometry(strip.left(), strip.top() + tabHeight - 1, strip.width(), strip.height() - tabHeight + 1);

    txtDaLei = parentBox(this, "txtDaLei", 450, 705, 1395, 300);
    txtZhongLei = parentBox(this, "txtZhongLei", 1830, 705, 2040, 300);

    lvw = new QTreeWidget(this);
    lvw->setObjectName(QStringLiteral("lvw"));
    lvw->setGeometry(rectFromTwips(465, 1125, 2940, 4335));
    lvw->setRootIsDecorated(false);
    lvw->setUniformRowHeights(true);
    lvw->setAllColumnsShowFocus(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(rectFromTwips(3630, 1050, 4125, 4335));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // The record boxes stand in the frame (places relative to it).
    const auto inFrame = [this](QWidget* w, int left, int top, int width, int height) {
        // Changing the parent hides a widget, hence the show() below. The new place is set after
        // the move because it is relative to Frame1.
        w->setParent(Frame1);
        w->setGeometry(rectFromTwips(left, top, width, height));
        w->show();
    };
    const auto frameLabel = [this](QWidget* box, const QString& text) {
        auto* l = new QLabel(text, Frame1);
        const QRect g = box->geometry();
        l->setGeometry(twipsToPixels(120), g.top(), g.left() - twipsToPixels(120) - 4, g.height());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    txtBanHao = addTextBox("txtBanHao", QStringLiteral("编号"), 0, 0, 0, 0);
    txtMingCheng = addTextBox("txtMingCheng", QStringLiteral("名称"), 0, 0, 0, 0);
    txtBeiZhu = addTextBox("txtBeiZhu", QStringLiteral("备注"), 0, 0, 0, 0);
    inFrame(txtBanHao, 900, 375, 660, 273);
    inFrame(txtMingCheng, 900, 1035, 2940, 273);
    inFrame(txtBeiZhu, 900, 1695, 2940, 273);
    inFrame(dta, 900, 3285, 2940, 338);
    frameLabel(txtBanHao, QStringLiteral("编 号"));
    frameLabel(txtMingCheng, QStringLiteral("名 称"));
    frameLabel(txtBeiZhu, QStringLiteral("备 注"));
    frameLabel(dta, QStringLiteral("状 态"));
    Label1 = new QLabel(QStringLiteral("(大类及中类由0-9共1位数字组成,小类由01-99共2位数字组成)"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(rectFromTwips(1680, 315, 2265, 585));
    Label1->setWordWrap(true);
    fitWrappedText(Label1);  // the window is not scaled: the hint fits its place as it is
    installNumKeyFilter(txtBanHao, {}, PasteRule::Keys);
    txtBanHao->installEventFilter(this);

    cmdGetBanHao = addButton("cmdGetBanHao", QStringLiteral("获得编码"),
                             QStringLiteral("通过选择大类、中类、及小类获得药品自动编码"));
    cmdGetBanHao->setEnabled(false);
    placeButton(cmdGetBanHao, 8310, 5280, 1200, 403);
    connect(cmdGetBanHao, &QPushButton::clicked, this, [this] { cmdGetBanHao_Click(); });

    form.table = kDept;  // the list window's source on every level
    form.caption = QStringLiteral("货品分类");
    form.sizeTwips = QSize(9855, 6315);
    form.printTitle = kDept;
    form.initForm = false;
    form.inputs = {txtBanHao, txtBeiZhu, txtMingCheng};
    form.lockedInEdit = {txtBanHao};
    form.browseOnly = {tbsOptions, lvw};
    // The steps run from code to name. The length step lets an empty code pass, so the empty step
    // before it is what refuses a missing one.
    form.checks = {CheckStep::empty(txtBanHao), CheckStep::check([this] { return refuseCodeLength(); }),
                   CheckStep::empty(txtMingCheng)};
    form.deleteQuote = txtBanHao;
    form.findPrompt = QStringLiteral("输入要查找的分类编号或名称:");
    form.findEqual = {QStringLiteral("编号")};
    form.findContains = QStringLiteral("名称");

    setTooltips(QStringLiteral("新增药品分类记录，点击‘新增’，录入资料后，再点‘确定’。"),
                QStringLiteral("取消新增药品分类的操作。"), QStringLiteral("修改当前药品分类的操作,修改完后点‘确定’。"),
                QStringLiteral("删除当前显示的药品分类资料"),
                QStringLiteral("按一定的条件在所有药品分类资料中查找合条件的记录"));
    cmdAll->hide();  // no 全部: a filter result is left by selecting a tab
    placeButtonColumn({cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFind, cmdFindBanHao, cmdList, cmdPrint, cmdPreview},
                      8310, 1200, 403, {570, 1065, 1560, 2055, 2550, 3045, 3540, 4035, 4530});

    // Connected only now because the first addTab already makes a tab current and emits
    // currentChanged, at a time when the list and the form description did not exist yet.
    connect(tbsOptions, &QTabBar::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(lvw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Lvw_ItemClick(item); });
    Form_Load();
}

int fZLFenLei::level() const { return tbsOptions->currentIndex() + 1; }

// Opens the level through the currentChanged signal. Selecting the tab that is already current
// emits nothing, so this cannot be used to reload a level; call tbsOptions_Click for that, as
// afterSave does.
void fZLFenLei::selectLevel(int level) { tbsOptions->setCurrentIndex(level - 1); }

QString fZLFenLei::chosenDaLei() const { return widgetTag(txtDaLei); }
QString fZLFenLei::chosenZhongLei() const { return widgetTag(txtZhongLei); }

// Each load clears bAsGetNum, so whoever wants the picker's focus behaviour must set it after
// loading.
void fZLFenLei::loadRecords() {
    tbsOptions_Click();
    bAsGetNum = false;
}

// ---------------------------------------------------------------------------
// Levels

void fZLFenLei::tbsOptions_Click() {
    switch (level()) {
    case 1:
        OpenLevel(sqlFrom(kDept), {});
        break;
    case 2:
        OpenLevel(sqlFrom(kType) + QStringLiteral(" WHERE \"Dept_No\" = ?"), {chosenDaLei()});
        break;
    default:
        // Without a chosen 中类 the 小类 level would be empty: show the 中类 level instead.
        if (chosenZhongLei().isEmpty()) {
            // Changing the tab re-enters this method for level 2 through the signal, so by the
            // time the call returns that level is open and nothing may be opened here.
            selectLevel(2);
            return;
        }
        OpenLevel(sqlFrom(kSeek) + QStringLiteral(" WHERE \"Dept_No\" = ? AND \"Prod_Type\" = ?"),
                  {chosenDaLei(), chosenZhongLei()});
        break;
    }
}

// Works in two phases. Inside the block the flag keeps the moves made while loading from changing
// the chosen parents; after it, one more move to the first row applies highlight and choice. When
// afterSave calls with the flag already set, the rollback restores it to true, so the second phase
// leaves the parents alone too.
void fZLFenLei::OpenLevel(const QString& sql, const QVariantList& params) {
    {
        QScopedValueRollback<bool> loading(loadingLevel_, true);
        sFindCaption.clear();
        try {
            openRecords(sql, params);
            if (hasRows()) {
                dta->data().moveLast();
                dta->data().moveFirst();
            }
        } catch (const std::exception&) {
            // A level that cannot be read shows no rows.
        }
        SetCmdState(Browse);
        itmCur = nullptr;  // the list is filled anew
        if (Recordset* rs = recordset()) {
            try {
                bHideCol.assign(size_t(rs->fieldCount()), false);
                LvwFill(*rs, lvw);
            } catch (const std::exception&) {
            }
        } else {
            lvw->clear();
        }
        if (lvw->columnCount() > 1) lvw->setColumnWidth(0, twipsToPixels(800));
    }
    // Filling the list moved through the records: back to the first, which
    // highlights its row and chooses the parent.
    try {
        if (hasRows()) dta->data().moveFirst();
        else SetDtaCaption();
    } catch (const std::exception&) {
    }
}

void fZLFenLei::dta_Reposition() {
    // The boxes first: the status step reads the record now shown.
    showRecord();
    SetDtaCaption();
}

// Does more than the caption: this is where the current record becomes the chosen parent of the
// next level. On level 1 or 2 an empty result clears that choice, while level 3 has nothing below
// it and chooses nothing. The position counts from zero, so the third of 12 rows reads "共:12 条; 第
// 3 条".
void fZLFenLei::SetDtaCaption() {
    Recordset* rs = recordset();
    int n = 0;
    try {
        n = rs ? rs->recordCount() : 0;
    } catch (const std::exception&) {
    }
    if (n == 0) {
        dta->setCaption(sFindCaption + QStringLiteral("无记录"));
        if (loadingLevel_) return;
        if (level() == 1) chooseDaLei({}, {});
        else if (level() == 2) chooseZhongLei({}, {});
        return;
    }
    try {
        dta->setCaption(sFindCaption + QStringLiteral("共:%1 条; 第 %2 条").arg(n).arg(rs->absolutePosition() + 1));
    } catch (const std::exception&) {
    }
    if (loadingLevel_) return;
    QString code, name;
    try {
        // Without a current record there is no code to read, so the highlight and the chosen
        // parent stay as they were.
        if (rs->eof() || rs->bof()) return;
        code = rs->text(QStringLiteral("编号"));
        name = rs->text(QStringLiteral("名称"));
    } catch (const std::exception&) {
        return;
    }
    highlight(code);
    if (level() == 1) chooseDaLei(code, name);
    else if (level() == 2) chooseZhongLei(code, name);
}

// Takes the mark off the old row before looking for the new one, so at most one row is marked.
// Rows are matched by the code in column 0 and the first match wins; without a match no row is
// marked and itmCur stays null. itmCur must never outlive its item, since the next call writes to
// it.
void fZLFenLei::highlight(const QString& code) {
    const auto mark = [this](QTreeWidgetItem* item, bool on) {
        QFont f = lvw->font();
        f.setBold(on);
        const QBrush colour = on ? QBrush(QColor(0, 0, 255)) : lvw->palette().brush(QPalette::Text);
        for (int c = 0; c < std::min(2, item->columnCount()); ++c) {
            item->setFont(c, f);
            item->setForeground(c, colour);
        }
    };
    if (itmCur) mark(itmCur, false);
    itmCur = nullptr;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvw->topLevelItem(i);
        if (item->text(0) == code) {
            itmCur = item;
            break;
        }
    }
    if (!itmCur) return;
    mark(itmCur, true);
    lvw->scrollToItem(itmCur);
    lvw->viewport()->update();
}

// Compares with the old tag before overwriting it. Going from code 1 to code 2 clears the chosen
// 中类, while showing code 1 again, for instance after a reload, keeps it.
void fZLFenLei::chooseDaLei(const QString& code, const QString& name) {
    // The chosen 中类 belongs to the 大类 chosen before: another 大类 drops it.
    if (code != chosenDaLei()) chooseZhongLei({}, {});
    txtDaLei->setText(name);
    setWidgetTag(txtDaLei, code);
}

void fZLFenLei::chooseZhongLei(const QString& code, const QString& name) {
    // The arrow belongs to the display only and is left out when nothing is chosen; the tag holds
    // the bare code used in queries.
    txtZhongLei->setText(code.isEmpty() && name.isEmpty() ? QString() : name + kArrow);
    setWidgetTag(txtZhongLei, code);
}

void fZLFenLei::Lvw_ItemClick(QTreeWidgetItem* item) {
    if (item) FindBanHao(item->text(0));
}

// ---------------------------------------------------------------------------
// Adding, editing, deleting

bool fZLFenLei::canStartNew() {
    // A new row on a lower level needs its parents' codes, which beforeSave writes into it. If one
    // is missing, the user is sent to the level where it is chosen and the adding does not start.
    // Level 3 need only test the 中类, because that choice is dropped whenever the 大类 changes.
    if (level() == 2 && chosenDaLei().isEmpty()) {
        prompter().msgBox(kNoDaLei, Buttons::OK, Icon::Exclamation);
        selectLevel(1);
        return false;
    }
    if (level() == 3 && chosenZhongLei().isEmpty()) {
        prompter().msgBox(kNoZhongLei, Buttons::OK, Icon::Exclamation);
        selectLevel(2);
        return false;
    }
    return true;
}

// Level 3 wants two characters and the other levels one: "05" is right for a 小类 and wrong for a
// 大类. An empty code is not counted as wrong, so leaving the box unfilled brings no length message.
bool fZLFenLei::codeLengthWrong() const {
    const qsizetype n = txtBanHao->text().size();
    return n != 0 && n != (level() == 3 ? 2 : 1);
}

bool fZLFenLei::refuseCodeLength() {
    if (!codeLengthWrong()) return false;
    prompter().msgBox(kCodeLength, Buttons::OK, Icon::Exclamation);
    txtBanHao->setFocus();
    return true;
}

void fZLFenLei::txtBanHao_LostFocus() {
    if (txtBanHao->isEnabled() && mode() != Browse) refuseCodeLength();
}

bool fZLFenLei::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtBanHao && event->type() == QEvent::FocusOut) {
        // Only when the focus moves on inside the window (not to a message box),
        // checked once it has settled; moving to 取消 needs no message.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // At FocusOut the next focus widget is not settled yet, so the test waits for the next
            // turn of the event loop. Passing `this` as context drops the call if the window is
            // destroyed first. The event itself is not consumed and still goes to the base class.
            QTimer::singleShot(0, this, [this] {
                QWidget* now = QApplication::focusWidget();
                if (now && now != txtBanHao && now != cmdCancel && now->window() == this &&
                    !QApplication::activeModalWidget())
                    txtBanHao_LostFocus();
            });
        }
    }
    return MasterForm::eventFilter(watched, event);
}

bool fZLFenLei::beforeSave(bool adding) {
    // Parent codes are written only when adding, so an edit never moves a row to another parent.
    // Level 2 stores the 大类 code; level 3 stores both.
    if (!adding) return true;
    Recordset* rs = recordset();
    if (level() >= 2) rs->setValue(QStringLiteral("Dept_No"), chosenDaLei());
    if (level() == 3) rs->setValue(QStringLiteral("Prod_Type"), chosenZhongLei());
    return true;
}

void fZLFenLei::afterSave(bool) {
    // Reload the level (the list gets the new row) and show the saved record;
    // the chosen parents stay while the level reloads.
    const QString code = txtBanHao->text();
    {
        QScopedValueRollback<bool> loading(loadingLevel_, true);
        tbsOptions_Click();
        SetCmdState(Browse);
    }
    // The flag is down again here, so moving to the saved record highlights it and makes it the
    // chosen parent. If the code is not found, the caption step that was held back during the
    // reload is made up for.
    if (!FindBanHao(code)) SetDtaCaption();
}

bool fZLFenLei::canDelete() {
    // Remembered now because the boxes already show another record when afterDelete looks for the
    // row to remove.
    deletingCode_ = txtBanHao->text();
    return true;
}

void fZLFenLei::afterDelete() {
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
        if (lvw->topLevelItem(i)->text(0) != deletingCode_) continue;
        // Taking the item out of the tree passes its ownership to this code, hence the delete.
        // itmCur is cleared first if it points there, or the next highlight would write to a freed
        // item.
        QTreeWidgetItem* gone = lvw->takeTopLevelItem(i);
        if (gone == itmCur) itmCur = nullptr;
        delete gone;
        break;
    }
    // The record now shown becomes the chosen parent.
    if (level() == 1) {
        // Going through chooseDaLei also drops the 中类 that belonged to the deleted 大类.
        chooseDaLei(txtBanHao->text(), txtMingCheng->text());
    } else if (level() == 2) {
        txtZhongLei->setText(txtMingCheng->text());
        setWidgetTag(txtZhongLei, txtBanHao->text());
    }
}

// ---------------------------------------------------------------------------
// Filter and list

void fZLFenLei::cmdAll_Click() {
    // The window has no 全部; 新增 on a filter result adds through it.
}

void fZLFenLei::cmdFind_Click() {
    // The filter runs on the level's own table, restricted to the chosen parents,
    // so that the level only ever holds rows of its own table.
    const QString table = level() == 1 ? kDept : level() == 2 ? kType : kSeek;
    // The parent conditions stand before the dialog's own, so their values must also come first in
    // the parameter list: on level 3 the order is 大类, 中类, then f.params.
    QString parents;
    QVariantList params;
    if (level() >= 2) {
        parents = QStringLiteral("\"Dept_No\" = ? AND ");
        params << chosenDaLei();
    }
    if (level() == 3) {
        parents += QStringLiteral("\"Prod_Type\" = ? AND ");
        params << chosenZhongLei();
    }
    try {
        fFind& f = fFind::instance();
        // The dialog's table is preset and locked so that its conditions refer to the level's own
        // columns.
        f.CboView->setEditText(table);
        f.CboView->setEnabled(false);
        f.showModal(dialogOwner());
        if (f.strSql.isEmpty()) return;
        // sSQl is "SELECT * FROM t" + strSql (" WHERE " + conditions) + the sort part.
        const QString head = sqlFrom(table) + f.strSql;
        // The sort part is whatever follows the known head of the dialog's statement. If the
        // statement does not begin with that head, the filter runs unsorted.
        const QString order = f.sSQl.startsWith(head) ? f.sSQl.mid(head.size()) : QString();
        const QString conditions = f.strSql.mid(QStringLiteral(" WHERE ").size());
        // The parentheses keep an OR in the user's conditions from escaping the parent
        // restriction: without them, "parent AND a OR b" would also return rows of other parents
        // that satisfy b.
        const QString sql = sqlFrom(table) + QStringLiteral(" WHERE ") + parents + QLatin1Char('(') + conditions +
                            QLatin1Char(')') + order;
        showFilterResult(Recordset::open(g_db, sql, Recordset::Type::Dynaset, params + f.params), sql,
                         params + f.params);
    } catch (const std::exception& e) {
        ShowErr(e, false);
        SetCmdState(Browse);
    }
}

void fZLFenLei::cmdList_Click() {
    form.listTitle = txtDaLei->text() + txtZhongLei->text();
    MasterForm::cmdList_Click();
}

// ---------------------------------------------------------------------------
// The goods-code generator and the picker

void fZLFenLei::cmdGetBanHao_Click() {
    if (mode() != Browse) return;  // the 小类 shown must be a stored one
    if (chosenDaLei().isEmpty()) {
        prompter().msgBox(kNoDaLei, Buttons::OK, Icon::Exclamation);
        selectLevel(1);
        return;
    }
    if (chosenZhongLei().isEmpty()) {
        prompter().msgBox(kNoZhongLei, Buttons::OK, Icon::Exclamation);
        selectLevel(2);
        return;
    }
    // With both parents chosen but another level open, the first press only opens the 小类 level.
    // The user can then pick a 小类, and the next press generates the code.
    if (level() != 3) {
        selectLevel(3);
        return;
    }
    const QString xiaoLei = txtBanHao->text();  // empty: the level has no 小类
    QStringList codes;
    try {
        // Thrown inside the try so that a missing database is reported in the same way as a
        // failing query.
        if (!g_db) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
        Statement st = g_db->prepare(QStringLiteral("SELECT \"编号\" FROM \"货品名录\" WHERE \"编号\" LIKE ? ESCAPE '\\'"));
        // Collects the codes already used under this prefix; nextGoodsCode works out the new one
        // from them, or returns a refusal, which leaves the window open for another choice.
        st.bind(1, startsWithPattern(goodsCodePrefix(chosenDaLei(), chosenZhongLei(), xiaoLei)));
        while (st.next()) codes << st.value(0).toString();
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return;
    }
    const GoodsCodeResult made = nextGoodsCode(chosenDaLei(), chosenZhongLei(), xiaoLei, codes);
    if (!made.ok()) {
        prompter().msgBox(made.refusal, Buttons::OK, Icon::Exclamation);
        return;
    }
    // Set before hiding, because hide() emits hidden and that ends the wait in showAsPicker.
    sReturn = made.code;
    hide();
}

// Blocks the caller in a local event loop until the window hides or is destroyed; without the
// destroyed connection a deleted window would leave the loop running. The QPointer guards the last
// line, since the object may be gone by then.
void fZLFenLei::showAsPicker() {
    QPointer<fZLFenLei> self(this);
    QEventLoop loop;
    connect(this, &fZLFenLei::hidden, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A new modality takes effect only when the window is shown again, so it is hidden first. If
    // that emits hidden, the quit does no harm, because a quit before exec() has no effect.
    hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    loop.exec();
    if (self) self->setWindowModality(Qt::NonModal);
}

QWidget* fZLFenLei::browseFocus() { return bAsGetNum ? static_cast<QWidget*>(cmdGetBanHao) : cmdNew; }

void fZLFenLei::Form_Activate() {
    if (bAsGetNum) cmdGetBanHao->setFocus();
}

void fZLFenLei::hideEvent(QHideEvent* event) {
    MasterForm::hideEvent(event);
    // A spontaneous hide comes from the window system and leaves the picker waiting; only a hide
    // made by the program ends its loop.
    if (!event->spontaneous()) Q_EMIT hidden();  // not when minimised
}

}  // namespace jxc
