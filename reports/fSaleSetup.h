#pragma once
// "设置统计单内容": the texts and the rows per page of the statistics sheets,
// one settings section per tab.
#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace jxc {

class fSaleSetup : public QDialog {
    Q_OBJECT
public:
    explicit fSaleSetup(QWidget* parent = nullptr);

    // Writes the five editors to sSetSection.
    void SaveSet();
    // Reads the five keys of sSetSection into the editors (with defaults).
    void GetSet();
    // Selects a tab (0-based) as a click on it does.
    void selectTab(int index);

    QString sSetSection;
    QTabBar* Tab1 = nullptr;
    QComboBox* cboSaleGeShi = nullptr;
    QPlainTextEdit *txtSaleTitle = nullptr, *txtSaleShuoMing1 = nullptr, *txtSaleShuoMing2 = nullptr,
                   *txtSaleShuoMing3 = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr;

private:
    void tabChanged(int index);
};

}  // namespace jxc
