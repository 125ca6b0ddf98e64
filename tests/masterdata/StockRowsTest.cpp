// The stock rows window: loading, 修改 with the batch number carried into the
// document lines of the row's warehouse in one transaction, the purge of rows
// of zero quantity, the lists it shows, locating, and its use as the sales
// window's batch picker.
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/fFind.h"
#include "data/Hooks.h"
#include "masterdata/BatchPicker.h"
#include "masterdata/fCHKc.h"
#include "platform/Clock.h"
#include "tests/masterdata/MasterFixture.h"
#include "tests/support/FilterDialog.h"

using namespace jxc;
using jxc::test::filterContains;

namespace {

const QString kOk = QStringLiteral("确定 &O");
const QString kEdit = QStringLiteral("修改 &E");

class StockRowsTest : public test::MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        g_ws.setDatabase(g_db);
        for (const auto& [code, name] : {std::pair{"G1", "阿莫西林胶囊"}, {"G2", "阿司匹林"}, {"G3", "维生素C"}})
            exec("INSERT INTO 货品名录 (编号, 名称) VALUES (?, ?)", {code, name});
        addStock("01", "G1", "A1", 5, "2024-03-01", {{"进价", 1.5}, {"售价", 2.25}, {"零售价", 3}});
        addStock("02", "G1", "A1", 0, "2023-01-10");
        addStock("01", "G2", "B1", 0, "2022-05-01");
        addStock("01", "G3", "C1", 7, "2024-03-01");
        hookShowQuery = [this](std::unique_ptr<Recordset> rs, const QString& title) {
            listed = std::move(rs);
            listTitle = title;
        };
    }
    void TearDown() override {
        hookShowQuery = nullptr;
        hookCheckRight = nullptr;
        listed.reset();
        MasterFixture::TearDown();
    }

    void addStock(const QString& kf, const QString& code, const QString& batch, double qty, const QString& received,
                  QVariantMap more = {}) {
        more["Index"] = kf + code + batch;
        more["库房"] = kf;
        more["编号"] = code;
        more["货号"] = batch;
        more["数量"] = qty;
        more["进货日期"] = received + " 00:00:00";
        more["名称"] = g_db->scalar("SELECT 名称 FROM 货品名录 WHERE 编号=?", {code});
        insert("FCKC", more);
    }
    struct LocateCase {
        QString text;
        bool found;
        QString index;  // of the current row afterwards
    };
    // 定位 of each text in turn: whether it finds, and the row current afterwards.
    static void expectLocates(fCHKc& w, std::initializer_list<LocateCase> cases) {
        for (const LocateCase& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            EXPECT_EQ(w.FindBanHao(c.text), c.found);
            EXPECT_EQ(w.recordset()->text("Index").toStdString(), c.index.toStdString());
        }
    }
    void insert(const QString& table, const QVariantMap& values) {
        QStringList names, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << Database::quoteId(it.key());
            marks << "?";
        }
        exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(Database::quoteId(table), names.join(','), marks.join(',')),
             values.values());
    }
    // A document with its header's warehouse fields and lines (goods, batch).
    void doc(const QString& header, const QString& lines, const QString& no, const QString& date, QVariantMap fields,
             const QList<QPair<QString, QString>>& items) {
        fields["单号"] = no;
        fields["日期"] = date + " 00:00:00";
        insert(header, fields);
        int i = 0;
        for (const auto& [code, batch] : items)
            insert(lines, {{"单号", no}, {"编号", code}, {"货号", batch}, {"Dindex", ++i}});
    }
    QVariant stock(const QString& index, const QString& field) {
        return g_db->scalar(QString("SELECT %1 FROM FCKC WHERE \"Index\"=?").arg(Database::quoteId(field)), {index});
    }
    QString lineBatch(const QString& table, const QString& no, int row = 1) {
        return g_db
            ->scalar(QString("SELECT 货号 FROM %1 WHERE 单号=? AND Dindex=?").arg(Database::quoteId(table)), {no, row})
            .toString();
    }
    int listedRows() { return listed ? listed->recordCount() : -1; }

    std::unique_ptr<Recordset> listed;
    QString listTitle;
};

// Types the text key by key, as a keyboard and an input method deliver it.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// ---- Loading and states
// ------------------------------------------------------

