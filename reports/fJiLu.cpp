/*
 * One window class serves both the receipts and the sales query; the definition found for the kind
 * supplies the captions, the order items and the list title. The constructor lays out and fills
 * the boxes, conditions() copies what they show, and cmdFind_Click turns that into a query for the
 * list window. An event filter watches the goods box, whose entry 指定货品 is a prompt to be replaced
 * by a code or name. showJiLu keeps one window for each kind.
 */
#include "reports/fJiLu.h"

#include "common/CommandButton.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "reports/ReportWidgets.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace jxc {

using namespace reports;

fJiLu::fJiLu(RecordKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    const RecordWindowDef& def = recordWindowDef(kind);
    setObjectName(kind == RecordKind::Receipts ? QStringLiteral("fCHKCJiLu") : QStringLiteral("fCHKCSaleJiLu"));
    setWindowTitle(def.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(rectFromTwips(0, 0, 7695, 5025).size());

    auto* goods = placeTwips(new QGroupBox(def.goodsFrame), this, QStringLiteral("FraYP"), 120, 120, 3600, 1480);
    label(goods, QStringLiteral("货品编号(或名称)"), 120, 280, 3300, 300);
    cboYiaoPing = placeTwips(conditionBox(goods, "cboYiaoPing", false, Split::None), goods, QString(), 120, 560, 3360, 330);
    cboYiaoPing->addItems({QStringLiteral("任意货品"), QStringLiteral("指定货品")});
    cboYiaoPing->setToolTip(QStringLiteral("选择指定货品时，请输入指定货品的编号或某类货品的编号"));
    label(goods, QStringLiteral("(可指定编号或编号前若干位数查询该类货品)"), 120, 940, 3400, 480)->setWordWrap(true);
    // The filter sits on both the box and its line edit, so a leave is noticed whichever of the
    // two held the focus. lineEdit() is null for a box that is not editable, so cboYiaoPing has to
    // stay editable.
    cboYiaoPing->installEventFilter(this);
    cboYiaoPing->lineEdit()->installEventFilter(this);

    auto* options = placeTwips(new QGroupBox(QStringLiteral("条件选项")), this, QStringLiteral("FraOptions"), 120, 1680, 3600, 1500);
    label(options, def.partnerLabel, 120, 300, 900, 300);
    cboGYS = placeTwips(conditionBox(options, "cboGYS", true, Split::Name), options, QString(), 1080, 250, 2400, 330);
    label(options, def.operatorLabel, 120, 700, 900, 300);
    cboCaiGou = placeTwips(conditionBox(options, "cboCaiGou", false, Split::None), options, QString(), 1080, 650, 2400, 330);
    label(options, QStringLiteral("库房:"), 120, 1100, 900, 300);
    cboKF = placeTwips(conditionBox(options, "cboKF", false, Split::Code), options, QString(), 1080, 1050, 2400, 330);

    auto* period = placeTwips(new QGroupBox(def.dateFrame), this, QStringLiteral("FraTime"), 3840, 120, 3700, 1300);
    label(period, QStringLiteral("时间起:"), 120, 330, 800, 300);
    dtpTimeStart = placeTwips(periodPicker(period, "dtpTimeStart", QDateTime(QDate(2002, 8, 19), QTime(8, 3))), period,
                              QString(), 960, 280, 2600, 330);
    label(period, QStringLiteral("至:"), 120, 830, 800, 300);
    // Opened at 10:00, the window proposes 10:00 of the next day as the end, which takes in what
    // is entered today. The value is computed once, so a window kept open for days does not move
    // it on.
    dtpEnd = placeTwips(periodPicker(period, "dtpEnd", now().addDays(1)), period, QString(), 960, 780, 2600, 330);

    auto* order = placeTwips(new QGroupBox(QStringLiteral("排序按")), this, QStringLiteral("FraOrder"), 3840, 1500, 3700, 700);
    label(order, QStringLiteral("排序："), 120, 300, 700, 300);
    cboOrderBy = placeTwips(new QComboBox, order, QStringLiteral("cboOrderBy"), 840, 250, 2700, 330);
    cboOrderBy->addItems(def.orderItems);
    // Index -1 means no choice: currentText() then gives conditions() an empty string as the
    // order.
    cboOrderBy->setCurrentIndex(-1);

    cmdFind = placeTwips(commandButton(this, "cmdFind", def.button), this, QString(), 3840, 2460, 3700, 480);
    cmdFind->setDefault(true);
    label(this, QStringLiteral("请注意勿忽略选择正确的日期。"), 120, 3300, 7400, 300);
    auto* hint = label(this,
                       QStringLiteral("  请选择货品(选择指定货品时，请输入指定货品的编号或某类货品的编号)，时间等查询条件，"
                                      "单击‘执行查询’，然后再打印或预览。"),
                       120, 3620, 7400, 600);
    hint->setWordWrap(true);
    label(this, def.monthEndNote, 120, 4300, 7400, 300);

    cboGYS->addItem(def.partnerAll);
    // Receipts take their partners from g_rsGHS, sales from g_rsKeHu. If that pointer is null, the
    // box offers just the "all" entry.
    if (auto* rs = kind == RecordKind::Receipts ? g_rsGHS.get() : g_rsKeHu.get()) BanHaoCboFill(cboGYS, *rs);
    cboCaiGou->addItem(QStringLiteral("所有操作员"));
    fillOperators(cboCaiGou);
    cboKF->addItem(QStringLiteral("所有库房"));
    KFCboFill(cboKF);
    // Filling makes the first entry current, so the texts are cleared afterwards and each box
    // starts empty.
    for (QComboBox* box : {cboYiaoPing, cboGYS, cboCaiGou, cboKF}) box->setEditText(QString());
    connect(cmdFind, &QPushButton::clicked, this, &fJiLu::cmdFind_Click);
}

// The filter only watches and passes each event on to QDialog. On FocusOut the new focus is not
// settled yet, so the check is queued for the next turn of the event loop and not made at once.
bool fJiLu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && cboYiaoPing->currentText() == QStringLiteral("指定货品")) {
        // Enter presses 执行查询 without leaving the box; a real leave warns.
        QTimer::singleShot(0, this, [this] {
            // With the window as its context, the queued call is dropped if the window is
            // destroyed first. A hidden window, or a focus that has returned to the box, needs no
            // warning.
            if (!isVisible() || cboYiaoPing->hasFocus() || cboYiaoPing->lineEdit()->hasFocus()) return;
            prompter().msgBox(QStringLiteral("请输入指定货品的编号或名称！"), Buttons::OK, Icon::Exclamation);
            // Sends the user back to the box; leaving it again with the prompt unchanged brings
            // the message again.
            cboYiaoPing->setFocus();
        });
    }
    return QDialog::eventFilter(watched, event);
}

