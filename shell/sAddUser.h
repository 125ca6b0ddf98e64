#pragma once
// "增加操作员": makes a staff member an operator with a password. Opened from
// sUser only; works on sUser's state through AddOperatorController.
#include "shell/Operators.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class sAddUser : public QDialog {
    Q_OBJECT
public:
    sAddUser(OperatorsController& users, QWidget* parent = nullptr);

    AddOperatorController& controller() { return add_; }

    QLabel* lblHint = nullptr;
    QGroupBox* fraPassword = nullptr;  // "密 码"
    QComboBox* cboCZY = nullptr;
    QLineEdit* TxtID = nullptr;
    QLineEdit* TxtID2 = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdCanCel = nullptr;

private:
    void build();
    void ok();

    AddOperatorController add_;
};

}  // namespace jxc
