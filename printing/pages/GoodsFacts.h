#pragma once
// What the drug-style document pages print of a goods item besides the grid:
// its maker and approval number from the catalogue and the name of its
// middle category (Prod_Type row of the code's first two characters).
#include <QString>

namespace jxc {

struct GoodsFacts {
    bool found = false;    // the code is in the catalogue
    QString maker;         // 生产企业 ("" for Null)
    QString approval;      // 批文 ("" for Null)
    QString categoryName;  // Prod_Type.名称 ("" when there is no such row)
};

// Looks the code up (exact match) on g_db; values are bound, never spliced.
GoodsFacts lookUpGoodsFacts(const QString& code);

}  // namespace jxc
