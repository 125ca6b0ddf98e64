// The master-data form as the units and partner windows use it: states,
// saving with its checks, deleting, the duplicate question and locating.
#include "common/fFind.h"
#include "data/Hooks.h"
#include "masterdata/PartnerForms.h"
#include "masterdata/fZLDanWei.h"
#include "platform/Value.h"
#include "tests/masterdata/MasterFixture.h"
#include "tests/support/FilterDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using namespace jxc;
using jxc::test::filterContains;
using jxc::test::MasterFixture;

namespace {

using MasterFormTest = MasterFixture;

// Drives the units, customer and supplier windows through their buttons and keys, then checks the
// boxes, the prompter's messages and the rows in g_db. Rows are inserted with plain SQL before a
// window is built, so that it finds them when it opens; a test that changes the table behind an
// open window presses cmdAll to have it read again. Answers to questions are queued in the
// prompter before the click that asks them. The presses that confirm go to the same button that
// began the work: cmdNew for an added record, cmdEdit for a changed one.
void addUnits(const QStringList& names) {
    for (const QString& n : names) g_db->execute(QStringLiteral("INSERT INTO 计量单位 (名称) VALUES (?)"), {n});
}

// The values are bound as parameters, so a name such as O'Brien needs no doubled apostrophe here.
void addCustomer(const QString& code, const QString& name) {
    g_db->execute(QStringLiteral("INSERT INTO 分销客户 (编号, 名称) VALUES (?, ?)"), {code, name});
}

// What the state table says of one state.
struct StateRow {
    const char* state;
    bool rows;                                 // the table has records
    std::function<void(MasterForm&)> enter;    // from the browse state
    // The captions show which of the two buttons confirms: 确定 stands on cmdNew while adding and on
    // cmdEdit while editing.
    QString newCaption;
    // cancelOn is true in the adding row alone; an edit is not left through cmdCancel.
    bool newOn, cancelOn;
    QString editCaption;
    // rowCommandsOn stands for the delete, find, locate, list and print buttons together. cmdAll
    // and cmdPreview have flags of their own because they part from that group: cmdAll stays on
    // with no rows, and cmdPreview stays on while adding and editing.
    bool editOn, rowCommandsOn, allOn, previewOn, inputsOn, dtaOn;
    QString dtaCaption;
};

// Each row is run against both windows, with a new window every time, so no state carries over
// from the row before.
TEST_F(MasterFormTest, StateTableSetsButtonsBoxesAndCaption) {
    const QString kNew = QStringLiteral("新增 &N"), kEdit = QStringLiteral("修改 &E"), kOk = QStringLiteral("确定 &O");
    const auto browse = [](MasterForm&) {};
    const auto adding = [](MasterForm& w) { w.cmdNew->click(); };
    const auto editing = [](MasterForm& w) { w.cmdEdit->click(); };
    const StateRow table[] = {
        {"browse, rows", true, browse, kNew, true, false, kEdit, true, true, true, true, false, true,
         QStringLiteral("共有:2 条记录; 第 1 条")},
        {"browse, no rows", false, browse, kNew, true, false, kEdit, false, false, true, false, false, true,
         QStringLiteral("无记录")},
        {"adding", true, adding, kOk, true, true, kEdit, false, false, false, true, true, false,
         QStringLiteral("正在增加记录...")},
        {"editing", true, editing, kNew, false, false, kOk, true, false, false, true, true, false,
         QStringLiteral("正在修改记录...")},
    };
    // The units window has the template's buttons; the customer window adds 统计单,
    // which follows the rows like 删除.
    for (const bool partner : {false, true}) {
        for (const StateRow& row : table) {
            SCOPED_TRACE(std::string(partner ? "customers, " : "units, ") + row.state);
            // The previous pass may have left its records, and the captions count them, so both
            // tables start empty.
            exec(QStringLiteral("DELETE FROM 计量单位"));
            exec(QStringLiteral("DELETE FROM 分销客户"));
            if (row.rows) {
                addUnits({"箱", "盒"});
                addCustomer("101", "甲");
                addCustomer("102", "乙");
            }
            std::unique_ptr<MasterForm> w;
            QList<QPushButton*> rowCommands;
            QList<QWidget*> inputs;
            if (partner) {
                // The typed pointer is kept beside the owning one because the boxes and
                // cmdfukuandan are reached through the derived class.
                auto* k = new fZLKeHu;
                w.reset(k);
                rowCommands = {k->cmdfukuandan};
                inputs = {k->txtBanHao, k->txtMingCheng, k->txtTel, k->txtMony, k->txtConnec, k->txtAddress,
                          k->txtBeiZhu};
            } else {
                auto* u = new fZLDanWei;
                w.reset(u);
                inputs = {u->txtMingCheng, u->txtBeiZhu};
            }
            // These five buttons are reached through MasterForm, so they are added for both
            // windows.
            rowCommands << w->cmdDelete << w->cmdFind << w->cmdFindBanHao << w->cmdList << w->cmdPrint;
            row.enter(*w);

            EXPECT_EQ(w->cmdNew->text(), row.newCaption);
            EXPECT_EQ(w->cmdNew->isEnabled(), row.newOn);
            EXPECT_EQ(w->cmdCancel->isEnabled(), row.cancelOn);
            EXPECT_EQ(w->cmdEdit->text(), row.editCaption);
            EXPECT_EQ(w->cmdEdit->isEnabled(), row.editOn);
            for (QPushButton* b : rowCommands) EXPECT_EQ(b->isEnabled(), row.rowCommandsOn) << b->objectName().toStdString();
            EXPECT_EQ(w->cmdAll->isEnabled(), row.allOn);
            EXPECT_EQ(w->cmdPreview->isEnabled(), row.previewOn);
            for (QWidget* i : inputs) EXPECT_EQ(i->isEnabled(), row.inputsOn) << i->objectName().toStdString();
            EXPECT_EQ(w->dta->isEnabled(), row.dtaOn);
            EXPECT_EQ(w->dta->caption(), row.dtaCaption);
            // bEdit goes with the input boxes when a state is entered. It can drop later while the
            // mode stays, as the duplicate test shows after a refused save.
            EXPECT_EQ(w->bEdit, row.inputsOn);
        }
    }
}

// A new unit: an empty name stops on the name, the remark stops once, the
// third press saves. The presses are Enter keys in the boxes (新增 is the
// default button).
TEST_F(MasterFormTest, NewUnitIsSavedByTheThirdEnterAfterTheChecks) {
    addUnits({"箱"});
    fZLDanWei w;
    activate(w);
    w.cmdNew->click();
    ASSERT_EQ(w.mode(), MasterForm::Adding);
    EXPECT_TRUE(w.txtMingCheng->text().isEmpty());

    // With the name empty, Return stops before anything is stored, and the remark's single stop is
    // not used up: it still comes at the next press.
    QTest::keyClick(w.txtMingCheng, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtMingCheng);
    EXPECT_EQ(count("计量单位"), 1);

    w.txtMingCheng->setText(QStringLiteral("盒"));
    w.txtBeiZhu->setText(QStringLiteral("纸盒"));
    QTest::keyClick(w.txtMingCheng, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtBeiZhu);
    // The stop selects the whole remark, so that typing would replace it.
    EXPECT_EQ(w.txtBeiZhu->selectedText(), QStringLiteral("纸盒"));
    EXPECT_EQ(count("计量单位"), 1);

    QTest::keyClick(w.txtBeiZhu, Qt::Key_Return);
    EXPECT_EQ(count("计量单位"), 2);
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    // After the save the window stays on the new record, the second of two, instead of going back
    // to the first.
    EXPECT_EQ(w.dta->caption(), QStringLiteral("共有:2 条记录; 第 2 条"));
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("盒"));
    EXPECT_EQ(w.recordset()->text("备注"), QStringLiteral("纸盒"));

