/*
 * Keeps one opening function and one operator right per source table and uses them to open the
 * record behind a list row. openListTarget picks the table, asks for the right, then calls the
 * function. Exceptions from the right check or the window end here and never reach the list. The
 * registry is one shared hash without a lock, so calls belong on one thread.
 */
#include "common/ListRegistry.h"

#include "data/Hooks.h"
#include "platform/Prompter.h"

#include <QHash>

namespace jxc {

namespace {

struct ListTarget {
    ListTargetOpen open;
    QString right;
};

QHash<QString, ListTarget>& targets() {
    static QHash<QString, ListTarget> registry;
    return registry;
}

// Calls the registered window; a failure inside it counts as "not found".
bool callTarget(const ListTarget& target, const QString& key) {
    try {
        return target.open(key);
    } catch (...) {
        return false;
    }
}

// The right of the target's window; a refusal has been told by the check.
bool mayOpen(const ListTarget& target) {
    try {
        // An empty right means that the window needs none. A check that throws counts as a
        // refusal.
        return target.right.isEmpty() || operatorHasRight(target.right);
    } catch (...) {
        return false;
    }
}

}  // namespace

void registerListTarget(const QString& table, ListTargetOpen open, const QString& right) {
    if (open)
        targets().insert(table, {std::move(open), right});
    else
        targets().remove(table);
}

bool hasListTarget(const QString& table) { return targets().contains(table); }

void clearListTargets() { targets().clear(); }

bool isDocumentHeaderTable(const QString& table) {
    static const QStringList headers = {"采购计划", "库存盘点", "库存调拨", "货品销售",
                                        "货品请领", "入库资料", "库存损耗", "库存退货"};
    return headers.contains(table);
}

bool openListTarget(const QString& source, const QString& hint, const QString& key) {
    if (isDocumentHeaderTable(source)) {
        const auto it = targets().constFind(source);
        if (it == targets().constEnd())
            return false;
        const ListTarget target = *it;  // a copy: the window may change the registry
        // A refusal still returns true: the row had a registered window, and no "not found"
        // warning may follow.
        if (!mayOpen(target))
            return true;
        if (!callTarget(target, key)) {
            try {
                prompter().msgBox(QStringLiteral("没有找到单号'") + key + QLatin1Char('\''), Buttons::OK,
                                  Icon::Exclamation);
            } catch (...) {
            }
        }
        return true;
    }
    // Header tables have returned above, so the goods hint can't redirect them. For the rest, the
    // result of the window is dropped and nothing is told.
    const QString table = hint == kGoodsListHint ? kGoodsTable : source;
    const auto it = targets().constFind(table);
    if (it == targets().constEnd())
        return false;
    const ListTarget target = *it;
    if (mayOpen(target))
        callTarget(target, key);
    return true;
}

}  // namespace jxc
