/*
 * Reads a goods item's maker and approval number from the catalogue; an unknown code returns empty
 * texts with found false.
 */
#include "printing/pages/GoodsFacts.h"

#include "data/Fillers.h"
#include "data/Globals.h"
#include "platform/Database.h"

namespace jxc {

GoodsFacts lookUpGoodsFacts(const QString& code) {
    GoodsFacts g;
    Statement st = g_db->prepare(QStringLiteral("SELECT 编号, 生产企业, 批文 FROM 货品名录 WHERE 编号 = ?"));
    st.bind(1, code);
    if (!st.next()) return g;
    g.found = true;
    const QString key = st.value(0).toString();
    g.maker = st.value(1).toString();
    g.approval = st.value(2).toString();
    // The row's values are copied out first, because the reset gives up the row.
    st.reset();
    g.categoryName = goodsCategoryName(key);
    return g;
}

}  // namespace jxc
