/*
 * Offers the stock of a warehouse and receipt period in three forms: a list, a printed stock table
 * and value totals by category. The three button handlers first split the warehouse box and then
 * pass conditions() to a query or report function. Both printed forms end in preview(), which
 * fills the shared footer globals before it calls the print hook. While a report is being built,
 * callbacks ask the user whether to go on after an error.
 */
#include "reports/fRptKuCun.h"

#include "common/CommandButton.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "reports/ReportWidgets.h"
#include "reports/StockReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace jxc {

using namespace reports;

namespace {

// Turns the answer to the error message into the go-on flag of the report callbacks; an answer
// other than Yes gives false.
bool askGoOn(const std::exception& e) { return ShowErr(e, true) == Answer::Yes; }

// Uses the table up: the cells are moved into the hook, so the caller must be done with it. The
// footer globals are set first so that they already belong to this table when the hook runs. With
// no hook set, the globals change but nothing is shown.
void preview(PrintedTable&& t, const QString& title) {
    colPrintNames = t.footerNames;
    colPrintValues = t.footerValues;
    if (hookPrintTable) hookPrintTable(true, t.captions, std::move(t.cells), title, 4);
}

}  // namespace

fRptKuCun::fRptKuCun(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fRptKuCun"));
    setWindowTitle(QStringLiteral("库存报表"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(rectFromTwips(0, 0, 6000, 3700).size());

    auto* options = placeTwips(new QGroupBox(QStringLiteral("选项")), this, QStringLiteral("Frame1"), 120, 120, 2640, 900);
    label(options, QStringLiteral("库房:"), 120, 380, 600, 300);
    cbo = placeTwips(conditionBox(options, "cbo", true, Split::Code), options, QString(), 720, 330, 1800, 330);
    chooseOnly(cbo);
    auto* period = placeTwips(new QGroupBox(QStringLiteral("进货时间")), this, QStringLiteral("Frame2"), 2880, 120, 3000, 1300);
    label(period, QStringLiteral("时间起:"), 120, 330, 700, 300);
    dtpTimeStart = placeTwips(periodPicker(period, "dtpTimeStart", QDateTime(QDate(2002, 1, 1), QTime(8, 0))), period,
                              QString(), 840, 280, 2040, 330);
    label(period, QStringLiteral("至:"), 120, 830, 700, 300);
    dtpEnd = placeTwips(periodPicker(period, "dtpEnd", now().addDays(1)), period, QString(), 840, 780, 2040, 330);
    cek0 = placeTwips(new QCheckBox(QStringLiteral("库存报表中不显示库存数为0的货品")), this, QStringLiteral("cek0"), 120,
                      1600, 5700, 330);
    cmdKC = placeTwips(commandButton(this, "cmdKC", QStringLiteral("库存明细 &O")), this, QString(), 120, 2400, 1800, 480);
    cmdRptKuCun = placeTwips(commandButton(this, "cmdRptKuCun", QStringLiteral("库存报表 &R")), this, QString(), 2100, 2400, 1800, 480);
    cmdFenLei = placeTwips(commandButton(this, "cmdFenLei", QStringLiteral("分类统计 &C")), this, QString(), 4080, 2400, 1800, 480);
    cmdRptKuCun->setDefault(true);

    cbo->addItem(QStringLiteral("所有库房"));
    KFCboFill(cbo);
    // Clears the entry that became current during filling, so the window opens with no warehouse
    // chosen.
    cbo->setEditText(QString());
    connect(cmdKC, &QPushButton::clicked, this, &fRptKuCun::cmdKC_Click);
    connect(cmdRptKuCun, &QPushButton::clicked, this, &fRptKuCun::cmdRptKuCun_Click);
    connect(cmdFenLei, &QPushButton::clicked, this, &fRptKuCun::KuCunTongJi);
}

// Read anew at each click, so a report follows what the window shows at that moment. The handlers
// call CboSplit first, because the warehouse text goes in as it stands.
StockConditions fRptKuCun::conditions() const {
    return {cbo->currentText(), dtpTimeStart->dateTime(), dtpEnd->dateTime(), cek0->isChecked()};
}

void fRptKuCun::keyPressEvent(QKeyEvent* event) {
    // QDialog would close on Escape, so the plain key is caught before the base class sees it;
    // with a modifier held it is passed on. click() respects the button's state: were cmdFenLei
    // disabled, the key would do nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdFenLei->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void fRptKuCun::cmdKC_Click() {
    CboSplit(cbo, false);
    const SqlQuery q = stockListQuery(conditions());
    ShowQuery(q.sql, QStringLiteral("库存货品"), q.params);
}

void fRptKuCun::cmdRptKuCun_Click() {
    CboSplit(cbo, false);
    if (!g_db) return;
    // Override cursors form a stack, so each set needs its own restore. The error callback lifts
    // the wait cursor while the question is open and puts it back before the report continues,
    // which leaves exactly one for the restore after the try block.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays empty if stockTable throws, and the preview is then skipped.
    std::optional<PrintedTable> t;
    try {
        t = stockTable(*g_db, conditions(), [](const std::exception& e) {
            QGuiApplication::restoreOverrideCursor();
            const bool goOn = askGoOn(e);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return goOn;
        });
    } catch (...) {
    }
    // Comes before the preview, so the wait cursor does not stay over the preview.
    QGuiApplication::restoreOverrideCursor();
    if (t) preview(std::move(*t), QStringLiteral("货品库存表"));
}

void fRptKuCun::KuCunTongJi() {
    CboSplit(cbo, false);
    if (!g_db) return;
    // The two callbacks answer in opposite senses. The first asks whether to stop because a
    // category code was not found, so Yes returns true for stopping; askGoOn returns true for
    // continuing.
    CategoryRun run = stockByCategory(
        *g_db, conditions(),
        [](const QString& code) {
            return prompter().msgBox(QStringLiteral("该操作由于 找不到货品分类为'") + code
                                         + QStringLiteral("' ,中止统计吗?(您可以重新录入此货品分类分类资料并重试!)"),
                                     Buttons::YesNo, Icon::Question) == Answer::Yes;
        },
        askGoOn);
    // Two ends lead to something on screen: a message or the preview. With another value of
    // run.end the click finishes silently, and run.table is not used.
    if (run.end == CategoryRun::End::NoCategories)
        prompter().msgBox(QStringLiteral("没有货品名录资料！"), Buttons::OK, Icon::Exclamation);
    else if (run.end == CategoryRun::End::Printed)
        preview(std::move(run.table), QStringLiteral("库存货值分类统计"));
}

fRptKuCun* showRptKuCun() {
    static QPointer<fRptKuCun> w;
    return showOne(w, [] { return new fRptKuCun(mainWindowOrNull()); });
}

}  // namespace jxc
