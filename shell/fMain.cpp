/*
 * Runs the main window from start-up to exit. load() is a chain of mostly guarded steps, so a
 * failed setting does not stop the start; it shows the navigation view, runs the login hook and
 * closes the window if bEnter is still false. A close goes through closeEvent() to queryUnload(),
 * which asks, closes the other windows, runs the shutdown hooks, releases the database unless
 * bUnload is set and then offers a backup. In between, a one-second timer refreshes the status
 * panels, and navWindow_ and a menu tick follow the navigation view.
 */
#include "shell/fMain.h"

#include "common/ChildActivation.h"
#include "common/ClosingGuard.h"
#include "common/FormScale.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/Value.h"
#include "shell/ChildSystemMenu.h"
#include "shell/ShellHooks.h"
#include "shell/fDaohang.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace jxc {

namespace {

const QString kSystem = QStringLiteral("System");
const QString kOptions = QStringLiteral("Options");
const QString kAdmin = QStringLiteral("admin");

// Set by the constructor and emptied by the destructor. The hooks look the window up here at each
// call instead of capturing it, so they find null once it is gone.
QPointer<fMain> g_instance;

// Runs one step of the start-up or shutdown; its failure does not stop the next.
template <typename F>
void step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// State of a keyboard lock light (the kernel's LED class); false when unknown.
bool lockLightOn(const QString& suffix) {
    // The entries are named like input3::capslock. One lit light is enough when several keyboards
    // are attached; a missing folder gives an empty list and so false.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& led : leds.entryList({QStringLiteral("*::") + suffix}, QDir::AllEntries | QDir::System)) {
        QFile f(leds.filePath(led) + QStringLiteral("/brightness"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

QLabel* makePanel(QWidget* parent, const QString& text, int widthTwips) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(twipsToPixels(widthTwips));
    label->setContentsMargins(3, 0, 3, 0);
    return label;
}

}  // namespace

fMain::fMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(kAppName);
    setWindowIcon(programIcon());
    g_instance = this;

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    layout->addWidget(mdi_, 1);
    installChildSystemMenus(mdi_, this);
    returnToPreviousChild(mdi_);
    // The central widget must be in place before buildStatusArea(), which makes Pic a child of
    // centralWidget(). Pic is then added below the MDI area.
    setCentralWidget(central);
    buildStatusArea();
    layout->addWidget(Pic);
    buildMenus();
    setMenusUsable(false);

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &fMain::refreshClockPanels);
    clock_->start();
    // Fills the panels at once; the timer's first tick comes a second later.
    refreshClockPanels();

    hookMainProgressBar = []() -> QProgressBar* {
        fMain* m = fMain::instance();
        return m ? m->Prb : nullptr;
    };
    // An abnormal end (DbErrorQuit) closes the run without releasing the database.
    setEndRunHook([] {
        if (fMain* m = fMain::instance()) {
            m->bUnload = true;
            m->close();
        }
    });
}

fMain::~fMain() {
    // Another main window may have taken the entry since, and that one must stay.
    if (g_instance == this)
        g_instance = nullptr;
    // The tick writes into panels that are deleted with the central widget, so it stops first.
    clock_->stop();
    // The child windows go first, while this window's members still exist.
    delete centralWidget();
    mdi_ = nullptr;
}

fMain* fMain::instance() { return g_instance; }

// ---- Status area

