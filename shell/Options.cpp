/*
 * Builds the settings dialog in code and carries its values between the controls and the
 * OptionsController held in options_. The constructor creates the frames and installs the event
 * filter; startUp must then load the store and fill the controls before the window is shown.
 * Saving, choosing a folder and closing first run collectValues, so the controller decides on what
 * the boxes show at that moment. The controller's tab and closed() drive showTab and the closing
 * paths. The document tabs share one index across printTabs(), printControls and values.print.
 */
#include "shell/Options.h"

#include "data/Fillers.h"
#include "platform/Twips.h"
#include "shell/Operators.h"
#include "shell/fMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

namespace jxc {

namespace {

// Client area; the frames lie at 585 twips from the left inside the tab pane.
constexpr int kWidth = 11400, kHeight = 7260;
// These are dialog coordinates, because the frames are siblings of the pane and not its children.
// The bottom edge, 660 + 5700 = 6360, must stay above the pane's, 510 + 6000 = 6510.
constexpr int kFrameLeft = 585, kFrameTop = 660, kFrameWidth = 10230, kFrameHeight = 5700;


QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height = 300) {
    return placeTwips(new QLabel(text), parent, {}, left, top, width, height);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    return placeTwips(new QCheckBox(text), parent, QString::fromLatin1(name), left, top, width, 300);
}

// A null box is accepted because some document tabs have no second title or third note. Equal text
// is left alone, since QPlainTextEdit::setPlainText resets the cursor and the undo history.
void setPlainText(QPlainTextEdit* box, const QString& text) {
    if (box && box->toPlainText() != text) box->setPlainText(text);
}

// A box the tab doesn't have reads as an empty string.
QString plainText(const QPlainTextEdit* box) { return box ? box->toPlainText() : QString(); }

}  // namespace

// The title callback looks the main window up when it is called, so the dialog also works while no
// main window exists.
Options::Options(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      options_([](const QString& title) {
          if (fMain* main = fMain::instance()) main->setWindowTitle(title);
      }) {
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("系统设置选项"));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    build();
    // The dialog sees every key before its controls (Ctrl+Tab).
    installEventFilter(this);
    // This must follow build(), as only existing children are found. The search is recursive and
    // so reaches the line edits inside the editable combo boxes, which eventFilter relies on for
    // cboKF.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    showTab();
}

// Creates the controls once. The currentChanged handler is connected near the end, so the signal
// QTabBar sends when its first tab is added doesn't reach showTab before the frames exist.
void Options::build() {
    tbsOptions = placeTwips(new QTabBar, this, QStringLiteral("tbsOptions"), 120, 120, 11160, 405);
    tbsOptions->setExpanding(false);
    tbsOptions->setDrawBase(false);
    tbsOptions->setUsesScrollButtons(true);
    for (const QString& caption : optionTabCaptions()) tbsOptions->addTab(caption);
    auto* pane = placeTwips(new QFrame, this, QStringLiteral("fraPane"), 120, 510, 11160, 6000);
    pane->setFrameShape(QFrame::StyledPanel);
    // The tab strip ends at 120 + 405 = 525 twips and the pane starts at 510. Lowering the pane
    // keeps the strip drawn over its top edge.
    pane->lower();

    // Frame i belongs to tab i. The first two are fixed, so tab 2 takes printTabs()[0] and tab 10
    // takes printTabs()[8]; kOptionTabCount must stay two more than the size of printTabs().
    for (int i = 0; i < kOptionTabCount; ++i) {
        auto* frame = placeTwips(new QFrame, this, QStringLiteral("fraSample1_%1").arg(i), kFrameLeft, kFrameTop,
                            kFrameWidth, kFrameHeight);
        fraSample1 << frame;
        if (i == 0) buildSystemTab(frame);
        else if (i == 1) buildGridTab(frame);
        else buildPrintTab(frame, printTabs()[size_t(i - 2)]);
    }

    cmdOK = placeTwips(new QPushButton(QStringLiteral("确定")), this, QStringLiteral("cmdOK"), 6930, 6690, 1245, 405);
    cmdOK->setDefault(true);
    cmdCancel = placeTwips(new QPushButton(QStringLiteral("取消")), this, QStringLiteral("cmdCancel"), 8310, 6690, 1245, 405);
    cmdApply = placeTwips(new QPushButton(QStringLiteral("应用")), this, QStringLiteral("cmdApply"), 9690, 6690, 1245, 405);
    // Push buttons in a QDialog are auto-default unless told otherwise. With that off, Enter still
    // presses 确定 when one of these two has the focus.
    for (QPushButton* b : {cmdCancel, cmdApply}) b->setAutoDefault(false);

    connect(tbsOptions, &QTabBar::currentChanged, this, [this](int index) {
        options_.tab = index;
        showTab();
    });
    // ok() may leave the controller open, after a failed save or a missing warehouse; finish()
    // then does nothing and the user can correct the entry.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        collectValues();
        options_.ok();
        finish(options_.closed());
    });
    connect(cmdApply, &QPushButton::clicked, this, [this] {
        collectValues();
        options_.apply();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &Options::reject);
}