    // The marks were cleared: the next new unit stops on the remark again.
    w.cmdNew->click();
    w.txtMingCheng->setText(QStringLiteral("袋"));
    w.cmdNew->click();
    EXPECT_EQ(QApplication::focusWidget(), w.txtBeiZhu);
    // The count is still 2 because 袋 is only pending; Escape then drops it.
    EXPECT_EQ(count("计量单位"), 2);
    QTest::keyClick(w.txtBeiZhu, Qt::Key_Escape);  // 取消
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    // Cancelling goes back to the record shown before the add, which was 盒.
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("盒"));
}

// A partner with code and name: the presses stop on 电话, 发生金额 (its text
// replaced by its leading number), 联系人 and 地址; the fifth saves.
TEST_F(MasterFormTest, NewPartnerWalksTheConfirmationsAndNormalisesTheAmount) {
    // typed is what goes into the amount box, and atStop is the text the box must hold once the
    // presses have passed it.
    struct Case {
        bool customer;
        QString typed, atStop;
    };
    // An empty amount becomes 0. Text after the leading number is dropped, so 12abc gives 12. In
    // the last case the leading blank and 元 go, and 12.50 is written back as 12.5.
    for (const Case& c : {Case{true, "", "0"}, Case{false, "12abc", "12"}, Case{false, " 12.50元", "12.5"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        std::unique_ptr<PartnerForm> w;
        if (c.customer) w.reset(new fZLKeHu);
        else w.reset(new fZLGHS);
        const QString table = c.customer ? "分销客户" : "供货单位";
        activate(*w);
        w->cmdNew->click();
        w->txtBanHao->setText("101");
        // The apostrophe checks that the save copes with a quote in the name; the query below has
        // to double it because it is written into the SQL text.
        w->txtMingCheng->setText("O'Neil");
        w->txtMony->setText(c.typed);
        // Nothing may be stored during these four presses, so the count is checked at each stop
        // and not just at the end.
        for (QLineEdit* stop : {w->txtTel, w->txtMony, w->txtConnec, w->txtAddress}) {
            w->cmdNew->click();
            EXPECT_EQ(QApplication::focusWidget(), stop) << stop->objectName().toStdString();
            EXPECT_EQ(count(table), 0);
        }
        EXPECT_EQ(w->txtMony->text(), c.atStop);
        w->cmdNew->click();
        EXPECT_EQ(w->mode(), MasterForm::Browse);
        // The stored number is compared with the normalised text, so the box and the table have to
        // agree.
        EXPECT_EQ(g_db->scalar("SELECT 发生金额 FROM \"" + table + "\" WHERE 名称 = 'O''Neil'").toDouble(),
                  c.atStop.toDouble());
        // The next case may use the same table and the code 101 again, and it expects a count of 0
        // at its stops.
        exec("DELETE FROM \"" + table + "\"");
    }
}

// A 发生金额 beyond the running amount's bound (where the stored amount
// would no longer come back to the cent) is refused at 确定 with a message and
// the box keeps the focus; nothing is stored. The largest amount is stored
// and read back to the cent.
TEST_F(MasterFormTest, APartnersAmountBeyondItsBoundIsRefused) {
    // The typed amounts cover the bound itself, a value that reaches it only by rounding, the
    // negative bound, a far larger number, and 400 nines, which exceed the range of a double
    // (about 1.8e308). They must all give this one message.
    const QString refusal = "发生金额超出范围（金额的绝对值必须小于 10000000000000），请重新输入!";
    for (bool customer : {true, false}) {
        // 9999999999999.999 is stored as 10000000000000.00.
        for (const QString& typed : {QString("10000000000000"), QString("9999999999999.999"), QString("-10000000000000"),
                                     QString("922337203685477"), QString("9").repeated(400)}) {
            if (customer && typed.startsWith('-')) continue;  // the customer box takes no minus sign
            // The trace shows just the first 20 characters, which keeps the 400 nines out of the
            // failure text.
            SCOPED_TRACE((QString(customer ? "customer " : "supplier ") + typed.left(20)).toStdString());
            std::unique_ptr<PartnerForm> w;
            if (customer) w.reset(new fZLKeHu);
            else w.reset(new fZLGHS);
            const QString table = customer ? "分销客户" : "供货单位";
            activate(*w);
            w->cmdNew->click();
            w->txtBanHao->setText("101");
            w->txtMingCheng->setText("甲商店");
            w->txtMony->setText(typed);
            // Presses until the first message appears, so the test does not depend on how many
            // boxes stop before the check. The limit of eight ends the loop if no message comes.
            for (int press = 0; press < 8 && p.count() == 0; ++press) w->cmdNew->click();
            EXPECT_EQ(p.messages(), QStringList(refusal));
            EXPECT_EQ(QApplication::focusWidget(), w->txtMony);
            EXPECT_EQ(w->mode(), MasterForm::Adding);
            EXPECT_EQ(count(table), 0);
            // The same pending record is carried on with an amount one cent below the bound; the
            // code and name typed before the refusal are still in place.
            w->txtMony->setText("9999999999999.99");
            for (int press = 0; press < 8 && w->mode() != MasterForm::Browse; ++press) w->cmdNew->click();
            // The count is still 1, so the accepted amount brought no second message.
            EXPECT_EQ(p.count(), 1);
            // Doubles just below 10000000000000 lie about 0.002 apart, so the cent survives
            // storage. The comparison is made on text with two decimals, not on the raw number.
            EXPECT_EQ(Format(g_db->scalar("SELECT 发生金额 FROM \"" + table + "\"").toDouble(), "0.00"),
                      "9999999999999.99");
            exec("DELETE FROM \"" + table + "\"");
            // The press loop runs only while the prompter's count is 0, so a message left over
            // would end it at once in the next case.
            p.clear();
        }
    }
}

// Types text key by key, as a keyboard or input method delivers it.
void type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        // Only digits carry a real key code. Other characters arrive as Key_unknown with their
        // text, so a filter can tell them apart by the text alone.
        QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier,
                        QString(c));
        // sendEvent delivers the key directly and returns when it has been handled, so neither
        // window has to be shown or active.
        QApplication::sendEvent(w, &press);
    }
}