void fMain::buildStatusArea() {
    Pic = new QFrame(centralWidget());
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setAutoFillBackground(true);
    QPalette grey = Pic->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    Pic->setPalette(grey);
    auto* picLayout = new QVBoxLayout(Pic);
    picLayout->setContentsMargins(2, 2, 2, 2);
    picLayout->setSpacing(2);

    Prb = new QProgressBar(Pic);
    Prb->setObjectName(QStringLiteral("Prb"));
    Prb->setTextVisible(false);
    Prb->setMaximumHeight(twipsToPixels(240));
    Prb->hide();
    picLayout->addWidget(Prb);

    StatusBAR = new QWidget(Pic);
    StatusBAR->setObjectName(QStringLiteral("StatusBAR"));
    auto* bar = new QHBoxLayout(StatusBAR);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    panels_ = {makePanel(StatusBAR, QStringLiteral("就绪"), 5500),
               makePanel(StatusBAR, QStringLiteral("当前操作员:"), 1200),
               makePanel(StatusBAR, QString(), 1200),
               makePanel(StatusBAR, QString(), 1200),
               makePanel(StatusBAR, QString(), 1200),
               makePanel(StatusBAR, QStringLiteral("CAPS"), 700),
               makePanel(StatusBAR, QStringLiteral("NUM"), 700)};
    for (int i = 0; i < panels_.size(); ++i) {
        panels_[i]->setObjectName(QStringLiteral("pnl%1").arg(i + 1));
        bar->addWidget(panels_[i], i == 0 ? 1 : 0);  // the hint panel takes the spare width
    }
    // The lock panels read grey while the lock is off.
    for (int i = 5; i < 7; ++i) {
        panels_[i]->setAlignment(Qt::AlignCenter);
        QPalette p = panels_[i]->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        panels_[i]->setPalette(p);
    }
    picLayout->addWidget(StatusBAR);
}

// Callers count from 1 while the list counts from 0: statusPanel(4) is panels_[3], the date. A
// number outside 1 to 7 gives nullptr.
QLabel* fMain::statusPanel(int number) const {
    return number >= 1 && number <= panels_.size() ? panels_[number - 1] : nullptr;
}

void fMain::refreshClockPanels() {
    // One moment serves both texts, so the date and the time cannot fall on different sides of
    // midnight.
    const QDateTime moment = now();
    panels_[3]->setText(FormatDate(moment, QStringLiteral("yyyy-mm-dd")));
    panels_[4]->setText(FormatDate(moment, QStringLiteral("hh:nn")));
    // Enabled stands for a lit lock; a disabled panel takes the grey set in buildStatusArea().
    panels_[5]->setEnabled(lockLightOn(QStringLiteral("capslock")));
    panels_[6]->setEnabled(lockLightOn(QStringLiteral("numlock")));
}

// ---- Start-up

void fMain::load(QWidget* splash) {
    // loaded_ is set before the steps run, so a second call returns at once even while the login
    // is still open.
    if (loaded_)
        return;
    loaded_ = true;
    step([&] { setWindowTitle(settingText(kSystem, QStringLiteral("Title"), SettingReader::Start)); });
    step([&] { showMaximized(); });
    step([&] { dNumDate = today(); });
    step([&] { helpFile_ = programFile(kHelpFile); });
    step([&] { bAutoPrintSave = settingFlag(kOptions, QStringLiteral("AutoPrintSave"), SettingReader::Start); });
    step([&] { pnlStatus = panels_[0]; });
    step([&] { showNavigationView(); });
    // The splash window stays on top of others, so it has to go before the login dialog appears.
    step([&] {
        if (splash)
            splash->close();
    });
    step([&] {
        if (hookShowLogin)
            hookShowLogin(*this);
    });
    if (shutDown_)
        return;  // the run ended during the login
    // This close asks nothing, because queryUnload() agrees at once when bEnter is false.
    if (!bEnter) {
        close();
        return;
    }
    // showOperator() combines menusUsable_ with the operator's name to set the options item, so it
    // comes after this.
    setMenusUsable(true);
    step([&] { showOperator(); });
    readLoginSettings();
    step([&] {
        if (navWindow_) {
            mdi_->setActiveSubWindow(navWindow_);
            navWindow_->widget()->setFocus();
        }
    });
}

