/*
 * Connects menu commands and hooks to the routines that serve them, in two stages.
 * installProgramHooks runs first, and its lambdas ask fMain::instance() at the moment they are
 * called, so they can be installed before a main window exists. It also wraps hookShowLogin, so
 * that calling the hook with the main window runs installMainWindowHooks and only then the login.
 */
#include "app/Wiring.h"

#include "common/PrintAdapters.h"
#include "common/fPView.h"
#include "data/ErrorReporter.h"
#include "data/Hooks.h"
#include "documents/issue/FamilyDocMenus.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/sales/SaleWindows.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "masterdata/BatchPicker.h"
#include "masterdata/MasterWindows.h"
#include "picking/PickDialogs.h"
#include "printing/PainterSurface.h"
#include "reports/ReportMenu.h"
#include "reports/ReportWidgets.h"
#include "reports/fView.h"
#include "shell/DataImport.h"
#include "shell/Maintenance.h"
#include "shell/Options.h"
#include "shell/Rights.h"
#include "shell/ShellHooks.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "shell/sBeiFen.h"
#include "shell/sUser.h"

#include <QAction>

namespace jxc {

namespace {

// The query windows of the 统计 menus and the data view.
void installReportCommands() {
    reports::ReportHost& host = reports::reportHost();
    host.mainWindow = [] { return static_cast<QWidget*>(fMain::instance()); };
    // Without a main window there is no area to place the widget in, so it is simply shown.
    host.showChild = [](QWidget* w) {
        if (fMain* m = fMain::instance()) m->showChild(w);
        else w->show();
    };
    host.checkRight = &CheckRight;
    // Clears the menu's check mark when the data view closes, so that the mark does not outlast
    // the window.
    host.dataViewClosed = [] {
        if (fMain* m = fMain::instance())
            if (QAction* a = m->action(QStringLiteral("mnuZLView"))) a->setChecked(false);
    };
    for (const reports::ReportMenuItem& item : reports::reportMenuItems()) fMain::setHandler(item.menuName, item.open);
    fMain::setToggleHandler(QStringLiteral("mnuZLView"), &toggleDataView);
}

}  // namespace

void installProgramHooks() {
    hookPrintTable = &PrintTable;
    // The source gives null as long as there is no main window.
    setCurrentPrinterSource([] { return fMain::instance() ? &fMain::instance()->printer() : nullptr; });
    hookCheckRight = &CheckRight;
    installOperatorCommands();
    installOptionsCommand();
    installMonthEndCommands();
    installReportCommands();
    installPickDialogs([] { return static_cast<QWidget*>(fMain::instance()); });
    fMain::setGoodsSearchHandler(&openGoodsFinder);
    installSales(&fMain::setHandler, [] { return static_cast<QWidget*>(fMain::instance()); });
    fMain::setHandler(QStringLiteral("mnuCHruKu"), [] {
        if (fMain* m = fMain::instance()) fCHyprk::open(m->mdiArea());
    });

    hookExitBackup = [] { ExitBackup(fMain::instance()); };
    // close() delivers the close event before it returns, so both flags must be set ahead of it.
    hookEndRunAfterRestore = [] {
        if (fMain* m = fMain::instance()) {
            m->bUnload = true;
            m->bEnter = false;
            m->close();
        }
    };
    fMain::setHandler(QStringLiteral("mnuSysBeiFen"), [] { sBeiFen::showModeless(fMain::instance(), true); });
    fMain::setHandler(fMain::kRestoreCommand, [] { sBeiFen::showModeless(fMain::instance(), false); });

    installPlanReturnAndIssueWindows([] { return fMain::instance() ? fMain::instance()->mdiArea() : nullptr; },
                                     &fMain::setHandler);
    for (const MasterMenuItem& item : masterMenuItems()) {
        // The handler keeps its own copy of the name, because the loop's item is gone by the time
        // the command runs.
        const QString window = item.windowName;
        fMain::setHandler(item.menuName, [window] { openMasterWindow(window, fMain::instance()); });
    }

    // The main window's load runs the login; the list window and the
    // double-click targets need the main window first.
    installLoginHooks();
    // Copied before the hook is replaced: a lambda that called hookShowLogin itself would call
    // itself without end.
    auto login = hookShowLogin;
    hookShowLogin = [login](fMain& main) {
        installMainWindowHooks(main);
        if (login) login(main);
    };
}

// The list window hooks receive the MDI area itself, so it must exist by now; the later lambdas
// keep only the main window's address and ask for the area at each call.
void installMainWindowHooks(fMain& main) {
    installListWindowHooks(main.mdiArea());
    registerMasterDataWindows(&main);
    installReceiptWindow([m = &main] { return m->mdiArea(); });
    installWarehouseWindows([m = &main] { return m->mdiArea(); }, &fMain::setHandler);
}

}  // namespace jxc