TEST_F(MasterFormTest, AmountKeyFilterOnlyInTheCustomerWindow) {
    fZLKeHu customer;
    fZLGHS supplier;
    for (PartnerForm* w : {static_cast<PartnerForm*>(&customer), static_cast<PartnerForm*>(&supplier)}) {
        // The boxes are disabled in the browse state, and a disabled widget ignores key events, so
        // the box is enabled by hand.
        w->txtMony->setEnabled(true);
        type(w->txtMony, QStringLiteral("1a-2。5"));
    }
    // The customer box drops the letter and the minus sign and turns the full-width stop into a
    // point, which leaves 12.5. The supplier box keeps all six characters as typed.
    EXPECT_EQ(customer.txtMony->text(), QStringLiteral("12.5"));
    EXPECT_EQ(supplier.txtMony->text(), QStringLiteral("1a-2。5"));
}

TEST_F(MasterFormTest, DeletingTheLastRecordShowsTheFirstAndTheOnlyLeavesNoRecords) {
    addUnits({"箱", "盒", "袋"});
    fZLDanWei w;
    // The first and last names are read from the window, so the test does not rely on the order in
    // which the units come.
    const QString first = w.txtMingCheng->text();
    w.dta->data().moveLast();
    const QString last = w.txtMingCheng->text();
    ASSERT_NE(first, last);

    p.answer(Answer::No);
    w.cmdDelete->click();
    EXPECT_EQ(p.last().text, QStringLiteral("是否真的删除 '") + last + "'");
    EXPECT_EQ(p.last().buttons, Buttons::YesNo);
    EXPECT_EQ(p.last().icon, Icon::Exclamation);
    // The second button, No, is the default, so a hasty Enter does not delete.
    EXPECT_EQ(p.last().defaultButton, 2);
    EXPECT_EQ(count("计量单位"), 3);

    p.answer(Answer::Yes);
    w.cmdDelete->click();
    EXPECT_EQ(count("计量单位"), 2);
    // Three units tell the cases apart: after the last one goes, the window shows the first and
    // not the one before it.
    EXPECT_EQ(w.txtMingCheng->text(), first);
    EXPECT_EQ(w.dta->caption(), QStringLiteral("共有:2 条记录; 第 1 条"));

    exec(QStringLiteral("DELETE FROM 计量单位 WHERE 名称 <> ?"), {first});
    // The rows were removed behind the window's back, so it must read the table again before the
    // delete can be that of its only record.
    w.cmdAll->click();
    p.answer(Answer::Yes);
    w.cmdDelete->click();
    EXPECT_EQ(count("计量单位"), 0);
    EXPECT_EQ(w.dta->caption(), QStringLiteral("无记录"));
    // With no record left the boxes are emptied, and adding is still possible while editing and
    // deleting are not.
    EXPECT_TRUE(w.txtMingCheng->text().isEmpty());
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_TRUE(w.cmdNew->isEnabled());
}

