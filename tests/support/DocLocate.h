#pragma once
// 定位 in a document window as an operator uses it: the number answered in
// the input box, the locate button pressed; then the document the header
// cursor stands on and the locate's own warning (the display's messages about
// the shown document aside).
#include "platform/DataControl.h"
#include "tests/support/ScriptedPrompter.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace jxc::test {

struct DocLocateCase {
    QString answer;
    QString shown;    // 单号 of the current header row afterwards
    QString warning;  // the not-found warning, when not found
};

inline void expectDocLocates(ScriptedPrompter& prompts, QPushButton* locate, DataControl& dta,
                             std::initializer_list<DocLocateCase> cases) {
    for (const DocLocateCase& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        prompts.clear();
        prompts.answerText(c.answer);
        locate->click();
        EXPECT_EQ(dta.recordset()->text(QStringLiteral("单号")).toStdString(), c.shown.toStdString());
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("没有找到单据")).join('|').toStdString(),
                  c.warning.toStdString());
    }
}

}  // namespace jxc::test
