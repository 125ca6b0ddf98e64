/*
 * Builds a modal dialog that collects conditions and two sort keys on a table's fields and runs
 * them as a query. Its slots pass the input to builder_, then redraw the lists and enable buttons
 * from what it holds. A showing begins when the edit text of CboView changes, which reaches
 * chooseTable() and through it load(); it ends in done(), which calls unload(). Both are guarded
 * by loaded_, so iOpenForms rises and falls once per load. runQuery() fills the results before
 * closing and unload() leaves them alone, so they can be read after showModal() returns.
 */
#include "common/fFind.h"

#include "common/CommandButton.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Returns the widget with its own type, so that a control can be created, named and stored in its
// field in one expression. An empty tip leaves the widget without a tooltip.
template <class W>
W* named(W* w, const char* name, const QString& tip = {}) {
    w->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) w->setToolTip(tip);
    return w;
}


}  // namespace

fFind& fFind::instance() {
    // The pointer turns null when the dialog is deleted from elsewhere, and the next call then
    // makes a new one.
    static QPointer<fFind> one;
    if (!one) {
        one = new fFind;
        // A widget has to be destroyed while the application object still exists, which a plain
        // static object would not guarantee. Deleting a pointer that is already null does nothing.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete one.data(); });
    }
    return *one;
}