void Options::buildSystemTab(QFrame* f) {
    label(f, QStringLiteral("设置系统主窗口的标题:"), 240, 300, 2400);
    txtTitle = placeTwips(new QLineEdit, f, QStringLiteral("txtTitle"), 2640, 255, 7260, 345);
    cekAutoBackUp = checkBox(f, "cekAutoBackUp", QStringLiteral("系统退出时自动备份数据；"), 240, 870, 6000);
    label(f, QStringLiteral("自动备份的目录:"), 240, 1440, 2400);
    txtPath = placeTwips(new QLineEdit, f, QStringLiteral("txtPath"), 2640, 1395, 6120, 345);
    cmdPath = placeTwips(new QPushButton(QStringLiteral("目录")), f, QStringLiteral("cmdPath"), 8880, 1365, 1020, 405);
    cmdPath->setAutoDefault(false);
    cekPrintSetup = checkBox(f, "cekPrintSetup",
                             QStringLiteral("本机具有打印设置权限(选中时可调节预览表设置权限)；"), 240, 2010, 8400);
    cekAutoPrintSetup = checkBox(f, "cekAutoPrintSetup", QStringLiteral("自动保存打印参数；"), 240, 2580, 6000);
    label(f, QStringLiteral("如果系统还未正式启用，可以清除原数据："), 240, 3600, 6000);
    cmdClear = placeTwips(new QPushButton(QStringLiteral("清除库存单据")), f, QStringLiteral("cmdClear"), 240, 4050, 1800, 435);
    cmdClear->setToolTip(QStringLiteral("清除所有库存信息及各种库存单据"));
    ClearYp = placeTwips(new QPushButton(QStringLiteral("清除货品名录")), f, QStringLiteral("ClearYp"), 2280, 4050, 1800, 435);
    ClearYp->setToolTip(QStringLiteral("清除药品名录资料"));
    for (QPushButton* b : {cmdClear, ClearYp}) b->setAutoDefault(false);
    // The hooks are tested while the dialog is built. One installed later enables its button only
    // in the next dialog created.
    cmdClear->setEnabled(bool(hookClearStockDocuments));
    ClearYp->setEnabled(bool(hookClearGoodsCatalogue));

    // The typed path has to be collected first, because the folder choice starts from
    // values.backUpPath and not from the box.
    connect(cmdPath, &QPushButton::clicked, this, [this] {
        collectValues();
        options_.chooseBackupFolder();
        txtPath->setText(options_.values.backUpPath);
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the hook is tested again at the click in case
        // it was cleared since the dialog was built.
        if (hookClearStockDocuments) hookClearStockDocuments(this);
    });
    connect(ClearYp, &QPushButton::clicked, this, [this] {
        if (hookClearGoodsCatalogue) hookClearGoodsCatalogue(this);
    });
}