// A duplicate refused when an edit is saved asks whether to cancel; a new
// duplicate is reported and stays pending.
TEST_F(MasterFormTest, DuplicateOnSaveAsksToCancelTheEdit) {
    addUnits({"箱", "盒"});
    fZLDanWei w;
    // The window must stand on 箱 for the edit to turn it into a second 盒.
    ASSERT_TRUE(w.FindBanHao(QStringLiteral("箱")));
    w.cmdEdit->click();
    w.txtMingCheng->setText(QStringLiteral("盒"));
    p.answer(Answer::No);
    // An edit of a unit reaches the save at the first press; the stop on the remark belongs to
    // adding.
    w.cmdEdit->click();
    EXPECT_EQ(p.last().text, QStringLiteral("重复的编号或名称，取消更新吗？"));
    EXPECT_EQ(p.last().buttons, Buttons::YesNo);
    EXPECT_EQ(p.last().icon, Icon::None);
    EXPECT_EQ(p.last().defaultButton, 1);
    EXPECT_EQ(w.mode(), MasterForm::Editing);
    // No keeps the window in Editing, yet bEdit has been cleared. After a refused save, mode() is
    // what tells whether an edit is still open.
    EXPECT_FALSE(w.bEdit);

    p.answer(Answer::Yes);
    // The name is still 盒, so the second press meets the same refusal; Yes gives up the edit and
    // brings 箱 back.
    w.cmdEdit->click();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("箱"));
    EXPECT_EQ(g_db->scalar("SELECT COUNT(*) FROM 计量单位 WHERE 名称 = '箱'").toInt(), 1);

    // Adding a duplicate: the reporter's message, the record stays pending.
    w.cmdNew->click();
    w.txtMingCheng->setText(QStringLiteral("箱"));
    w.cmdNew->click();  // stops on the remark
    w.cmdNew->click();
    EXPECT_TRUE(p.lastText().startsWith(QStringLiteral("错误号：3022")));
    EXPECT_EQ(w.mode(), MasterForm::Adding);
    w.txtMingCheng->setText(QStringLiteral("袋"));
    // One press is enough here. The remark already had its stop in this add, and the refused save
    // did not set it up again.
    w.cmdNew->click();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(count("计量单位"), 3);
}