fFind::fFind(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fFind"));
    setWindowTitle(QStringLiteral("查询设计器"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    CboView = named(new QComboBox, "CboView", QStringLiteral("第一步：选择要查看的业务类别"));
    CboView->setEditable(true);
    CboView->setInsertPolicy(QComboBox::NoInsert);
    // The operator cannot change the table. Text set by code still emits editTextChanged on a
    // disabled box, and that is how the caller's choice arrives.
    CboView->setEnabled(false);
    CboView->setMinimumWidth(220);

    ListFindItem = named(new QListWidget, "ListFindItem", QStringLiteral("第二步：选择条件项目，与条件值比较"));
    ListFindItem->setFixedWidth(150);

    OptDongYu = named(new QRadioButton(QStringLiteral("= ")), "OptDongYu", QStringLiteral("条件项目与条件值要相等"));
    OptDaYu = named(new QRadioButton(QStringLiteral(">")), "OptDaYu", QStringLiteral("条件项目要大于条件值值"));
    OptXiaoYu = named(new QRadioButton(QStringLiteral("<")), "OptXiaoYu", QStringLiteral("条件项目要小于条件值"));
    OptLeft = named(new QRadioButton(QStringLiteral("左含")), "OptLeft", QStringLiteral("条件项目最左边的值类似条件值"));
    OptCenter = named(new QRadioButton(QStringLiteral("包含")), "OptCenter", QStringLiteral("条件项目中间的值类似条件值"));
    OptRight = named(new QRadioButton(QStringLiteral("右含")), "OptRight", QStringLiteral("条件项目中最右边的值类似条件值"));
    // Radio buttons exclude one another among those with the same parent. The six operators get
    // this box as parent and 与/或 get FraLogic, so a choice in one group does not undo the choice
    // in the other.
    auto* fraOps = named(new QGroupBox, "FraOperator");
    auto* opsLayout = new QGridLayout(fraOps);
    opsLayout->addWidget(OptDongYu, 0, 0);
    opsLayout->addWidget(OptDaYu, 0, 1);
    opsLayout->addWidget(OptXiaoYu, 0, 2);
    opsLayout->addWidget(OptLeft, 1, 0);
    opsLayout->addWidget(OptCenter, 1, 1);
    opsLayout->addWidget(OptRight, 1, 2);

    TxtTiaoJianZhi = named(new QLineEdit, "TxtTiaoJianZhi", QStringLiteral("条件值"));
    TxtTiaoJianZhi->installEventFilter(this);
    CmdFindAdd = commandButton(nullptr, "CmdFindAdd", QStringLiteral("增加条件 &A"), QStringLiteral("增加查询条件"));

    OptAnd = named(new QRadioButton(QStringLiteral("与")), "OptAnd", QStringLiteral("条件都要符合"));
    OptOR = named(new QRadioButton(QStringLiteral("或")), "OptOR", QStringLiteral("符合其中之一的条件"));
    FraLogic = named(new QGroupBox, "FraLogic");
    auto* logicLayout = new QHBoxLayout(FraLogic);
    logicLayout->addWidget(OptAnd);
    logicLayout->addWidget(OptOR);
    logicLayout->addStretch();
    // FraLogic is hidden until there is a condition. Keeping its space while hidden stops the
    // controls around it from moving when it appears.
    QSizePolicy keepPlace = FraLogic->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    FraLogic->setSizePolicy(keepPlace);

    LvwFind = named(new QTreeWidget, "LvwFind", QStringLiteral("查询条件列表"));
    LvwFind->setHeaderLabels({QStringLiteral("条 件"), QStringLiteral("条件值")});
    LvwFind->setRootIsDecorated(false);
    LvwFind->setColumnWidth(0, 100);
    LvwFind->setMinimumWidth(260);

    TxtSortedOne = named(new QLineEdit, "TxtSortedOne");
    TxtSortedTwo = named(new QLineEdit, "TxtSortedTwo");
    for (int k = 0; k < 2; ++k) {
        (k == 0 ? TxtSortedOne : TxtSortedTwo)->setReadOnly(true);
        CboSorted[k] = new QComboBox;
        CboSorted[k]->setObjectName(QStringLiteral("CboSorted_%1").arg(k));
        CboSorted[k]->addItems({QStringLiteral("升序"), QStringLiteral("降序"), QStringLiteral("无排序")});
        // Adding items to an empty combo box selects the first one, so the selection is taken
        // back: -1 means that no order has been chosen, which differs from choosing 无排序.
        CboSorted[k]->setCurrentIndex(-1);
    }
    FraSorted = named(new QGroupBox(QStringLiteral("排序(&S)")), "FraSorted");
    auto* sortLayout = new QHBoxLayout(FraSorted);
    sortLayout->addWidget(TxtSortedOne, 2);
    sortLayout->addWidget(CboSorted[0], 1);
    sortLayout->addSpacing(12);
    sortLayout->addWidget(TxtSortedTwo, 2);
    sortLayout->addWidget(CboSorted[1], 1);

    CmdSorted = commandButton(nullptr, "CmdSorted", QStringLiteral("增加排序 &X"), QStringLiteral("增加排序，以让查询结果按升序或降序排列"));
    CmdSql = commandButton(nullptr, "CmdSql", QStringLiteral("&SQL"), QStringLiteral("直接SQL结构化查询语言"));
    CmdCanCel = commandButton(nullptr, "CmdCanCel", QStringLiteral("取消 &C"), QStringLiteral("取消查询"));
    CmdChongZhi = commandButton(nullptr, "CmdChongZhi", QStringLiteral("重置 &R"), QStringLiteral("重新设定查询条件"));
    CmdFind = commandButton(nullptr, "CmdFind", QStringLiteral("确定 &O"), QStringLiteral("据设定条件执行查询"));
    CmdFind->setDefault(true);
    CmdHelp = commandButton(nullptr, "CmdHelp", QStringLiteral("帮助 &H"), QStringLiteral("查询帮助"));

    // Layout: table on top; fields, operator and value, conditions side by side;
    // sort keys; buttons.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询资料：")));
    top->addWidget(CboView, 1);

    auto* fieldsCol = new QVBoxLayout;
    fieldsCol->addWidget(new QLabel(QStringLiteral("条件项目:")));
    fieldsCol->addWidget(ListFindItem, 1);

    auto* valueCol = new QVBoxLayout;
    valueCol->addWidget(fraOps);
    valueCol->addWidget(new QLabel(QStringLiteral("条件值:")));
    valueCol->addWidget(TxtTiaoJianZhi);
    valueCol->addWidget(CmdFindAdd);
    valueCol->addWidget(FraLogic);
    valueCol->addStretch();

    auto* condCol = new QVBoxLayout;
    condCol->addWidget(new QLabel(QStringLiteral("按如下条件查询:")));
    condCol->addWidget(LvwFind, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(fieldsCol);
    middle->addLayout(valueCol);
    middle->addLayout(condCol, 1);

    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(FraSorted, 1);
    sortRow->addWidget(CmdSorted, 0, Qt::AlignBottom);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdSql);
    buttons->addWidget(CmdHelp);
    buttons->addStretch();
    buttons->addWidget(CmdChongZhi);
    buttons->addWidget(CmdCanCel);
    buttons->addWidget(CmdFind);

    // The controls above were made without a parent. Placing their layouts under this one makes
    // them children of the dialog, which then owns and deletes them.
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(middle, 1);
    main->addLayout(sortRow);
    main->addLayout(buttons);
    resize(680, 420);
    setFixedSize(size());

    // The signals are connected after the controls have their first values, so building the dialog
    // calls none of these slots and does not load it.
    connect(CboView, &QComboBox::editTextChanged, this, &fFind::chooseTable);
    connect(ListFindItem, &QListWidget::itemSelectionChanged, this, &fFind::chooseField);
    connect(TxtTiaoJianZhi, &QLineEdit::textChanged, this, &fFind::valueChanged);
    connect(CmdFindAdd, &QPushButton::clicked, this, &fFind::addCondition);
    connect(OptAnd, &QRadioButton::clicked, this, &fFind::changeConnector);
    connect(OptOR, &QRadioButton::clicked, this, &fFind::changeConnector);
    connect(CmdSorted, &QPushButton::clicked, this, &fFind::addSortKey);
    connect(CmdChongZhi, &QPushButton::clicked, this, &fFind::resetConditions);
    connect(CmdFind, &QPushButton::clicked, this, &fFind::runQuery);
    connect(CmdCanCel, &QPushButton::clicked, this, &fFind::reject);
    for (int k = 0; k < 2; ++k)
        connect(CboSorted[k], &QComboBox::currentIndexChanged, this, [this, k](int i) {
            // The array follows the order of the items in CboSorted: 0 is 升序 (Asc), 1 is 降序
            // (Desc), 2 is 无排序 (None). Index -1 fails the range test and becomes NotChosen. A
            // change to the items needs the same change here.
            static const FilterBuilder::Order orders[] = {FilterBuilder::Order::Asc, FilterBuilder::Order::Desc,
                                                          FilterBuilder::Order::None};
            builder_.setOrder(k, i >= 0 && i < 3 ? orders[i] : FilterBuilder::Order::NotChosen);
        });
}

// The controls still exist here, because the base class deletes its children after this body, so
// unload() may touch them. It also takes a dialog destroyed while loaded out of iOpenForms.
fFind::~fFind() { unload(); }

// Runs at the first touch after a close; later calls return at once. The results of the previous
// showing are dropped here and not in unload().
void fFind::load() {
    if (loaded_) return;
    loaded_ = true;
    ++iOpenForms;
    clearResults();

    // The caller's table name stays in the box while the list is filled.
    const QString table = CboView->currentText();
    // Clearing and refilling the box changes its edit text, which would call chooseTable() with an
    // empty or wrong name halfway through. The signals stay blocked until the caller's text is
    // back.
    CboView->blockSignals(true);
    CboView->clear();
    try {
        if (g_db) CboView->addItems(FilterBuilder::offeredTables(*g_db));
    } catch (const DbError&) {
        // An unreadable schema leaves the list empty; the caller's table still works.
    }
    // Filling the list selects its first table. The selection is removed before the caller's text
    // is restored, so no table is taken that the caller did not name.
    CboView->setCurrentIndex(-1);
    CboView->setEditText(table);
    CboView->blockSignals(false);
    CboView->setEnabled(false);

    // Every showing starts empty: "= " and "与" chosen, no orders.
    for (auto* b : {OptDongYu, OptDaYu, OptXiaoYu, OptLeft, OptCenter, OptRight}) b->setEnabled(true);
    OptDongYu->setChecked(true);
    OptAnd->setChecked(true);
    // A box that had an order emits its change here, and the handler made in the constructor sets
    // that key of the builder back to NotChosen.
    for (int k = 0; k < 2; ++k) CboSorted[k]->setCurrentIndex(-1);
    CmdSql->setEnabled(false);
    builder_.setTable({});
}

void fFind::unload() {
    if (!loaded_) return;
    loaded_ = false;
    --iOpenForms;
    builder_.setTable({});
    // The text is emptied so that naming the same table next time counts as a change and loads the
    // dialog again. The signal is blocked because loaded_ is already false: chooseTable() would
    // otherwise load the dialog, and count it, while it is closing.
    CboView->blockSignals(true);
    CboView->setEditText({});
    CboView->blockSignals(false);
    ListFindItem->blockSignals(true);
    ListFindItem->clear();
    ListFindItem->blockSignals(false);
    LvwFind->clear();
}

void fFind::clearResults() {
    strSql.clear();
    sSQl.clear();
    params.clear();
    rLocal.reset();
}

// Returns Accepted after a query that ran, else Rejected. The results belong to the instance and
// are read from its fields.
int fFind::showModal(QWidget* owner) {
    if (!loaded_) chooseTable({});  // shown without a table: an empty designer
    // Setting a parent without flags would turn the dialog into a control embedded in the owner.
    // Passing the present flags keeps it a window of its own.
    if (owner) setParent(owner, windowFlags());
    const int r = exec();
    // The one instance outlives its owner of the moment.
    if (owner) setParent(nullptr, windowFlags());
    return r;
}

// Row n of ListFindItem must stay field n of the builder, since chooseField() passes the row on as
// the field's index. Only the fields just appended get a row: with 3 present and 2 added, the loop
// runs over 3 and 4.
void fFind::ListFill(const Recordset& r) {
    const size_t before = builder_.fields().size();
    builder_.appendFields(r.fieldList());
    for (size_t i = before; i < builder_.fields().size(); ++i) ListFindItem->addItem(builder_.fields()[i].name);
}

// Brings the dialog to the state of no table first, then fills it if the name can be opened. With
// no database or an empty name it stops at that state, which showModal() uses to show an empty
// designer.
void fFind::chooseTable(const QString& name) {
    load();  // the caller's first touch loads the dialog
    FraLogic->hide();
    CmdSorted->setEnabled(false);
    CmdFindAdd->setEnabled(false);
    CmdFind->setEnabled(false);
    builder_.setTable({});
    showSortKeys();
    refreshConditions();
    // Clearing a list with a selected row reports a selection change. The block keeps
    // chooseField() from running for a row that is going away.
    ListFindItem->blockSignals(true);
    ListFindItem->clear();
    ListFindItem->blockSignals(false);
    TxtTiaoJianZhi->clear();
    if (!g_db || name.isEmpty()) return;
    try {
        const auto rs = Recordset::openTable(g_db, name);
        if (rs->tableName().isEmpty()) return;  // not a table
        // The builder gets the name the recordset reports, not the text that was passed in.
        builder_.setTable(rs->tableName());
        ListFill(*rs);
    } catch (const DbError&) {
        // A name that is not a table leaves the field list empty.
    }
}

void fFind::chooseField() {
    // A value typed for the previous field is not carried over to the new one. If there was text,
    // this also runs valueChanged().
    TxtTiaoJianZhi->clear();
    const auto selected = ListFindItem->selectedItems();
    // With nothing selected the builder is given -1, and the operator buttons then keep the state
    // they had.
    builder_.selectField(selected.isEmpty() ? -1 : ListFindItem->row(selected.first()));
    if (!builder_.currentField()) return;
    for (auto op : {FilterBuilder::Op::Equal, FilterBuilder::Op::Greater, FilterBuilder::Op::Less,
                    FilterBuilder::Op::Left, FilterBuilder::Op::Center, FilterBuilder::Op::Right})
        button(op)->setEnabled(builder_.operatorEnabled(op));
    CmdSorted->setEnabled(builder_.sortEnabled());
}

void fFind::valueChanged() { CmdFindAdd->setEnabled(builder_.canAdd(TxtTiaoJianZhi->text())); }

// Checks the value when the focus leaves its box. Nothing is checked when the focus went to the
// cancel button, so an unacceptable value cannot hold back someone who is giving up. inLeave_
// stops a second check from starting inside leaveValue().
void fFind::valueLeft() {
    if (inLeave_ || !isVisible() || QApplication::focusWidget() == CmdCanCel) return;
    inLeave_ = true;
    const QString text = TxtTiaoJianZhi->text();
    const auto action = builder_.leaveValue(text);
    inLeave_ = false;
    switch (action) {
    case FilterBuilder::Leave::Go: CmdFindAdd->setEnabled(builder_.canAdd(text)); break;
    // Clearing text emits textChanged, so valueChanged() updates CmdFindAdd and it is not set
    // here.
    case FilterBuilder::Leave::ClearAndGo: TxtTiaoJianZhi->clear(); break;
    case FilterBuilder::Leave::KeepFocus:
        // The focus is still moving while FocusOut is handled, so taking it back waits for the
        // next turn of the event loop. With this as context the call is dropped if the dialog is
        // gone by then.
        QTimer::singleShot(0, this, [this] {
            TxtTiaoJianZhi->setFocus();
            TxtTiaoJianZhi->selectAll();
        });
        break;
    }
}

bool fFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtTiaoJianZhi && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Message boxes and other windows taking the focus are not a leave.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) valueLeft();
    }
    // The event is only watched: the line edit still has to receive its own FocusOut.
    return QDialog::eventFilter(watched, event);
}

