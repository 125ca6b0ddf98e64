/*
 * Builds the login dialog's controls in code and keeps them in step with the controller that holds
 * the login's state. Button clicks and the operator choice pass through handle(), which reports an
 * error and then has sync() copy the whole state back into the controls; the password and the
 * radio choice are only stored. sync() also ends the dialog once the controller is closed.
 * runLogin() loads first, then runs the modal loop, then turns the outcome into bEnter and
 * bUnload.
 */
#include "shell/fEnter.h"

#include "data/ErrorReporter.h"
#include "platform/Twips.h"
#include "shell/ShellHooks.h"
#include "shell/fMain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace jxc {

namespace {

// The heights of the login are those of the whole window; Qt sizes the
// client area, so the caption bar and borders are taken off.
constexpr int kFrameTwips = 450;
constexpr int kWidthTwips = 4875;


// Captions get no object name and no member, since nothing changes them after build().
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    return placeTwips(new QLabel(text), parent, nullptr, left, top, width, height);
}

}  // namespace

fEnter::fEnter(QWidget* parent, LoginServices services)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      login_(std::move(services)) {
    setObjectName(QStringLiteral("fEnter"));
    login_.setOwner(this);
    // build() must come before sync(), which uses the control pointers without checking them.
    build();
    sync();
}