// The values follow the member order of RecordConditions. Four of them are neighbouring texts, so
// swapping two would still compile and narrow the query by the wrong field.
RecordConditions fJiLu::conditions() const {
    return {kind_,
            cboYiaoPing->currentText(),
            cboGYS->currentText(),
            cboCaiGou->currentText(),
            cboKF->currentText(),
            dtpTimeStart->dateTime(),
            dtpEnd->dateTime(),
            cboOrderBy->currentText()};
}

// Both splits must come before conditions(), which reads the box texts. The goods and operator
// boxes were built with Split::None and are taken as they stand.
void fJiLu::cmdFind_Click() {
    // Enter may press the button while a box still shows a chosen item.
    CboSplit(cboGYS, true);
    CboSplit(cboKF, false);
    const SqlQuery q = recordQuery(conditions());
    ShowQuery(q.sql, recordWindowDef(kind_).listTitle, q.params);
}

fJiLu* showJiLu(RecordKind kind) {
    static QPointer<fJiLu> windows[2];
    // Slot 0 holds the receipts window, slot 1 the sales window. A slot empties itself when its
    // window is destroyed, and the lambda can then build another.
    return showOne(windows[kind == RecordKind::Receipts ? 0 : 1], [kind] { return new fJiLu(kind, mainWindowOrNull()); });
}

}  // namespace jxc
