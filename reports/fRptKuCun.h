#pragma once
// "库存报表": the stock rows of a receipt period, optionally of one warehouse,
// as a list (库存明细), as the printed stock table (库存报表) and as the stock
// value by top goods category (分类统计).
#include "reports/ReportQueries.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QKeyEvent;
class QPushButton;

namespace jxc {

class fRptKuCun : public QDialog {
    Q_OBJECT
public:
    explicit fRptKuCun(QWidget* parent = nullptr);

    reports::StockConditions conditions() const;
    void cmdKC_Click();
    void cmdRptKuCun_Click();
    void KuCunTongJi();

    QComboBox* cbo = nullptr;
    QDateTimeEdit *dtpTimeStart = nullptr, *dtpEnd = nullptr;
    QCheckBox* cek0 = nullptr;
    QPushButton *cmdKC = nullptr, *cmdRptKuCun = nullptr, *cmdFenLei = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Esc runs the category statistics
};

fRptKuCun* showRptKuCun();

}  // namespace jxc
