#pragma once
// The document window a pick dialog writes into, as the dialog sees it.
// Every member is one action on its own: a window that lacks a member
// answers with the default, and the dialog simply skips that action.
// A dialog asks for its target afresh at every action (see PickCore::target),
// so a window that has closed or is no longer the target is never touched.
#include <QString>

class QWidget;

namespace jxc {

class DocGrid;

// One control of a dialog's layout table: objectName and its place in twips.
struct LayoutItem {
    const char* name;
    int left, top, width, height;
};

class PickTarget {
public:
    virtual ~PickTarget() = default;
    // The window itself: identity of the target (the edit-flag hold checks it).
    virtual QWidget* window() const = 0;
    // Caption: tells the document kind ("采购计划", "库存退货", ...).
    virtual QString caption() const = 0;
    // The warehouse code of cboKF; false when the window has no warehouse box.
    virtual bool hasWarehouse() const { return false; }
    virtual QString warehouse() const { return {}; }
    // bEdit; false from hasEditFlag when the window has none.
    virtual bool hasEditFlag() const { return false; }
    virtual bool editFlag() const { return false; }
    virtual void setEditFlag(bool) {}
    // CltVisible(False): hides the grid's floating cell editors.
    virtual void hideCellEditors() {}
    // mfG, and the sales window's cost grid mfg2 that grows with it.
    virtual DocGrid* grid() { return nullptr; }
    virtual DocGrid* secondGrid() { return nullptr; }
    // mfG.TopRow := row.
    virtual void setTopRow(int) {}
    // FindYaoPingZiLiao(sField, sTxt): completes the grid's current row.
    virtual bool findGoods(const QString&, const QString&) { return false; }
    // CeckMoney: the document's totals from the grid.
    virtual void totals() {}
    // The unrounded figure behind a price the dialog wrote into row r,
    // column c (ActiveDocument::keepExactPrice).
    virtual void keepExactPrice(int, int, double) {}
    // The text of another box of the window by member name ("cboLeiXing",
    // "cboGYS" of the stock-return window); "" when there is none.
    virtual QString memberText(const QString&) const { return {}; }
};

}  // namespace jxc
