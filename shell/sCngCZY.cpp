/*
 * Shows the state of change_, a ChangeOperatorController, and passes the user's actions to it.
 * Each action on the name list, the lock box or the OK button calls the controller and then
 * sync(), which copies its state to the controls and closes the dialog if the controller is
 * closed. Cancelling goes through reject(), which asks the controller first. The controller's
 * closed() therefore decides every way out, the window system's close request included.
 */
#include "shell/sCngCZY.h"

#include "platform/Twips.h"
#include "shell/fMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jxc {

namespace {


// The main window is looked up when the function is called, not when it is made; if there is none,
// nothing is updated.
std::function<void()> mainWindowShowOperator() {
    return [] {
        if (fMain* main = fMain::instance()) main->showOperator();
    };
}

}  // namespace

sCngCZY::sCngCZY(QWidget* parent, std::function<void()> showOperator)
    // A title bar without a close box.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      change_(showOperator ? std::move(showOperator) : mainWindowShowOperator()) {
    setObjectName(QStringLiteral("sCngCZY"));
    setWindowTitle(QStringLiteral("更换操作员"));
    setFixedSize(twipsToPixels(4860), twipsToPixels(1920));
    build();
    // The controller is opened before its names are read and before sync() shows its state.
    change_.open();
    CboCaoYuoYuan->addItems(change_.names());
    // Drops the automatic selection of the first entry. This does not emit activated, so choose()
    // is not called until the user picks a name.
    CboCaoYuoYuan->setCurrentIndex(-1);
    sync();
}

void sCngCZY::build() {
    fraOptions = placeTwips(new QGroupBox(QStringLiteral("选 项")), this, QStringLiteral("fraOptions"), 120, 60, 3240, 1380);
    placeTwips(new QLabel(QStringLiteral("操作员：")), fraOptions, {}, 180, 390, 750, 300);
    CboCaoYuoYuan = placeTwips(new QComboBox, fraOptions, QStringLiteral("CboCaoYuoYuan"), 930, 330, 2160, 330);
    placeTwips(new QLabel(QStringLiteral("口 令:")), fraOptions, {}, 180, 870, 750, 300);
    TxtId = placeTwips(new QLineEdit, fraOptions, QStringLiteral("TxtId"), 930, 810, 2160, 330);
    TxtId->setEchoMode(QLineEdit::Password);
    TxtId->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"

    cmdOk = placeTwips(new QPushButton(QStringLiteral("确定 &O")), this, QStringLiteral("cmdOk"), 3480, 150, 1215, 390);
    cmdOk->setDefault(true);
    CmdCancle = placeTwips(new QPushButton(QStringLiteral("取消 &C")), this, QStringLiteral("CmdCancle"), 3480, 630, 1215, 390);
    CmdCancle->setAutoDefault(false);
    cekLock = placeTwips(new QCheckBox(QStringLiteral("锁定系统")), this, QStringLiteral("cekLock"), 3480, 1110, 1215, 300);

    connect(CboCaoYuoYuan, &QComboBox::activated, this, [this](int index) {
        change_.choose(CboCaoYuoYuan->itemText(index));
        sync();
    });
    // Ticking calls lock(), while unticking merely refreshes the controls. Once the lock holds,
    // sync() disables the box, so it cannot be unticked.
    connect(cekLock, &QCheckBox::toggled, this, [this](bool on) {
        if (on) change_.lock();
        sync();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        change_.ok(TxtId->text());
        sync();
    });
    connect(CmdCancle, &QPushButton::clicked, this, &sCngCZY::reject);
}

void sCngCZY::sync() {
    cmdOk->setEnabled(change_.okEnabled());
    CmdCancle->setEnabled(change_.cancelEnabled());
    // One way only: no code here enables the box again, so a lock lasts until the dialog ends.
    if (change_.locked()) cekLock->setEnabled(false);
    if (change_.takeFocusRequest()) {
        TxtId->setFocus();
        // Selects the old entry so that the next typing replaces it.
        TxtId->selectAll();
    }
    // The constructor calls sync() too, before the dialog is on screen; the visibility test keeps
    // accept() for a dialog that is shown.
    if (change_.closed() && isVisible()) accept();
}

void sCngCZY::reject() {
    // Esc and 取消; a locked dialog stays.
    change_.cancel();
    // Skipping the base call is what keeps the dialog open when the controller does not close.
    if (change_.closed()) QDialog::reject();
}

void sCngCZY::closeEvent(QCloseEvent* event) {
    // accept() and QDialog::reject() are reached only after closed() has become true, so a close
    // event caused by them passes.
    if (change_.closed()) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();  // only 确定 or 取消 end the dialog (Alt+F4 included)
}

void sCngCZY::showModal(QWidget* owner) {
    sCngCZY dlg(owner);
    dlg.exec();
}

}  // namespace jxc