TEST_F(StockRowsTest, OpensOnTheLatestRowAndReloadsWithOrWithoutZeroRows) {
    fCHKc w;
    EXPECT_EQ(p.count(), 0);  // opening asks nothing
    EXPECT_EQ(w.dta->caption(), QStringLiteral("共有:4 条记录; 第 4 条"));
    EXPECT_EQ(w.txtPiHao->text(), "C1");  // same date as 01G1A1, larger quantity
    EXPECT_FALSE(w.cmdNew->isVisibleTo(&w));
    EXPECT_TRUE(w.cmd0->isEnabled() && w.cmdGeQi->isEnabled() && w.cmdJiLu->isEnabled());

    ASSERT_TRUE(w.FindBanHao("01G1A1"));
    EXPECT_EQ(w.txtRuKuJia->text(), "1.500");
    EXPECT_EQ(w.txtChuKuJia->text(), "2.250");
    EXPECT_EQ(w.txtChuKuJia2->text(), "");  // no value stored
    EXPECT_EQ(w.txtLingShu->text(), "3.00");
    EXPECT_EQ(w.lblKF->text(), "01");
    EXPECT_EQ(w.dtpJingHuRiQi->date(), QDate(2024, 3, 1));

    for (const int answer : {Answer::No, Answer::Yes}) {
        p.answer(answer);
        w.cmdAll_Click();  // the button itself is off right after 全部
        EXPECT_EQ(p.last().text, QStringLiteral("显示库存为0的库存记录吗？"));
        EXPECT_EQ(p.last().defaultButton, 1);
        EXPECT_EQ(w.recordset()->recordCount(), answer == Answer::No ? 2 : 4);
        EXPECT_FALSE(w.cmdAll->isEnabled());
        EXPECT_EQ(w.curSql(),
                  "SELECT * FROM \"FCKC\"");  // the value list covers every row
    }

    w.cmdEdit->click();
    EXPECT_EQ(w.mode(), MasterForm::Editing);
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_FALSE(w.txtBanHao->isEnabled());
    EXPECT_TRUE(w.txtPiHao->isEnabled());
    EXPECT_FALSE(w.cmd0->isEnabled() || w.cmdFindBanHao->isEnabled() || w.cmdAll->isEnabled());
    // 进价 and 售价 take a number only; 售价2 and 零售价 take any text.
    for (QLineEdit* box : {w.txtRuKuJia, w.txtChuKuJia, w.txtChuKuJia2}) {
        box->clear();
        typeText(box, QStringLiteral("1a。5"));
    }
    EXPECT_EQ(w.txtRuKuJia->text(), "1.5");
    EXPECT_EQ(w.txtChuKuJia->text(), "1.5");
    EXPECT_EQ(w.txtChuKuJia2->text(), QStringLiteral("1a。5"));
    w.cmdCancel->click();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_TRUE(w.cmdAll->isEnabled());
}

// ---- 修改
// ------------------------------------------------------------------------

class StockRowsEditTest : public StockRowsTest {
protected:
    void SetUp() override {
        StockRowsTest::SetUp();
        doc("入库资料", "入库货品", "RK1", "2024-03-05", {{"库房", "01"}}, {{"G1", "A1"}, {"G2", "A1"}});
        doc("入库资料", "入库货品", "RK0", "2024-02-01", {{"库房", "01"}}, {{"G1", "A1"}});  // before the receipt
        doc("入库资料", "入库货品", "RK2", "2024-03-05", {{"库房", "02"}}, {{"G1", "A1"}});  // other warehouse
        doc("库存调拨", "调拨货品", "DB1", "2024-03-06", {{"源库房", "01"}, {"目标库房", "02"}}, {{"G1", "A1"}});
        doc("库存调拨", "调拨货品", "DB2", "2024-03-06", {{"源库房", "02"}, {"目标库房", "01"}}, {{"G1", "A1"}});
    }
    // 货号 of the lines: RK1/1, RK1/2, RK0, RK2, DB1, DB2.
    QStringList lines() {
        return {lineBatch("入库货品", "RK1"), lineBatch("入库货品", "RK1", 2), lineBatch("入库货品", "RK0"),
                lineBatch("入库货品", "RK2"), lineBatch("调拨货品", "DB1"),    lineBatch("调拨货品", "DB2")};
    }
};

