#pragma once
// Every document kind's data with an MDI area as large as the screen, shown
// and active, for the document windows a test opens in it; they are closed
// after the test.
#include "tests/documents/AllDocsFixture.h"
#include "tests/documents/DocWindowArea.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QtTest/QTest>

namespace jxc::test {

class DocAreaFixture : public AllDocsFixture {
protected:
    void SetUp() override {
        AllDocsFixture::SetUp();
        area.resize(QGuiApplication::primaryScreen()->availableSize());
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }
    void TearDown() override {
        closeDocWindows(area);
        AllDocsFixture::TearDown();
    }
    QMdiArea area;
};

}  // namespace jxc::test
