#pragma once
// A data file copy, a settings store and a scripted prompter for the shell's
// window tests, and a main window that has gone through a simulated login.
#include "data/Globals.h"
#include "platform/Settings.h"
#include "shell/fMain.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace jxc::test {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A main window whose load ran with a login as `name` (no login when empty).
    std::unique_ptr<fMain> startMain(const QString& name = QStringLiteral("admin"));
    // Adds an operator holding exactly the rights named.
    void addOperator(const QString& name, const QStringList& granted);
    // Makes `name` the current operator: sCzyName and g_rsUser on its row.
    void selectOperator(const QString& name);
    // NetUser rows of an operator, read from the data file itself.
    int netUserRows(const QString& name) const;
    void addNetUser(const QString& name);

    TempDir dir;
    std::unique_ptr<ScopedSettingsFolder> settings;
    std::unique_ptr<ScriptedPrompter> prompts;
    QString dataPath;

private:
    std::function<bool(const QString&, const QStringList&)> startProgram_;
    std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace jxc::test
