/*
 * Holds the logic behind three operator windows: editing rights, turning a staff member into an
 * operator, and switching the current operator. OperatorsController works through its own cursor
 * on Users and queues right changes until flush writes them; AddOperatorController checks its
 * input and passes it to makeOperator. ChangeOperatorController instead moves the shared g_rsUser
 * to the chosen row, and sets sCzyName only after the password has passed. Its calls run open,
 * choose, then ok or cancel, since ok reads the row that choose found.
 */
#include "shell/Operators.h"

#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Password.h"
#include "data/Schema.h"
#include "platform/Prompter.h"

namespace jxc {

namespace {

const QString kName = QStringLiteral("姓名");
const QString kPwd = QStringLiteral("PWD");
const QString kIsOperator = QStringLiteral("是操作员");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The current row of g_rsUser reads afresh at its next use (its values may
// have been changed through another cursor).
void refreshCurrentOperator() {
    try {
        if (g_rsUser && g_rsUser->isOpen()) g_rsUser->setBookmark(g_rsUser->bookmark());
    } catch (...) {
    }
}

// Used while another error is being handled, so its own failure is swallowed and cannot replace
// the first one.
void cancelEdit(Recordset& rs) {
    try {
        if (rs.editMode() != Recordset::EditMode::None) rs.cancelUpdate();
    } catch (...) {
    }
}

}  // namespace

// The comparison with the administrator's name is exact, letter case included, unlike sameName.
// The refusal message is shown here, so callers just return.
bool requireAdministrator() {
    if (sCzyName == kAdminName) return true;
    prompter().beep();
    prompter().msgBox(QStringLiteral("对不起，您无此权限!"), Buttons::OK, Icon::Critical);
    return false;
}

// ---------------------------------------------------------------------------
// sUser

OperatorsController::~OperatorsController() { close(); }

// A second call while open returns true without raising iOpenForms again, which keeps one
// increment for the one decrement in close. The count matters outside this class: monthEndClose
// refuses to run while it is not 0.
bool OperatorsController::open() {
    if (open_) return true;
    if (!requireAdministrator()) return false;
    open_ = true;
    ++iOpenForms;
    // Each step on its own: a failure leaves that part empty and the next runs.
    try {
        names_ = query(QStringLiteral("SELECT \"姓名\" FROM \"Users\" WHERE \"是操作员\" <> 0 AND \"姓名\" IS NOT NULL "
                                      "ORDER BY rowid"));
    } catch (...) {
    }
    try {
        // A cursor separate from g_rsUser lets the window move between operators without shifting
        // the current operator's row. The index on the name is what seek searches, so if setting
        // it fails the cursor is dropped as well.
        cursor_ = Recordset::openTable(g_db, QStringLiteral("Users"));
        cursor_->setIndex(kName);
    } catch (...) {
        cursor_.reset();
    }
    setName(kAdminName);
    return true;
}

// The order counts: flush needs the cursor and its row, so it comes before the reset, and g_rsUser
// is refreshed last so that it sees what was written. The destructor calls this too; open_ makes a
// repeated call do nothing.
void OperatorsController::close() {
    if (!open_) return;
    flush();
    cursor_.reset();
    open_ = false;
    --iOpenForms;
    refreshCurrentOperator();
}

QStringList OperatorsController::query(const QString& sql) const {
    QStringList out;
    if (!g_db) return out;
    Statement st = g_db->prepare(sql);
    while (st.next()) out << st.value(0).toString();
    return out;
}

// Lists everyone in Users who has a name, operator or not, whereas names_ holds operators only.
// AddOperatorController offers this list.
QStringList OperatorsController::staffNames() const {
    try {
        return query(QStringLiteral("SELECT \"姓名\" FROM \"Users\" WHERE \"姓名\" IS NOT NULL ORDER BY rowid"));
    } catch (...) {
        return {};
    }
}

void OperatorsController::setName(const QString& name) {
    if (!open_) return;
    // Queued changes belong to the row the cursor stands on now. They must be written before the
    // seek, or they would land on the next operator.
    flush();
    name_ = name;
    found_ = false;
    foundName_.clear();
    try {
        if (!cursor_) return;
        if (cursor_->recordCount() == 0) {
            prompter().msgBox(QStringLiteral("没有操作员，请点击增加以新增操作员! (否则：请重新登陆，并在登陆界面选择修复数据库！)"),
                              Buttons::OK, Icon::Exclamation);
            return;
        }
        found_ = cursor_->seek(QStringLiteral("="), {name});
        // Keeps the name as the row spells it, which may differ from the one asked for; remove
        // checks both against the administrator.
        if (found_) foundName_ = cursor_->text(kName);
    } catch (...) {
        found_ = false;
    }
    readRights();
}

void OperatorsController::readRights() {
    rights_.clear();
    editable_.clear();
    for (const QString& r : operatorRights()) {
        if (!found_) {
            rights_[r] = false;
            editable_[r] = false;
            continue;
        }
        // A right is editable only if its column could be read. A missing column gives granted but
        // not editable, any other failure gives not granted and not editable, so setRight does not
        // queue a value for a column that cannot take it.
        try {
            rights_[r] = cursor_->flag(r);
            editable_[r] = true;
        } catch (const DbError& e) {
            rights_[r] = e.number() == err::NoField;  // a missing right counts as granted
            editable_[r] = false;
        } catch (...) {
            rights_[r] = false;
            editable_[r] = false;
        }
    }
}

// Changes memory only; flush writes it later. The queue has one entry per right, so granting and
// then withdrawing the same right before a flush writes a single false.
void OperatorsController::setRight(const QString& right, bool granted) {
    if (!open_ || !rightEditable(right)) return;
    rights_[right] = granted;
    pending_[right] = granted;
}

void OperatorsController::flush() {
    if (pending_.isEmpty()) return;
    // The queue is emptied before the write, so a change the database refuses is not tried again
    // at the next flush. The handler then calls readRights to go back to the stored values.
    const QMap<QString, bool> changes = std::exchange(pending_, {});
    if (!found_ || !cursor_) return;
    try {
        cursor_->edit();
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) cursor_->setValue(it.key(), it.value());
        cursor_->update();
    } catch (const std::exception& e) {
        cancelEdit(*cursor_);
        ShowErr(e, false);
        readRights();
    }
}

void OperatorsController::remove() {
    if (!open_) return;
    // Both names are tested because the seek may have found the administrator's row under a
    // different spelling from the one in name_.
    if (name_ == kAdminName || (found_ && sameName(foundName_, kAdminName))) {
        prompter().msgBox(QStringLiteral("管理员不能删除!"), Buttons::OK, Icon::Exclamation);
        return;
    }
    if (prompter().msgBox(QStringLiteral("真的删除 '") + name_ + QStringLiteral("' ?"), Buttons::YesNo, Icon::Question,
                          {}, 1) != Answer::Yes)
        return;
    try {
        // A missing row is thrown so that it takes the same reporting path as a failed delete.
        if (!found_ || !cursor_) throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
        pending_.clear();
        cursor_->deleteCurrent();
    } catch (const std::exception& e) {
        ShowErr(e, false);  // the operator stays listed
        return;
    }
    const qsizetype at = names_.indexOf(name_);
    if (at >= 0) names_.removeAt(at);
    // With found_ false, readRights sets every right to not granted and not editable instead of
    // reading the deleted row.
    found_ = false;
    name_.clear();
    foundName_.clear();
    readRights();
}

// Adds no row: the name must already be in Users, or NoCurrentRecord is thrown. Errors go to the
// caller, as AddOperatorController::ok reports them. For someone who is already an operator, this
// replaces the password.
void OperatorsController::makeOperator(const QString& name, const QString& password) {
    if (!open_ || !cursor_) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    flush();
    if (!cursor_->seek(QStringLiteral("="), {name}))
        throw DbError(err::NoCurrentRecord, QStringLiteral("没有当前记录。"));
    try {
        cursor_->edit();
        cursor_->setValue(kIsOperator, true);
        cursor_->setValue(kPwd, hashPassword(password));
        cursor_->update();
    } catch (...) {
        // Leaves the cursor out of edit mode before the error travels on, since the window keeps
        // using it.
        cancelEdit(*cursor_);
        throw;
    }
    if (!names_.contains(name)) names_ << name;
    setName(name);
}

// ---------------------------------------------------------------------------
// sAddUser

AddOperatorController::AddOperatorController(OperatorsController& users)
    : users_(users), names_(users.staffNames()) {}

void AddOperatorController::ok(const QString& name, const QString& password, const QString& confirm) {
    // Only the first character is tested for a space: " Li" is refused, "Li " passes. Each failed
    // check sets focus_ and returns with the window still open.
    if (name.isEmpty() || name.front().isSpace()) {
        prompter().msgBox(QStringLiteral("操作员名称不正确，第一个字不能为空！"), Buttons::OK, Icon::Exclamation);
        focus_ = Focus::NameSelectAll;
        return;
    }
    if (password.isEmpty()) {
        prompter().msgBox(QStringLiteral("必须输入密码!"), Buttons::OK, Icon::Exclamation);
        focus_ = Focus::Password;
        return;
    }
    if (confirm != password) {
        prompter().msgBox(QStringLiteral("不能确认密码!"), Buttons::OK, Icon::Exclamation);
        focus_ = Focus::ConfirmSelectAll;
        return;
    }
    try {
        users_.makeOperator(name, password);
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    // Set after a reported error too; only the three input checks keep the window open.
    closed_ = true;
}

// Reading the request also clears it, so the focus is moved once per failed check.
AddOperatorController::Focus AddOperatorController::takeFocus() { return std::exchange(focus_, Focus::None); }

// ---------------------------------------------------------------------------
// sCngCZY

ChangeOperatorController::ChangeOperatorController(std::function<void()> showOperator)
    : showOperator_(std::move(showOperator)) {}

void ChangeOperatorController::open() {
    okEnabled_ = false;
    try {
        // choose moves g_rsUser while looking for a name, so the present position is kept for
        // cancel to return to.
        remembered_ = g_rsUser->bookmark();
        hasRemembered_ = true;
    } catch (...) {
        hasRemembered_ = false;
    }
    names_.clear();
    try {
        for (g_rsCZY->moveFirst(); !g_rsCZY->eof(); g_rsCZY->moveNext()) {
            const QString n = g_rsCZY->text(kName);
            if (!n.isEmpty()) names_ << n;
        }
    } catch (...) {
    }
}

// On success g_rsUser stays on the matching row, which is where ok reads the password. An empty
// name is ignored and leaves the earlier choice in force.
void ChangeOperatorController::choose(const QString& name) {
    if (name.isEmpty()) return;
    chosen_ = name;
    bool found = false;
    try {
        // Read afresh: a row deleted since the login is no match.
        g_rsUser->requery();
        found = g_rsUser->findFirst([&name](const Recordset& r) {
            try {
                return sameName(r.text(kName), name);
            } catch (...) {
                // A row whose name cannot be read counts as no match, and the search goes on to
                // the next one.
                return false;
            }
        });
    } catch (...) {
        found = false;
    }
    okEnabled_ = found;
    if (!found)
        prompter().msgBox(QStringLiteral("操作员 '") + name + QStringLiteral("'已被删除!"), Buttons::OK, Icon::None);
}

void ChangeOperatorController::ok(const QString& password) {
    if (!okEnabled_) return;
    bool passes = false, wasPlain = false;
    try {
        const QVariant stored = g_rsUser->value(kPwd);
        // An empty (NULL) stored password never passes, whatever is typed. After a wrong one
        // okEnabled_ stays true, so the operator can try again.
        passes = !stored.isNull() && verifyPassword(password, stored.toString(), &wasPlain);
    } catch (...) {
        passes = false;
    }
    if (!passes) {
        prompter().msgBox(QStringLiteral("口令不正确!"), Buttons::OK, Icon::Exclamation);
        focusPassword_ = true;
        return;
    }
    if (wasPlain) {
        // The plain value of an older file gives way to its hash; a failure
        // leaves it as it was and the change goes on.
        try {
            g_rsUser->edit();
            g_rsUser->setValue(kPwd, hashPassword(password));
            g_rsUser->update();
        } catch (...) {
            cancelEdit(*g_rsUser);
        }
    }
    // From here the name and the row in g_rsUser belong to the same operator. The callback runs
    // after the assignment so that it finds the new name.
    sCzyName = chosen_;
    if (showOperator_) showOperator_();
    closed_ = true;
}

// While locked_ is set the window cannot be left this way. Otherwise g_rsUser goes back to the
// remembered row, because sCzyName has not changed and the two must match.
void ChangeOperatorController::cancel() {
    if (locked_) return;
    if (hasRemembered_) {
        try {
            g_rsUser->setBookmark(remembered_);
        } catch (...) {
        }
    }
    closed_ = true;
}

bool ChangeOperatorController::takeFocusRequest() { return std::exchange(focusPassword_, false); }

}  // namespace jxc
