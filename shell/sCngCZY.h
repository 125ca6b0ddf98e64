#pragma once
// "更换操作员": signs another operator in, or locks the program until an
// operator signs in (锁定系统). No close box. Its behaviour is
// ChangeOperatorController's.
#include "shell/Operators.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace jxc {

class sCngCZY : public QDialog {
    Q_OBJECT
public:
    // showOperator: what a change of operator updates; by default the main
    // window's status panel and options item.
    explicit sCngCZY(QWidget* parent = nullptr, std::function<void()> showOperator = {});

    ChangeOperatorController& controller() { return change_; }
    void sync();

    // Shows the dialog modally over `owner`.
    static void showModal(QWidget* owner);

    QGroupBox* fraOptions = nullptr;  // "选 项"
    QComboBox* CboCaoYuoYuan = nullptr;
    QLineEdit* TxtId = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* CmdCancle = nullptr;
    QCheckBox* cekLock = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();

    ChangeOperatorController change_;
};

}  // namespace jxc