void Options::buildGridTab(QFrame* f) {
    cekAllowRuKuDanJia = checkBox(f, "cekAllowRuKuDanJia", QStringLiteral("允许非入库单决定货品价格；"), 240, 300, 6000);
    cekEditYF = checkBox(f, "cekEditYF", QStringLiteral("不允许选择本机库房代码,缺省为："), 240, 870, 3900);
    cboKF = placeTwips(new QComboBox, f, QStringLiteral("cboKF"), 4200, 825, 3300, 345);
    // An editable box can show a stored code that matches no list item, which setEditText needs;
    // the read-only line edit below still keeps the user to the list.
    cboKF->setEditable(true);
    cboKF->setInsertPolicy(QComboBox::NoInsert);
    cboKF->setCompleter(nullptr);
    cboKF->lineEdit()->setReadOnly(true);  // typed keys are discarded: only the list chooses
    cekExitSaleMode = checkBox(f, "cekExitSaleMode", QStringLiteral("退出销售模式时无需输入退出密码；"), 240, 1440, 6000);
    label(f, QStringLiteral("表格显示最少行数:"), 240, 2055, 2100);
    txtGridRows = placeTwips(new QLineEdit, f, QStringLiteral("txtGridRows"), 2400, 2010, 900, 345);
    label(f, QStringLiteral("(网格行数不够时，系统可以自动增加行)"), 3420, 2055, 5400);
    label(f, QStringLiteral("单据打印最少行数:"), 240, 2625, 2100);
    txtRows = placeTwips(new QLineEdit, f, QStringLiteral("txtRows"), 2400, 2580, 900, 345);
}

// Adds one document tab and appends its controls to printControls. Boxes the tab lacks stay null
// in the struct, and later code tests for that.
void Options::buildPrintTab(QFrame* f, const PrintTabDef& tab) {
    PrintTabControls c;
    label(f, QStringLiteral("单据格式："), 240, 300, 1740);
    c.geShi = placeTwips(new QComboBox, f, QStringLiteral("cbo%1GeShi").arg(tab.stem), 1980, 255, 4200, 345);
    c.geShi->setEditable(true);
    c.geShi->setInsertPolicy(QComboBox::NoInsert);
    c.geShi->setCompleter(nullptr);
    c.geShi->addItems(tab.layouts);

    // Each row moves top on by 810 twips. The tab with all five texts places them at 780, 1590,
    // 2400, 3210 and 4020; the last ends at 4710, clear of the hint at 5160.
    int top = 780;
    QLabel* lastLabel = nullptr;
    // The row's label is remembered in lastLabel so that a hidden box can take its caption with
    // it.
    const auto textRow = [&](const QString& caption, const QString& name) {
        lastLabel = label(f, caption, 240, top + 45, 1740);
        auto* box = placeTwips(new QPlainTextEdit, f, name, 1980, top, 7920, 690);
        box->setTabChangesFocus(true);
        top += 810;
        return box;
    };
    c.title = textRow(tab.caption + QStringLiteral("标题："), QStringLiteral("txt%1Title").arg(tab.stem));
    if (tab.hasTitle2) c.title2 = textRow(QStringLiteral("标题下说明："), QStringLiteral("txt%1Title2").arg(tab.stem));
    c.shuoMing1 = textRow(tab.caption + QStringLiteral("说明1："), QStringLiteral("txt%1ShuoMing1").arg(tab.stem));
    c.shuoMing2 = textRow(tab.caption + QStringLiteral("说明2："), QStringLiteral("txt%1ShuoMing2").arg(tab.stem));
    if (tab.hasShuoMing3) {
        c.shuoMing3 = textRow(tab.caption + QStringLiteral("说明3："), QStringLiteral("txt%1ShuoMing3").arg(tab.stem));
        if (!tab.shuoMing3Shown) {  // kept in the store, not shown
            c.shuoMing3->hide();
            lastLabel->hide();
        }
    }
    label(f, QStringLiteral("(如需定制%1,请提供单据样式)。").arg(tab.caption), 240, 5160, 8800);

    // The index is taken before the append, so it is this tab's place in printControls. The
    // handler keeps the number because c is a local copy.
    const int index = int(printControls.size());
    printControls << c;
    connect(c.geShi, &QComboBox::editTextChanged, this, [this, index] { applyLayout(index); });
}