// Each setting has its own step: one that cannot be read keeps its old value, and the rest are
// still read.
void fMain::readLoginSettings() {
    step([] { sDefaultKF = settingText(kOptions, QStringLiteral("txtYF"), SettingReader::Start); });
    step([] { bPrintSetup = settingFlag(kOptions, QStringLiteral("PrintSetup"), SettingReader::Start); });
    step([] {
        // The nearest whole number (halves to even); a value beyond a 16-bit
        // count leaves the rows as they were.
        const double rows = std::nearbyint(settingNumber(kOptions, QStringLiteral("GridRows"), SettingReader::Start));
        // The test follows the rounding: 12.5 gives 12, 13.5 gives 14, and 32767.4 still passes as
        // 32767. NaN fails the comparison and changes nothing.
        if (rows >= -32768 && rows <= 32767)
            iGridRows = int(rows);
    });
}

void fMain::showOperator() {
    if (QLabel* p = statusPanel(3))
        p->setText(sCzyName);
    // Set both ways, so a change from admin to another operator disables the item again.
    if (QAction* a = action(QStringLiteral("mnuOptions")))
        a->setEnabled(menusUsable_ && sCzyName == kAdmin);
}

// Created on the first call and then kept, so print setup and printing work on the same object.
QPrinter& fMain::printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// ---- Views and windows

void fMain::showNavigationView() {
    if (navWindow_ && !navWindow_->isHidden()) {
        mdi_->setActiveSubWindow(navWindow_);
        return;
    }
    // A closed view can stay hidden for a while until it is deleted. It is let go here, or its
    // late destroyed() would clear the new view's pointer and tick.
    forgetNavigationView();
    auto* view = new fDaohang(this);
    auto* sub = new QMdiSubWindow;
    sub->setWidget(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->setWindowTitle(view->windowTitle());
    sub->setWindowIcon(programIcon());
    mdi_->addSubWindow(sub);
    sub->setFixedSize(sub->sizeHint());
    sub->move(twipsToPixels(600), twipsToPixels(500));
    sub->show();
    navWindow_ = sub;
    QAction* tick = action(QStringLiteral("mnuDaoHang"));
    tick->setChecked(true);
    // However the view goes, the tick goes with it. A view that is given up
    // first is disconnected (forgetNavigationView), so this runs only while
    // navWindow_ still names the dying view; navWindow_ is not read here, as
    // the view is already part-destroyed when destroyed() is emitted.
    connect(sub, &QObject::destroyed, this, [this, tick] {
        navWindow_ = nullptr;
        tick->setChecked(false);
    });
}

// Cuts the link before emptying the pointer. The old subwindow is not deleted here; that follows
// from its own close.
void fMain::forgetNavigationView() {
    if (navWindow_)
        disconnect(navWindow_, &QObject::destroyed, this, nullptr);
    navWindow_ = nullptr;
}

fDaohang* fMain::navigationView() const {
    return navWindow_ && !navWindow_->isHidden() ? qobject_cast<fDaohang*>(navWindow_->widget()) : nullptr;
}

// The pointer is copied before forgetNavigationView() empties it. With the destroyed() link cut,
// the tick has to be cleared by hand.
void fMain::toggleNavigationView() {
    if (navigationView()) {
        QMdiSubWindow* sub = navWindow_;
        forgetNavigationView();
        sub->close();
        action(QStringLiteral("mnuDaoHang"))->setChecked(false);
    } else {
        showNavigationView();
    }
}

void fMain::toggleStatusArea() {
    // isHidden() asks about Pic itself; isVisible() would also be false whenever the main window
    // is not shown.
    const bool on = Pic->isHidden();
    Pic->setVisible(on);
    action(QStringLiteral("mnuStatusBar"))->setChecked(on);
}

QMdiSubWindow* fMain::showChild(QWidget* widget) {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget() == widget) {
            sub->showNormal();
            mdi_->setActiveSubWindow(sub);
            widget->setFocus();
            return sub;
        }
    }
    QMdiSubWindow* sub = addChildWindow(mdi_, widget);
    // Closing deletes the subwindow together with its widget, so a caller must not use a plain
    // pointer to either afterwards.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    placeChildWindow(widget);  // before the area may maximise it like the active window
    sub->show();
    mdi_->setActiveSubWindow(sub);
    widget->setFocus();
    return sub;
}

