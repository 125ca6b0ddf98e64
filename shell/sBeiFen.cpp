/*
 * Lets the operator choose a folder and starts a backup into it or a restore from it, depending on
 * bBeiFen. The constructor makes the controls and a starting folder; the layout waits for the
 * first show, because the mode is set in between. A choice by drive list or folder button ends in
 * setFolder(), whose DoSub() writes the path to LblPath and decides whether the OK button is
 * enabled. cmdAddClicked() then works on the text of LblPath, which is a folder in backup mode and
 * a file in restore mode.
 */
#include "shell/sBeiFen.h"

#include "data/Globals.h"
#include "data/Validators.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "shell/Maintenance.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

namespace jxc {

namespace {

constexpr int kTop = 150;
// In twips. The warning text takes kHeight - 900 = 2400 from its top at 780, so it ends at 3180,
// 120 above the bottom edge.
constexpr int kHeight = 3300;

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(rectFromTwips(left, top, width, height)); }

}  // namespace

// Counts the dialog as open for the whole life of the object, shown or not; the destructor takes
// it off again.
sBeiFen::sBeiFen(QWidget* owner) : QDialog(owner) {
    ++iOpenForms;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("数据备份"));

    const auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    Lbl = make(new QLabel(QStringLiteral("数据存放目录:"), this), "Lbl");
    Drive1 = make(new QComboBox(this), "Drive1");
    Dir1 = make(new QPushButton(QStringLiteral("选择目录..."), this), "Dir1");
    Label3 = make(new QLabel(QStringLiteral("数据路径:"), this), "Label3");
    LblPath = make(new QLabel(this), "LblPath");
    LblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblPath->setWordWrap(true);
    LblTip = make(new QLabel(QStringLiteral("  用旧数据账套文件替换现有账套数据将导致数据丢失,除非原账套数据文件为最近所备份后账套数据已没有改变。"
                                            " 在没有确认原账套文件数据确实已损且不可恢复的情况下,最好不要这样做!"),
                             this),
                 "LblTip");
    LblTip->setWordWrap(true);
    LblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImgTip = make(new QLabel(this), "ImgTip");
    ImgTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    CmdAdd = make(new QPushButton(QStringLiteral("确定 &O"), this), "CmdAdd");
    CmdAdd->setDefault(true);
    // Stays disabled until DoSub() runs. The constructor sets folder_ without calling it, so a
    // drive or folder has to be chosen first, even to use the starting folder.
    CmdAdd->setEnabled(false);
    CmdCanCel = make(new QPushButton(QStringLiteral("取消 &C"), this), "CmdCanCel");

    // Volumes that share a root path get one entry. The path is stored as item data too, which is
    // what driveChosen() and selectDriveOf() read.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (Drive1->findData(volume.rootPath()) < 0) Drive1->addItem(volume.rootPath(), volume.rootPath());
    // Starts at the folder of the current data file, or at the program's folder when sDataPath
    // names no existing file.
    folder_ = QFileInfo(sDataPath).isFile() ? QFileInfo(sDataPath).absolutePath() : programFolder();
    selectDriveOf(folder_);

    // activated comes from the user's choice alone, so the setCurrentIndex() in selectDriveOf()
    // does not lead back into driveChosen().
    connect(Drive1, &QComboBox::activated, this, &sBeiFen::driveChosen);
    connect(Dir1, &QPushButton::clicked, this, &sBeiFen::chooseFolder);
    connect(CmdAdd, &QPushButton::clicked, this, &sBeiFen::cmdAddClicked);
    connect(CmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
}

sBeiFen::~sBeiFen() { --iOpenForms; }

