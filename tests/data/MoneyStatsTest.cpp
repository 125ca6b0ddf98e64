// Money statistics by top-level goods category: the sums per category, the
// grand totals and summary items, and what stops or skips the count.
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/MoneyStats.h"
#include "data/Secrets.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <optional>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

struct Printed {
    bool preview = false;
    QStringList captions;
    QStringList cells;  // their texts
    QString title;
    int layout = 0;
};

// Receipts of warehouse 01: RK1 (甲药业) and RK2 (O'Brien药业), RK3 without
// lines; RK4 belongs to warehouse 02. Categories A and B have lines, C none;
// goods X01 belongs to no category.
class MoneyStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests with a table of cases start afresh for each case.
        releaseConnection();
        printed.reset();
        closed = 0;
        g_db = test::openCopy(dir.path());
        g_db->execScript(R"(
            INSERT INTO Prod_Dept(编号, 名称) VALUES('A', '西药');
            INSERT INTO Prod_Dept(编号, 名称) VALUES('B', '中药');
            INSERT INTO Prod_Dept(编号, 名称) VALUES('C', '器械');
            INSERT INTO 货品名录(编号, 名称) VALUES('A001', '阿莫西林');
            INSERT INTO 货品名录(编号, 名称) VALUES('A002', '头孢');
            INSERT INTO 货品名录(编号, 名称) VALUES('B001', '甘草');
            INSERT INTO 货品名录(编号, 名称) VALUES('X01', '杂项');
            INSERT INTO 入库资料(单号, 日期, 库房, 供货商) VALUES('RK1', '2024-03-05 00:00:00', '01', '甲药业');
            INSERT INTO 入库资料(单号, 日期, 库房, 供货商) VALUES('RK2', '2024-03-06 00:00:00', '01', 'O''Brien药业');
            INSERT INTO 入库资料(单号, 日期, 库房, 供货商) VALUES('RK3', '2024-03-07 00:00:00', '01', '甲药业');
            INSERT INTO 入库资料(单号, 日期, 库房, 供货商) VALUES('RK4', '2024-03-07 00:00:00', '02', '甲药业');
        )");
        addLine("RK1", "A001", 100, 125, 25);
        addLine("RK1", "B001", 0, 50, 50);
        addLine("RK2", "A002", 200, 230, 30);
        addLine("RK2", "X01", 10, 12, 2);
        addLine("RK4", "A001", 1000, 1000, 0);
        hookPrintTable = [this](bool preview, const QStringList& captions, ReportCells cells, const QString& title,
                                int layout) {
            printed = Printed{preview, captions, {}, title, layout};
            for (const ReportCell& c : cells) printed->cells << c.text;
        };
    }
    void TearDown() override {
        hookPrintTable = nullptr;
        releaseConnection();
    }
    void addLine(const QString& number, const QString& code, const QVariant& purchase, double sale,
                 double margin) {
        g_db->execute("INSERT INTO 入库货品(单号, 编号, 名称, 进价合计, 售价合计, 进销差价) VALUES(?, ?, ?, ?, ?, ?)",
                      {number, code, "品" + code, purchase, sale, margin});
    }
    // The statistics of warehouse 01's receipts, asked by the summary window.
    void countWarehouse01() {
        FenLeiTongJi("SELECT * FROM 入库资料 WHERE 库房 = ? ORDER BY 日期", {"01"}, "入库货品", "01", "库房", false,
                     {2, "甲药业", [this] { ++closed; }});
    }
    QStringList row(int k) const { return printed->cells.mid(k * 6, 6); }

    test::TempDir dir;
    std::optional<Printed> printed;
    int closed = 0;
};

TEST_F(MoneyStatsTest, SumsPerCategoryWithTotalsFromTheSummaryWindow) {
    ScriptedPrompter p;
    countWarehouse01();
    EXPECT_EQ(p.count(), 0);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(printed->preview);
    EXPECT_EQ(printed->layout, 4);
    EXPECT_EQ(printed->title, "库房入库货品分类统计");
    EXPECT_EQ(printed->captions,
              QStringList({"序号", "货品编号", "货品金额(入价)", "货品金额(出价)", "进出差价", "差率(差/进)"}));
    ASSERT_EQ(printed->cells.size(), 18);  // every category has a row, also one without lines
    EXPECT_EQ(row(0), QStringList({"1", "西药", "300.00", "355.00", "55.00", "18.33%"}));
    EXPECT_EQ(row(1), QStringList({"2", "中药", "0.00", "50.00", "50.00", "0%"}));  // no purchase amount: 0%
    EXPECT_EQ(row(2), QStringList({"3", "器械", "0.00", "0.00", "0.00", "0%"}));
    // X01 belongs to no category: in the totals only.
    EXPECT_EQ(colPrintNames, QStringList({"进价合计", "售价合计", "差价合计", "供应商", "库房"}));
    EXPECT_EQ(colPrintValues.value("进价合计").toDouble(), 310.0);
    EXPECT_EQ(colPrintValues.value("售价合计").toDouble(), 417.0);
    EXPECT_EQ(colPrintValues.value("差价合计").toDouble(), 107.0);
    EXPECT_EQ(colPrintValues.value("供应商").toString(), "甲药业");
    EXPECT_EQ(colPrintValues.value("库房").toString(), "01");
    EXPECT_EQ(closed, 1);
}

