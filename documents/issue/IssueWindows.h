#pragma once
// The loss document window fCHypsh (货品损耗) and the requisition window
// fCHypql (货品请领): the same window over their own configurations; each
// lowers existing batches of its warehouse (BatchDocModel).
#include "documents/issue/FamilyDocWindow.h"

namespace jxc {

class IssueDocWindow : public FamilyDocWindow {
    Q_OBJECT
public:
    // thirdControl: the third signature box (txtShenhe, txtQingLingRen) and
    // the name it prints under; warehouseName: the print name of the warehouse.
    IssueDocWindow(DocConfig cfg, const char* thirdControl, QString thirdName, QString warehouseName,
                   QWidget* parent = nullptr);

    QLineEdit* txtYaoPingKaiJi = nullptr;
    QLineEdit* txtCangGuanYuan = nullptr;

    static const QString kHint;
    static std::vector<DocLayoutItem> layoutFor(const char* thirdControl);

protected:
    void SetPrintInfo() override;

private:
    QString thirdControl_, thirdName_, warehouseName_;
};

class fCHypsh : public IssueDocWindow {
    Q_OBJECT
public:
    explicit fCHypsh(QWidget* parent = nullptr);
    static fCHypsh* open(QMdiArea* area);
    static fCHypsh* instance();
    QLineEdit* txtShenhe = nullptr;
};

class fCHypql : public IssueDocWindow {
    Q_OBJECT
public:
    explicit fCHypql(QWidget* parent = nullptr);
    static fCHypql* open(QMdiArea* area);
    static fCHypql* instance();
    QLineEdit* txtQingLingRen = nullptr;
};

}  // namespace jxc
