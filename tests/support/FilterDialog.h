#pragma once
// The filter dialog as an operator answers it, while it is shown: one
// condition "field contains value", then the query.
#include "common/fFind.h"

#include <QListWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace jxc::test {

inline void filterContains(const QString& field, const QString& value) {
    QTimer::singleShot(0, [field, value] {
        fFind& f = fFind::instance();
        const auto items = f.ListFindItem->findItems(field, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        f.ListFindItem->setCurrentItem(items.first());
        f.OptCenter->setChecked(true);
        f.TxtTiaoJianZhi->setText(value);
        f.addCondition();
        f.runQuery();
    });
}

}  // namespace jxc::test
