/*
 * Keeps a table of master-data window classes keyed by class name and hands out one living window
 * per class. Loading checks the operator's right and creates the window when none is alive;
 * opening is loading followed by showing, raising and activating. A double-click in a list takes
 * the same loading path through the target registered for the list's source table.
 * registerMasterDataWindows walks the table once, so a class added with registerMasterWindowClass
 * after that call gets no list target.
 */
#include "masterdata/MasterWindows.h"

#include "common/ListRegistry.h"
#include "data/Hooks.h"
#include "masterdata/PartnerForms.h"
#include "masterdata/fCHKc.h"
#include "masterdata/fZLDanWei.h"
#include "masterdata/fZLFenLei.h"
#include "masterdata/fZLMingLu.h"
#include "masterdata/fZLcangKu.h"
#include "masterdata/fZLrenShi.h"

#include <QHash>
#include <QPointer>

namespace jxc {

namespace {

struct WindowClass {
    QString table;
    MasterFactory factory;
    bool showWhenNotFound = false;
    QPointer<MasterForm> instance;
};

template <typename Window>
WindowClass builtIn(const QString& table) {
    WindowClass c;
    c.table = table;
    // The partner and stock windows call Form_Load in their constructors, so their records are
    // loaded before the factory returns.
    c.factory = [](QWidget* owner) -> MasterForm* { return new Window(owner); };
    return c;
}

QHash<QString, WindowClass>& classes() {
    // Filled on the first call, so a registration made during static initialisation elsewhere
    // still finds the built-in entries in place.
    static QHash<QString, WindowClass> all = [] {
        QHash<QString, WindowClass> c;
        c.insert(QStringLiteral("fZLDanWei"), builtIn<fZLDanWei>(QStringLiteral("计量单位")));
        c.insert(QStringLiteral("fZLcangKu"), builtIn<fZLcangKu>(QStringLiteral("库房资料")));
        c.insert(QStringLiteral("fZLrenShi"), builtIn<fZLrenShi>(QStringLiteral("Users")));
        c.insert(QStringLiteral("fZLKeHu"), builtIn<fZLKeHu>(QStringLiteral("分销客户")));
        c.insert(QStringLiteral("fZLGHS"), builtIn<fZLGHS>(QStringLiteral("供货单位")));
        // Listed goods open the catalogue whether or not the row is found; listed
        // categories open nothing.
        c.insert(QStringLiteral("fZLMingLu"), builtIn<fZLMingLu>(QStringLiteral("货品名录")));
        c[QStringLiteral("fZLMingLu")].showWhenNotFound = true;
        c.insert(QStringLiteral("fZLFenLei"), builtIn<fZLFenLei>(QString()));
        c.insert(QStringLiteral("fCHKc"), builtIn<fCHKc>(QStringLiteral("FCKC")));
        return c;
    }();
    return all;
}

// The right the window's menu item asks for ("" for a class no item opens).
QString rightOf(const QString& name) {
    // An empty result makes loadMasterWindow skip the right check, so a registered class without a
    // menu item opens for every operator.
    for (const MasterMenuItem& item : masterMenuItems())
        if (item.windowName == name) return item.right;
    return {};
}

void bringForward(MasterForm* w) {
    if (w->isMinimized()) w->showNormal();
    else w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

void registerMasterWindowClass(const QString& name, const QString& table, MasterFactory factory,
                               bool showWhenNotFound) {
    // For a known name the entry is overwritten, but a window already open stays its instance; the
    // new factory is used after that one is gone.
    WindowClass& c = classes()[name];
    c.table = table;
    c.factory = std::move(factory);
    c.showWhenNotFound = showWhenNotFound;
}

MasterForm* masterWindow(const QString& name) {
    const auto it = classes().constFind(name);
    return it == classes().constEnd() ? nullptr : it->instance.data();
}

MasterForm* loadMasterWindow(const QString& name, QWidget* owner) {
    // Whatever path opens it, the window asks its menu item's right.
    const QString right = rightOf(name);
    // Asked at each load, so an operator without the right gets nullptr even while the window is
    // open.
    if (!right.isEmpty() && !operatorHasRight(right)) return nullptr;
    const auto it = classes().find(name);
    if (it == classes().end() || !it->factory) return nullptr;
    if (!it->instance) {
        MasterForm* w = it->factory(owner);
        // Closing destroys the window and thereby empties the QPointer, so the next load builds a
        // new one with fresh records instead of showing the hidden old one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        it->instance = w;
    }
    return it->instance;
}

MasterForm* openMasterWindow(const QString& name, QWidget* owner) {
    MasterForm* w = loadMasterWindow(name, owner);
    if (w) bringForward(w);
    return w;
}

void registerMasterDataWindows(QWidget* owner) {
    // The lambdas below outlive this call. If the owner is destroyed first, they pass a null
    // owner, not a dangling pointer.
    QPointer<QWidget> keep(owner);
    for (auto it = classes().cbegin(); it != classes().cend(); ++it) {
        if (it->table.isEmpty()) continue;
        const QString name = it.key();
        const bool showAlways = it->showWhenNotFound;
        // Loading asks the window's right: a list of its table does not open
        // the window for an operator without it.
        registerListTarget(it->table, [name, keep, showAlways](const QString& key) {
            MasterForm* w = loadMasterWindow(name, keep);
            if (!w) return false;
            // The result tells the list whether the record was found, not whether the window is
            // shown: the goods catalogue comes forward and can still return false.
            const bool found = w->FindBanHao(key);
            if (found || showAlways) bringForward(w);
            return found;
        });
    }
}

const QList<MasterMenuItem>& masterMenuItems() {
    // Entries with two values take kMasterDataRight from the struct's default.
    static const QList<MasterMenuItem> items = {
        {QStringLiteral("mnuZLRenShu"), QStringLiteral("fZLrenShi")},
        {QStringLiteral("mnuZLcangKu"), QStringLiteral("fZLcangKu")},
        {QStringLiteral("mnuZLjiliangdanwei"), QStringLiteral("fZLDanWei")},
        {QStringLiteral("mnuKeHu"), QStringLiteral("fZLKeHu")},
        {QStringLiteral("mnuZLdanwei"), QStringLiteral("fZLGHS")},
        {QStringLiteral("mnuZLfenLei"), QStringLiteral("fZLFenLei"), kGoodsRight},
        {QStringLiteral("mnuZLyaoPing"), QStringLiteral("fZLMingLu"), kGoodsRight},
        {QStringLiteral("mnuCHkc"), QStringLiteral("fCHKc"), kStockRowsRight},
    };
    return items;
}

}  // namespace jxc
