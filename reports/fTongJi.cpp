/*
 * Searches for the sheets of one kind, counts them and prints or previews them. cmdFind_Click
 * stores the rows in result_, and print() lends them to the printing class. The print buttons open
 * only after a search that found rows, and changing a condition calls reset(), which closes them
 * until the next search. The definition found for the code supplies the captions, the order items
 * and the settings tab.
 */
#include "reports/fTongJi.h"

#include "common/CommandButton.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "printing/TblPrint.h"
#include "reports/ReportWidgets.h"
#include "reports/fSaleSetup.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace jxc {

using namespace reports;

// Qt::Window makes this a window of its own even with a parent, which still owns it. def_ is set
// in the initialiser list because the whole body reads it.
fTongJi::fTongJi(int code, QWidget* parent) : QWidget(parent, Qt::Window), def_(sheetWindowDef(code)) {
    setObjectName(def_.windowName);
    setWindowTitle(def_.caption);
    setFixedSize(rectFromTwips(0, 0, 7500, 4700).size());
    const auto onChange = [this] { reset(); };

    auto* options = placeTwips(new QGroupBox(QStringLiteral("条件选项")), this, QStringLiteral("FraOptions"), 120, 120, 3600, 1900);
    label(options, def_.partnerLabel, 120, 330, 1000, 300);
    // Code 400 lists warehouses in this box, so it splits by code like the warehouse box below;
    // the other codes list partners and split by name.
    cboOptions = placeTwips(conditionBox(options, "cboOptions", code != 400, code == 400 ? Split::Code : Split::Name, onChange),
                            options, QString(), 1140, 280, 2300, 330);
    label(options, def_.personLabel, 120, 830, 1000, 300);
    cboZhiDan = placeTwips(conditionBox(options, "cboZhiDan", false, Split::None, onChange), options, QString(), 1140, 780, 2300, 330);
    label(options, def_.warehouseLabel, 120, 1330, 1000, 300);
    cbo = placeTwips(conditionBox(options, "cbo", false, Split::Code, onChange), options, QString(), 1140, 1280, 2300, 330);

    auto* period = placeTwips(new QGroupBox(def_.periodFrame), this, QStringLiteral("FraTime"), 3840, 120, 3540, 1300);
    label(period, QStringLiteral("时间起:"), 120, 330, 700, 300);
    dtpTimeStart = placeTwips(periodPicker(period, "dtpTimeStart", QDateTime(QDate(2002, 1, 1), QTime(8, 0))), period,
                              QString(), 840, 280, 2580, 330);
    label(period, QStringLiteral("至:"), 120, 830, 700, 300);
    dtpEnd = placeTwips(periodPicker(period, "dtpEnd", now().addDays(1)), period, QString(), 840, 780, 2580, 330);

    auto* order = placeTwips(new QGroupBox(QStringLiteral("排序按")), this, QStringLiteral("FraOrder"), 3840, 1480, 3540, 720);
    cboOrderBy = placeTwips(new QComboBox, order, QStringLiteral("cboOrderBy"), 120, 280, 3300, 330);
    cboOrderBy->addItems(def_.orderItems);
    cboOrderBy->setCurrentIndex(-1);

    // The buttons are created before the boxes are filled. Filling can run onChange, and reset()
    // uses all three of these pointers.
    cmdFind = placeTwips(commandButton(this, "cmdFind", def_.findCaption), this, QString(), 120, 2880, 1560, 420);
    cmdPreview = placeTwips(commandButton(this, "cmdPreview", QStringLiteral("预览统计单")), this, QString(), 1800, 2880, 1560, 420);
    cmdPrint = placeTwips(commandButton(this, "cmdPrint", QStringLiteral("打印统计单")), this, QString(), 3480, 2880, 1560, 420);
    cmdSaleSetup = placeTwips(commandButton(this, "cmdSaleSetup", QStringLiteral("设置单据内容")), this, QString(), 5160, 2880, 2220, 420);
    lblResult = label(this, QStringLiteral("查询结果："), 120, 2300, 7200, 300);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    label(this, QStringLiteral("  请选择客户，时间等查询条件，单击查询销售单，然后再打印或预览。"), 120, 3500, 7260, 600)
        ->setWordWrap(true);
    cmdPreview->setEnabled(false);
    cmdPrint->setEnabled(false);

    // Load: the "all" items first, then the rows.
    cboOptions->addItem(def_.partnerAll);
    // Code 200 takes its partners from g_rsKeHu; a code other than 200 and 400 takes them from
    // g_rsGHS. A null pointer leaves the "all" entry alone.
    if (code == 400) KFCboFill(cboOptions);
    else if (auto* rs = code == 200 ? g_rsKeHu.get() : g_rsGHS.get()) BanHaoCboFill(cboOptions, *rs);
    cboZhiDan->addItem(QStringLiteral("所有操作员"));
    fillOperators(cboZhiDan);
    cbo->addItem(QStringLiteral("所有库房"));
    KFCboFill(cbo);
    for (QComboBox* box : {cboOptions, cboZhiDan, cbo}) box->setEditText(QString());

    // Connected after the starting order and dates are set, so those first values do not count as
    // changes.
    connect(cboOrderBy, &QComboBox::currentIndexChanged, this, onChange);
    connect(dtpTimeStart, &QDateTimeEdit::dateTimeChanged, this, onChange);
    connect(dtpEnd, &QDateTimeEdit::dateTimeChanged, this, onChange);
    connect(cmdFind, &QPushButton::clicked, this, &fTongJi::cmdFind_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fTongJi::cmdPrint_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &fTongJi::cmdPreview_Click);
    connect(cmdSaleSetup, &QPushButton::clicked, this, &fTongJi::cmdSaleSetup_Click);
}

