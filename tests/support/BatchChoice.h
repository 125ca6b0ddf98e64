#pragma once
// The batch chooser as an operator answers it: the row of a batch (货号)
// selected, 确定, the quantity typed, 确定 again.
#include "picking/fAddToGrdSel.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

namespace jxc::test {

// The next choosers take `batch` with `qty`; `seen` runs first on each one.
inline void chooseBatch(const QString& batch, const QString& qty,
                        std::function<void(fAddToGrdSel&)> seen = {}) {
    fAddToGrdSel::testDriver = [batch, qty, seen](fAddToGrdSel& s) {
        if (seen) seen(s);
        for (int i = 0; i < s.Lvw->topLevelItemCount(); ++i)
            if (s.Lvw->topLevelItem(i)->text(5) == batch) s.selectRow(i);
        s.ok();
        s.txtKC->setText(qty);
        s.ok();
    };
}

}  // namespace jxc::test