// The third name, 第10号店, contains the code of the first customer, and two names contain O'Brien,
// so a wrong order of search or a badly quoted text lands on another record.
TEST_F(MasterFormTest, FindBanHaoTakesApostrophesLiterallyAndSearchesOnlyTheFilterResult) {
    addCustomer("10", "华联商行");
    addCustomer("A'1", "O'Brien 百货");
    addCustomer("20", "第10号店");
    addCustomer("30", "O'Brien 超市");
    fZLKeHu w;

    EXPECT_TRUE(w.FindBanHao(QStringLiteral("a'1")));  // the code, letter case aside
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("O'Brien 百货"));
    EXPECT_TRUE(w.FindBanHao(QStringLiteral("10")));  // the code before a name containing it
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("华联商行"));
    // Part of a name is enough in this window, and the apostrophe may come first in the searched
    // text.
    EXPECT_TRUE(w.FindBanHao(QStringLiteral("'Brien 超")));
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("30"));
    const QString caption = w.dta->caption();
    // The percent sign is an ordinary character here and not a wildcard. No code or name contains
    // it, so the search fails and leaves record and caption as they were.
    EXPECT_FALSE(w.FindBanHao(QStringLiteral("%")));
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("30"));
    EXPECT_EQ(w.dta->caption(), caption);

    // 定位 asks; an empty answer changes nothing.
    p.answerText(QString());
    w.cmdFindBanHao->click();
    EXPECT_EQ(p.last().text, QStringLiteral("输入要查找的编号或名称:"));
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("30"));

    filterContains(QStringLiteral("名称"), QStringLiteral("O'Brien"));
    w.cmdFind->click();
    ASSERT_EQ(w.findCaption(), QStringLiteral("查询结果:"));
    EXPECT_EQ(w.dta->caption(), QStringLiteral("查询结果:共有:2 条记录; 第 1 条"));
    // Code 10 and 华联商行 are still in the table but not among the two filtered records, so both
    // searches must fail.
    EXPECT_FALSE(w.FindBanHao(QStringLiteral("10")));
    EXPECT_FALSE(w.FindBanHao(QStringLiteral("华联")));
    EXPECT_TRUE(w.FindBanHao(QStringLiteral("超市")));
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("30"));

    // 新增 drops the filter first.
    w.cmdNew->click();
    EXPECT_TRUE(w.findCaption().isEmpty());
    EXPECT_EQ(w.recordset()->recordCount(), 4);
    w.cmdCancel->click();
    // Cancelling does not bring the filter back: the caption counts all four customers again and
    // has lost its 查询结果 prefix.
    EXPECT_EQ(w.dta->caption(), QStringLiteral("共有:4 条记录; 第 1 条"));
}

