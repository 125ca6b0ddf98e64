/*
 * Lets the operator choose which fields a list shows, through a modeless dialog with one checkable
 * row per recordset field. The constructor fills the rows from the list window's recordset, and
 * the output button turns the ticks into the shared hide flags in bHideCol before asking that
 * window to refill. Row number and field position are the same index throughout, so the rows must
 * keep their order.
 */
#include "common/fToList.h"

#include "common/CommandButton.h"
#include "common/fPView.h"
#include "data/Globals.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace jxc {

namespace {

// WA_DeleteOnClose destroys the closed dialog, which nulls this QPointer; the next showChooser
// then builds a new one and reads the fields afresh.
QPointer<fToList>& theChooser() {
    static QPointer<fToList> chooser;
    return chooser;
}

const QString kFromListWindow = QStringLiteral("fPView");

}  // namespace

fToList* fToList::showChooser(QWidget* owner) {
    if (!theChooser())
        theChooser() = new fToList(owner);
    fToList* chooser = theChooser();
    if (owner)
        chooser->move(owner->mapToGlobal(owner->rect().center()) - chooser->rect().center());
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
    return chooser;
}

fToList* fToList::existing() { return theChooser(); }

fToList::~fToList() = default;

fToList::fToList(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fToList"));
    setWindowTitle(QStringLiteral("输出列表项"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(twipsToPixels(4500), twipsToPixels(4200));

    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    // Sorting would break the match of row to field that CmdList_Click relies on when it writes
    // bHideCol by row number.
    Lst->setSortingEnabled(false);
    Lst->setGeometry(rectFromTwips(120, 120, 2760, 3960));

    const struct {
        QPushButton** button;
        const char* name;
        QString caption;
        QString tip;
    } buttons[] = {
        {&CmdList, "CmdList", QStringLiteral("输 出 &T"), QStringLiteral("输出已选项到列表")},
        {&CmdOk, "CmdOk", QStringLiteral("确 定 &O"), QStringLiteral("输出已选项到列表并关闭窗口")},
        {&cmdClear, "cmdClear", QStringLiteral("重 选 &R"), {}},
        {&cmdAllSel, "cmdAllSel", QStringLiteral("全 选 &A"), {}},
        {&CmdCanCel, "CmdCanCel", QStringLiteral("关 闭 &C"), {}},
    };
    int top = 120;
    for (const auto& b : buttons) {
        auto* button = commandButton(this, b.name, b.caption, b.tip);
        button->setGeometry(rectFromTwips(3060, top, 1320, 420));
        top += 600;
        *b.button = button;
    }
    CmdList->setDefault(true);

    connect(CmdList, &QPushButton::clicked, this, [this] { CmdList_Click(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { DoSel(false); });
    connect(cmdAllSel, &QPushButton::clicked, this, [this] { DoSel(true); });
    connect(CmdCanCel, &QPushButton::clicked, this, &QDialog::close);  // Esc closes the dialog too

    // The fields are read once, when the chooser opens.
    Lst->clear();
    if (sListFrom == kFromListWindow)
        if (fPView* view = fPView::existing())
            DoAddFieldName(view->rFill());
}

void fToList::DoSel(bool bSel) {
    for (int i = 0; i < Lst->count(); ++i)
        Lst->item(i)->setCheckState(bSel ? Qt::Checked : Qt::Unchecked);
}

bool fToList::DoAddFieldName(Recordset* rs) {
    if (!rs)
        return false;
    try {
        const int count = rs->fieldCount();
        // The flags are recreated unless there is at least one more than there are fields: for 5
        // fields a vector of 5 is replaced by 6 cleared flags, while one of 6 keeps its flags, so
        // earlier choices carry over by position.
        if (int(bHideCol.size()) <= count)
            bHideCol.assign(size_t(count) + 1, false);
        for (int i = 0; i < count; ++i) {
            auto* row = new QListWidgetItem(rs->field(i).name, Lst);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(bHideCol[size_t(i)] ? Qt::Unchecked : Qt::Checked);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void fToList::CmdList_Click() {
    try {
        // The flag is the opposite of the tick. Flags past the last row stay as they were.
        for (int i = 0; i < Lst->count() && i < int(bHideCol.size()); ++i)
            bHideCol[size_t(i)] = Lst->item(i)->checkState() != Qt::Checked;
        if (sListFrom == kFromListWindow)
            if (fPView* view = fPView::existing())
                view->doListFill();
    } catch (...) {
    }
}

void fToList::CmdOk_Click() {
    CmdList_Click();
    // CmdList_Click swallows its exceptions, so this line is reached even when the refill failed.
    close();
}

}  // namespace jxc
