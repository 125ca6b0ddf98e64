#pragma once
// A copy of the data file as g_db, settings in a temporary folder and a
// scripted prompter, for the master-data window tests.
#include "data/Globals.h"
#include "masterdata/MasterForm.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace jxc::test {

class MasterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<ScopedSettingsFolder>(dir.file("settings"));
        g_db = openCopy(dir.path());
        sCzyName = QStringLiteral("admin");
        openBefore = iOpenForms;
    }
    void TearDown() override {
        releaseConnection();
        sCzyName.clear();
    }

    void exec(const QString& sql, const QVariantList& params = {}) { g_db->execute(sql, params); }
    int count(const QString& table) {
        return g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    // Shows the window and makes it the active one, so that focus moves are real.
    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    TempDir dir;
    std::unique_ptr<ScopedSettingsFolder> settings;
    ScriptedPrompter p;
    int openBefore = 0;
};

}  // namespace jxc::test
