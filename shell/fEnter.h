#pragma once
// The login dialog "系统登陆": operator, password, the maintenance choices and
// the data file's path. Its behaviour is LoginController's; this window shows
// the controller's state and forwards the events of its controls.
#include "shell/Login.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jxc {

class fMain;

class fEnter : public QDialog {
    Q_OBJECT
public:
    explicit fEnter(QWidget* parent = nullptr, LoginServices services = defaultLoginServices());

    LoginController& controller() { return login_; }
    // Runs the controller's load; false when the dialog is already to close
    // (the user gave up choosing a data file).
    bool startUp();
    // Shows the controller's state in the controls (after every event).
    void sync();

    QComboBox* cboCZY = nullptr;
    QLineEdit* txtId = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdPath = nullptr;
    QRadioButton* optDo[4] = {};
    QGroupBox* fraCZY = nullptr;      // "验证操作员"
    QGroupBox* fraOptions = nullptr;  // "选择操作"
    QLabel* lblPath = nullptr;
    QLabel* lblPathCaption = nullptr;  // "数据库路径："
    QLabel* lblWelcome = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void build();
    // Runs one controller event, then shows the result.
    template <typename F>
    void handle(F&& event);
    void centre(bool verticalOnly);

    LoginController login_;
    bool activatedOnce_ = false;
    bool finishing_ = false;
};

// Shows the login dialog modally over the main window and hands its results
// over: bEnter after a login, bUnload when the user gave up choosing a data
// file. True after a login.
bool runLogin(fMain& main);

// Installs the login as the main window's login (hookShowLogin) and its
// shutdown removal of this copy's online-user row (hookRemoveOnlineUser).
void installLoginHooks();

}  // namespace jxc