void Options::applyLayout(int printTab) {
    const PrintTabControls& c = printControls[printTab];
    const bool on = printTextsEnabled(printTabs()[size_t(printTab)], c.geShi->currentText());
    for (QPlainTextEdit* box : {c.title, c.shuoMing1, c.shuoMing2, c.shuoMing3})
        if (box) box->setEnabled(on);
}

// All frames lie at the same place, so exactly the selected one may be visible. After a click the
// strip already matches options_.tab; after Ctrl+Tab the controller's tab changed first and the
// strip is moved here.
void Options::showTab() {
    for (int i = 0; i < fraSample1.size(); ++i) {
        const bool selected = i == options_.tab;
        fraSample1[i]->setVisible(selected);
        fraSample1[i]->setEnabled(selected);
    }
    if (tbsOptions->currentIndex() != options_.tab) {
        // Without the blocker, moving the strip would call the currentChanged handler and enter
        // showTab a second time.
        const QSignalBlocker block(tbsOptions);
        tbsOptions->setCurrentIndex(options_.tab);
    }
}

void Options::startUp() {
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        // Adding the screen's origin matters with several monitors: a frame 800 wide on a 1920
        // wide screen that begins at x = 1920 goes to 1920 + 560 = 2480.
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
    options_.load();
    showValues();
    // Filling the list can change the shown text, since Qt selects the first item added to an
    // empty combo box. The stored code is therefore saved and put back with no item selected.
    const QString warehouse = cboKF->currentText();
    KFCboFill(cboKF);
    cboKF->setCurrentIndex(-1);
    cboKF->setEditText(warehouse);
}

void Options::showValues() {
    const OptionsValues& v = options_.values;
    txtTitle->setText(v.title);
    cekAutoBackUp->setChecked(v.autoBackUp);
    txtPath->setText(v.backUpPath);
    cekPrintSetup->setChecked(v.printSetup);
    cekAutoPrintSetup->setChecked(v.autoPrintSave);
    cekAllowRuKuDanJia->setChecked(v.allowRuKuDanJia);
    cekEditYF->setChecked(v.noEditYF);
    // The index is cleared first because doing so can empty the edit text. With index -1,
    // reduceWarehouseToCode leaves the stored code as it is.
    cboKF->setCurrentIndex(-1);
    cboKF->setEditText(v.warehouse);
    cekExitSaleMode->setChecked(v.exitSaleMode);
    txtGridRows->setText(v.gridRows);
    txtRows->setText(v.rows);
    // values.print can be shorter than the controls, for example when readOptions stops at a bad
    // check box value before it sizes the list.
    for (int i = 0; i < printControls.size() && i < int(v.print.size()); ++i) {
        const PrintTabControls& c = printControls[i];
        const PrintTabValues& p = v.print[size_t(i)];
        c.geShi->setEditText(p.geShi);
        setPlainText(c.title, p.title);
        setPlainText(c.title2, p.title2);
        setPlainText(c.shuoMing1, p.shuoMing);
        setPlainText(c.shuoMing2, p.shuoMing2);
        setPlainText(c.shuoMing3, p.shuoMing3);
        // Called explicitly because editTextChanged isn't sent for an unchanged text: a stored
        // "0-..." layout can equal the first item, which the box already shows.
        applyLayout(i);
    }
}

