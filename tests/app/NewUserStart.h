#pragma once
// The program's start as a new user meets it: an empty settings folder, a
// fresh data file as the first start makes it in the user's data folder
// (removed again afterwards), and the login as the administrator with the
// initial password.
#include "data/Secrets.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "shell/MainMenu.h"
#include "shell/Options.h"
#include "shell/fEnter.h"
#include "shell/fMain.h"
#include "tests/support/Fixture.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace jxc::test {

struct NewUserFiles {
    TempDir settings;
    ScopedSettingsFolder scopedSettings{settings.path()};
    QString delivered = copyFixture(programFolder());
    ~NewUserFiles() { QFile::remove(delivered); }
};

// Loads the main window; the login that comes up picks the first operator,
// types the initial password and logs in. Never configured, the options
// dialog comes up once and is closed. Each window is handed to its callback
// (when given) before it goes. True when the login came up.
inline bool loadAndLogIn(fMain& main, const std::function<void(fEnter&)>& onLogin = {},
                         const std::function<void(Options&)>& onOptions = {}) {
    bool shown = false;
    QTimer::singleShot(100, [&] {
        auto* dlg = qobject_cast<fEnter*>(QApplication::activeModalWidget());
        if (!dlg) return;
        shown = true;
        if (onLogin) onLogin(*dlg);
        dlg->cboCZY->setCurrentIndex(0);
        Q_EMIT dlg->cboCZY->activated(0);
        QTest::keyClicks(dlg->txtId, adminInitialPassword());
        QTimer::singleShot(100, [onOptions] {
            if (auto* options = qobject_cast<Options*>(QApplication::activeModalWidget())) {
                if (onOptions) onOptions(*options);
                options->reject();
            }
        });
        QTest::mouseClick(dlg->cmdOk, Qt::LeftButton);
    });
    main.load();
    return shown;
}

// Closes a modal window as Esc would: a dialog is rejected, any other closed.
inline void closeModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
}

// The menu items a user can choose on a new start: no separator, nothing
// disabled at first, and not 退出系统.
inline bool choosableMenuItem(const MenuItemDef& item) {
    return !item.isSeparator() && item.name != "mnuSysExit" && !item.startsDisabled;
}

}  // namespace jxc::test