TEST_F(StockRowsEditTest, NewBatchRebuildsTheKeyAndReachesTheLinesOfTheRowsWarehouse) {
    fCHKc w;
    ASSERT_TRUE(w.FindBanHao("01G1A1"));
    w.cmdEdit->click();
    w.txtPiHao->setText("A2");
    w.txtRuKuJia->setText("2.5");
    w.txtChuKuJia2->setText("4元");
    w.txtLingShu->setText("abc");
    w.cmdEdit->click();

    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_TRUE(stock("01G1A1", "货号").isNull());
    EXPECT_EQ(stock("01G1A2", "货号").toString(), "A2");
    EXPECT_DOUBLE_EQ(stock("01G1A2", "进价").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(stock("01G1A2", "售价2").toDouble(), 4);
    EXPECT_DOUBLE_EQ(stock("01G1A2", "零售价").toDouble(), 0);
    EXPECT_EQ(stock("01G1A2", "进货日期").toString(), "2024-03-01 00:00:00");
    EXPECT_TRUE(stock("01G1A2", "效期").isNull());  // an empty date stays empty
    EXPECT_EQ(stock("02G1A1", "货号").toString(),
              "A1");  // the same batch in another warehouse
    // RK1's G1 line and both transfers touching 01 change; G2, the earlier
    // receipt and 02's receipt do not.
    EXPECT_EQ(lines(), QStringList({"A2", "A1", "A1", "A1", "A2", "A2"}));
    EXPECT_EQ(p.last().caption, QStringLiteral("被更改的货品货号记录条数"));
    EXPECT_TRUE(p.lastText().endsWith(
        QStringLiteral("入库货品:1\r请领货品:0\r退货货品:0\r损耗货品:0\r调拨货品:2\r盘点明细:0\r销售货品:0")));
    EXPECT_EQ(w.txtRuKuJia->text(), "2.500");

    // Saving without a batch change touches no line and shows nothing.
    p.clear();
    w.cmdEdit->click();
    w.txtBeiZhu->setText("复核");
    w.cmdEdit->click();
    EXPECT_EQ(stock("01G1A2", "备注").toString(), QStringLiteral("复核"));
    EXPECT_EQ(p.count(), 0);
}

// A stock row's prices are per loose unit and may hold more decimals than the
// three shown (a receipt of 12.50 per 盒 of 24 stores 12.5 / 24): an edit
// stores only the prices whose boxes were changed.
TEST_F(StockRowsTest, AnEditStoresOnlyThePricesThatWereChanged) {
    exec("UPDATE FCKC SET 进价 = ?, 售价2 = NULL WHERE \"Index\" = '01G1A1'", {12.5 / 24});
    fCHKc w;
    ASSERT_TRUE(w.FindBanHao("01G1A1"));
    EXPECT_EQ(w.txtRuKuJia->text(), "0.521");
    w.cmdEdit->click();
    w.txtBeiZhu->setText("复核");
    w.txtChuKuJia->setText("2.5");
    w.cmdEdit->click();
    ASSERT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(stock("01G1A1", "进价").toDouble() * 24, 12.5);  // not 0.521 × 24 = 12.504
    EXPECT_DOUBLE_EQ(stock("01G1A1", "售价").toDouble(), 2.5);
    EXPECT_TRUE(stock("01G1A1", "售价2").isNull());
    EXPECT_DOUBLE_EQ(stock("01G1A1", "零售价").toDouble(), 3);
}

TEST_F(StockRowsEditTest, AFailedSaveKeepsRowAndLinesAndTheWindowEditing) {
    fCHKc w;
    ASSERT_TRUE(w.FindBanHao("01G1A1"));
    const QStringList before = lines();
    // The transfer lines cannot be changed: the trigger stores a text too long
    // for its field.
    exec(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON 调拨货品 BEGIN "
        "INSERT INTO 计量单位 (名称) VALUES (printf('%0300d', 1)); END");
    w.cmdEdit->click();
    w.txtPiHao->setText("A2");
    w.txtBeiZhu->setText("改批号");
    w.cmdEdit->click();

    EXPECT_TRUE(p.lastText().startsWith(QStringLiteral("错误号：3017")));
    EXPECT_EQ(stock("01G1A1", "货号").toString(), "A1");
    EXPECT_TRUE(stock("01G1A1", "备注").isNull());
    EXPECT_EQ(lines(), before);
    EXPECT_FALSE(g_ws.inTransaction());
    EXPECT_EQ(w.mode(), MasterForm::Editing);
    EXPECT_EQ(w.cmdEdit->text(), kOk);
    EXPECT_EQ(w.recordset()->editMode(), Recordset::EditMode::Edit);
    EXPECT_EQ(w.txtPiHao->text(), "A2");  // what was typed stays

    exec("DROP TRIGGER refuse");
    w.cmdEdit->click();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(stock("01G1A2", "备注").toString(), QStringLiteral("改批号"));
    EXPECT_EQ(lineBatch("调拨货品", "DB1"), "A2");

    // A batch number another row of the warehouse has: the duplicate question;
    // Yes shows the stored row.
    addStock("01", "G1", "B9", 1, "2024-01-01");
    w.cmdEdit->click();
    w.txtPiHao->setText("b9");
    w.txtRuKuJia->setText("99");
    p.answer(Answer::Yes);
    w.cmdEdit->click();
    EXPECT_EQ(p.last().text, QStringLiteral("重复的编号或名称，取消更新吗？"));
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(w.txtPiHao->text(), "A2");
    EXPECT_EQ(w.txtRuKuJia->text(), "1.500");
    EXPECT_EQ(lineBatch("调拨货品", "DB1"), "A2");
}

// ---- 0库存
// ------------------------------------------------------------------------

TEST_F(StockRowsTest, PurgeDeletesOnlyOldZeroRowsInOneTransaction) {
    const ScopedTestClock clock(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
    addStock("03", "G1", "Z1", 0, "2022-12-31");
    addStock("03", "G3", "Z2", 0, "2023-06-01");  // after the date
    addStock("03", "G3", "Z3", 2, "2020-01-01");  // not zero
    fCHKc w;
    const int rows = count("FCKC");
    const QString prompt =
        QStringLiteral("您可以输入一个进货日期，在此日期之前的库存为0的库存信息将被删除！日期格式例如：2023-03-01");

    struct Case {
        const char* what;
        QString typed;
        int purgeAnswer;  // 0: not asked
        QString message;
    } cases[] = {
        {"cancelled", "", 0, prompt},
        {"not a date", "2023-02-30", 0, QStringLiteral("'2023-02-30'不是有效的日期！日期格式例如：2023-03-01")},
        {"nothing older", "2020/1/1", 0, QStringLiteral("没有找到进货日期在2020/1/1之前的库存为0的记录。")},
        {"answered No", "2023-03-01", Answer::No,
         QStringLiteral("是否删除库存为0的货号库存信息(删除该货号的库存信息将不可退货或更新库存)？")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.clear();
        p.answerText(c.typed);
        if (c.purgeAnswer) p.answer(c.purgeAnswer);
        w.cmd0->click();
        EXPECT_EQ(p.calls().front().input, "2023-03-01");  // the proposed date
        EXPECT_EQ(p.lastText(), c.message);
        EXPECT_EQ(count("FCKC"), rows);
    }

    // One refused deletion undoes the others.
    exec(
        "CREATE TEMP TRIGGER refuse BEFORE DELETE ON FCKC WHEN old.货号 = 'Z1' "
        "BEGIN SELECT RAISE(ABORT, '拒绝'); END");
    p.clear();
    p.answerText("2023-03-01").answer(Answer::Yes);
    w.cmd0->click();
    EXPECT_TRUE(p.lastText().startsWith(QStringLiteral("错误号：")));
    EXPECT_EQ(count("FCKC"), rows);
    EXPECT_FALSE(g_ws.inTransaction());
    exec("DROP TRIGGER refuse");

    p.clear();
    p.answerText("2023-03-01").answer(Answer::Yes).answer(Answer::Yes);
    w.cmd0->click();
    ASSERT_EQ(p.count(), 4);
    EXPECT_EQ(p.calls()[1].defaultButton,
              1);  // the purge question defaults to Yes
    EXPECT_EQ(p.calls()[2].text,
              QStringLiteral("显示库存为0的库存记录吗？"));  // 全部 first
    EXPECT_EQ(p.calls()[3].text, QStringLiteral("共删除了3条库存为0的库存记录！"));
    EXPECT_EQ(count("FCKC"), rows - 3);
    EXPECT_EQ(g_db->scalar("SELECT group_concat(\"Index\") FROM (SELECT "
                           "\"Index\" FROM FCKC ORDER BY 1)")
                  .toString(),
              "01G1A1,01G3C1,03G3Z2,03G3Z3");
    EXPECT_EQ(w.recordset()->recordCount(), rows - 3);
}

// ---- Lists
// -----------------------------------------------------------------------


TEST_F(StockRowsTest, ListsShowTheHeldSourceExpiredRowsAndTheBatchRecords) {
    exec("UPDATE FCKC SET 效期='2024-01-31 00:00:00' WHERE 货号 IN ('A1', 'B1')");
    exec("UPDATE FCKC SET 效期='2024-02-29 00:00:00' WHERE 货号='C1'");
    doc("入库资料", "入库货品", "RK1", "2024-03-05", {{"库房", "01"}, {"供货商", "甲厂"}},
        {{"G1", "A1"}, {"G1", "A9"}});
    doc("入库资料", "入库货品", "RK2", "2024-03-05", {{"库房", "02"}}, {{"G1", "a1"}});
    doc("货品销售", "销售货品", "XS1", "2024-03-06", {{"库房", "01"}, {"客户", "乙店"}}, {{"G1", "A1"}});
    const ScopedTestClock clock(QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
    fCHKc w;

    filterContains(QStringLiteral("名称"), QStringLiteral("阿莫"));
    w.cmdFind->click();
    ASSERT_EQ(w.recordset()->recordCount(), 2);
    p.answer(Answer::Yes);
    w.cmdList->click();
    EXPECT_EQ(listTitle, QStringLiteral("库存货品明细表"));
    ASSERT_EQ(listedRows(), 2);  // the filter's rows, through its bound values
    listed->findFirst([](const Recordset& r) { return r.text("库房") == "01"; });
    EXPECT_DOUBLE_EQ(listed->number("进价合计"), 7.5);
    EXPECT_DOUBLE_EQ(listed->number("售价合计"), 11.25);

    p.answer(Answer::No);
    w.cmdAll->click();
    p.answer(Answer::Yes);
    w.cmdList->click();
    EXPECT_EQ(listedRows(), 4);  // every row after 全部, whatever its answer

    w.cmdGeQi->click();
    EXPECT_EQ(listTitle, QStringLiteral("超出有效期货品"));
    EXPECT_EQ(listedRows(),
              3);  // expired before today, zero rows of every warehouse included

    ASSERT_TRUE(w.FindBanHao("01G1A1"));
    for (const int answer : {Answer::Yes, Answer::No}) {
        p.answer(answer);
        w.cmdJiLu->click();
        EXPECT_EQ(p.last().text, QStringLiteral("选择是或否决定查看购进或销售记录！"));
        if (answer == Answer::Yes) {
            EXPECT_EQ(listTitle, QStringLiteral("货品入库记录"));
            EXPECT_EQ(listedRows(), 2);  // both warehouses; not batch A9
            EXPECT_EQ(listed->field(1).name, QStringLiteral("供货商"));
        } else {
            EXPECT_EQ(listTitle, QStringLiteral("货品销售记录"));
            ASSERT_EQ(listedRows(), 1);
            EXPECT_EQ(listed->text("客户"), QStringLiteral("乙店"));
        }
    }
}

// ---- 定位
// -------------------------------------------------------------------------

TEST_F(StockRowsTest, FindBanHaoTriesTheKeyThenTheCodeThenTheName) {
    // Goods "KG1" comes first in the window; the row of goods "G" in warehouse
    // "K" with batch "1" has the key "KG1".
    exec("INSERT INTO 货品名录 (编号, 名称) VALUES ('KG1', '甲'), ('G', '乙')");
    addStock("01", "KG1", "X", 1, "2000-01-01");
    addStock("K", "G", "1", 1, "2000-01-02");
    fCHKc w;
    expectLocates(w, {
                         {"kg1", true, "KG1"},    // the key wins over the goods code
                         {"G1", true, "02G1A1"},  // the first held row of goods G1
                         {QStringLiteral("司匹"), true, "01G2B1"},
                         {"nothing", false, "01G2B1"},  // no move
                     });
    EXPECT_EQ(p.count(), 0);
}

TEST_F(StockRowsTest, FindBanHaoSearchesOnlyTheFilteredRowsLetterCaseAside) {
    exec("INSERT INTO 货品名录 (编号, 名称) VALUES ('G4', 'ＶＣ泡腾片')");
    addStock("01", "G4", "D1", 2, "2024-03-02");
    fCHKc w;
    // Shown in the order 进货日期, 数量: 01G2B1 02G1A1 01G1A1 01G3C1 01G4D1.
    expectLocates(w, {
        {"g3", true, "01G3C1"},
        {QStringLiteral("ｖｃ泡"), true, "01G4D1"},  // full-width letters, letter case aside
        {"c", true, "01G3C1"},                        // 维生素C; the full-width Ｃ is another letter
        {"%", false, "01G3C1"},
    });

    filterContains(QStringLiteral("名称"), QStringLiteral("阿"));
    w.cmdFind->click();
    ASSERT_EQ(w.recordset()->recordCount(), 3);
    // The filter's rows in the same order: 01G2B1 02G1A1 01G1A1.
    expectLocates(w, {
        {"G3", false, "01G2B1"},  // outside the filter; the filter's first row stays
        {QStringLiteral("维生素"), false, "01G2B1"},
        {"g1", true, "02G1A1"},
        {QStringLiteral("司匹"), true, "01G2B1"},
    });
    EXPECT_EQ(p.count(), 0);
}

// ---- The batch picker
// ----------------------------------------------------------------

TEST_F(StockRowsTest, PickerWritesBackTheShownRowOnlyForAnEditedSaleWithARow) {
    QWidget sales;
    QList<PickedBatch> picked;
    const auto keep = [&](const PickedBatch& b) { picked << b; };
    QStringList asked;
    hookCheckRight = [&](const QString& right) {
        asked << right;
        return true;
    };

    QPointer<fCHKc> w = openBatchPicker(&sales, QStringLiteral("阿莫"), "01", true, keep);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblTip->text(), fCHKc::kPickerTip);
    EXPECT_EQ(w->recordset()->recordCount(),
              2);                       // every warehouse, zero quantity too
    EXPECT_EQ(w->lblKF->text(), "01");  // the latest received
    w->cmdEdit->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("入库单")});
    EXPECT_FALSE(w->close());  // refused while editing
    EXPECT_EQ(p.lastText(), MasterForm::kLeaveWarning);
    EXPECT_TRUE(picked.isEmpty());
    w->txtPiHao->setText("A7");
    w->cmdEdit->click();
    p.clear();
    EXPECT_TRUE(w->close());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].code, "G1");
    EXPECT_EQ(picked[0].name, QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(picked[0].batch, "A7");  // the saved values
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);  // unloaded at the close
    EXPECT_EQ(iOpenForms, openBefore);

    // A sale in the browse state: nothing is written; no row to show: empty texts.
    for (const auto& [name, editing] : {std::pair{QStringLiteral("阿莫"), false}, {QStringLiteral("无此货品"), true}}) {
        QPointer<fCHKc> v = openBatchPicker(&sales, name, "01", editing, keep);
        v->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(picked.size(), 2);
    EXPECT_TRUE(picked[1].code.isEmpty() && picked[1].name.isEmpty() && picked[1].spec.isEmpty() &&
                picked[1].batch.isEmpty());
    picked.removeLast();

    // The waiting form returns once the picker closes.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<fCHKc*>(top)) f->close();
    });
    runBatchPicker(&sales, QStringLiteral("维生素"), "01", true, keep);
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[1].code, "G3");
}

