/*
 * Shows the operators held by users_ and the rights of the current one, and sends each change
 * straight back to it. startUp() has to succeed before the dialog is run. Typing, picking or
 * deleting a name changes the controller first and then calls sync(), which rewrites the controls
 * from it; a right's check box calls setRight() directly. sync() blocks the controls' signals
 * while it writes, as they would otherwise feed back into the controller. The end of the file ties
 * three menu commands to their dialogs.
 */
#include "shell/sUser.h"

#include "data/Schema.h"
#include "platform/Twips.h"
#include "shell/PasswordChange.h"
#include "shell/fMain.h"
#include "shell/sAddUser.h"
#include "shell/sCngCZY.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace jxc {

namespace {


// Client area of the 5625 x 4620 twips window (its caption bar and borders off).
constexpr int kWidth = 5505, kHeight = 4170;

}  // namespace

sUser::sUser(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("sUser"));
    setWindowTitle(QStringLiteral("操作员定义及授权"));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    build();
}

// Covers a dialog that ends without done(), such as one refused by startUp(). After a normal run
// this is the second close(), so the controller has to accept repeated calls.
sUser::~sUser() { users_.close(); }

void sUser::build() {
    placeTwips(new QLabel(QStringLiteral("操作员：")), this, {}, 180, 225, 800, 300);
    cboCZY = placeTwips(new QComboBox, this, QStringLiteral("cboCZY"), 960, 180, 2880, 330);
    cboCZY->setEditable(true);
    // Pressing Enter on a typed name must not add it to the list, which mirrors the controller's
    // names.
    cboCZY->setInsertPolicy(QComboBox::NoInsert);
    cboCZY->setCompleter(nullptr);  // the typed text is matched whole, never completed

    CmdAdd = placeTwips(new QPushButton(QStringLiteral("新 增 &A")), this, QStringLiteral("CmdAdd"), 4080, 180, 1245, 405);
    CmdDelete = placeTwips(new QPushButton(QStringLiteral("删 除 &D")), this, QStringLiteral("CmdDelete"), 4080, 690, 1245, 405);
    CmdDelete->setToolTip(QStringLiteral("删除操作员"));
    CmdOK = placeTwips(new QPushButton(QStringLiteral("关 闭 &C")), this, QStringLiteral("CmdOK"), 4080, 1200, 1245, 405);
    CmdOK->setDefault(true);
    cmdHelp = placeTwips(new QPushButton(QStringLiteral("帮 助 &H")), this, QStringLiteral("cmdHelp"), 4080, 1710, 1245, 405);
    for (QPushButton* b : {CmdAdd, CmdDelete, cmdHelp}) b->setAutoDefault(false);

    fraRights = placeTwips(new QGroupBox(QStringLiteral("用户权限")), this, QStringLiteral("fraRights"), 180, 690, 3660, 3300);
    // boxes, names and operatorRights() are matched by position: entry i of each belongs to the
    // same right. A change of order has to be made in all three.
    QCheckBox** boxes[] = {&cekLuRu, &cekMingLu, &cekView,    &cekJiHua, &cekRuKu,  &cekQingLing,
                           &cekBaoSun, &cekDiaoBo, &cekPanDian, &cekSale, &cekClear, &cekPrint};
    const char* names[] = {"cekLuRu",  "cekMingLu", "cekView",    "cekJiHua", "cekRuKu",  "cekQingLing",
                           "cekBaoSun", "cekDiaoBo", "cekPanDian", "cekSale", "cekClear", "cekPrint"};
    const QStringList rights = operatorRights();
    // The limit of 12 is the length of both arrays. With fewer rights, the remaining box members
    // stay null.
    for (int i = 0; i < rights.size() && i < 12; ++i) {
        // Two columns of six: i = 7 gives column 1, row 1, so the box stands at 240 + 1740 = 1980
        // across and 360 + 480 = 840 down.
        const int column = i / 6, row = i % 6;
        auto* box = placeTwips(new QCheckBox(rights[i]), fraRights, QString::fromLatin1(names[i]), 240 + column * 1740,
                          360 + row * 480, 1620, 300);
        *boxes[i] = box;
        rightBoxes.insert(rights[i], box);
        const QString right = rights[i];
        // toggled is also emitted when code changes the box, which is why sync() blocks it.
        connect(box, &QCheckBox::toggled, this, [this, right](bool on) { users_.setRight(right, on); });
    }

    connect(cboCZY, &QComboBox::editTextChanged, this, [this](const QString& text) {
        users_.setName(text);
        sync();
    });
    // Picking the entry already shown leaves the edit text unchanged and emits no editTextChanged,
    // so activated is handled as well.
    connect(cboCZY, &QComboBox::activated, this, [this](int index) {
        users_.setName(cboCZY->itemText(index));
        sync();
    });
    connect(CmdAdd, &QPushButton::clicked, this, &sUser::addOperator);
    connect(CmdDelete, &QPushButton::clicked, this, [this] {
        users_.remove();
        sync();
    });
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        if (fMain* main = fMain::instance()) main->run(QStringLiteral("mnuHlpIndex"));
    });
}

// Call before exec(). On refusal the controls keep their state from build(), with an empty list.
bool sUser::startUp() {
    if (!users_.open()) return false;
    sync();
    return true;
}

void sUser::sync() {
    // Clearing and refilling the box changes its edit text; unblocked, this would call setName()
    // with passing values such as an empty text.
    const QSignalBlocker block(cboCZY);
    QStringList shown;
    for (int i = 0; i < cboCZY->count(); ++i) shown << cboCZY->itemText(i);
    // sync() runs at every keystroke, so the list is rebuilt only when it differs from the
    // controller's names.
    if (shown != users_.names()) {
        cboCZY->clear();
        cboCZY->addItems(users_.names());
    }
    // A name not in the list, such as one half typed, gives -1. That can empty the edit text, so
    // the next line puts the name back.
    cboCZY->setCurrentIndex(int(users_.names().indexOf(users_.name())));
    if (cboCZY->currentText() != users_.name()) cboCZY->setEditText(users_.name());
    for (auto it = rightBoxes.constBegin(); it != rightBoxes.constEnd(); ++it) {
        // Without this, showing another operator's rights would call setRight() for each box that
        // changes.
        const QSignalBlocker blockBox(it.value());
        it.value()->setChecked(users_.right(it.key()));
        it.value()->setEnabled(users_.rightEditable(it.key()));
    }
}

void sUser::addOperator() {
    // The dialog gets users_ by reference and works on the same state, so sync() follows however
    // it ends.
    sAddUser dlg(users_, this);
    dlg.exec();
    sync();
}

// Accepting, cancelling and closing by the title bar all pass through here, so the controller is
// closed before the dialog finishes.
void sUser::done(int result) {
    users_.close();
    QDialog::done(result);
}

void sUser::showModal(QWidget* owner) {
    sUser dlg(owner);
    // When startUp() refuses, no dialog appears and the destructor closes the controller.
    if (dlg.startUp()) dlg.exec();
}

// The handlers look up the main window when they run, so it need not exist yet at registration.
void installOperatorCommands() {
    fMain::setHandler(QStringLiteral("mnuCZY"), [] { sUser::showModal(fMain::instance()); });
    fMain::setHandler(QStringLiteral("mnuSysID"), [] { changeOwnPassword(); });
    fMain::setHandler(QStringLiteral("mnuChangCZY"), [] { sCngCZY::showModal(fMain::instance()); });
}

}  // namespace jxc