void Options::collectValues() {
    // Comes before the controls are read, so that v.warehouse receives the code and not the whole
    // list item.
    reduceWarehouseToCode();
    OptionsValues& v = options_.values;
    v.title = txtTitle->text();
    v.autoBackUp = cekAutoBackUp->isChecked();
    v.backUpPath = txtPath->text();
    v.printSetup = cekPrintSetup->isChecked();
    v.autoPrintSave = cekAutoPrintSetup->isChecked();
    v.allowRuKuDanJia = cekAllowRuKuDanJia->isChecked();
    v.noEditYF = cekEditYF->isChecked();
    v.warehouse = cboKF->currentText();
    v.exitSaleMode = cekExitSaleMode->isChecked();
    v.gridRows = txtGridRows->text();
    v.rows = txtRows->text();
    v.print.resize(printTabs().size());
    for (int i = 0; i < printControls.size(); ++i) {
        const PrintTabControls& c = printControls[i];
        PrintTabValues& p = v.print[size_t(i)];
        p.geShi = c.geShi->currentText();
        p.title = plainText(c.title);
        p.title2 = plainText(c.title2);
        p.shuoMing = plainText(c.shuoMing1);
        p.shuoMing2 = plainText(c.shuoMing2);
        p.shuoMing3 = plainText(c.shuoMing3);
    }
}

// A chosen warehouse item keeps only its code (the text before "—").
void Options::reduceWarehouseToCode() {
    // Text equal to the current item means a full item is still shown. A text already cut to its
    // code no longer matches, and a loaded code has index -1, so repeated calls do no harm to
    // either.
    const int i = cboKF->currentIndex();
    if (i >= 0 && cboKF->currentText() == cboKF->itemText(i)) CboSplit(cboKF, false);
}

// Puts the user back into a row count box whose number is too small. The message box itself moves
// the focus and can cause another FocusOut, so checkingRows_ stops a second message while the
// first is open.
void Options::leaveRowBox(QLineEdit* box) {
    if (checkingRows_) return;
    checkingRows_ = true;
    const bool accepted = options_.leaveRows(box->text());
    checkingRows_ = false;
    if (!accepted) {
        QPointer<QLineEdit> guard(box);
        // The focus is still changing during FocusOut, so it is returned from the event loop. The
        // guarded pointer covers a box destroyed in the meantime.
        QTimer::singleShot(0, this, [guard] {
            if (guard) guard->setFocus();
        });
    }
}

// Returning true for Ctrl+Tab keeps the key from the control that has the focus; other events go
// on to the base class after any work done here.
bool Options::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            options_.nextTab();
            showTab();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the warehouse list, doesn't
        // count as leaving the control.
        const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (leaving && (watched == txtGridRows || watched == txtRows)) leaveRowBox(static_cast<QLineEdit*>(watched));
        if (leaving && (watched == cboKF || watched == cboKF->lineEdit())) reduceWarehouseToCode();
    }
    return QDialog::eventFilter(watched, event);
}

void Options::finish(bool closed) {
    if (closed && isVisible()) QDialog::done(Accepted);
}

// Reached from 取消 and from Esc. The dialog stays up unless the controller reports itself closed.
void Options::reject() {
    collectValues();
    options_.cancel();
    if (options_.closed()) QDialog::reject();
}

void Options::closeEvent(QCloseEvent* event) {
    // Once the controller has agreed to close, the question isn't asked again. Otherwise the close
    // button meets the same warehouse check as 确定, and ignoring the event keeps the window open.
    if (!options_.closed()) {
        collectValues();
        if (!options_.requestClose()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

Options* Options::showFree() {
    // The pointer turns null when the closed window deletes itself, so the next call builds a new
    // one and reloads the store. A window still open is just raised, with its unsaved edits
    // intact.
    static QPointer<Options> window;
    if (!window) {
        window = new Options;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->startUp();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void Options::showModal(QWidget* owner) {
    Options dlg(owner);
    dlg.startUp();
    dlg.exec();
}

void installOptionsCommand() {
    // The right is checked at each click, so a change of operator takes effect without registering
    // again.
    fMain::setHandler(QStringLiteral("mnuOptions"), [] {
        if (requireAdministrator()) Options::showFree();
    });
}

}  // namespace jxc