void fEnter::build() {
    fraCZY = placeTwips(new QGroupBox(QStringLiteral("验证操作员")), this, "fraCZY", 120, 60, 3240, 1380);
    label(fraCZY, QStringLiteral("操作员:"), 180, 390, 700, 300);
    cboCZY = placeTwips(new QComboBox, fraCZY, "cboCZY", 900, 330, 2200, 330);
    cboCZY->setEditable(false);
    cboCZY->setToolTip(QStringLiteral("请选中一个操作员"));
    label(fraCZY, QStringLiteral("口 令:"), 180, 870, 700, 300);
    txtId = placeTwips(new QLineEdit, fraCZY, "txtId", 900, 810, 2200, 330);
    txtId->setEchoMode(QLineEdit::Password);
    txtId->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"
    txtId->setToolTip(QStringLiteral("在此输入您的密码,按确定。要更多操作单击‘V’。"));

    cmdOk = placeTwips(new QPushButton(QStringLiteral("确定 &O")), this, "cmdOk", 3480, 150, 1215, 390);
    cmdOk->setDefault(true);
    cmdOk->setToolTip(QStringLiteral("选中操作员及输入密码后，按此按扭进入系统，要选择操作请点击‘V’。"));
    cmdCancel = placeTwips(new QPushButton(QStringLiteral("取消 &C")), this, "cmdCancel", 3480, 630, 1215, 390);
    cmdCancel->setAutoDefault(false);
    cmdOptions = placeTwips(new QPushButton(QStringLiteral("∨")), this, "cmdOptions", 3480, 1110, 1215, 330);
    cmdOptions->setAutoDefault(false);
    cmdOptions->setToolTip(QStringLiteral("选择此次操作。"));

    lblWelcome = placeTwips(new QLabel(LoginController::welcomeText()), this, "lblWelcome", 120, 1530, 4575, 600);
    lblWelcome->setWordWrap(true);

    fraOptions = placeTwips(new QGroupBox(QStringLiteral("选择操作")), this, "fraOptions", 120, 1530, 4575, 1800);
    // The rows stand in display order, while index is the controller's option number and the slot
    // in optDo: option 3 is shown second, at top 690, and option 1 last, at 1410.
    const struct {
        int index;
        const char* name;
        QString text;
    } options[] = {{0, "optDo_0", QStringLiteral("进入系统工作；")},
                   {3, "optDo_3", QStringLiteral("系统有异常,请压缩修复数据。")},
                   {2, "optDo_2", QStringLiteral("从备份数据中恢复数据。")},
                   {1, "optDo_1", QStringLiteral("影射数据；")}};
    int top = 330;
    for (const auto& o : options) {
        optDo[o.index] = placeTwips(new QRadioButton(o.text), fraOptions, o.name, 240, top, 4200, 300);
        const int index = o.index;
        // toggled also fires for the button that goes off; only the one coming on may name the
        // option.
        connect(optDo[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) login_.setOption(index);
        });
        top += 360;
    }

    lblPathCaption = placeTwips(new QLabel(QStringLiteral("数据库路径：")), this, "lblPathCaption", 120, 3420, 1500, 270);
    lblPath = placeTwips(new QLabel, this, "lblPath", 120, 3720, 3240, 840);
    lblPath->setWordWrap(true);
    lblPath->setFrameShape(QFrame::Box);
    lblPath->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    cmdPath = placeTwips(new QPushButton(QStringLiteral("重定位")), this, "cmdPath", 3480, 3720, 1215, 390);
    cmdPath->setAutoDefault(false);
    cmdPath->setToolTip(QStringLiteral("重新定位数据库，即设置系统的数据库路径。"));

    // activated and textEdited are emitted for the user's actions only, so values written by
    // sync() do not come back as new input.
    connect(cboCZY, &QComboBox::activated, this, [this](int index) { handle([&] { login_.selectOperator(index); }); });
    connect(txtId, &QLineEdit::textEdited, this, [this](const QString& text) { login_.setPassword(text); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { handle([&] { login_.ok(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { handle([&] { login_.cancel(); }); });
    // handle() has applied the new height before centre(true) runs, so the taller or shorter frame
    // is centred again while its left edge stays put.
    connect(cmdOptions, &QPushButton::clicked, this, [this] {
        handle([&] { login_.toggleOptions(); });
        centre(true);
    });
    connect(cmdPath, &QPushButton::clicked, this, [this] { handle([&] { login_.relocate(); }); });
}

bool fEnter::startUp() {
    handle([&] { login_.load(); });
    return !login_.closed();
}

// A std::exception is shown and goes no further. sync() runs in either case, because the event may
// have changed part of the controller's state before it failed.
template <typename F>
void fEnter::handle(F&& event) {
    try {
        event();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    sync();
}

void fEnter::sync() {
    setWindowTitle(login_.caption());
    // The size is set first because the loop below compares each bottom edge with height(). The
    // options frame ends at 1530 + 1800 = 3330 twips, so it needs a window height of about 3330 +
    // 450 = 3780.
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(login_.height() - kFrameTwips));
    // The options frame and the data file's path show only in the tall window,
    // never cut at its bottom (nor reachable by Tab there).
    for (QWidget* w : {static_cast<QWidget*>(fraOptions), static_cast<QWidget*>(lblPathCaption),
                       static_cast<QWidget*>(lblPath), static_cast<QWidget*>(cmdPath)})
        w->setVisible(w->geometry().bottom() < height() && (w != fraOptions || login_.optionsFrameVisible()));
    lblWelcome->setVisible(login_.welcomeVisible());
    cmdOptions->setText(login_.optionsButtonCaption());
    {
        const QSignalBlocker block(cboCZY);
        QStringList shown;
        for (int i = 0; i < cboCZY->count(); ++i) shown << cboCZY->itemText(i);
        if (shown != login_.operators()) {
            cboCZY->clear();
            cboCZY->addItems(login_.operators());
        }
        cboCZY->setCurrentIndex(login_.selectedOperator());
    }
    // Writing the same text again would move the cursor to the end and drop the selection, so
    // equal text is left alone.
    if (txtId->text() != login_.password()) txtId->setText(login_.password());
    // Qt refuses to uncheck the checked button of an exclusive set directly. Going from option 3
    // to 1, checking button 1 switches button 3 off; button 3 is not blocked then, but its handler
    // ignores toggled(false).
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(optDo[i]);
        optDo[i]->setChecked(login_.option() == i);
    }
    cmdOk->setEnabled(login_.okEnabled());
    lblPath->setText(login_.pathLabel());
    switch (login_.takeFocus()) {
    case LoginController::Focus::Operator:
        cboCZY->setFocus();
        break;
    case LoginController::Focus::Password:
        txtId->setFocus();
        break;
    case LoginController::Focus::PasswordSelectAll:
        txtId->setFocus();
        txtId->selectAll();
        break;
    case LoginController::Focus::None:
        break;
    }
    // A load that closes the controller before the dialog is visible does not call done() here;
    // startUp() returns false instead. finishing_ keeps a later sync() or reject() from ending the
    // dialog twice.
    if (login_.closed() && !finishing_ && isVisible()) {
        finishing_ = true;
        done(login_.entered() ? Accepted : Rejected);
    }
}

void fEnter::centre(bool verticalOnly) {
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QRect frame = frameGeometry();
    const int top = area.top() + (area.height() - frame.height()) / 2;
    const int left = verticalOnly ? frame.left() : area.left() + (area.width() - frame.width()) / 2;
    move(left, top);
}

void fEnter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activatedOnce_) return;
    activatedOnce_ = true;
    centre(false);
    // The activation runs once the dialog is up (and again after each
    // maintenance window, through the controller).
    QTimer::singleShot(0, this, [this] { handle([&] { login_.activate(); }); });
}

// A double click reaches the dialog only on its bare area or when the child under the mouse
// ignored it.
void fEnter::mouseDoubleClickEvent(QMouseEvent* event) {
    QDialog::mouseDoubleClickEvent(event);
    handle([&] { login_.adminRelocate(); });
}

// Escape and the caption's close button arrive here. The controller is cancelled first; sync()
// then normally ends the dialog, and QDialog::reject() is the way out when it did not.
void fEnter::reject() {
    if (!login_.closed()) login_.cancel();
    sync();
    if (!finishing_) {
        finishing_ = true;
        QDialog::reject();
    }
}

bool runLogin(fMain& main) {
    LoginServices services = defaultLoginServices();
    services.showOperator = [&main] { main.showOperator(); };
    services.runEnds = [&main] { return main.bUnload; };
    fEnter dlg(&main, std::move(services));
    if (dlg.startUp()) dlg.exec();
    // The controller is asked rather than exec(), so the result also holds when startUp() returned
    // false and no dialog was shown.
    const LoginController& login = dlg.controller();
    if (login.entered()) main.bEnter = true;
    if (login.gaveUp()) main.bUnload = true;
    return login.entered();
}

// Has to run before fMain::load(): with no hookShowLogin the login is skipped, and a main window
// whose bEnter is still false closes itself.
void installLoginHooks() {
    hookShowLogin = [](fMain& main) { runLogin(main); };
    hookRemoveOnlineUser = removeOwnOnlineUser;
}

}  // namespace jxc