// The mode must be set before show(), which triggers arrange(). The returned pointer is valid only
// until the dialog closes.
sBeiFen* sBeiFen::showModeless(QWidget* owner, bool backup) {
    auto* dialog = new sBeiFen(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->bBeiFen = backup;
    dialog->show();
    return dialog;
}

void sBeiFen::showEvent(QShowEvent* event) {
    // A window can get several show events; the texts and positions are set at the first one.
    if (!arranged_) arrange();
    QDialog::showEvent(event);
}

// The mode is fixed when the dialog opens: it decides the width, the texts
// and where the controls stand.
void sBeiFen::arrange() {
    arranged_ = true;
    const int width = bBeiFen ? 5475 : 7050;
    // Restore mode moves the controls right to make room for the warning, which spans 105 to 1845
    // twips; they start at 1935 instead of 270.
    const int left = bBeiFen ? 270 : 1935;
    if (!bBeiFen) {
        setWindowTitle(QStringLiteral("恢复数据"));
        Lbl->setText(QStringLiteral("查找要替换的数据:"));
    }
    LblTip->setVisible(!bBeiFen);
    ImgTip->setVisible(!bBeiFen);
    place(ImgTip, 690, kTop, 480, 480);
    place(LblTip, 105, 780, 1740, kHeight - 900);
    place(Lbl, left, kTop, 3135, 255);
    place(Drive1, left, 450, 3135, 330);
    place(Dir1, left, 870, 3135, 375);
    place(Label3, left, 1380, 4860, 255);
    place(LblPath, left, 1680, 4860, 495);
    place(CmdAdd, bBeiFen ? 2565 : 4275, 2400, 1215, 375);
    place(CmdCanCel, bBeiFen ? 3945 : 5655, 2400, 1215, 375);
    setFixedSize(twipsToPixels(width), twipsToPixels(kHeight));
}

void sBeiFen::DoSub() {
    if (bBeiFen) {
        LblPath->setText(folder_);
        CmdAdd->setEnabled(true);
        return;
    }
    // Restore mode tests just that the file exists; its content is not looked at here.
    const QString file = joinFolder(folder_, kBackupFileName);
    const bool found = FileExists(file);
    CmdAdd->setEnabled(found);
    Label3->setText(found ? QStringLiteral("找到文件在下列路径中:") : QStringLiteral("当前路径无待恢复数据!"));
    // The path is emptied together with disabling the button, so an earlier find does not remain
    // on show.
    LblPath->setText(found ? file : QString());
}

void sBeiFen::setFolder(const QString& folder) {
    // folder_ must be set first, since DoSub() reads it.
    folder_ = folder;
    selectDriveOf(folder);
    DoSub();
}

void sBeiFen::chooseFolder() {
    const QString chosen = prompter().folder(QStringLiteral("选择目录"), folder_);
    // An empty answer means no choice was made and keeps the present folder.
    if (!chosen.isEmpty()) setFolder(QDir::cleanPath(chosen));
}

// A drive that is not ready is offered again (Retry) or left (Cancel: the
// list goes back to the drive of the chosen folder).
void sBeiFen::driveChosen(int index) {
    const QString root = Drive1->itemData(index).toString();
    for (;;) {
        // Built anew on each pass: QStorageInfo holds the state read at construction, so one made
        // outside the loop would answer the same after every Retry.
        const QStorageInfo volume(root);
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir()) {
            setFolder(root);
            return;
        }
        if (prompter().msgBox(QStringLiteral("设备未就绪。"), Buttons::RetryCancel, Icon::Critical) != Answer::Retry) {
            // The list already shows the refused drive, while folder_ is still the old one.
            selectDriveOf(folder_);
            return;
        }
    }
}

// Shows the volume that holds `path` (the longest mount point it lies under).
void sBeiFen::selectDriveOf(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    int best = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemData(i).toString();
        // The slash keeps whole folder names apart: "/mnt" holds "/mnt/a" but not "/mnt2/a". A
        // root such as "/" already ends in one.
        const bool under = absolute == root || absolute.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        // With "/" and "/home" in the list, "/home/a" lies under both and the longer "/home" wins.
        // On equal length the earlier entry stays.
        if (under && (best < 0 || root.size() > Drive1->itemData(best).toString().size())) best = i;
    }
    // When no volume matches, the selection is left as it was.
    if (best >= 0) Drive1->setCurrentIndex(best);
}

void sBeiFen::cmdAddClicked() {
    if (bBeiFen) {
        // A backup that returns false leaves the dialog open for another try or another folder.
        if (backupToFolder(LblPath->text(), this)) accept();
        return;
    }
    // Any outcome other than EndsRun keeps both the dialog and the program running.
    if (restoreFromBackup(LblPath->text(), this) != RestoreOutcome::EndsRun) return;
    // The dialog is closed before the run is ended. Without a hook, exit(0) tells the event loop
    // to stop, and the call itself returns.
    accept();
    if (hookEndRunAfterRestore) hookEndRunAfterRestore();
    else QCoreApplication::exit(0);
}

}  // namespace jxc
