#pragma once
// The login's behaviour without its window: finding and opening the data
// file, the operator list, the password check, the maintenance actions the
// login offers, the online-user row and the reopening of the data file after
// the engine reports an invalid object. The window fEnter only shows this
// state and forwards its controls' events.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace jxc {

// What the login needs of the main window and of the maintenance windows.
// Each call gets the login dialog as owner (null when driven without one).
struct LoginServices {
    // Repair and verification of sDataPath in its window, shown modally.
    std::function<void(QWidget* owner)> repairAndVerify;
    // The backup dialog in restore mode, shown modally. True when a restore
    // was done and ends the run.
    std::function<bool(QWidget* owner)> restoreFromBackup;
    // Compaction and repair of the data file; it leaves the database closed.
    // True when it ran to its end (whether or not the copy back succeeded);
    // false when its question was answered No or it failed (reported by it).
    std::function<bool(QWidget* owner)> compactDataFile;
    // The options dialog, shown modally (first login of an unconfigured system).
    std::function<void(QWidget* owner)> showOptions;
    // Status panel 3 := sCzyName.
    std::function<void()> showOperator;
    // The main window's bUnload (set when a restore ends the run).
    std::function<bool()> runEnds;
    // The default data file: "clQtx.dat" in the program folder, made from the
    // delivered file at a first start. Throws, saying why, when it can't be
    // made; the load then asks whether to end the program.
    std::function<QString()> defaultDataFile;
};

// The repair window, the restore dialog, the compaction and the options
// dialog of the shell, and the program folder's default file.
LoginServices defaultLoginServices();

class LoginController {
public:
    // Heights of the dialog in twips.
    static constexpr int kHeightShort = 2100;     // operator frame and buttons
    static constexpr int kHeightFirstRun = 2718;  // options frame hidden, welcome label shown
    static constexpr int kHeightFull = 5160;      // everything
    // The choices of optDo.
    enum Option { LogIn = 0, RepairAndVerify = 1, Restore = 2, Compact = 3 };
    enum class Focus { None, Operator, Password, PasswordSelectAll };

    static const QString kCaption;  // "系统登陆"

    explicit LoginController(LoginServices services = defaultLoginServices());
    void setOwner(QWidget* owner) { owner_ = owner; }

    // ---- Events
    // Finds and opens the data file and lists the operators; asks for another
    // file after a failure until one opens or the user gives up (gaveUp()).
    void load();
    // The dialog became active: shows the path, and runs the compaction by
    // itself when the last run ended abnormally (Options/Repair "0").
    void activate();
    // An entry of the operator list chosen (-1: none).
    void selectOperator(int index);
    void setPassword(const QString& text) { password_ = text; }
    void setOption(int option) { option_ = option; }
    void ok();
    void toggleOptions();    // "∨" / "∧"
    void relocate();         // "重定位"
    void adminRelocate();    // double-click on the background
    void cancel();           // "取消 &C" or the close box

    // ---- State shown by the window
    QString caption() const { return caption_; }
    int height() const { return height_; }
    bool optionsFrameVisible() const { return optionsFrameVisible_; }
    bool welcomeVisible() const { return !optionsFrameVisible_; }
    static QString welcomeText();
    QString optionsButtonCaption() const { return height_ == kHeightFull ? QStringLiteral("∧") : QStringLiteral("∨"); }
    const QStringList& operators() const { return operators_; }
    int selectedOperator() const { return selected_; }
    QString selectedName() const;
    QString password() const { return password_; }
    QString passwordTag() const { return passwordTag_; }
    int option() const { return option_; }
    bool okEnabled() const { return okEnabled_; }
    QString pathLabel() const { return pathLabel_; }
    // The focus the last event asked for; reading it clears it.
    Focus takeFocus();

    // ---- Results
    bool closed() const { return closed_; }    // the dialog is to close
    bool entered() const { return entered_; }  // an operator logged in
    // The run ends without a login: the user gave up choosing a data file,
    // chose to quit at the date warning, or a restore was done.
    bool gaveUp() const { return gaveUp_; }

private:
    void runLoad();
    bool openAndList();
    void fillOperators();
    void runSelection();
    void positionOperator();
    void runOk(bool trusted);
    void okSteps(bool trusted);
    bool passwordPasses(bool* wasPlain = nullptr) const;
    void maintenance();
    void logIn(bool replacePlainPassword);
    void clearSelection();
    enum class Reopen { Retry, LimitReached, Failed };
    Reopen reopenAfterInvalidObject(short& counter);

    LoginServices services_;
    QWidget* owner_ = nullptr;
    QString caption_ = kCaption;
    int height_ = kHeightShort;
    bool optionsFrameVisible_ = true;
    QStringList operators_;
    int selected_ = -1;
    QString password_;
    QString passwordTag_;
    int option_ = LogIn;
    bool okEnabled_ = false;
    QString pathLabel_;
    QString chosenFile_;  // what the file dialog last gave (it keeps it over a cancel)
    Focus focus_ = Focus::None;
    short selectionReopens_ = 0;
    short okReopens_ = 0;
    bool closed_ = false, entered_ = false, gaveUp_ = false;
};

// Writes this copy's online-user row for sCzyName: the first NetUser row of
// that name is taken over (after the notice that the operator is already
// logged in), else a row is added. Remembers the row so that
// removeOwnOnlineUser finds it. Failures are ignored (the login goes on
// without the row).
void writeOnlineUser();
// Deletes the online-user row this copy wrote at its login, identified by
// what it wrote (UserName, Time, Computer): a row another copy took over
// since, or another computer's row of the same operator, stays. Does nothing
// without such a row or an open data file; never throws.
void removeOwnOnlineUser();

}  // namespace jxc