TEST_F(StockRowsTest, PickerRefusesChangesWithoutTheReceiptRight) {
    QWidget sales;
    int asked = 0;
    hookCheckRight = [&](const QString& right) {
        EXPECT_EQ(right, QStringLiteral("入库单"));
        ++asked;
        return false;
    };
    std::unique_ptr<fCHKc> w(openBatchPicker(&sales, QString(), "01", true, {}));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    p.clear();
    w->cmdEdit->click();
    w->cmdDelete->click();
    w->cmd0->click();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(p.count(), 0);  // CheckRight itself tells the operator
    EXPECT_EQ(w->mode(), MasterForm::Browse);
    EXPECT_EQ(count("FCKC"), 4);

    // Opened from the menu the window asks no right of its own.
    fCHKc menu;
    menu.cmdEdit->click();
    EXPECT_EQ(menu.mode(), MasterForm::Editing);
    EXPECT_EQ(asked, 3);
    menu.cmdCancel->click();
}

// ---- As drawn
// ------------------------------------------------------------------------

// The window as the operator sees it; with JXC_SHOT_DIR set the picture is
// written there.
TEST_F(StockRowsTest, WindowIsDrawnWithItsControlsInside) {
    fCHKc w;
    ASSERT_TRUE(w.FindBanHao("01G1A1"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPixmap shot = w.grab();
    ASSERT_FALSE(shot.isNull());
    const QString shots = qEnvironmentVariable("JXC_SHOT_DIR");
    if (!shots.isEmpty()) shot.save(QDir(shots).filePath("fCHKc.png"));
    for (QWidget* c : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c->isVisible()) {
            EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
        }
    }
}

}  // namespace
