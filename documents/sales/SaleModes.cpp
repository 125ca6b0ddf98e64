/*
 * Answers what differs between wholesale and retail, works out the change, and decides whether the
 * sales window may close. The print functions build on each other: the mode gives the section, the
 * section the stored choice, and the choice the layout code.
 */
#include "documents/sales/SaleModes.h"

#include "data/Globals.h"
#include "data/Password.h"
#include "data/SettingKeys.h"
#include "platform/Prompter.h"
#include "platform/Value.h"

namespace jxc {

SaleModeView saleModeView(bool retail) {
    if (retail) return {true, true, true, 900, "散量单位"};
    return {false, false, false, 500, "整量单位"};
}

QString salePrintSection(bool retail) {
    return retail ? QStringLiteral("PrintLinShu") : QStringLiteral("PrintSaleDan");
}

DocumentPrintSpec salePrintSpec(bool retail, const QString& title) {
    if (retail) return {salePrintSection(true), title, 20, 21, 20};
    return {salePrintSection(false), title, 10, 11, 0};
}

int saleLayoutCode(bool retail) {
    const double choice = layoutChoice(salePrintSection(retail));
    // Choice 0 is caught before the code table is asked; a stored 2 gives 21 in retail and 11 in
    // wholesale.
    return choice == 0 ? kUserLayout : layoutCodeOf(salePrintSpec(retail, QString()), choice);
}

SaleChange saleChange(const QString& tendered, const QString& total) {
    const double change = Val(tendered) - Val(total);
    const QString text = Format(change, QString());
    // The colour is decided from the formatted text, so it agrees with what is shown: 100 against
    // 87.5 gives 12.5, not red, while equal sums are red.
    return {text, !(Val(text) > 0)};
}

namespace {

// The logged-in operator's stored password (g_rsUser stands on the row).
QVariant storedPassword() {
    if (g_rsUser && g_rsUser->isOpen() && !g_rsUser->eof() && !g_rsUser->bof())
        return g_rsUser->value(QStringLiteral("PWD"));
    return g_db ? g_db->scalar(QStringLiteral("SELECT \"PWD\" FROM \"Users\" WHERE \"姓名\" = ?"), {sCzyName})
                : QVariant();
}

}  // namespace

bool saleExitAllowed() {
    if (ToFlag(settingText(QStringLiteral("Options"), QStringLiteral("cekExitSaleMode")), true)) return true;
    const QVariant stored = storedPassword();
    const QString hash = stored.isNull() ? QString() : stored.toString();
    QString typed;
    for (;;) {
        // The first pass tests the empty text before any prompt. A null stored password matches
        // nothing, so then only an empty answer ends the loop.
        if (!stored.isNull() && verifyPassword(typed, hash)) return true;
        typed = prompter().inputBox(kExitPasswordPrompt, QString(), QString(), true);
        if (typed.isEmpty()) return false;
    }
}

}  // namespace jxc