TEST_F(MoneyStatsTest, PartnerWindowPassesTheNameAsAValue) {
    ScriptedPrompter p;
    FenLeiTongJi("SELECT * FROM 入库资料 WHERE 供货商 = ?", {"O'Brien药业"}, "入库货品", "O'Brien药业", "供货单位",
                 true);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->title, "供货单位入库货品分类统计");
    EXPECT_EQ(row(0), QStringList({"1", "西药", "200.00", "230.00", "30.00", "15.00%"}));
    EXPECT_EQ(row(1), QStringList({"2", "中药", "0.00", "0.00", "0.00", "0%"}));
    EXPECT_EQ(colPrintNames, QStringList({"进价合计", "售价合计", "差价合计", "供货单位"}));
    EXPECT_EQ(colPrintValues.value("供货单位").toString(), "O'Brien药业");
}

TEST_F(MoneyStatsTest, NothingToCountWarns) {
    const struct {
        const char* setup;
        const char* message;
    } cases[] = {
        {"DELETE FROM 入库货品; DELETE FROM 入库资料;", "无单据，不能统计金额！"},
        {"DELETE FROM Prod_Dept;", "没有货品分类资料！"},
    };
    for (const auto& c : cases) {
        SetUp();
        g_db->execScript(c.setup);
        ScriptedPrompter p;
        countWarehouse01();
        EXPECT_FALSE(printed);
        EXPECT_EQ(p.messages(), QStringList({c.message}));
        EXPECT_EQ(p.last().icon, Icon::Exclamation);
        EXPECT_EQ(closed, 0);  // the summary window stays open
    }
}

TEST_F(MoneyStatsTest, ProblemLinesStopOrAreLeftOut) {
    const QString missing = "该操作由于 找不到货品编号为'Z999 名称：品Z999',中止统计吗?(您可重新录入该货品名录并重试!)";
    const QString nullAmount = "错误号：94\n数据为空值,不完整的数据!  继续吗？";
    const struct {
        const char* code;
        int answer;
        QString message;
        int icon;
    } cases[] = {
        {"Z999", Answer::No, missing, Icon::Question},         // left out of sums and totals
        {"Z999", Answer::Yes, missing, Icon::Question},        // stops: nothing printed
        {"A002", Answer::Yes, nullAmount, Icon::Exclamation},  // go on without this line
        {"A002", Answer::No, nullAmount, Icon::Exclamation},   // stops
    };
    for (const auto& c : cases) {
        SetUp();
        const bool missingGoods = QString(c.code) == "Z999";
        g_db->execScript("PRAGMA foreign_keys = OFF");  // a line whose goods left the catalogue
        addLine("RK1", c.code, missingGoods ? QVariant(5.0) : QVariant(), 7, 2);
        ScriptedPrompter p;
        p.answer(c.answer);
        countWarehouse01();
        ASSERT_EQ(p.count(), 1) << c.code;
        EXPECT_EQ(p.lastText(), c.message);
        EXPECT_EQ(p.last().icon, c.icon);
        EXPECT_EQ(p.last().buttons, Buttons::YesNo);
        EXPECT_EQ(p.last().defaultButton, 1);
        const bool goesOn = missingGoods ? c.answer == Answer::No : c.answer == Answer::Yes;
        ASSERT_EQ(bool(printed), goesOn) << c.code << c.answer;
        if (goesOn) {
            EXPECT_EQ(row(0), QStringList({"1", "西药", "300.00", "355.00", "55.00", "18.33%"}));
            EXPECT_EQ(colPrintValues.value("进价合计").toDouble(), 310.0);
        }
    }
}

// While the question about a missing goods code waits for the operator,
// another copy saves on the same file: the count holds no lock on it.
TEST_F(MoneyStatsTest, AnotherCopyWritesWhileTheQuestionIsUp) {
    struct WritingPrompter : ScriptedPrompter {
        QString path;
        int writes = 0;
        int showMessage(const QString& text, int buttons, int icon, const QString& caption, int def) override {
            auto other = Database::open(path, dbPassword1());
            other->standForAnotherCopy();
            other->setBusyWait(0);
            other->beginTrans();
            other->execute("UPDATE 入库资料 SET 备注 = 'x' WHERE 单号 = 'RK3'");
            other->commitTrans();
            ++writes;
            return ScriptedPrompter::showMessage(text, buttons, icon, caption, def);
        }
    } p;
    p.path = g_db->path();
    g_db->execScript("PRAGMA foreign_keys = OFF");
    addLine("RK1", "Z999", 5.0, 7, 2);
    addLine("RK2", "Z998", 5.0, 7, 2);
    p.answer(Answer::No).answer(Answer::No);
    countWarehouse01();
    EXPECT_EQ(p.writes, 2);
    EXPECT_TRUE(printed);
}

}  // namespace
