#pragma once
// The program-wide state shared by every window: the open workspace and
// database, the standing recordsets, the operator and the values read from
// the settings. One user-interface thread reads and writes them.
#include "platform/Recordset.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

class QLabel;
class QTreeWidget;
class QWidget;

namespace jxc {

class DocGrid;

// What the pick dialogs and the grid popup menus need of the document window
// that was activated last. Every document window implements it.
class ActiveDocument {
public:
    virtual ~ActiveDocument() = default;
    virtual QWidget* widget() = 0;        // the window itself
    virtual DocGrid* grid() = 0;          // mfG
    virtual DocGrid* secondGrid() { return nullptr; }  // the sales window's mfg2
    virtual bool isEditing() const = 0;   // bEdit
    virtual QString warehouse() const = 0;  // the code in cboKF, "" when the window has none
    virtual void SetFistColNum() = 0;
    virtual void DoClear() = 0;
    virtual void DoSplash() = 0;
    virtual QString caption() const = 0;

    // Members with a default for windows that lack them (documents/template
    // implements all of them for every stock-document window).
    virtual void setEditing(bool on) { (void)on; }  // bEdit := on (the pick dialogs)
    // Looks goods up by the catalogue index sField ("编号" or "名称") into the
    // grid's current row: found fills the line (unit and prices only where
    // empty) and gives true; not found blanks the row from column 1 on. The
    // sales window reads its current row's stock instead (empty arguments).
    virtual bool FindYaoPingZiLiao(const QString& sField = {}, const QString& sTxt = {}) {
        (void)sField, (void)sTxt;
        return false;
    }
    // The same on row `row` (made the grid's current row first).
    bool FindYaoPingZiLiaoAt(int row, const QString& sField, const QString& sTxt);
    virtual void CeckMoney() {}                               // recomputes the totals
    // A pick dialog wrote row r's price in column c rounded "0.000" (after
    // FindYaoPingZiLiao completed the row): `exact` is the figure it stands
    // for in the line's unit, which the window's unit chooser converts from.
    virtual void keepExactPrice(int r, int c, double exact) { (void)r, (void)c, (void)exact; }
    virtual void CltVisible(bool bVisible = false) { (void)bVisible; }  // hides the floating editors
    virtual QString documentTable() const { return {}; }      // header table: the document kind
    virtual QString partyText() const { return {}; }          // text of the party combo (cboGYS, cboGHS)
    virtual QString returnType() const { return {}; }         // the return window's cboLeiXing text
};

using RecordsetPtr = std::unique_ptr<Recordset>;

// Connection (from the login's OpenDataBase to shutdown).
extern Workspace g_ws;
extern std::shared_ptr<Database> g_db;
extern RecordsetPtr g_rsPrintSetup, g_rsUser, g_rsCZY, g_rsAutoNum, g_rsYP, g_rsKF, g_rsKC, g_rsGHS, g_rsKeHu,
    g_rsSystem;
extern RecordsetPtr g_rsTongJi;

// Run-wide values.
extern QString sDataPath;
extern QString sCzyName;
extern QString sDefaultKF;
extern QDate dNumDate;
extern int iGridRows;
extern bool bAutoPrintSave;
extern bool bPrintSetup;
extern int iOpenForms;
extern QPointer<QLabel> pnlStatus;
extern ActiveDocument* frmActiveDoc;   // valid only while frmActive is alive
extern QPointer<QWidget> frmActive;
extern QPointer<QTreeWidget> lvwActive;
extern int hdrActive;                  // column index of the header clicked last, -1 none
extern std::vector<bool> bHideCol;
extern QString sListFrom;
extern QStringList colPrintNames;
extern QVariantMap colPrintValues;

// The active document, or null when the window it names has closed.
ActiveDocument* activeDocument();
void setActiveDocument(ActiveDocument* doc);

// Releases the standing recordsets and the connection (shutdown, tests).
void releaseConnection();

}  // namespace jxc
