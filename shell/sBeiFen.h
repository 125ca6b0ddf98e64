#pragma once
// The backup dialog: in backup mode it backs the data file up into a chosen
// folder, in restore mode it finds "qtxBackUp.dat" in a chosen folder and
// restores the data file from it (the run then ends). The work is done by
// shell/Maintenance.h; this window only lets the operator choose the folder.
//
// A modeless dialog must be deleted on close (showModeless does that), so
// that it leaves the count of open windows (iOpenForms) when it closes.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace jxc {

class sBeiFen : public QDialog {
    Q_OBJECT
public:
    explicit sBeiFen(QWidget* owner = nullptr);
    ~sBeiFen() override;

    // Shows a new dialog as an ordinary window owned by `owner`, deleted on close.
    static sBeiFen* showModeless(QWidget* owner, bool backup);

    // The mode, set by the caller before the dialog is shown: true backup,
    // false restore (a new dialog is in restore mode).
    bool bBeiFen = false;

    // Reacts to the chosen folder: enables 确定 and shows the folder (backup)
    // or the backup file found there (restore).
    void DoSub();
    // Makes `folder` the chosen folder and reacts to it (a folder change).
    void setFolder(const QString& folder);
    const QString& folder() const { return folder_; }

    QComboBox* Drive1 = nullptr;     // drive (mounted volume) choice
    QPushButton* Dir1 = nullptr;     // folder choice
    QLabel* Lbl = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblPath = nullptr;
    QLabel* LblTip = nullptr;
    QLabel* ImgTip = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdCanCel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void arrange();
    void chooseFolder();
    void driveChosen(int index);
    void selectDriveOf(const QString& path);
    void cmdAddClicked();

    QString folder_;
    bool arranged_ = false;
};

}  // namespace jxc