SheetConditions fTongJi::conditions() const {
    return {def_.code,         cboOptions->currentText(),  cboZhiDan->currentText(), cbo->currentText(),
            dtpTimeStart->dateTime(), dtpEnd->dateTime(), cboOrderBy->currentText()};
}

// result_ is left alone: with both print buttons disabled its rows cannot be printed by a click,
// and the next search replaces them.
void fTongJi::reset() {
    cmdFind->setEnabled(true);
    cmdPreview->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void fTongJi::cmdFind_Click() {
    const SqlQuery q = sheetQuery(conditions());
    try {
        // A missing database is thrown as an error so that it takes the same way out as a failing
        // query: rows emptied, count set to 0, message shown.
        if (!g_db) throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
        Statement st = g_db->prepare(q.sql);
        st.bindAll(q.params);
        result_ = SheetRows::read(st);
    } catch (const std::exception& e) {
        // Never the old rows under the new conditions.
        result_ = SheetRows{};
        lblResult->setText(QStringLiteral("查询结果共：0 张单据！"));
        reset();
        ShowErr(e, false);
        return;
    }
    lblResult->setText(QStringLiteral("查询结果共：%1 张单据！").arg(result_.count()));
    // With 3 sheets found, both print buttons open and the search button closes until a condition
    // changes. With 0 found, printing stays closed and the search can be repeated.
    const bool rows = result_.count() > 0;
    cmdPrint->setEnabled(rows);
    cmdPreview->setEnabled(rows);
    if (rows) cmdFind->setEnabled(false);
}

void fTongJi::print(bool preview) {
    try {
        // Declared before p, so it is destroyed after it and the rows stay lent for the whole life
        // of the printing object. It receives the address of result_, not the rows themselves.
        ScopedSheet sheet(&result_);  // this window's rows, whatever another window queried
        TblPrint p;
        // The code doubles as the print mode and has to be set before doSetup() or doPrint() runs.
        p.iPrintMode = def_.code;
        if (preview) p.doSetup();
        else p.doPrint();  // reports its own failures
    } catch (...) {
        // a failure while starting the print or the preview ends the click
    }
}

void fTongJi::cmdPrint_Click() { print(false); }
void fTongJi::cmdPreview_Click() { print(true); }

void fTongJi::cmdSaleSetup_Click() {
    // Lives on the stack and is gone when the click ends, so the parent never gets to delete it.
    // Without a main window this window serves as the parent.
    fSaleSetup dialog(mainWindowOrNull() ? mainWindowOrNull() : this);
    // The dialog's constructor has already loaded tab 0, so only a later tab needs selecting. That
    // passes through tabChanged, which writes the first section back before loading the wanted
    // one.
    if (def_.settingsTab > 0) dialog.selectTab(def_.settingsTab);
    dialog.exec();
}

fTongJi* showTongJi(int code) {
    static QPointer<fTongJi> windows[3];
    // Code 200 uses slot 0, code 300 slot 1 and any other code slot 2. A further code would need a
    // slot of its own, or it would bring up the window of code 400.
    return showOne(windows[code == 200 ? 0 : code == 300 ? 1 : 2], [code] { return new fTongJi(code, mainWindowOrNull()); });
}

}  // namespace jxc
