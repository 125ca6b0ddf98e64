#pragma once
// The purchase and sales record queries "货品购进入库查询" (fCHKCJiLu) and
// "货品销售查询" (fCHKCSaleJiLu): the lines of goods receipts or sales in a
// period, narrowed by goods, partner, operator and warehouse, listed in the
// list window.
#include "reports/ReportQueries.h"

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QPushButton;

namespace jxc {

class fJiLu : public QDialog {  // modeless; Enter anywhere runs the query
    Q_OBJECT
public:
    explicit fJiLu(reports::RecordKind kind, QWidget* parent = nullptr);

    reports::RecordConditions conditions() const;
    void cmdFind_Click();

    QComboBox *cboYiaoPing = nullptr, *cboGYS = nullptr, *cboCaiGou = nullptr, *cboKF = nullptr, *cboOrderBy = nullptr;
    QDateTimeEdit *dtpTimeStart = nullptr, *dtpEnd = nullptr;
    QPushButton* cmdFind = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    reports::RecordKind kind_;
};

// The one window of a kind, loaded on first use and brought forward after.
fJiLu* showJiLu(reports::RecordKind kind);

}  // namespace jxc
