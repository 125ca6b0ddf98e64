/*
 * Collects a name and two passwords for a new operator and leaves every decision about them to
 * add_, which is built on the caller's OperatorsController. The constructor lays out the controls
 * and reads the list of names once. After that, ok() hands over the three texts, puts the focus
 * where the controller asks and closes the dialog once the controller reports itself closed.
 * Cancelling goes straight to reject() and does not call the controller.
 */
#include "shell/sAddUser.h"

#include "platform/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jxc {

namespace {


// Left and width are fixed to those of the name box (1440 and 2520 twips), so that the three
// inputs line up; callers give the top alone, counted inside `parent`.
QLineEdit* passwordBox(QWidget* parent, const QString& name, int top) {
    auto* box = placeTwips(new QLineEdit, parent, name, 1440, top, 2520, 330);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"
    return box;
}

}  // namespace

sAddUser::sAddUser(OperatorsController& users, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      add_(users) {
    setObjectName(QStringLiteral("sAddUser"));
    setWindowTitle(QStringLiteral("增加操作员"));
    setFixedSize(twipsToPixels(4440), twipsToPixels(2940));
    build();
}

void sAddUser::build() {
    lblHint = placeTwips(new QLabel(QStringLiteral("设定操作员前请在人事资料中增加此操作员。")), this,
                    QStringLiteral("lblHint"), 180, 120, 4080, 300);
    fraPassword = placeTwips(new QGroupBox(QStringLiteral("密 码")), this, QStringLiteral("fraPassword"), 180, 480, 4080, 1680);
    placeTwips(new QLabel(QStringLiteral("操作员姓名")), fraPassword, {}, 180, 375, 1200, 300);
    cboCZY = placeTwips(new QComboBox, fraPassword, QStringLiteral("cboCZY"), 1440, 330, 2520, 330);
    cboCZY->addItems(add_.names());
    // Filling an empty combo box selects its first entry. Clearing that makes the operator choose
    // a name; without a choice ok() passes an empty one.
    cboCZY->setCurrentIndex(-1);
    placeTwips(new QLabel(QStringLiteral("操作员密码")), fraPassword, {}, 180, 825, 1200, 300);
    TxtID = passwordBox(fraPassword, QStringLiteral("TxtID"), 780);
    placeTwips(new QLabel(QStringLiteral("确认密码")), fraPassword, {}, 180, 1275, 1200, 300);
    TxtID2 = passwordBox(fraPassword, QStringLiteral("TxtID2"), 1230);

    CmdAdd = placeTwips(new QPushButton(QStringLiteral("确定 &O")), this, QStringLiteral("CmdAdd"), 1680, 2340, 1215, 405);
    CmdAdd->setDefault(true);
    CmdCanCel = placeTwips(new QPushButton(QStringLiteral("取消 &C")), this, QStringLiteral("CmdCanCel"), 3045, 2340, 1215, 405);
    CmdCanCel->setAutoDefault(false);

    connect(CmdAdd, &QPushButton::clicked, this, &sAddUser::ok);
    connect(CmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
}

void sAddUser::ok() {
    add_.ok(cboCZY->currentText(), TxtID->text(), TxtID2->text());
    switch (add_.takeFocus()) {
    case AddOperatorController::Focus::NameSelectAll:
        cboCZY->setFocus();
        break;
    case AddOperatorController::Focus::Password:
        TxtID->setFocus();
        break;
    case AddOperatorController::Focus::ConfirmSelectAll:
        TxtID2->setFocus();
        TxtID2->selectAll();
        break;
    case AddOperatorController::Focus::None:
        break;
    }
    // A refused entry leaves the dialog open with the typed texts still in place.
    if (add_.closed()) accept();
}

}  // namespace jxc
