#pragma once
// 货品分类: the three levels of goods categories, 大类 (Prod_Dept), 中类
// (Prod_Type, under one 大类) and 小类 (Prod_Seek, under one 大类 and one 中类),
// chosen by a tab strip and mirrored in a list. Browsing the 大类 level
// chooses the 大类, browsing the 中类 level the 中类; new rows of the lower
// levels get the chosen parents' codes.
//
// The goods catalogue also opens this window as its code picker: it sets
// bAsGetNum, enables 获得编码 and shows the window modally (showAsPicker);
// 获得编码 puts the next free goods code of the chosen 小类 into sReturn and
// hides the window.
#include "masterdata/MasterForm.h"

class QFrame;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace jxc {

class fZLFenLei : public MasterForm {
    Q_OBJECT
public:
    explicit fZLFenLei(QWidget* owner = nullptr);

    // The level of the selected tab: 1 大类, 2 中类, 3 小类.
    int level() const;
    // Selects the tab of a level (1 to 3), which loads the level when it changes.
    void selectLevel(int level);
    // Loads the level of the selected tab from the data file.
    void tbsOptions_Click();
    void Lvw_ItemClick(QTreeWidgetItem* item);
    // The goods-code generator.
    void cmdGetBanHao_Click();
    void txtBanHao_LostFocus();
    // Shows the window modally over the others; returns when it is hidden or closed.
    void showAsPicker();

    // The chosen parents' codes ("" when none is chosen).
    QString chosenDaLei() const;
    QString chosenZhongLei() const;

    bool bAsGetNum = false;
    QString sReturn;

    QTabBar* tbsOptions;
    QFrame* fraTabs;     // the tab strip's client area
    QLineEdit* txtDaLei;
    QLineEdit* txtZhongLei;
    QTreeWidget* lvw;
    QFrame* Frame1;
    QLineEdit* txtBanHao;
    QLineEdit* txtMingCheng;
    QLineEdit* txtBeiZhu;
    QLabel* Label1;
    QPushButton* cmdGetBanHao;

    void SetDtaCaption() override;
    void dta_Reposition() override;
    void cmdAll_Click() override;
    void cmdFind_Click() override;
    void cmdList_Click() override;

Q_SIGNALS:
    void hidden();

protected:
    bool canStartNew() override;
    bool beforeSave(bool adding) override;
    void afterSave(bool adding) override;
    bool canDelete() override;
    void afterDelete() override;
    QWidget* browseFocus() override;
    void loadRecords() override;

    void Form_Activate() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenLevel(const QString& sql, const QVariantList& params);
    void chooseDaLei(const QString& code, const QString& name);
    void chooseZhongLei(const QString& code, const QString& name);
    void highlight(const QString& code);
    // True when the code box's length does not fit the level (1, 1 or 2 characters).
    bool codeLengthWrong() const;
    bool refuseCodeLength();

    QTreeWidgetItem* itmCur = nullptr;
    bool loadingLevel_ = false;   // while a level loads, the moves choose no parent
    QString deletingCode_;
};

}  // namespace jxc
