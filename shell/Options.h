#pragma once
// "系统设置选项": the settings of this computer's user, on eleven tabs. Its
// behaviour is OptionsController's; this window shows `values` in its
// controls, reads them back before every save or close check, and forwards
// its controls' events.
#include "shell/OptionsController.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace jxc {

class Options : public QDialog {
    Q_OBJECT
public:
    explicit Options(QWidget* parent = nullptr);

    OptionsController& controller() { return options_; }
    // Opening: centred on the screen, the store read into the controls, the
    // warehouses listed in cboKF (its text stays).
    void startUp();
    // Controls <-> controller.values.
    void showValues();
    void collectValues();
    // Shows the frame of controller().tab.
    void showTab();

    // Shown by the menu item 选项: one window, modeless, without an owner.
    static Options* showFree();
    // Shown by the first login, modally over `owner`.
    static void showModal(QWidget* owner);

    // The controls of one document tab.
    struct PrintTabControls {
        QComboBox* geShi = nullptr;
        QPlainTextEdit* title = nullptr;
        QPlainTextEdit* title2 = nullptr;     // 销售单 only
        QPlainTextEdit* shuoMing1 = nullptr;
        QPlainTextEdit* shuoMing2 = nullptr;
        QPlainTextEdit* shuoMing3 = nullptr;  // 入库单 (hidden), 销售单, 退货单
    };

    QTabBar* tbsOptions = nullptr;
    QList<QFrame*> fraSample1;  // one frame per tab
    // 系统设置
    QLineEdit* txtTitle = nullptr;
    QCheckBox* cekAutoBackUp = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QCheckBox* cekPrintSetup = nullptr;
    QCheckBox* cekAutoPrintSetup = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* ClearYp = nullptr;
    // 单据网格
    QCheckBox* cekAllowRuKuDanJia = nullptr;
    QCheckBox* cekEditYF = nullptr;
    QComboBox* cboKF = nullptr;
    QCheckBox* cekExitSaleMode = nullptr;
    QLineEdit* txtGridRows = nullptr;
    QLineEdit* txtRows = nullptr;
    // the document tabs, in printTabs() order
    QList<PrintTabControls> printControls;
    // under the tab strip
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildSystemTab(QFrame* frame);
    void buildGridTab(QFrame* frame);
    void buildPrintTab(QFrame* frame, const PrintTabDef& tab);
    void applyLayout(int printTab);
    void leaveRowBox(QLineEdit* box);
    void reduceWarehouseToCode();
    void finish(bool closed);

    OptionsController options_;
    bool checkingRows_ = false;
};

// Registers 选项 (mnuOptions) with the main window: the options dialog, for
// the administrator only.
void installOptionsCommand();

}  // namespace jxc