void fFind::addCondition() {
    // When the builder refuses the condition nothing changes, and the typed value stays for
    // correction.
    if (!builder_.addCondition(chosenOp(), TxtTiaoJianZhi->text(), OptAnd->isChecked())) return;
    refreshConditions();
    FraLogic->show();
    TxtTiaoJianZhi->clear();
    CmdSql->setEnabled(false);
    CmdFind->setEnabled(true);
}

// Both radio buttons come here. The connector belongs to the last condition and joins it to one
// added later. The clicked signal is not emitted by setChecked(), so load() can preset 与 without a
// call to this.
void fFind::changeConnector() {
    builder_.setLastConnector(OptAnd->isChecked());
    refreshConditions();
}

void fFind::addSortKey() {
    if (!builder_.addSortKey()) return;
    showSortKeys();
    // The button stays off until chooseField() finds a field for which the builder allows sorting.
    CmdSorted->setEnabled(false);
}

// The chosen table and its field list stay; conditions and sort keys are shown again as the
// builder holds them after its reset.
void fFind::resetConditions() {
    FraLogic->hide();
    builder_.reset();
    refreshConditions();
    showSortKeys();
    CmdFind->setEnabled(false);
}

// Returns true when the query ran and the dialog closed. With nothing to run, or after a failure,
// it returns false and the dialog stays open with its conditions for another try.
bool fFind::runQuery() {
    const FilterResult r = builder_.build();
    if (r.isEmpty()) return false;
    try {
        rLocal = FilterBuilder::run(g_db, r);
    } catch (const std::exception& e) {
        clearResults();
        ShowErr(e, false);
        return false;
    }
    // The texts are stored after the run has succeeded, so a filled strSql comes with an open
    // rLocal. They must be in place before done(), which resets the builder.
    strSql = r.strSql;
    sSQl = r.sSQl;
    params = r.params;
    builder_.clearPending();
    done(Accepted);
    return true;
}

