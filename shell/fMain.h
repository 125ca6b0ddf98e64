#pragma once
// The MDI main window: menus, navigation view, status area, the start-up
// sequence with the login and the shutdown sequence.
//
// Windows built elsewhere are reached through a registry of commands: a menu
// item runs the handler registered under its menu name (objectName
// "mnuXxx") after its rights check. An item with no handler does nothing.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QProgressBar;
class QTimer;

namespace jxc {

class fDaohang;

class fMain : public QMainWindow {
    Q_OBJECT
public:
    explicit fMain(QWidget* parent = nullptr);
    ~fMain() override;

    // The main window of the run, or nullptr while there is none.
    static fMain* instance();

    // A login has succeeded (set by the login; cleared when a restore ends the run).
    bool bEnter = false;
    // The run ends without releasing the database objects (the user gave up
    // choosing a data file, a restore or an abnormal end).
    bool bUnload = false;

    // The start-up sequence: caption, maximised window, the start-up
    // settings, the navigation view, closing the splash window, the login
    // (hookShowLogin) and then the settings read after a login, or closing
    // the main window when there was no login.
    void load(QWidget* splash = nullptr);

    // ---- Commands
    // Registers what a menu item (or the restore command) does once its rights
    // check has passed; an empty function removes it. The registry serves
    // every main window of the run.
    static void setHandler(const QString& command, std::function<void()> handler);
    // The data view item (mnuZLView): called with true to show the view,
    // false to unload it, after the item's tick was inverted. A data view
    // closed another way clears the tick: action("mnuZLView")->setChecked(false).
    static void setToggleHandler(const QString& command, std::function<void(bool on)> handler);
    // The goods search (mnuToolsFindYP): shows the goods pick dialog as a
    // finder for the warehouse code the operator typed.
    static void setGoodsSearchHandler(std::function<void(const QString& warehouse)> handler);
    static bool hasHandler(const QString& command);
    static void clearHandlers();
    // The navigation view's "数据恢复": the restore dialog, shown free.
    static inline const QString kRestoreCommand = QStringLiteral("restoreBackup");

    // Runs a command as a click on its menu item does (the navigation view
    // runs its links through this). Does nothing before the login, for a
    // disabled item and for an item without a handler.
    void run(const QString& command);
    bool menusUsable() const { return menusUsable_; }
    QAction* action(const QString& menuName) const;
    QMenu* menu(const QString& menuName) const;

    // Writes the operator's name (sCzyName) into status panel 3 and enables
    // the options item for the operator "admin" alone (login, change of operator).
    void showOperator();

    // ---- Controls used by other windows
    QMdiArea* mdiArea() const { return mdi_; }
    // Shows a widget as an MDI child (deleted on close) and gives it the
    // focus; a widget already shown is brought forward.
    QMdiSubWindow* showChild(QWidget* widget);
    QWidget* Pic = nullptr;          // the bottom status area: Prb above StatusBAR
    QProgressBar* Prb = nullptr;     // hidden unless a list is being filled
    QWidget* StatusBAR = nullptr;    // seven panels
    QLabel* statusPanel(int number) const;  // 1..7
    QPrinter& printer();  // the program's printer (print setup and printing)
    QString helpFile() const { return helpFile_; }
    static inline const QString kHelpFile = QStringLiteral("his.chm");  // in the program folder
    fDaohang* navigationView() const;

    // ---- Commands the menu carries out itself
    void showNavigationView();
    void arrangeWindows(int how);  // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 icons
    // The calculator program and its arguments: the setting Options/Calculator
    // when present, else the first installed of the usual calculators.
    static QStringList calculatorCommand();

    // The shutdown sequence; false when the close is cancelled.
    bool queryUnload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusArea();
    void setMenusUsable(bool usable);
    void readLoginSettings();
    void refreshClockPanels();
    void fillWindowList();
    bool closeOtherWindows();
    void releaseDatabase();
    void offerExitBackup();
    void runHandler(const QString& command, bool ignoreErrors);
    void toggleNavigationView();
    void forgetNavigationView();  // lets go of the view without waiting for it to close
    void toggleStatusArea();
    void toggleDataView();
    void searchGoods();
    void showOnlineUsers();
    void printSetup();
    void startCalculator();
    void openHelp();
    void showAbout();
    void exitProgram();
    void cascade();
    void tileHorizontally();
    void tileVertically();
    void arrangeIcons();

    QMdiArea* mdi_ = nullptr;
    QList<QLabel*> panels_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QPointer<QMdiSubWindow> navWindow_;
    QTimer* clock_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QString helpFile_;
    bool menusUsable_ = false;
    bool loaded_ = false;
    bool shutDown_ = false;  // the shutdown has run; the window is closing
};

}  // namespace jxc
