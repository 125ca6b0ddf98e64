#include "shell/MainMenu.h"

#include "common/FormScale.h"
#include "common/PrintAdapters.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/SettingKeys.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "shell/Rights.h"
#include "shell/ShellHooks.h"
#include "shell/fAbout.h"
#include "shell/fMain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace jxc {

namespace {

MenuItemDef item(const char16_t* name, const char16_t* caption, QKeySequence key = {}, const char16_t* right = u"") {
    return {QString::fromUtf16(name), QString::fromUtf16(caption), key, QString::fromUtf16(right)};
}

MenuItemDef disabled(const char16_t* name, const char16_t* caption) {
    MenuItemDef d = item(name, caption);
    d.startsDisabled = true;
    return d;
}

MenuItemDef ticked(const char16_t* name, const char16_t* caption, const char16_t* right = u"") {
    MenuItemDef d = item(name, caption, {}, right);
    d.checkable = true;
    return d;
}

MenuItemDef separator() { return {}; }

std::vector<MenuDef> buildMenus() {
    using Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8,
        Qt::Key_F9, Qt::Key_F11, Qt::Key_F12;
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    const auto shift = [](int key) { return QKeySequence(Qt::SHIFT | key); };
    const auto plain = [](int key) { return QKeySequence(key); };

    std::vector<MenuDef> menus;
    menus.push_back({"mnuSys", "【系统 &S】",
                     {item(u"mnuSysBeiFen", u"数据备份 &B", ctrl(Qt::Key_B)),
                      item(u"mnuDeleteAll", u"月结数据 &J", {}, u"月结数据"),
                      separator(),
                      item(u"mnuCZY", u"系统操作员 &Y"),
                      item(u"mnuSysID", u"更换口令 &I", ctrl(Qt::Key_I)),
                      item(u"mnuChangCZY", u"更换操作员 &C", ctrl(Qt::Key_G)),
                      separator(),
                      item(u"mnuNetUser", u"网络联机用户"),
                      separator(),
                      disabled(u"mnuOptions", u"选项 &O"),
                      item(u"mnuSysPrintSetup", u"打印设置 &S", ctrl(Qt::Key_S)),
                      separator(),
                      item(u"mnuSysExit", u"退出系统 &E", ctrl(Qt::Key_E))}});
    menus.push_back({"mnuZL", "【资料 &Z】",
                     {item(u"mnuIn", u"从备份数据中导入基本资料"),
                      separator(),
                      item(u"mnuZLRenShu", u"人事资料 &R", ctrl(Qt::Key_R), u"基本资料"),
                      item(u"mnuZLcangKu", u"库房(货位) &K", ctrl(Qt::Key_K), u"基本资料"),
                      item(u"mnuZLjiliangdanwei", u"计量单位 &J", ctrl(Qt::Key_J), u"基本资料"),
                      separator(),
                      item(u"mnuKeHu", u"客户资料 &K", ctrl(Qt::Key_H), u"基本资料"),
                      item(u"mnuZLdanwei", u"供货单位 &H", ctrl(Qt::Key_D), u"基本资料"),
                      separator(),
                      item(u"mnuZLfenLei", u"货品分类 &F", ctrl(Qt::Key_F), u"货品名录"),
                      item(u"mnuZLyaoPing", u"货品名录 &L", ctrl(Qt::Key_L), u"货品名录")}});
    menus.push_back({"mnuCunHuo", "【库存 &K】",
                     {item(u"mnuCHjiHua", u"采购计划单 &H", plain(Key_F2), u"计划单"),
                      separator(),
                      item(u"mnuCHruKu", u"货品入库单 &R", plain(Key_F3), u"入库单"),
                      item(u"mnuCHqingLing", u"请领单(出库) &Q", plain(Key_F4), u"请领单"),
                      item(u"mnuCHsunHao", u"损耗单(出库) &S", plain(Key_F5), u"报损单"),
                      item(u"mnuCH", u"调拨单(出库) &D", plain(Key_F6), u"调拨单"),
                      item(u"mnuCHTZ", u"库存退货单 &T", plain(Key_F7), u"入库单"),
                      item(u"mnuKcpd", u"库存盘点单 &P", plain(Key_F8), u"盘点单"),
                      separator(),
                      item(u"mnuTongJiRuKu", u"入库统计单"),
                      item(u"mnuDiaoBoTongJi", u"调拔统计单"),
                      separator(),
                      item(u"mnuCHkc", u"库存货品资料 &K", shift(Key_F2), u"入库单"),
                      item(u"mnuToolsFindYP", u"检索货品 &F", plain(Key_F12))}});
    menus.push_back({"mnuSale", "【销售 &P】",
                     {item(u"mnuSale1", u"货品批销 &1", shift(Key_F11), u"销售单"),
                      item(u"mnuSale2", u"货品零售 &2", shift(Key_F12), u"销售单"),
                      separator(),
                      item(u"mnuSaleShouKuan", u"销售统计单 &3", shift(Key_F9)),
                      separator(),
                      item(u"mnuViewCalc", u"Windows计算器 &C")}});
    menus.push_back({"mnuLS", "【连锁 &L】",
                     {disabled(u"mnuLSSetup", u"连锁店本机设置"), disabled(u"mnuLShuizong", u"数据汇总"),
                      disabled(u"mnuLSshangbao", u"数据上报")}});
    menus.push_back({"mnuReport", "【统计 &T】",
                     {item(u"mnuZLJiLu", u"货品购进记录查询 &G"),
                      item(u"mnuZLJiLuSale", u"货品销售记录查询 &S"),
                      ticked(u"mnuZLView", u"资料视图 &V", u"资料查看"),
                      separator(),
                      item(u"mnuRptKuCun", u"货品库存表 &0", ctrl(Key_F1)),
                      item(u"mnuRptCaiGou", u"采购计划表 &1", ctrl(Key_F2)),
                      item(u"mnuRptRuKu", u"货品入库表 &2", ctrl(Key_F3)),
                      item(u"mnuRptQingLing", u"货品请领表 &3", ctrl(Key_F4)),
                      item(u"mnuRptFenXiao", u"货品销售表 &4", ctrl(Key_F5)),
                      item(u"mnuRptSunHao", u"货品损报表 &5", ctrl(Key_F6)),
                      item(u"mnuRptDiaoBa", u"货品调拨表 &6", ctrl(Key_F7)),
                      item(u"mnuRptPanDian", u"库存盘点表 &7", ctrl(Key_F8))}});
    menus.push_back({"mnuWindow", "【窗口 &W】",
                     {ticked(u"mnuDaoHang", u"导航视图 &H"),
                      ticked(u"mnuStatusBar", u"状态栏 &S"),
                      separator(),
                      item(u"mnuWindowCascade", u"重叠 &C"),
                      item(u"mnuWindowTileHorizontal", u"水平排列 &H"),
                      item(u"mnuWindowTileVertical", u"垂直排列 &V"),
                      item(u"mnuWindowArrangeIcons", u"排列图标 &A")}});
    menus.push_back({"mnuHelp", "【帮助 &H】",
                     {item(u"mnuHlpIndex", u"索引 &I"), separator(), item(u"mnuAbout", u"关于本系统 &A")}});
    return menus;
}

}  // namespace