// Cancelling drops the conditions without the question that closeEvent() asks.
void fFind::reject() {
    clearResults();
    done(Rejected);
}

void fFind::done(int r) {
    // The base class hides the dialog and ends the modal loop first, so the controls are not seen
    // being emptied.
    QDialog::done(r);
    unload();
}

// The question is whether to give up the query, so No means run it: the dialog then closes if the
// query succeeds and stays open if not. Yes closes without a result, and Cancel returns to the
// dialog. With nothing pending it closes unasked.
void fFind::closeEvent(QCloseEvent* e) {
    if (!loaded_) {
        e->accept();
        return;
    }
    if (builder_.pending()) {
        const int answer = prompter().msgBox(QStringLiteral("放弃条件查询吗?"), Buttons::YesNoCancel, Icon::Question,
                                             QStringLiteral("询问"));
        if (answer == Answer::Cancel) {
            e->ignore();
            return;
        }
        if (answer == Answer::No) {
            if (runQuery()) e->accept();
            else e->ignore();
            return;
        }
    }
    clearResults();
    done(Rejected);
    e->accept();
}

// Rebuilds the list from the builder. Each condition takes two rows, itself and the connector
// after it, so two conditions give four rows, the last being the connector for a condition still
// to come.
void fFind::refreshConditions() {
    LvwFind->clear();
    for (const FilterCondition& c : builder_.conditions()) {
        new QTreeWidgetItem(LvwFind, {c.field, c.fragment});
        new QTreeWidgetItem(LvwFind, {c.andNext ? QStringLiteral("与") : QStringLiteral("或"), QString()});
    }
}

void fFind::showSortKeys() {
    TxtSortedOne->setText(builder_.sortKey(0));
    TxtSortedTwo->setText(builder_.sortKey(1));
}

QRadioButton* fFind::button(FilterBuilder::Op op) const {
    switch (op) {
    case FilterBuilder::Op::Equal: return OptDongYu;
    case FilterBuilder::Op::Greater: return OptDaYu;
    case FilterBuilder::Op::Less: return OptXiaoYu;
    case FilterBuilder::Op::Left: return OptLeft;
    case FilterBuilder::Op::Center: return OptCenter;
    case FilterBuilder::Op::Right: return OptRight;
    }
    // Reached only for a value outside the six cases above.
    return OptDongYu;
}

// The reverse of button(): the operator whose radio button is checked, or Equal when none is.
FilterBuilder::Op fFind::chosenOp() const {
    for (auto op : {FilterBuilder::Op::Equal, FilterBuilder::Op::Greater, FilterBuilder::Op::Less,
                    FilterBuilder::Op::Left, FilterBuilder::Op::Center, FilterBuilder::Op::Right})
        if (button(op)->isChecked()) return op;
    return FilterBuilder::Op::Equal;
}

}  // namespace jxc
