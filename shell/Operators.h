#pragma once
// Operators and their rights without windows: the administrator's
// operators-and-rights dialog (sUser), adding an operator from the staff
// (sAddUser) and the change of operator that also locks the program
// (sCngCZY). The windows show this state and forward their controls' events.
//
// Passwords are stored as salted hashes (data/Password.h); a plain value
// found in an older file is accepted once and replaced by a hash.
#include "platform/Recordset.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace jxc {

// The administrator's operator name (exact, letter case counts).
inline const QString kAdminName = QStringLiteral("admin");

// True when the current operator is the administrator; anyone else hears the
// beep, reads "对不起，您无此权限!" and gets false.
bool requireAdministrator();

// Operators and rights (sUser).
class OperatorsController {
public:
    OperatorsController() = default;
    ~OperatorsController();
    OperatorsController(const OperatorsController&) = delete;
    OperatorsController& operator=(const OperatorsController&) = delete;

    // For the administrator only: counts the window in iOpenForms, lists the
    // operators, opens the cursor on Users and selects "admin". Anyone else
    // is refused (requireAdministrator) and false is returned.
    bool open();
    // Writes pending rights, uncounts the window and lets the current
    // operator's rights be read afresh. Safe to call more than once.
    void close();
    bool isOpen() const { return open_; }

    // cboCZY: its list and its text.
    const QStringList& names() const { return names_; }
    const QString& name() const { return name_; }
    // A name typed or picked: writes the rights of the row shown so far, then
    // finds the Users row of that name (any staff row).
    void setName(const QString& name);
    // A row was found: the check boxes are enabled.
    bool found() const { return found_; }

    // The rights of the found row, by column name (operatorRights()). A right
    // whose column the data file lacks reads as granted and can't be changed.
    bool right(const QString& right) const { return rights_.value(right, false); }
    bool rightEditable(const QString& right) const { return found_ && editable_.value(right, false); }
    // Ticking or clearing a check box; written when another name is chosen or
    // the dialog closes.
    void setRight(const QString& right, bool granted);
    // Writes the pending rights now; a failure is reported and the boxes show
    // what the row holds.
    void flush();

    // 删 除: the administrator can't be deleted; otherwise asks, deletes the
    // whole Users row and takes the name off the list. A failed deletion is
    // reported and the name stays.
    void remove();

    // sAddUser's store step: makes the staff row `name` an operator with the
    // password (hashed), lists it once and selects it. Throws DbError (3021
    // when no row has that name).
    void makeOperator(const QString& name, const QString& password);
    // sAddUser's list: every staff name.
    QStringList staffNames() const;

private:
    void readRights();
    QStringList query(const QString& sql) const;

    bool open_ = false;
    std::unique_ptr<Recordset> cursor_;  // DtaUser: table Users, index 姓名
    QStringList names_;
    QString name_;
    QString foundName_;  // 姓名 as stored in the found row
    bool found_ = false;
    QMap<QString, bool> rights_;
    QMap<QString, bool> editable_;
    QMap<QString, bool> pending_;
};

// Adding an operator from the staff (sAddUser), working on sUser's state.
class AddOperatorController {
public:
    enum class Focus { None, NameSelectAll, Password, ConfirmSelectAll };

    explicit AddOperatorController(OperatorsController& users);
    const QStringList& names() const { return names_; }
    // 确定: checks the name and the two passwords, then stores. A database
    // failure is reported and the dialog closes as after a success.
    void ok(const QString& name, const QString& password, const QString& confirm);
    bool closed() const { return closed_; }
    Focus takeFocus();

private:
    OperatorsController& users_;
    QStringList names_;
    bool closed_ = false;
    Focus focus_ = Focus::None;
};

// The change of operator and lock screen (sCngCZY). Moves g_rsUser, so the
// rights checks follow the new operator; the online-user row stays as the
// login wrote it.
class ChangeOperatorController {
public:
    // showOperator: writes sCzyName into the status bar and enables the
    // options item for the administrator (the main window's showOperator).
    explicit ChangeOperatorController(std::function<void()> showOperator = {});

    // Remembers g_rsUser's row and lists the operators read at login.
    void open();
    const QStringList& names() const { return names_; }
    // A name picked from the list.
    void choose(const QString& name);
    bool okEnabled() const { return okEnabled_; }
    // 锁定系统: from now on only a correct password closes the dialog.
    void lock() { locked_ = true; }
    bool locked() const { return locked_; }
    bool cancelEnabled() const { return !locked_; }
    // 确定 with the typed password.
    void ok(const QString& password);
    // 取消 (ignored while locked): g_rsUser back on the remembered row.
    void cancel();
    bool closed() const { return closed_; }
    // The password box is to take the focus with its text selected.
    bool takeFocusRequest();

private:
    std::function<void()> showOperator_;
    QStringList names_;
    QString chosen_;
    Recordset::Bookmark remembered_ = 0;
    bool hasRemembered_ = false;
    bool okEnabled_ = false;
    bool locked_ = false;
    bool closed_ = false;
    bool focusPassword_ = false;
};

}  // namespace jxc
