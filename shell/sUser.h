#pragma once
// "操作员定义及授权": the administrator's list of operators with the twelve
// rights of the chosen one. Its behaviour is OperatorsController's; this
// window shows the controller's state and forwards its controls' events.
#include "shell/Operators.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace jxc {

class sUser : public QDialog {
    Q_OBJECT
public:
    explicit sUser(QWidget* parent = nullptr);
    ~sUser() override;

    OperatorsController& controller() { return users_; }
    // Opens the controller (the administrator only); false when refused.
    bool startUp();
    // Shows the controller's state in the controls.
    void sync();

    // Shows the dialog modally over `owner` for the administrator.
    static void showModal(QWidget* owner);

    QComboBox* cboCZY = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* cmdHelp = nullptr;
    QGroupBox* fraRights = nullptr;  // "用户权限"
    QCheckBox *cekLuRu = nullptr, *cekMingLu = nullptr, *cekView = nullptr, *cekJiHua = nullptr,
              *cekRuKu = nullptr, *cekQingLing = nullptr, *cekBaoSun = nullptr, *cekDiaoBo = nullptr,
              *cekPanDian = nullptr, *cekSale = nullptr, *cekClear = nullptr, *cekPrint = nullptr;
    // The check box of each right (column name).
    QMap<QString, QCheckBox*> rightBoxes;

public slots:
    void done(int result) override;

private:
    void build();
    void addOperator();

    OperatorsController users_;
};

// Registers the operator commands with the main window: 系统操作员 (mnuCZY),
// 更换口令 (mnuSysID) and 更换操作员 (mnuChangCZY).
void installOperatorCommands();

}  // namespace jxc