const std::vector<MenuDef>& mainMenus() {
    static const std::vector<MenuDef> menus = buildMenus();
    return menus;
}

const MenuItemDef* findMenuItem(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    for (const MenuDef& menu : mainMenus())
        for (const MenuItemDef& i : menu.items)
            if (i.name == name)
                return &i;
    return nullptr;
}

// ---- The main window's menu: building it, the command registry and the
// commands the menu carries out itself.

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kAdmin = QStringLiteral("admin");
constexpr int kFileNotFound = 53;  // run-time error number of a missing file

struct Registry {
    QHash<QString, std::function<void()>> handlers;
    QHash<QString, std::function<void(bool)>> toggles;
    std::function<void(const QString&)> goodsSearch;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void fMain::buildMenus() {
    for (const MenuDef& def : mainMenus()) {
        QMenu* m = menuBar()->addMenu(def.caption);
        m->setObjectName(def.name);
        for (const MenuItemDef& item : def.items) {
            if (item.isSeparator()) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(item.caption);
            a->setObjectName(item.name);
            a->setShortcut(item.key);
            a->setCheckable(item.checkable);
            const QString name = item.name;
            connect(a, &QAction::triggered, this, [this, a, name] {
                // run() decides the tick of a view item, so undo Qt's own toggle.
                if (a->isCheckable())
                    a->setChecked(!a->isChecked());
                run(name);
            });
        }
        if (def.name == QLatin1String("mnuWindow")) {
            windowMenu_ = m;
            connect(m, &QMenu::aboutToShow, this, &fMain::fillWindowList);
        }
    }
    action(QStringLiteral("mnuStatusBar"))->setChecked(true);
}

void fMain::setMenusUsable(bool usable) {
    menusUsable_ = usable;
    for (const MenuDef& def : mainMenus()) {
        if (QMenu* m = menu(def.name))
            m->menuAction()->setEnabled(usable);
        for (const MenuItemDef& item : def.items)
            if (QAction* a = item.isSeparator() ? nullptr : action(item.name))
                a->setEnabled(usable && !item.startsDisabled);
    }
}

QAction* fMain::action(const QString& menuName) const { return findChild<QAction*>(menuName); }

QMenu* fMain::menu(const QString& menuName) const { return findChild<QMenu*>(menuName); }

// ---- Commands

void fMain::setHandler(const QString& command, std::function<void()> handler) {
    if (handler)
        registry().handlers.insert(command, std::move(handler));
    else
        registry().handlers.remove(command);
}

void fMain::setToggleHandler(const QString& command, std::function<void(bool)> handler) {
    if (handler)
        registry().toggles.insert(command, std::move(handler));
    else
        registry().toggles.remove(command);
}

void fMain::setGoodsSearchHandler(std::function<void(const QString&)> handler) {
    registry().goodsSearch = std::move(handler);
}

bool fMain::hasHandler(const QString& command) {
    if (command == QLatin1String("mnuToolsFindYP"))
        return bool(registry().goodsSearch);
    return registry().handlers.contains(command) || registry().toggles.contains(command);
}

void fMain::clearHandlers() { registry() = Registry{}; }

void fMain::run(const QString& command) {
    if (!menusUsable_)
        return;
    if (command == kRestoreCommand) {
        runHandler(command, false);
        return;
    }
    const MenuItemDef* def = findMenuItem(command);
    const QAction* a = action(command);
    if (!def || !a || !a->isEnabled())
        return;

    // The commands the menu carries out itself.
    using Own = void (fMain::*)();
    static const QHash<QString, Own> own = {
        {QStringLiteral("mnuSysExit"), &fMain::exitProgram},
        {QStringLiteral("mnuNetUser"), &fMain::showOnlineUsers},
        {QStringLiteral("mnuSysPrintSetup"), &fMain::printSetup},
        {QStringLiteral("mnuViewCalc"), &fMain::startCalculator},
        {QStringLiteral("mnuHlpIndex"), &fMain::openHelp},
        {QStringLiteral("mnuAbout"), &fMain::showAbout},
        {QStringLiteral("mnuDaoHang"), &fMain::toggleNavigationView},
        {QStringLiteral("mnuStatusBar"), &fMain::toggleStatusArea},
        {QStringLiteral("mnuZLView"), &fMain::toggleDataView},
        {QStringLiteral("mnuToolsFindYP"), &fMain::searchGoods},
        {QStringLiteral("mnuWindowCascade"), &fMain::cascade},
        {QStringLiteral("mnuWindowTileHorizontal"), &fMain::tileHorizontally},
        {QStringLiteral("mnuWindowTileVertical"), &fMain::tileVertically},
        {QStringLiteral("mnuWindowArrangeIcons"), &fMain::arrangeIcons},
    };
    if (const auto it = own.constFind(command); it != own.constEnd()) {
        (this->*it.value())();
        return;
    }

    // The windows built elsewhere: the item's own check, its right, then its handler.
    if (!hasHandler(command))
        return;
    if (command == QLatin1String("mnuCZY") && sCzyName != kAdmin) {
        prompter().beep();
        prompter().msgBox(QStringLiteral("对不起，您无此权限!"), Buttons::OK, Icon::Critical);
        return;
    }
    if (command == QLatin1String("mnuChangCZY") && iOpenForms != 0) {
        prompter().msgBox(QStringLiteral("必须关闭所有窗口!"), Buttons::OK, Icon::Exclamation);
        return;
    }
    if (!def->right.isEmpty() && !CheckRight(def->right))
        return;
    // The two record queries ignore their errors; every other window reports them.
    runHandler(command, command == QLatin1String("mnuZLJiLu") || command == QLatin1String("mnuZLJiLuSale"));
}

void fMain::runHandler(const QString& command, bool ignoreErrors) {
    const auto it = registry().handlers.constFind(command);
    if (it == registry().handlers.constEnd())
        return;
    const std::function<void()> handler = it.value();  // a copy: the handler may change the registry
    try {
        handler();
    } catch (const std::exception& e) {
        if (!ignoreErrors)
            ShowErr(e, false);
    } catch (...) {
        if (!ignoreErrors)
            ShowErr(ErrInfo{runerr::InvalidCall, QStringLiteral("打开窗口失败。")}, false);
    }
}

void fMain::exitProgram() { close(); }

void fMain::searchGoods() {
    const auto handler = registry().goodsSearch;
    if (!handler)
        return;
    try {
        const QString warehouse =
            prompter().inputBox(QStringLiteral("请输入要检索的库房编号："), QString(), sDefaultKF);
        if (warehouse.isEmpty())
            return;
        handler(warehouse);
    } catch (...) {
    }
}

void fMain::toggleDataView() {
    const auto it = registry().toggles.constFind(QStringLiteral("mnuZLView"));
    if (it == registry().toggles.constEnd())
        return;
    const auto handler = it.value();
    try {
        if (!CheckRight(QStringLiteral("资料查看")))
            return;
        QAction* a = action(QStringLiteral("mnuZLView"));
        const bool on = !a->isChecked();
        a->setChecked(on);
        handler(on);
    } catch (...) {
    }
}

void fMain::showOnlineUsers() {
    if (!hookShowQuery)
        return;  // no list window yet
    try {
        ShowQuery(QStringLiteral("SELECT UserName AS 操作员,Time AS 登陆时间,Computer AS 登陆计算机名称 FROM NetUser"),
                  QStringLiteral("网络联机用户"));
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

void fMain::printSetup() {
    try {
        if (!mayPrint())
            return;
        QPrintDialog dialog(&printer(), this);
        dialog.exec();
    } catch (...) {
    }
}

QStringList fMain::calculatorCommand() {
    const QString chosen = GetSetting(kAppName, kOptions, QStringLiteral("Calculator")).trimmed();
    if (!chosen.isEmpty()) {
        // A path of a program (blanks allowed), else a program and its arguments.
        if (QFileInfo(chosen).isFile())
            return {chosen};
        return QProcess::splitCommand(chosen);
    }
    for (const char* name : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return {path};
    }
    return {};
}

void fMain::startCalculator() {
    QStringList command = calculatorCommand();
    if (command.isEmpty()) {
        ShowErr(ErrInfo{kFileNotFound, QStringLiteral("没有找到计算器程序。请安装计算器（例如 gnome-calculator），"
                                                      "或在设置 Options 的 Calculator 项中指定计算器程序。")},
                false);
        return;
    }
    const QString program = command.takeFirst();
    bool started = false;
    try {
        started = hookStartProgram && hookStartProgram(program, command);
    } catch (...) {
    }
    if (!started)
        ShowErr(ErrInfo{kFileNotFound, QStringLiteral("无法启动计算器程序：") + program}, false);
}

void fMain::openHelp() {
    const QString file = helpFile_.isEmpty() ? programFile(fMain::kHelpFile) : helpFile_;
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile()) {
        prompter().msgBox(QStringLiteral("没有找到帮助文件：") + shown, Buttons::OK, Icon::Exclamation);
        return;
    }
    if (!hookOpenUrl || !hookOpenUrl(QUrl::fromLocalFile(file)))
        prompter().msgBox(QStringLiteral("无法打开帮助文件：") + shown + QStringLiteral("\n本机没有能打开此文件的程序。"),
                          Buttons::OK, Icon::Exclamation);
}

void fMain::showAbout() {
    fAbout about(this);
    about.exec();
}

void fMain::cascade() { arrangeWindows(0); }
void fMain::tileHorizontally() { arrangeWindows(1); }
void fMain::tileVertically() { arrangeWindows(2); }
void fMain::arrangeIcons() { arrangeWindows(3); }

void fMain::arrangeWindows(int how) {
    if (how == 0) {
        // One below another at their restored sizes, each ending inside the area.
        mdi_->cascadeSubWindows();
        for (QMdiSubWindow* sub : mdi_->subWindowList()) keepInsideArea(sub);
        return;
    }
    const QRect area = mdi_->viewport()->rect();
    QList<QMdiSubWindow*> normal, minimised;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->isVisible())
            (sub->isMinimized() ? minimised : normal) << sub;
    if (how == 3) {
        // Minimised windows in a row along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* sub : minimised) {
            const QSize s = sub->size();
            sub->move(x, area.height() - s.height());
            x += s.width();
        }
        return;
    }
    if (normal.isEmpty())
        return;
    // Horizontal tiling stacks full-width windows from top to bottom,
    // vertical tiling sets full-height windows side by side.
    const int n = int(normal.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = normal[i];
        if (sub->isMaximized())
            sub->showNormal();
        const auto from = [n, i](int length) { return length * i / n; };
        const auto to = [n, i](int length) { return length * (i + 1) / n; };
        const QRect cell = how == 1 ? QRect(0, from(area.height()), area.width(), to(area.height()) - from(area.height()))
                                    : QRect(from(area.width()), 0, to(area.width()) - from(area.width()), area.height());
        sub->setGeometry(cell);
    }
}

void fMain::fillWindowList() {
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    int number = 0;
    for (QMdiSubWindow* sub : subs) {
        if (!sub->isVisible() && !sub->isMinimized())
            continue;
        if (number == 0)
            windowListActions_ << windowMenu_->addSeparator();
        ++number;
        QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdi_->activeSubWindow());
        QPointer<QMdiSubWindow> target = sub;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                target->showNormal();
                mdi_->setActiveSubWindow(target);
            }
        });
        windowListActions_ << a;
    }
}

}  // namespace jxc
