// The loss document and the requisition: each line lowers an existing batch
// of the document's warehouse; an edit gives the stored lines back to the
// stored warehouse before the new lines are taken; a reversal gives them
// back and deletes the document; nothing ever creates a stock row, and any
// failure leaves header, lines, stock and counter as they were.
#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"
#include "tests/documents/BatchDocFixture.h"
#include "tests/support/RealBoxes.h"

using namespace jxc;

namespace {

struct IssueKind {
    const char* name;
    DocConfig (*config)();
    const char* thirdSignature;
};

const IssueKind kKinds[] = {{"loss", &lossConfig, "txtShenhe"}, {"requisition", &requisitionConfig, "txtQingLingRen"}};

class IssueDocumentsTest : public test::BatchDocFixture, public ::testing::WithParamInterface<IssueKind> {
protected:
    std::unique_ptr<BatchDocModel> model() { return std::make_unique<BatchDocModel>(GetParam().config()); }
    int counter() {
        return g_db->scalar(QStringLiteral("SELECT \"%1\" FROM AutoNum").arg(GetParam().config().headerTable)).toInt();
    }
    // A new document in warehouse 01: 2 boxes of B1 (20 loose units) and 7 bottles of C1.
    void saveTwoLines(BatchDocModel& m) {
        startNew(m, {{"cboKF", "01"}, {"txtYaoPingKaiJi", "甲"}, {"txtCangGuanYuan", "乙"}});
        typeLine(m, 1, "A1000001", "盒", "2", "B1");
        typeLine(m, 2, "A1000002", "瓶", "7", "C1");
        ASSERT_TRUE(m.SaveDoc(false)) << p.messages().join('\n').toStdString();
    }
};

INSTANTIATE_TEST_SUITE_P(Kinds, IssueDocumentsTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(IssueDocumentsTest, SaveLowersEachBatchAndStoresTheLinesAsTyped) {
    auto m = model();
    const int before = counter();
    saveTwoLines(*m);
    EXPECT_EQ(stock("01", "A1000001", "B1"), 80);  // 2 boxes × 10
    EXPECT_EQ(stock("01", "A1000002", "C1"), 13);
    EXPECT_EQ(stock("02", "A1000001", "B1"), 5);   // the other warehouse is untouched
    EXPECT_EQ(counter(), before + 1);
    const DocConfig cfg = GetParam().config();
    const QString qtyField = cfg.columns[5].field;
    EXPECT_EQ(g_db->scalar(QString("SELECT %1 FROM %2 WHERE 编号='A1000001'").arg(qtyField, cfg.lineTable)).toDouble(), 2)
        << "the stored quantity stays in the line's own unit";
    EXPECT_EQ(g_db->scalar(QString("SELECT 行数 FROM %1").arg(cfg.headerTable)).toInt(), 2);
    // Catalogue prices per loose unit, three decimals like every unit price.
    EXPECT_EQ(m->cell(1, 6), "0.500");
    EXPECT_EQ(m->cell(1, 7), "0.800");
    EXPECT_EQ(m->cell(1, 4), "盒") << "a typed unit is kept";
}

TEST_P(IssueDocumentsTest, MoreThanTheBatchHoldsIsSavedAndLeavesNegativeStock) {
    auto m = model();
    startNew(*m, {{"cboKF", "02"}});
    typeLine(*m, 1, "A1000001", "支", "8", "B1");
    ASSERT_TRUE(m->SaveDoc(false));
    EXPECT_EQ(stock("02", "A1000001", "B1"), -3);
}

TEST_P(IssueDocumentsTest, EditGivesTheStoredLinesBackThenTakesTheNewOnes) {
    auto m = model();
    saveTwoLines(*m);
    const int counterAfterNew = counter();
    const QString no = m->danHao();
    ASSERT_TRUE(m->ShowStored(no));
    m->setMode(DocMode::Editing);
    // Line 1: quantity 2 boxes → 3 loose units and batch B1 → B2; line 2
    // removed; a new line 4 of 1 box from B1.
    typeLine(*m, 1, "A1000001", "支", "3", "B2");
    for (int c = 1; c < m->grid().cols(); ++c) m->grid().setTextMatrix(2, c, {});
    typeLine(*m, 4, "A1000001", "盒", "1", "B1");
    ASSERT_TRUE(m->SaveDoc(true)) << p.messages().join('\n').toStdString();
    EXPECT_EQ(stock("01", "A1000001", "B1"), 90);
    EXPECT_EQ(stock("01", "A1000001", "B2"), 47);
    EXPECT_EQ(stock("01", "A1000002", "C1"), 20) << "the removed line's bottles are back";
    EXPECT_EQ(counter(), counterAfterNew) << "an edit does not raise the day counter";
    EXPECT_EQ(count(GetParam().config().lineTable), 2);
    EXPECT_EQ(m->danHao(), no);
}

TEST_P(IssueDocumentsTest, EditIntoAnotherWarehouseGivesBackToTheStoredOne) {
    auto m = model();
    saveTwoLines(*m);
    ASSERT_TRUE(m->ShowStored(m->danHao()));
    m->setMode(DocMode::Editing);
    m->setText("cboKF", "02");
    for (int c = 1; c < m->grid().cols(); ++c) m->grid().setTextMatrix(2, c, {});
    typeLine(*m, 1, "A1000001", "支", "1", "B1");
    ASSERT_TRUE(m->SaveDoc(true));
    EXPECT_EQ(stock("01", "A1000001", "B1"), 100);
    EXPECT_EQ(stock("01", "A1000002", "C1"), 20);
    EXPECT_EQ(stock("02", "A1000001", "B1"), 4);
}

TEST_P(IssueDocumentsTest, ReversalGivesEverythingBackAndDeletesTheDocument) {
    const QStringList start = stockState();
    auto m = model();
    saveTwoLines(*m);
    ASSERT_TRUE(m->ShowStored(m->danHao()));
    ASSERT_TRUE(m->Reverse());
    EXPECT_EQ(stockState(), start);
    EXPECT_EQ(count(GetParam().config().headerTable), 0);
    EXPECT_EQ(count(GetParam().config().lineTable), 0);
}

TEST_P(IssueDocumentsTest, ReversalWithAMissingBatchRowRefusesAndChangesNothing) {
    auto m = model();
    saveTwoLines(*m);
    exec("DELETE FROM FCKC WHERE 库房='01' AND 编号='A1000002'");
    const QStringList before = stockState();
    ASSERT_TRUE(m->ShowStored(m->danHao()));
    p.clear();
    EXPECT_FALSE(m->Reverse());
    EXPECT_EQ(stockState(), before) << "the first line's batch is not given back either";
    EXPECT_EQ(count(GetParam().config().headerTable), 1);
    ASSERT_EQ(p.messages().size(), 2);
    EXPECT_TRUE(p.messages()[0].startsWith("没有找到A1000002的库存数据"));
    EXPECT_EQ(p.messages()[1], "由于货号货品的库存数据已删除，此单不能作废！");
    EXPECT_EQ(p.calls().back().icon, Icon::Critical);
}

TEST_P(IssueDocumentsTest, AMissingBatchRowOrGoodsItemFailsTheWholeSave) {
    struct Case {
        const char* what;
        QString code, unit, batch;
    } cases[] = {{"batch row missing", "A1000001", "支", "B9"}, {"goods item missing", "Z9999999", "支", "B1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = stockState();
        const int counterBefore = counter();
        auto m = model();
        startNew(*m, {{"cboKF", "01"}});
        typeLine(*m, 1, "A1000001", "支", "4", "B1");
        // The second line goes in as typed, past the look-up and the grid check.
        for (int col : {1, 4, 5}) m->grid().setTextMatrix(2, col, col == 1 ? c.code : col == 4 ? c.unit : "1");
        m->grid().setTextMatrix(2, 11, c.batch);
        p.clear();
        EXPECT_FALSE(m->SaveDoc(false));
        EXPECT_EQ(stockState(), before);
        EXPECT_EQ(counter(), counterBefore);
        EXPECT_EQ(count(GetParam().config().headerTable), 0);
        EXPECT_EQ(count(GetParam().config().lineTable), 0);
        EXPECT_EQ(m->cell(2, 1), c.code) << "the typed document stays";
        EXPECT_EQ(p.count(), 1) << "one message, after the rollback";
    }
}

TEST_P(IssueDocumentsTest, AFailureInjectedMidSaveOrMidEditLeavesEverythingAsBefore) {
    auto m = model();
    saveTwoLines(*m);
    const QStringList afterNew = stockState();
    const int counterAfterNew = counter();
    int stockSteps = 0;
    DocModel::faultHook() = [&](const char* step) {
        if (QByteArray(step) == "stock" && ++stockSteps == 2) throw DbError(3146, "模拟的故障");
    };
    // A second new document fails at its second line's stock step.
    startNew(*m, {{"cboKF", "01"}});
    typeLine(*m, 1, "A1000001", "支", "1", "B1");
    typeLine(*m, 2, "A1000001", "支", "1", "B2");
    EXPECT_FALSE(m->SaveDoc(false));
    EXPECT_EQ(stockState(), afterNew);
    EXPECT_EQ(counter(), counterAfterNew);
    EXPECT_EQ(count(GetParam().config().headerTable), 1);
    EXPECT_EQ(m->mode(), DocMode::Adding) << "the typed document stays in its state";

    // An edit of the first document fails after its stored lines were given back.
    Statement st = g_db->prepare(QString("SELECT 单号 FROM %1").arg(GetParam().config().headerTable));
    ASSERT_TRUE(st.next());
    const QString stored = st.value(0).toString();
    st.reset();
    ASSERT_TRUE(m->ShowStored(stored));
    m->setMode(DocMode::Editing);
    typeLine(*m, 1, "A1000001", "支", "9", "B1");
    stockSteps = 0;
    EXPECT_FALSE(m->SaveDoc(true));
    EXPECT_EQ(stockState(), afterNew);
    EXPECT_EQ(count(GetParam().config().lineTable), 2);
}

TEST_P(IssueDocumentsTest, EditWarnsOfAStoredBatchThatIsGoneAndGoesOn) {
    auto m = model();
    saveTwoLines(*m);
    exec("DELETE FROM FCKC WHERE 库房='01' AND 编号='A1000002'");
    ASSERT_TRUE(m->ShowStored(m->danHao()));
    m->setMode(DocMode::Editing);
    for (int c = 1; c < m->grid().cols(); ++c) m->grid().setTextMatrix(2, c, {});
    p.clear();
    ASSERT_TRUE(m->SaveDoc(true));
    EXPECT_EQ(stock("01", "A1000001", "B1"), 80) << "20 given back, 20 taken again";
    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.last().text, "更新库房 '01 '中的货品 ' 维生素C '库存失败");
    EXPECT_EQ(p.last().icon, Icon::Exclamation);
    EXPECT_EQ(count(GetParam().config().lineTable), 1);
}

}  // namespace

namespace {

// The line check of the issue documents and the return: a failing first
// line asks whether to cancel; a failure after a line passed does not ask.
TEST_P(IssueDocumentsTest, AFailingFirstLineAsksWhetherToCancel) {
    struct Case {
        const char* what;
        QString batch1, batch2;
        bool asks;
        int answer;
    } cases[] = {{"first line's batch missing, Yes", "B9", "B1", true, Answer::Yes},
                 {"first line's batch missing, No", "B9", "B1", true, Answer::No},
                 {"second line fails", "B1", "B9", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = model();
        int cancels = 0;
        m->onCancel = [&] { ++cancels; };
        startNew(*m, {{"cboKF", "01"}});
        typeLine(*m, 1, "A1000001", "支", "1", c.batch1);
        typeLine(*m, 2, "A1000001", "支", "1", c.batch2);
        p.clear();
        if (c.asks) p.answer(Answer::OK).answer(c.answer);  // the missing batch, then the question
        EXPECT_FALSE(m->CheckEnabled());
        EXPECT_EQ(p.messages().contains("要取消修改吗？"), c.asks);
        EXPECT_EQ(cancels, c.answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(m->grid().row(), c.asks ? 1 : 2) << "the failing line is current";
    }
}

// The question met with real boxes: the Enter that closes the line check's
// message and a second Enter (or Esc) on "要取消修改吗？" keep the new
// document and its line; only 是 (its key Y) cancels.
TEST_P(IssueDocumentsTest, OnlyADeliberateYesCancelsTheTypedDocument) {
    test::RecordingPrompter boxes;
    test::PrompterGuard real(boxes);
    struct Case {
        const char* what;
        int key;
        bool cancels;
    } cases[] = {{"Enter", Qt::Key_Return, false}, {"Esc", Qt::Key_Escape, false}, {"是", Qt::Key_Y, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = model();
        int cancels = 0;
        m->onCancel = [&] { ++cancels; };
        startNew(*m, {{"cboKF", "01"}});
        typeLine(*m, 1, "A1000001", "支", "0.0000001", "B1");
        boxes.texts.clear();
        // The quantity's message closed by Enter, then the question.
        test::closeNextBoxWith(Qt::Key_Return, [&] { test::closeNextBoxWith(c.key); });
        EXPECT_FALSE(m->CheckEnabled());
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_TRUE(boxes.texts[0].startsWith("第 1 行的数量小数位数过多")) << boxes.texts[0].toStdString();
        EXPECT_EQ(boxes.texts[1], "要取消修改吗？");
        EXPECT_EQ(cancels, c.cancels ? 1 : 0);
        EXPECT_EQ(m->mode(), DocMode::Adding);
        EXPECT_EQ(m->cell(1, 1), "A1000001") << "the line stays";
        EXPECT_EQ(m->cell(1, 5), "0.0000001");
    }
}

}  // namespace
