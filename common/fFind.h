#pragma once
// 查询设计器: the filter dialog behind every "过滤 &F" button. The caller
// names a table through CboView, shows the dialog modally and then reads
// strSql (empty: no query ran), sSQl with its bound values `params`, and the
// open result rLocal. The logic lives in FilterBuilder; this is its window.
//
//   fFind& f = fFind::instance();
//   f.CboView->setEditText("入库资料");      // loads the dialog, chooses the table
//   f.showModal(mainWindow);
//   if (!f.strSql.isEmpty()) use(f.sSQl, f.params, std::move(f.rLocal));
#include "common/FilterBuilder.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace jxc {

class fFind : public QDialog {
    Q_OBJECT
public:
    // The one dialog of the run. Setting the text of CboView loads it (table
    // list filled, counted in iOpenForms) when it is not loaded; it unloads
    // whenever it closes. Its results stay readable until it loads again.
    static fFind& instance();
    explicit fFind(QWidget* parent = nullptr);
    ~fFind() override;

    // Shows the dialog modally, owned and centred by `owner`; returns when it closes.
    int showModal(QWidget* owner);
    // Appends the names of r's fields (in field order) to the field list.
    void ListFill(const Recordset& r);

    bool isLoaded() const { return loaded_; }
    FilterBuilder& builder() { return builder_; }
    // The results as one value (rLocal aside).
    FilterResult result() const { return {strSql, sSQl, params}; }

    // Results, kept after the dialog closes until it loads again.
    QString strSql;
    QString sSQl;
    QVariantList params;
    std::unique_ptr<Recordset> rLocal;

    // Controls.
    QComboBox* CboView;
    QListWidget* ListFindItem;
    QRadioButton *OptDongYu, *OptDaYu, *OptXiaoYu, *OptLeft, *OptCenter, *OptRight;
    QLineEdit* TxtTiaoJianZhi;
    QPushButton* CmdFindAdd;
    QGroupBox* FraLogic;
    QRadioButton *OptAnd, *OptOR;
    QTreeWidget* LvwFind;
    QGroupBox* FraSorted;
    QLineEdit *TxtSortedOne, *TxtSortedTwo;
    QComboBox* CboSorted[2];
    QPushButton *CmdSorted, *CmdSql, *CmdCanCel, *CmdChongZhi, *CmdFind, *CmdHelp;

    // The buttons' actions (tests drive them without showing the window).
    void chooseTable(const QString& name);
    void chooseField();
    void valueChanged();
    void addCondition();
    void changeConnector();
    void addSortKey();
    void resetConditions();
    bool runQuery();

protected:
    void reject() override;      // 取消 and Esc: no result
    void done(int r) override;   // every way out unloads
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void unload();
    void clearResults();
    void refreshConditions();
    void showSortKeys();
    void valueLeft();
    FilterBuilder::Op chosenOp() const;
    QRadioButton* button(FilterBuilder::Op op) const;

    FilterBuilder builder_;
    bool loaded_ = false;
    bool inLeave_ = false;
};

}  // namespace jxc
