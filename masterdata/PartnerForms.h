#pragma once
// The trading partners: 客户资料 (fZLKeHu, table 分销客户) and 供货商资料
// (fZLGHS, table 供货单位). The two windows are one form with different
// texts, places and statistics source; 统计单 previews the money statistics
// of the partner's documents, selected by the partner's name.
#include "masterdata/MasterForm.h"

namespace jxc {

// What sets the two partner windows apart.
struct PartnerKind {
    const char* objectName;
    QString table, caption, title, listTitle;
    QSize sizeTwips;
    // Boxes in the order 编号, 名称, 电话, 发生金额, 联系人, 地址, 备注, then dta (twips).
    QRect boxes[8];
    QPoint hint;        // Label1
    QRect back, titles[3];
    int buttonLeft, buttonHeight;
    QList<int> buttonTops;  // the eleven buttons from 新增 to 预览
    QString tipNew, tipCancel, tipEdit, tipDelete, tipFind;
    bool amountKeyFilter;   // 发生金额 takes only digits and the point
    // 统计单: header table, its partner field, line table, label of the name.
    QString docHeader, docPartnerField, docLines, statLabel;
};

class PartnerForm : public MasterForm {
    Q_OBJECT
public:
    PartnerForm(const PartnerKind& kind, QWidget* owner);

    void cmdfukuandan_Click();

    QLineEdit* txtBanHao;
    QLineEdit* txtMingCheng;
    QLineEdit* txtTel;
    QLineEdit* txtMony;
    QLineEdit* txtConnec;
    QLineEdit* txtAddress;
    QLineEdit* txtBeiZhu;
    QLabel* Label1;
    QPushButton* cmdfukuandan;

private:
    // The check of 确定: a 发生金额 beyond the running amount's bound is
    // refused with a message and the box gets the focus (true holds the save).
    bool amountOutOfRange();

    const PartnerKind& kind_;
};

class fZLKeHu : public PartnerForm {
    Q_OBJECT
public:
    explicit fZLKeHu(QWidget* owner = nullptr);
};

class fZLGHS : public PartnerForm {
    Q_OBJECT
public:
    explicit fZLGHS(QWidget* owner = nullptr);
};

}  // namespace jxc
