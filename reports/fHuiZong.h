#pragma once
// "统计汇总": the headers of one kind of stock document in a period, by
// warehouse and, for goods-in, transfers and sales, by a second party, listed
// in the list window.
#include "reports/ReportQueries.h"

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;

namespace jxc {

class fHuiZong : public QDialog {
    Q_OBJECT
public:
    // iTag: the document kind (1 to 7); the second box is filled for it.
    explicit fHuiZong(int iTag, QWidget* parent = nullptr);

    int iTag = 0;
    bool listed = false;  // hidden by 单据列表 (stays loaded)
    // The summary of the current choices, or nullopt when no warehouse is
    // chosen (the warehouse box then has the focus); sets the title.
    std::optional<reports::SqlQuery> GetSql();
    QString title() const { return title_; }
    void cmdOk_Click();

    QComboBox *cbo = nullptr, *cboOptions = nullptr;
    QDateTimeEdit *dtpTimeStart = nullptr, *dtpEnd = nullptr;
    QGroupBox* FraOptions = nullptr;
    QPushButton *cmdOk = nullptr, *cmdTongJi = nullptr, *cmdCanCel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString title_;
};

// The menu items: kinds 2, 5 and 7 load the dialog afresh, the others reuse a
// hidden one; shown modally over the main window.
void showHuiZong(int iTag);
// The dialog still loaded (hidden after 单据列表), or nullptr.
fHuiZong* loadedHuiZong();

}  // namespace jxc
