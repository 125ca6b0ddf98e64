/*
 * Asks for a warehouse, a second party and a period, and turns them into one summary query for the
 * list window. showHuiZong governs the life of the single instance: it creates or reuses the
 * dialog, runs it modally, and deletes it afterwards unless cmdOk_Click has marked it as listed.
 * The kind in iTag decides the second list, the window height and the titles, so it has to be set
 * before the dialog is shown. GetSql reads the boxes as they stand and sets title_ on success.
 */
#include "reports/fHuiZong.h"

#include "common/CommandButton.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "reports/ReportWidgets.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

namespace jxc {

using namespace reports;

namespace {

// The QPointer becomes null when the dialog is destroyed, by a delete here or by its parent, so
// callers can test it instead of tracking that themselves.
QPointer<fHuiZong>& theDialog() {
    static QPointer<fHuiZong> dialog;
    return dialog;
}

}  // namespace

fHuiZong::fHuiZong(int kind, QWidget* parent) : QDialog(parent), iTag(kind) {
    setObjectName(QStringLiteral("fHuiZong"));
    setWindowTitle(QStringLiteral("统计汇总"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = placeTwips(new QGroupBox(QStringLiteral("选项")), this, QStringLiteral("Frame1"), 120, 60, 4200, 1750);
    label(frame, QStringLiteral("库房:"), 120, 330, 800, 300);
    cbo = placeTwips(conditionBox(frame, "cbo", true, Split::Code), frame, QString(), 960, 280, 3100, 330);
    label(frame, QStringLiteral("时间起:"), 120, 780, 800, 300);
    dtpTimeStart = placeTwips(periodPicker(frame, "dtpTimeStart", QDateTime()), frame, QString(), 960, 730, 3100, 330);
    label(frame, QStringLiteral("至:"), 120, 1230, 800, 300);
    dtpEnd = placeTwips(periodPicker(frame, "dtpEnd", QDateTime()), frame, QString(), 960, 1180, 3100, 330);

    // Kind 5 chooses among warehouses, so its second box splits by code like the first one; the
    // other kinds split by name.
    FraOptions = placeTwips(new QGroupBox, this, QStringLiteral("FraOptions"), 120, 1950, 4200, 800);
    cboOptions = placeTwips(conditionBox(FraOptions, "cboOptions", true, iTag == 5 ? Split::Code : Split::Name),
                            FraOptions, QString(), 120, 300, 3940, 330);

    cmdOk = placeTwips(commandButton(this, "cmdOk", QStringLiteral("单据列表 &O")), this, QString(), 4440, 120, 1500, 420);
    cmdTongJi = placeTwips(commandButton(this, "cmdTongJi", QStringLiteral("分类统计 &T")), this, QString(), 4440, 640, 1500, 420);
    cmdCanCel = placeTwips(commandButton(this, "cmdCanCel", QStringLiteral("取消操作 &C")), this, QString(), 4440, 1160, 1500, 420);
    cmdOk->setDefault(true);
    cmdTongJi->setEnabled(false);
    connect(cmdOk, &QPushButton::clicked, this, &fHuiZong::cmdOk_Click);
    connect(cmdCanCel, &QPushButton::clicked, this, &QDialog::reject);

    // Load: the default warehouse, the warehouse list, the second box by kind.
    cbo->addItem(QStringLiteral("所有库房"));
    KFCboFill(cbo);
    cbo->setEditText(sDefaultKF);
    if (iTag == 2) {
        cboOptions->addItem(QStringLiteral("所有供应商"));
        if (g_rsGHS) BanHaoCboFill(cboOptions, *g_rsGHS);
    } else if (iTag == 5) {
        cboOptions->addItem(QStringLiteral("所有库房"));
        KFCboFill(cboOptions);
    } else if (iTag == 7 && g_rsKeHu) {
        BanHaoCboFill(cboOptions, *g_rsKeHu);
    }
    // The first item added to an empty combo box becomes its current one, so the text is cleared
    // to start without a choice.
    cboOptions->setEditText(QString());
    if (const SummaryKind* kind = summaryKind(iTag)) FraOptions->setTitle(kind->optionsFrame);
}

// A reused dialog starts again from midnight today up to the present moment, while its boxes keep
// their last text. Size and visibility are set here and not in the constructor because showHuiZong
// may give a reused instance another iTag.
void fHuiZong::showEvent(QShowEvent* event) {
    dtpTimeStart->setDateTime(QDateTime(today(), QTime(0, 0)));
    dtpEnd->setDateTime(now());
    const bool second = iTag == 2 || iTag == 5 || iTag == 7;
    // FraOptions ends at 1950 + 800 = 2750 twips: inside the tall window's 3840, but past the
    // short one's 2650.
    setFixedSize(rectFromTwips(0, 0, 6120, second ? 3840 : 2650).size());
    // Kinds without a second box keep the frame out of view, not cut at the bottom.
    FraOptions->setVisible(second);
    if (const SummaryKind* kind = summaryKind(iTag)) setWindowTitle(kind->caption);
    QDialog::showEvent(event);
}

// An empty result brings the dialog back up, since cmdOk_Click hides it before asking for the
// query; title_ then keeps its former value.
std::optional<SqlQuery> fHuiZong::GetSql() {
    const auto q = summaryQuery({iTag, cbo->currentText(), cboOptions->currentText(), dtpTimeStart->dateTime(),
                                 dtpEnd->dateTime()});
    if (!q) {
        show();
        cbo->setFocus();
        return std::nullopt;
    }
    if (const SummaryKind* kind = summaryKind(iTag)) title_ = kind->listTitle;
    return q;
}

void fHuiZong::cmdOk_Click() {
    // Kind 2 needs a supplier text: an empty box takes the focus and nothing is queried. The entry
    // 所有供应商 is text too and passes.
    if (iTag == 2 && cboOptions->currentText().isEmpty()) {
        cboOptions->setFocus();
        return;
    }
    CboSplit(cbo, false);
    if (cbo->currentText().isEmpty()) {  // stays open with the focus in the warehouse box
        GetSql();
        return;
    }
    // Hiding ends the loop of exec(), but exec() returns only after this handler has. So the
    // dialog is still alive for the query, and showHuiZong finds the flag already set.
    listed = true;
    hide();
    if (const auto q = GetSql()) ShowQuery(q->sql, title_, q->params);
}

void showHuiZong(int iTag) {
    QPointer<fHuiZong>& dialog = theDialog();
    // The second list is filled in the constructor alone, so these kinds cannot take over a kept
    // dialog. Kind 3 after a listed kind 1 can: it just receives its iTag and frame title. The
    // delete nulls the QPointer, which makes the next line build a new one.
    if (dialog && (iTag == 2 || iTag == 5 || iTag == 7)) delete dialog.data();
    if (!dialog) dialog = new fHuiZong(iTag, mainWindowOrNull());
    dialog->iTag = iTag;
    if (const SummaryKind* kind = summaryKind(iTag)) dialog->FraOptions->setTitle(kind->optionsFrame);
    dialog->exec();
    // 取消操作 and the close box unload it; 单据列表 keeps it loaded.
    if (dialog && !dialog->listed) delete dialog.data();
    else if (dialog) dialog->listed = false;
}

fHuiZong* loadedHuiZong() { return theDialog().data(); }

}  // namespace jxc
