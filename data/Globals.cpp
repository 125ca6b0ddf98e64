/*
 * Defines the program's shared state with the values it holds until something sets them, and the
 * functions that keep parts of it consistent. The active document is held as a plain pointer plus
 * a guarded widget pointer; the second tells whether the first may still be used.
 */
#include "data/Globals.h"

#include "data/DocGrid.h"

#include <QLabel>
#include <QTreeWidget>

namespace jxc {

Workspace g_ws;
std::shared_ptr<Database> g_db;
RecordsetPtr g_rsPrintSetup, g_rsUser, g_rsCZY, g_rsAutoNum, g_rsYP, g_rsKF, g_rsKC, g_rsGHS, g_rsKeHu, g_rsSystem;
RecordsetPtr g_rsTongJi;

QString sDataPath;
QString sCzyName;
QString sDefaultKF;
QDate dNumDate;
int iGridRows = 11;
bool bAutoPrintSave = true;
bool bPrintSetup = true;
int iOpenForms = 0;
QPointer<QLabel> pnlStatus;
ActiveDocument* frmActiveDoc = nullptr;
QPointer<QWidget> frmActive;
QPointer<QTreeWidget> lvwActive;
int hdrActive = -1;
std::vector<bool> bHideCol;
QString sListFrom;
QStringList colPrintNames;
QVariantMap colPrintValues;

bool ActiveDocument::FindYaoPingZiLiaoAt(int row, const QString& sField, const QString& sTxt) {
    if (DocGrid* g = grid()) g->setRow(row);
    return FindYaoPingZiLiao(sField, sTxt);
}

ActiveDocument* activeDocument() { return frmActive ? frmActiveDoc : nullptr; }

void setActiveDocument(ActiveDocument* doc) {
    frmActiveDoc = doc;
    frmActive = doc ? doc->widget() : nullptr;
}

void releaseConnection() {
    // The standing recordsets are destroyed before the workspace and database are closed.
    for (RecordsetPtr* rs : {&g_rsPrintSetup, &g_rsUser, &g_rsCZY, &g_rsAutoNum, &g_rsYP, &g_rsKF, &g_rsKC, &g_rsGHS,
                             &g_rsKeHu, &g_rsSystem, &g_rsTongJi})
        rs->reset();
    g_ws.close();
    // reset() drops this reference only; close() ends the connection even while another holder
    // keeps the object.
    if (g_db) g_db->close();
    g_db.reset();
}

}  // namespace jxc
