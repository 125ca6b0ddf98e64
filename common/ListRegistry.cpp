#include "common/ListRegistry.h"

#include "platform/Prompter.h"

#include <QHash>

namespace jxc {

namespace {

QHash<QString, ListTargetOpen>& targets() {
    static QHash<QString, ListTargetOpen> registry;
    return registry;
}

// Calls the registered window; a failure inside it counts as "not found".
bool callTarget(const ListTargetOpen& open, const QString& key) {
    try {
        return open(key);
    } catch (...) {
        return false;
    }
}

}  // namespace

void registerListTarget(const QString& table, ListTargetOpen open) {
    if (open)
        targets().insert(table, std::move(open));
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
        if (!callTarget(*it, key)) {
            try {
                prompter().msgBox(QStringLiteral("没有找到单号'") + key + QLatin1Char('\''), Buttons::OK,
                                  Icon::Exclamation);
            } catch (...) {
            }
        }
        return true;
    }
    const QString table = hint == kGoodsListHint ? kGoodsTable : source;
    const auto it = targets().constFind(table);
    if (it == targets().constEnd())
        return false;
    callTarget(*it, key);
    return true;
}

}  // namespace jxc
