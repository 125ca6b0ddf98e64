#pragma once
// The statistics sheet windows "入库统计单", "销售统计单" and "调拔统计单": the
// document headers of one kind in a period, narrowed by partner, person and
// warehouse and sorted by a column, printed or previewed as a paged sheet.
// Each window keeps its own result and prints only that.
#include "printing/pages/StatSheets.h"
#include "reports/ReportQueries.h"

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace jxc {

class fTongJi : public QWidget {
    Q_OBJECT
public:
    // code: 300 goods-in, 200 sales, 400 transfers.
    explicit fTongJi(int code, QWidget* parent = nullptr);

    int code() const { return def_.code; }
    const SheetRows& result() const { return result_; }
    // The conditions as the boxes hold them.
    reports::SheetConditions conditions() const;

    void cmdFind_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdSaleSetup_Click();

    QComboBox *cboOptions = nullptr, *cboZhiDan = nullptr, *cbo = nullptr, *cboOrderBy = nullptr;
    QDateTimeEdit *dtpTimeStart = nullptr, *dtpEnd = nullptr;
    QPushButton *cmdFind = nullptr, *cmdPreview = nullptr, *cmdPrint = nullptr, *cmdSaleSetup = nullptr;
    QLabel* lblResult = nullptr;

private:
    void reset();
    void print(bool preview);
    const reports::SheetWindowDef& def_;
    SheetRows result_;
};

// The one window of a code, made on first use; shown modeless, owned by the
// main window, and brought forward when it is open.
fTongJi* showTongJi(int code);

}  // namespace jxc
