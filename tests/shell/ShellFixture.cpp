/*
 * Gives each window test a fresh copy of the data file, opens it and publishes it through the
 * globals sDataPath, g_db and g_ws, then puts the process-wide hooks back afterwards. Login is
 * simulated: startMain installs a hookShowLogin that selects the operator while the main window
 * loads. An operator's row must therefore exist before startMain is called with that name.
 */
#include "tests/shell/ShellFixture.h"

#include "data/Schema.h"
#include "data/Secrets.h"
#include "shell/ShellHooks.h"
#include "tests/support/Fixture.h"

namespace jxc::test {

void ShellFixture::SetUp() {
    // Hooks are globals that outlive a test, so the current values are kept here for TearDown to
    // put back.
    startProgram_ = hookStartProgram;
    openUrl_ = hookOpenUrl;
    settings = std::make_unique<ScopedSettingsFolder>(dir.path());
    prompts = std::make_unique<ScriptedPrompter>();
    dataPath = copyFixture(dir.path());
    sDataPath = dataPath;
    g_db = Database::open(dataPath, dbPassword1());
    g_ws.setDatabase(g_db);
}

void ShellFixture::TearDown() {
    releaseConnection();
    fMain::clearHandlers();
    hookShowLogin = nullptr;
    hookUnloadSalesWindow = nullptr;
    hookRemoveOnlineUser = removeOnlineUserRow;
    hookUnloadPickDialogs = nullptr;
    hookExitBackup = nullptr;
    hookStartProgram = startProgram_;
    hookOpenUrl = openUrl_;
    sCzyName.clear();
    sDataPath.clear();
    iOpenForms = 0;
    prompts.reset();
    settings.reset();
}

std::unique_ptr<fMain> ShellFixture::startMain(const QString& name) {
    // The hook stays installed after startMain returns, so it holds its own copy of the name. An
    // empty name leaves bEnter untouched, as when nobody logs in.
    hookShowLogin = [this, name](fMain& main) {
        if (name.isEmpty())
            return;
        selectOperator(name);
        main.bEnter = true;
    };
    auto main = std::make_unique<fMain>();
    main->load();
    return main;
}

void ShellFixture::addOperator(const QString& name, const QStringList& granted) {
    QStringList cols = {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("是操作员")};
    QVariantList values = {name, name, 1};
    // Each right gets a column with 1 or 0. A granted name that operatorRights() does not list is
    // ignored without an error.
    for (const QString& right : operatorRights()) {
        cols << right;
        values << (granted.contains(right) ? 1 : 0);
    }
    QStringList quoted, marks;
    for (const QString& c : cols) {
        quoted << Database::quoteId(c);
        marks << QStringLiteral("?");
    }
    g_db->execute(QStringLiteral("INSERT INTO Users(%1) VALUES(%2)").arg(quoted.join(','), marks.join(',')), values);
}

void ShellFixture::selectOperator(const QString& name) {
    sCzyName = name;
    g_rsUser = Recordset::open(g_db, QStringLiteral("SELECT * FROM Users"), Recordset::Type::Dynaset);
    ASSERT_TRUE(g_rsUser->findFirst([&](const Recordset& r) { return r.text(QStringLiteral("姓名")) == name; }));
}

int ShellFixture::netUserRows(const QString& name) const {
    // A separate connection sees only committed rows, whereas g_db would also see its own pending
    // ones.
    auto db = Database::open(dataPath, dbPassword1());
    return db->scalar(QStringLiteral("SELECT count(*) FROM NetUser WHERE UserName = ?"), {name}).toInt();
}

void ShellFixture::addNetUser(const QString& name) {
    g_db->execute(QStringLiteral("INSERT INTO NetUser(UserName, Time, Computer) VALUES(?, ?, ?)"),
                  {name, QStringLiteral("2024-05-06 08:30:00"), QStringLiteral("pc1")});
}

}  // namespace jxc::test
