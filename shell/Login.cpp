#include "shell/Login.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/OpenDatabase.h"
#include "data/Password.h"
#include "data/Secrets.h"
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "shell/FirstStart.h"
#include "shell/Leftovers.h"
#include "shell/Maintenance.h"
#include "shell/Options.h"
#include "shell/sBeiFen.h"
#include "shell/sRepair.h"

#include <QCoreApplication>
#include <utility>

namespace jxc {

const QString LoginController::kCaption = QStringLiteral("系统登陆");

namespace {

const QString kDataPath = QStringLiteral("DataPath");
const QString kAdmin = QStringLiteral("admin");
const QString kLoadFilter =
    QStringLiteral("进销存系统数据文件 (clQtx.dat);;系统数据备份文件 (qtxBackUp.dat);;所有文件 (*)");
const QString kRelocateFilter = QStringLiteral("数据文件 (clQtx.dat);;所有文件 (*)");
constexpr int kReopenLimit = 10;

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// g_rsUser while it and the database under it are usable; else the engine's
// "invalid object" (as after the compaction closed the database).
Recordset& userRecordset() {
    if (!g_rsUser || !g_rsUser->isOpen() || !g_db || !g_db->isOpen() || g_rsUser->database() != g_db)
        throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    return *g_rsUser;
}

// Positions g_rsUser on the first row of that name; false when there is none.
bool findUser(const QString& name) {
    Recordset& users = userRecordset();
    return users.findFirst([&name](const Recordset& r) { return sameName(r.text(QStringLiteral("姓名")), name); });
}

// Runs `work` with `hook` replaced by one that notes the call and then does
// what the hook did (or asks the event loops to quit when none was
// installed). True when the hook was called. The hook is put back even when
// `work` throws.
bool notesHookCall(std::function<void()>& hook, const std::function<void()>& work) {
    bool called = false;
    const std::function<void()> previous = hook;
    hook = [&called, previous] {
        called = true;
        if (previous) previous();
        else QCoreApplication::exit(0);
    };
    struct PutBack {
        std::function<void()>& hook;
        const std::function<void()>& saved;
        ~PutBack() { hook = saved; }
    } putBack{hook, previous};
    work();
    return called;
}

// OpenDataBase, noting whether the operator chose to end the program at its
// date warning (it then returns false and the program is ending).
bool openDataBase(bool& programEnds) {
    bool opened = false;
    programEnds = notesHookCall(hookEndProgramNow, [&opened] { opened = OpenDataBase(); });
    if (opened) removeStartLeftovers();  // temporary files of copies killed in earlier runs
    return opened;
}

void closeDatabase() {
    if (g_db) g_db->close();
}

// The row this copy wrote at its login, as stored.
struct OwnOnlineUser {
    bool valid = false;
    QString dataFile;
    QVariant userName, time, computer;
};
OwnOnlineUser ownRow;

}  // namespace

LoginServices defaultLoginServices() {
    LoginServices s;
    s.repairAndVerify = [](QWidget* owner) {
        sRepair window(owner);
        window.exec();
    };
    s.restoreFromBackup = [](QWidget* owner) {
        // A restore that was done ends the run through hookEndRunAfterRestore.
        return notesHookCall(hookEndRunAfterRestore, [owner] {
            sBeiFen dialog(owner);
            dialog.bBeiFen = false;
            dialog.exec();
        });
    };
    s.compactDataFile = [](QWidget* owner) {
        const CompactResult r = CompactDataFile(owner);
        return r == CompactResult::Completed || r == CompactResult::CopyBackFailed;
    };
    s.showOptions = [](QWidget* owner) { Options::showModal(owner); };
    s.defaultDataFile = [] { return makeDefaultDataFile(); };
    return s;
}

// ---------------------------------------------------------------------------
// Load

QString LoginController::welcomeText() {
    return QStringLiteral("欢迎您试用本系统，您是第一次启动本系统，请记住管理员初始密码为：") + adminInitialPassword();
}

void LoginController::load() {
    height_ = kHeightShort;
    QString candidate = settingText(programFolderSection(), kDataPath, SettingReader::Login);
    bool firstStart = candidate.isEmpty();
    if (firstStart) {
        height_ = kHeightFirstRun;
        optionsFrameVisible_ = false;
    }
    for (;;) {
        QString failure;
        try {
            if (firstStart) {
                // A default file that can't be made is asked about as a file that can't be opened.
                firstStart = false;
                candidate = services_.defaultDataFile ? services_.defaultDataFile() : QString();
            }
            if (!candidate.isEmpty()) {
                sDataPath = candidate;
            } else {
                caption_ += QStringLiteral("---初始密码为") + adminInitialPassword();
                const QString file = prompter().openFileName({}, programFolder(), kLoadFilter);
                if (!file.isEmpty()) chosenFile_ = file;
                sDataPath = chosenFile_;
            }
            // Nothing chosen yet: straight to the question, no report of an empty path.
            bool programEnds = false;
            if (!sDataPath.isEmpty() && openDataBase(programEnds)) {
                saveSettingText(programFolderSection(), kDataPath, sDataPath);
                fillOperators();
                return;
            }
            if (programEnds) {
                gaveUp_ = closed_ = true;
                return;
            }
        } catch (const std::exception& e) {
            // Neither database password opened the file: OpenDataBase left the report to us.
            failure = fromException(e).description;
        }
        if (prompter().msgBox(failure + QStringLiteral("终止系统运行吗?"), Buttons::YesNo, Icon::Exclamation, {}, 1)
            == Answer::Yes) {
            gaveUp_ = closed_ = true;
            return;
        }
        candidate.clear();
    }
}

// Appends the names of the operators; a failure is reported and adds nothing.
void LoginController::fillOperators() {
    try {
        auto rs = Recordset::open(g_db, QStringLiteral(R"(SELECT * FROM "Users" WHERE "是操作员" <> 0)"),
                                  Recordset::Type::Snapshot);
        QStringList names;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QVariant name = rs->value(QStringLiteral("姓名"));
            if (!name.isNull()) names << name.toString();
        }
        operators_ << names;
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

// ---------------------------------------------------------------------------
// Activation

void LoginController::activate() {
    if (closed_) return;
    pathLabel_ = sDataPath;
    if (settingFlag(QStringLiteral("Options"), QStringLiteral("Repair"), SettingReader::Login)) {
        focus_ = Focus::Operator;
        return;
    }
    // The last run ended abnormally: compact and repair on the administrator's
    // behalf. The administrator's stored password is never read into the box;
    // the row only has to exist with a password, as for any maintenance action.
    bool adminReady = false;
    try {
        adminReady = findUser(kAdmin) && !userRecordset().value(QStringLiteral("PWD")).isNull();
    } catch (const std::exception&) {
    }
    if (adminReady) {
        option_ = Compact;
        runOk(true);
        option_ = LogIn;
        password_.clear();
    } else {
        prompter().msgBox(QStringLiteral("自动修复系统失败！请在登陆窗口中点击‘∨’选择修复数据库！"), Buttons::OK,
                          Icon::None);
    }
    // g_rsUser went to the administrator's row: back to the chosen operator's.
    if (selected_ >= 0) runSelection();
}

// ---------------------------------------------------------------------------
// Operator selection

QString LoginController::selectedName() const {
    return selected_ >= 0 && selected_ < operators_.size() ? operators_.at(selected_) : QString();
}

void LoginController::selectOperator(int index) {
    selected_ = index >= 0 && index < operators_.size() ? index : -1;
    runSelection();
}

void LoginController::runSelection() {
    for (;;) {
        try {
            positionOperator();
            return;
        } catch (const DbError& e) {
            if (e.number() == err::InvalidObject) {
                if (reopenAfterInvalidObject(selectionReopens_) == Reopen::Retry) continue;
                return;  // gives up without a message
            }
            ShowErr(e, false);
            return;
        } catch (const std::exception& e) {
            ShowErr(e, false);
            return;
        }
    }
}

void LoginController::positionOperator() {
    if (selected_ < 0) {
        okEnabled_ = false;
        return;
    }
    userRecordset().requery();  // sees operators deleted since the list was filled
    if (findUser(selectedName())) {
        okEnabled_ = true;
        return;
    }
    prompter().beep();
    okEnabled_ = false;
    prompter().msgBox(QStringLiteral("该操作员已被删除!"), Buttons::OK, Icon::Critical);
}

void LoginController::clearSelection() {
    selected_ = -1;
    okEnabled_ = false;
}

// One more reopening of the data file after error 3420, counted per handler
// over the dialog's life. Failed: the reopening threw (reported here) or the
// operator chose to end the program.
LoginController::Reopen LoginController::reopenAfterInvalidObject(short& counter) {
    if (++counter >= kReopenLimit) return Reopen::LimitReached;
    try {
        bool programEnds = false;
        openDataBase(programEnds);
        if (programEnds) {
            gaveUp_ = closed_ = true;
            return Reopen::Failed;
        }
    } catch (const std::exception& e) {
        ShowErr(e, false);
        return Reopen::Failed;
    }
    return Reopen::Retry;
}

// ---------------------------------------------------------------------------
// OK

bool LoginController::passwordPasses(bool* wasPlain) const {
    const QVariant stored = userRecordset().value(QStringLiteral("PWD"));
    if (stored.isNull()) return false;
    return verifyPassword(password_, stored.toString(), wasPlain);
}

void LoginController::ok() { runOk(false); }

// trusted: the automatic repair, which needs no typed password.
void LoginController::runOk(bool trusted) {
    for (;;) {
        try {
            okSteps(trusted);
            return;
        } catch (const DbError& e) {
            if (e.number() == err::InvalidObject) {
                const Reopen r = reopenAfterInvalidObject(okReopens_);
                if (r == Reopen::LimitReached) ShowErr(e, false);
                if (r != Reopen::Retry) return;
                runSelection();
                if (!trusted && !okEnabled_) return;
                continue;
            }
            ShowErr(e, false);
            return;
        } catch (const std::exception& e) {
            ShowErr(e, false);
            return;
        }
    }
}

void LoginController::okSteps(bool trusted) {
    bool wasPlain = false;
    if (!trusted && !passwordPasses(&wasPlain)) {
        if (password_.isEmpty() && passwordTag_ != QLatin1String("T")) {
            passwordTag_ = QStringLiteral("T");
            focus_ = Focus::Password;
            return;
        }
        prompter().beep();
        prompter().msgBox(QStringLiteral("密码错误!"), Buttons::OK, Icon::Critical);
        focus_ = Focus::PasswordSelectAll;
        return;
    }
    switch (option_) {
    case RepairAndVerify:
    case Restore:
    case Compact:
        maintenance();
        return;
    default:
        logIn(wasPlain);
    }
}

void LoginController::maintenance() {
    bool programEnds = false;
    switch (option_) {
    case RepairAndVerify:
        closeDatabase();
        if (services_.repairAndVerify) services_.repairAndVerify(owner_);
        openDataBase(programEnds);
        break;
    case Restore:
        if (g_rsUser) g_rsUser->close();
        closeDatabase();
        if ((services_.restoreFromBackup && services_.restoreFromBackup(owner_))
            || (services_.runEnds && services_.runEnds())) {
            gaveUp_ = closed_ = true;
            return;
        }
        openDataBase(programEnds);
        break;
    case Compact:
        // The database stays closed; its next use reopens it (3420).
        if (services_.compactDataFile && services_.compactDataFile(owner_)) clearSelection();
        return;
    }
    if (programEnds) {
        gaveUp_ = closed_ = true;
        return;
    }
    clearSelection();
    activate();  // the dialog is active again once the maintenance window closed
}

void LoginController::logIn(bool replacePlainPassword) {
    sCzyName = selectedName();
    if (services_.showOperator) services_.showOperator();
    if (settingText(QStringLiteral("System"), QStringLiteral("Title"), SettingReader::Login).isEmpty()) {
        prompter().msgBox(
            QStringLiteral("您还未设置缺省的系统参数，请设置参数。以后您可以点击菜单“系统”-“选项”设置参数。"),
            Buttons::OK, Icon::Information);
        if (services_.showOptions) services_.showOptions(owner_);
    }
    // From here on failures are ignored: the login goes on.
    if (replacePlainPassword) {
        try {
            Recordset& users = userRecordset();
            users.edit();
            users.setValue(QStringLiteral("PWD"), hashPassword(password_));
            users.update();
        } catch (const std::exception&) {
            if (g_rsUser && g_rsUser->editMode() != Recordset::EditMode::None) g_rsUser->cancelUpdate();
        }
    }
    writeOnlineUser();
    entered_ = closed_ = true;
}

// ---------------------------------------------------------------------------
// The other buttons

void LoginController::toggleOptions() {
    if (height_ == kHeightFull) {
        height_ = kHeightShort;
        option_ = LogIn;
    } else {
        height_ = kHeightFull;
    }
}

void LoginController::relocate() {
    const QString previous = sDataPath;
    try {
        const QString file = prompter().openFileName({}, programFolder(), kRelocateFilter);
        if (file.isEmpty()) return;
        chosenFile_ = file;
        sDataPath = file;
        bool programEnds = false;
        if (openDataBase(programEnds)) {
            saveSettingText(programFolderSection(), kDataPath, sDataPath);
            pathLabel_ = sDataPath;
            clearSelection();  // the operator is looked up again in the new file
            return;
        }
        if (programEnds) {
            gaveUp_ = closed_ = true;
            return;
        }
    } catch (const DbError& e) {
        // Neither database password opens the file: OpenDataBase left it to us.
        ShowErr(e, false);
    } catch (const std::exception&) {
    }
    // The file did not open: the previous data file stays in use under its path.
    if (g_db && g_db->isOpen() && g_db->path() == previous) {
        sDataPath = previous;
        if (g_ws.database() != g_db) g_ws.setDatabase(g_db);
    }
}

void LoginController::adminRelocate() {
    bool allowed = false;
    try {
        allowed = selectedName() == kAdmin && passwordPasses();
    } catch (const std::exception&) {
    }
    if (!allowed) {
        prompter().msgBox(QStringLiteral("请选择操作员为admin并录入其密码！"), Buttons::OK, Icon::Exclamation);
        return;
    }
    operators_.clear();
    clearSelection();
    saveSettingText(programFolderSection(), kDataPath, QString());
    load();
}

void LoginController::cancel() { closed_ = true; }

LoginController::LoginController(LoginServices services) : services_(std::move(services)) {}

LoginController::Focus LoginController::takeFocus() { return std::exchange(focus_, Focus::None); }

// ---------------------------------------------------------------------------
// Online users

void writeOnlineUser() {
    ownRow = {};
    try {
        auto rs = Recordset::open(g_db, QStringLiteral(R"(SELECT * FROM "NetUser")"), Recordset::Type::Dynaset);
        const QString name = sCzyName;
        const bool found =
            rs->findFirst([&name](const Recordset& r) { return sameName(r.text(QStringLiteral("UserName")), name); });
        if (found) {
            prompter().msgBox(name + QStringLiteral(" 已登陆系统或上次登陆后没有正常退出！"), Buttons::OK,
                              Icon::Information);
            rs->edit();
        } else {
            rs->addNew();
        }
        rs->setValue(QStringLiteral("UserName"), name);
        rs->setValue(QStringLiteral("Time"), now());
        rs->setValue(QStringLiteral("Computer"), thisComputerName());
        rs->update();
        Statement st = g_db->prepare(QStringLiteral(R"(SELECT "UserName", "Time", "Computer" FROM "NetUser" WHERE rowid = ?)"));
        st.bind(1, rs->lastModified());
        if (st.next()) ownRow = {true, g_db->path(), st.value(0), st.value(1), st.value(2)};
    } catch (const std::exception&) {
    }
}

void removeOwnOnlineUser() {
    const OwnOnlineUser row = std::exchange(ownRow, {});
    if (!row.valid || !g_db || !g_db->isOpen() || g_db->path() != row.dataFile) return;
    try {
        g_db->execute(QStringLiteral(R"(DELETE FROM "NetUser" WHERE rowid = (SELECT rowid FROM "NetUser" )"
                                     R"(WHERE "UserName" IS ? AND "Time" IS ? AND "Computer" IS ? LIMIT 1))"),
                      {row.userName, row.time, row.computer});
    } catch (const std::exception&) {
    }
}

}  // namespace jxc