// ---- Shutdown

void fMain::closeEvent(QCloseEvent* event) {
    // Once a shutdown has been agreed, further close events pass without asking or running the
    // hooks again. After a refusal the next close starts from the beginning.
    if (shutDown_ || queryUnload()) {
        shutDown_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// What can still cancel comes first: the question and the closing of the other windows. After that
// there is no way back, so each hook runs in a step() and a failure does not hold up the exit.
bool fMain::queryUnload() {
    if (!bEnter)
        return true;  // no login: nothing to ask, release or back up
    if (prompter().msgBox(QStringLiteral("退出系统吗"), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
        return false;
    if (!closeOtherWindows())
        return false;
    step([] {
        if (hookUnloadSalesWindow)
            hookUnloadSalesWindow();
    });
    step([] {
        if (hookRemoveOnlineUser)
            hookRemoveOnlineUser();
    });
    step([] {
        if (hookUnloadPickDialogs)
            hookUnloadPickDialogs();
    });
    if (!bUnload)
        step([this] { releaseDatabase(); });
    offerExitBackup();
    return true;
}

bool fMain::closeOtherWindows() {
    // Document and list windows close before the database they work on.
    // Every window's closing guard is asked before any window closes: one
    // that refuses (a document being typed) keeps every window open and the
    // program running. The navigation view's tick goes when the view does.
    QList<QWidget*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        windows << sub->widget();
    // Windows owned directly by the main window do not appear in the MDI area's list, so they are
    // gathered here; hidden ones are left out.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            windows << w;
    // The guard points into the same object as the window, so it may be used only while the
    // QPointer is still set.
    std::vector<std::pair<QPointer<QWidget>, ClosingGuard*>> asked;
    bool agreed = true;
    for (QWidget* w : windows) {
        if (auto* guard = dynamic_cast<ClosingGuard*>(w)) {
            // Recorded before the question, so the answer of a window that refuses is withdrawn as
            // well.
            asked.emplace_back(w, guard);
            if (!(agreed = guard->askClose()))
                break;
        }
    }
    bool closed = false;
    if (agreed) {
        mdi_->closeAllSubWindows();
        // closeAllSubWindows() returns no result, so success is read from what is still visible; a
        // closed subwindow awaiting deletion is hidden and does not count. Only then are the
        // separate windows closed one by one, up to the first that refuses.
        closed = std::ranges::none_of(mdi_->subWindowList(), &QWidget::isVisible) &&
                 std::ranges::none_of(findChildren<QWidget*>(Qt::FindDirectChildrenOnly),
                                      [](QWidget* w) { return w->isWindow() && w->isVisible() && !w->close(); });
    }
    // A yes counts only for the close that followed it.
    for (const auto& [window, guard] : asked)
        if (window)
            guard->withdrawClose();
    return closed;
}

// The shared pointers are emptied first, so code reached from releaseConnection() already finds
// them null.
void fMain::releaseDatabase() {
    pnlStatus = nullptr;
    lvwActive = nullptr;
    releaseConnection();
}

void fMain::offerExitBackup() {
    if (!hookExitBackup)
        return;
    bool wanted = false;
    // A failed read leaves wanted false, and no question is asked.
    step([&] { wanted = settingFlag(kOptions, QStringLiteral("AutoBackUp"), SettingReader::Exit); });
    if (!wanted)
        return;
    if (prompter().msgBox(QStringLiteral("备份数据吗？"), Buttons::YesNo, Icon::Question, QString(), 1) != Answer::Yes)
        return;
    // A std::exception from the backup is shown to the user, and the exit goes on because
    // queryUnload() takes no result from here.
    try {
        hookExitBackup();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

}  // namespace jxc