TEST_F(MasterFormTest, UnitsAreLocatedByTheWholeNameOnly) {
    // 小盒 contains 盒, so a search by part of the name could stop on the wrong unit.
    addUnits({"小盒", "盒"});
    fZLDanWei w;
    EXPECT_TRUE(w.FindBanHao(QStringLiteral("盒")));
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("盒"));
    // 小 is only part of a name. The failed search leaves the window on 盒.
    EXPECT_FALSE(w.FindBanHao(QStringLiteral("小")));
    EXPECT_EQ(w.txtMingCheng->text(), QStringLiteral("盒"));
}

}  // namespace

// 统计单 selects the partner's documents by its exact name, apostrophe and all.
TEST_F(MasterFormTest, StatisticsCountOnlyThePartnersDocuments) {
    // The second supplier's name begins with the first one's. A match by prefix or by part would
    // add the 200 of RK2 to the 100 of RK1.
    g_db->execScript(R"(
        INSERT INTO Prod_Dept(编号, 名称) VALUES('A', '西药');
        INSERT INTO 货品名录(编号, 名称) VALUES('A001', '阿莫西林');
        INSERT INTO 供货单位(编号, 名称) VALUES('G1', 'O''Neil');
        INSERT INTO 供货单位(编号, 名称) VALUES('G2', 'O''Neil药业');
        INSERT INTO 分销客户(编号, 名称) VALUES('C1', '甲');
        INSERT INTO 入库资料(单号, 日期, 供货商) VALUES('RK1', '2024-03-05 00:00:00', 'O''Neil');
        INSERT INTO 入库资料(单号, 日期, 供货商) VALUES('RK2', '2024-03-06 00:00:00', 'O''Neil药业');
        INSERT INTO 入库货品(单号, 编号, 名称, 进价合计, 售价合计, 进销差价) VALUES('RK1', 'A001', '阿莫西林', 100, 130, 30);
        INSERT INTO 入库货品(单号, 编号, 名称, 进价合计, 售价合计, 进销差价) VALUES('RK2', 'A001', '阿莫西林', 200, 260, 60);
    )");
    QString title;
    // The hook takes the place of the printing and keeps just the title. It holds a reference to a
    // local variable, so it is reset before the test ends.
    hookPrintTable = [&](bool, const QStringList&, ReportCells, const QString& t, int) { title = t; };
    {
        fZLGHS w;
        ASSERT_TRUE(w.FindBanHao("G1"));
        w.cmdfukuandan->click();
        EXPECT_EQ(title, QStringLiteral("供货单位入库货品分类统计"));
        // 100 is the amount of RK1 alone; a sum of 300 would mean that the other supplier's
        // document was counted too.
        EXPECT_EQ(colPrintValues.value("进价合计").toDouble(), 100.0);
        EXPECT_EQ(colPrintValues.value("供货单位").toString(), QStringLiteral("O'Neil"));
    }
    {
        fZLKeHu w;
        w.cmdfukuandan->click();
        // The customer has no documents, so a message comes in place of a report.
        EXPECT_EQ(p.lastText(), QStringLiteral("无单据，不能统计金额！"));
    }
    hookPrintTable = nullptr;
}
