#pragma once
// The list window "列表查看": any table or query result of the data file as a
// report list, one page of rows at a time, with paging, the column chooser,
// printing and export, the shared popup menus and a double-click (or Enter)
// that opens the row's record in its own window (common/ListRegistry.h). Its
// Alt keys act on its own buttons while it has the focus. There is one list
// window: every listing reuses it and replaces its contents.
#include "common/ChildActivation.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace jxc {

class DataControl;
class Recordset;
struct FieldInfo;

// The text of a list cell after the first of its row (first rule wins):
// Null empty; 性别 女/男; Boolean 是/否; PWD (any letter case) 隐藏; 行数 or a
// name ending in 数量 plain; a name ending in 单价 "0.000"; a floating-point
// value "0.00"; else the plain text.
QString listCellText(const QVariant& value, const FieldInfo& field);
// The first shown cell of a row: the plain text, a PWD value still masked.
QString listItemText(const QVariant& value, const FieldInfo& field);

// Pages through a recordset into a list: 100 rows a page unless changed. The
// recordset stands on the first row of the next page after a page that did
// not reach the end, else on the last row.
class ListPager {
public:
    static constexpr int kDefaultPageSize = 100;
    static constexpr int kAllRowsLimit = 5000;  // 全部 refuses longer lists
    static constexpr int kMaxPageSize = 32767;

    explicit ListPager(QTreeWidget* list) : list_(list) {}

    int pageSize() const { return pageSize_; }
    void setPageSize(int rows);
    int pageRows() const { return pageRows_; }
    bool nextEnabled() const { return nextEnabled_; }
    bool previousEnabled() const { return previousEnabled_; }

    // Column headers from bHideCol (every field not hidden, titled with its name).
    void buildHeaders(Recordset& rs);
    // Headers, first row, first page.
    void start(Recordset& rs);
    // 下一页: the page from the current row.
    void next(Recordset& rs);
    // 上一页: the page before the one shown; on the first page it only
    // disables itself.
    void previous(Recordset& rs);
    // 全部: every row on one page, which stays the page size. Refused with the
    // warning "列表内容太多" for more than 5000 rows; returns false then, and
    // for a list without rows.
    bool all(Recordset& rs);
    // No columns, no rows (a listing without rows).
    void clear();

private:
    // Fills the page from the current row; a failure while reading is
    // handed back (the rows read before it are shown).
    std::exception_ptr fillPage(Recordset& rs);
    QTreeWidget* list_;
    int pageSize_ = kDefaultPageSize;
    int pageRows_ = 0;
    bool nextEnabled_ = false;
    bool previousEnabled_ = false;
};

class fPView : public QWidget {
    Q_OBJECT
public:
    // The list window of the run, made on first use (as an MDI child of the
    // area given to setListWindowArea, else as a window of its own). Closing
    // it unloads it; the next use makes it anew. From its first showing until
    // it unloads it counts as an open window (iOpenForms), as the documents
    // it opens by a double-click do.
    static fPView& instance();
    static fPView* existing();
    ~fPView() override;

    // 1. The title: both title labels, sListTitle and the list's Tag; shows the window.
    void setStitle(const QString& newTitle);
    // 2. The source table: reopened by doFill(false), 行数 and 刷新, and the
    //    double-click target.
    QString rName;
    // 3. The list's hint (Lvw->setToolTip, kGoodsListHint etc. of
    //    common/ListRegistry.h) chooses each row's key: goods hint the second
    //    field, any other the first.
    QTreeWidget* Lvw = nullptr;
    // 4. bR true: the recordset of the caller's data control itself, so that
    //    paging moves the caller's current record (followed while the control
    //    keeps that recordset); bR false: the table rName opened as a snapshot.
    //    Without rows the list is cleared; else every column is shown, the
    //    first page filled and the window shown and focused. Failures end it
    //    silently.
    void doFill(bool bR, DataControl* dta = nullptr);
    // Lists a query result it takes over (ShowQuery). 行数 and 刷新 list the
    // query again; a double-click on its rows opens nothing.
    void doFill(std::unique_ptr<Recordset> result);

    // Headers rebuilt from bHideCol, first page again (the column chooser).
    void doListFill();
    // Prints (bShow false) or previews the selected rows as a table.
    void DoSelPrint(bool bShow);
    // The recordset listed, or null when there is none (or the caller's data
    // control has let it go).
    Recordset* rFill() const;

    QString sListTitle;
    ListPager& pager() { return pager_; }

    // The buttons' actions.
    void cmdNext_Click();
    void cmdPre_Click();
    void cmdAll_Click();
    void cmdListCount_Click();
    void cmdListCol_Click();
    void CmdToOut_Click();
    // 刷新 of the list menu: the source listed again from its first row.
    void refresh();
    // Opens the selected row's record in its window: a double-click or Enter
    // on the row.
    void Lvw_DblClick();

    // Controls, named as the window's design names them.
    QPushButton *cmdPrV = nullptr, *cmdPrint = nullptr, *cmdSet = nullptr, *CmdToOut = nullptr,
                *cmdNext = nullptr, *cmdPre = nullptr, *cmdAll = nullptr, *cmdListCount = nullptr,
                *cmdListCol = nullptr;
    std::array<QLabel*, 2> LblTitle{};
    QLabel* Label1 = nullptr;
    QLabel* LblBackColor = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit fPView(QWidget* parent = nullptr);
    // The first page listed, its columns not yet fitted.
    void fillPage();
    enum class Source { None, Table, Caller, Query };
    void list(Recordset* rs);
    void page(const std::function<void(Recordset&)>& step);
    void openTable();
    void showAndFocus();
    void syncButtons();
    void activated();
    void headerClicked(int column);

    ListPager pager_;
    Source source_ = Source::None;
    std::unique_ptr<Recordset> owned_;     // the table snapshot or the query result
    QPointer<DataControl> callerDta_;      // bR true: the caller's control ...
    Recordset* callerRs_ = nullptr;        // ... and the recordset it held then
    int pagerPos_ = -1;                    // where paging left the caller's recordset
    bool counted_ = false;                 // counted in iOpenForms since it was first shown
    ActivationWatch activation_;
};

// The MDI area the list window lives in (the shell calls this at start-up;
// null: a window of its own).
void setListWindowArea(QMdiArea* area);
// Installs the list window as the target of ShowQuery (hookShowQuery) and
// sets the area it lives in.
void installListWindowHooks(QMdiArea* area);

}  // namespace jxc
