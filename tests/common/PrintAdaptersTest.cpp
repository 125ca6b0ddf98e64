/*
 * Checks the print adapters without a printer. The fixture installs a factory whose component
 * writes each call as text into a shared Trace, and the tests compare that log, the captions and
 * the cell texts with what the adapters should hand over. The Trace is held by shared pointer in
 * the fixture, the factory and the component, so it stays readable whatever becomes of the
 * component. Operator name, setup right, automatic saving and summary items reach the adapters as
 * globals, so they are set before each test. Errors are read from the scripted prompter.
 */
#include "common/PrintAdapters.h"

#include "data/DocGrid.h"
#include "data/Globals.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

// What the adapters handed to the component, call by call.
struct Trace {
    QStringList calls;
    QStringList captions;
    QStringList cells;  // their texts
    bool buildResult = true;
    // Compared with the bare call name, such as "SetTitle" without its argument. Empty, it matches
    // no call, as each recorded name has text.
    QString failAt;  // the call that throws
    // Counts runs of the factory, not calls, which shows whether a component is reused between
    // prints.
    int made = 0;
};

class RecordingComponent : public ReportComponent {
public:
    explicit RecordingComponent(std::shared_ptr<Trace> t) : t_(std::move(t)) {}
    // The list is logged by its object name, so a test that checks this step has to name its
    // widget.
    void setListView(QTreeWidget* l) override { call("SetListView", l ? l->objectName() : "null"); }
    void setPreview(bool p) override { call("SetPreview", p); }
    void setLayoutKind(int k) override { call("SetLayoutKind", k); }
    void setDocumentStyle(bool on) override { call("SetDocumentStyle", on); }
    void setSetupAllowed(bool a) override { call("SetSetupAllowed", a); }
    void setSummaryValues(const QVariantMap& v) override { call("SetSummaryValues", v.size()); }
    void setSummaryCaptions(const QStringList& c) override { call("SetSummaryCaptions", c.join('|')); }
    void setOperatorName(const QString& n) override { call("SetOperatorName", n); }
    // The flag is logged as a number, so true with the title x reads "OpenWithSettings(1,x)". The
    // answer is always "not found", as no settings are kept here.
    void openWithSettings(bool autoSave, Recordset*, const QString& title, bool& found) override {
        call("OpenWithSettings", QString::number(autoSave) + "," + title);
        found = false;
    }
    // Captions and cells are stored before the call is logged, so they can be read even when the
    // logging throws. Every build replaces those of the build before.
    bool buildTable(const QStringList& captions, ReportCells cells) override {
        t_->captions = captions;
        t_->cells.clear();
        for (const ReportCell& c : cells) t_->cells << c.text;
        call("BuildTable", captions.size());
        return t_->buildResult;
    }
    bool buildFromListView() override {
        call("BuildFromListView", "");
        return t_->buildResult;
    }
    void setTitle(const QString& title) override { call("SetTitle", title); }
    void printOut(int n) override { call("PrintOut", n); }

private:
    // Logs first and throws afterwards, so a call that fails is the last entry of the trace. The
    // argument goes through QVariant: a bool becomes "true" or "false", an int its digits.
    void call(const QString& name, const QVariant& arg) {
        t_->calls << name + "(" + arg.toString() + ")";
        if (name == t_->failAt)
            throw std::runtime_error("组件出错");
    }
    std::shared_ptr<Trace> t_;
};

struct Adapters : ::testing::Test {
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    test::ScriptedPrompter prompter;
    void SetUp() override {
        setReportComponentFactory([t = trace]() -> std::unique_ptr<ReportComponent> {
            ++t->made;
            return std::make_unique<RecordingComponent>(t);
        });
        sCzyName = QStringLiteral("张三");
        bPrintSetup = true;
        bAutoPrintSave = true;
        // The names give the order of the summary items; the map beneath is looked up by name,
        // since a QVariantMap sorts by its keys.
        colPrintNames = QStringList{"单号", "合计"};
        colPrintValues = QVariantMap{{"单号", "RK202401011"}, {"合计", 12.5}};
    }
    // The globals outlive the fixture, so the factory and summary items set here would otherwise
    // reach the next test.
    void TearDown() override {
        setReportComponentFactory({});
        colPrintNames.clear();
        colPrintValues.clear();
        sCzyName.clear();
    }
};

// Runs three adapters with and without preview. The steps hold %P where the preview flag belongs,
// so one list serves both runs.
TEST_F(Adapters, CallTheComponentInTheirOrder) {
    MemoryGrid grid(3, 2);
    QTreeWidget list;
    list.setObjectName("Lvw");
    const struct {
        const char* name;
        std::function<void(bool)> run;
        QStringList steps;  // before OpenWithSettings
    } cases[] = {
        {"PrintDanJu", [&](bool pv) { PrintDanJu("RK1", "2024-01-01", "", pv, grid, "入库单", 0); },
         {"SetLayoutKind(1)", "SetPreview(%P)", "SetDocumentStyle(true)", "SetOperatorName(张三)",
          "SetSetupAllowed(true)", "SetTitle(入库单)", "SetSummaryCaptions(单号|合计)", "SetSummaryValues(2)",
          "BuildTable(2)"}},
        {"PrintLvw", [&](bool pv) { PrintLvw(pv, &list, "列表一览"); },
         {"SetListView(Lvw)", "SetLayoutKind(1)", "SetPreview(%P)", "SetTitle(列表一览)", "SetOperatorName(张三)",
          "SetSetupAllowed(true)", "SetSummaryCaptions(单号|合计)", "SetSummaryValues(2)", "BuildFromListView()"}},
        {"PrintTable", [&](bool pv) { PrintTable(pv, {"a", "b", "c"}, reportCells({1, 2, 3}), "货品库存表", 4); },
         {"SetLayoutKind(4)", "SetPreview(%P)", "SetTitle(货品库存表)", "SetSummaryCaptions(单号|合计)",
          "SetSummaryValues(2)", "SetSetupAllowed(true)", "BuildTable(3)"}},
    };
    for (const auto& c : cases)
        for (bool preview : {true, false}) {
            trace->calls.clear();
            c.run(preview);
            QStringList want = c.steps;
            want.replaceInStrings("%P", preview ? "true" : "false");
            // The title is cut out of the expected step itself: mid(9) drops "SetTitle(" and
            // chopped(1) the closing bracket, so "SetTitle(入库单)" leaves 入库单 and the next step must
            // be "OpenWithSettings(1,入库单)". The 1 comes from bAutoPrintSave.
            const QString title = want.filter("SetTitle(").first().mid(9).chopped(1);
            want << "OpenWithSettings(1," + title + ")";
            // With a preview the adapter stops after opening the window; PrintOut comes from the
            // adapter just on the direct path.
            if (!preview)
                want << "PrintOut(1)";
            EXPECT_EQ(trace->calls, want) << c.name << " preview " << preview;
        }
    // One component for the whole run.
    EXPECT_EQ(trace->made, 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A false result from buildTable means there is nothing to print. The adapter then stops at once:
// neither OpenWithSettings nor PrintOut follows, although no preview was asked for, and the
// operator sees no message.
TEST_F(Adapters, EmptyBuildEndsQuietlyAndKindZeroIsOne) {
    trace->buildResult = false;
    PrintTable(false, {"a"}, {}, "t", 0);
    EXPECT_EQ(trace->calls.first(), "SetLayoutKind(1)");
    EXPECT_EQ(trace->calls.last(), "BuildTable(1)");
    EXPECT_EQ(prompter.count(), 0);
}

TEST_F(Adapters, DocumentGridCellsAndPriceColumns) {
    // Eleven rows: captions and ten lines, some of them empty.
    MemoryGrid grid(11, 4);
    const QStringList heads{"", "售价", "  进价  ", "出库价"};
    for (int c = 0; c < 4; ++c)
        grid.setTextMatrix(0, c, heads[c]);
    // The lines cover a price with a value, an empty one, zero in two spellings and a text that is
    // no number.
    const QStringList line1{"1", "12.5", "0", "0.00"}, line2{"2", "", "3", "abc"}, line3{"3", "0", "", "7"};
    for (int c = 0; c < 4; ++c) {
        grid.setTextMatrix(1, c, line1[c]);
        grid.setTextMatrix(2, c, line2[c]);
        grid.setTextMatrix(3, c, line3[c]);
    }
    PrintDanJu("", "", "", true, grid, "入库单", 0);
    // Row 0 supplies the captions, and they arrive untrimmed, blanks around 进价 included.
    EXPECT_EQ(trace->captions, heads);
    ASSERT_EQ(trace->cells.size(), 40);
    // Cells come row by row, four to a line. Under 售价 and 出库价 a value gets its unit, so 12.5
    // becomes 12.5元 and 7 becomes 7元, while 0, 0.00 and abc turn empty. Under the caption with
    // blanks around it the texts pass unchanged, so 0 stays 0.
    const QStringList want{"1", "12.5元", "0", "", "2", "", "3", "", "3", "", "", "7元"};
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(trace->cells[i], want[i]) << i;
    for (int i = 12; i < 40; ++i)
        EXPECT_EQ(trace->cells[i], "") << i;
}

// A record prints as one table row, field names as captions and values as cells. Without a current
// row the component must not be called at all.
TEST_F(Adapters, RecordAsNameValuePairsAndNothingWithoutARow) {
    test::TempDir dir;
    auto db = test::openCopy(dir.path());
    db->execScript("CREATE TABLE 人员 (编号 TEXT, 姓名 TEXT, 电话 TEXT, 年龄 INTEGER)");
    auto empty = Recordset::open(db, "SELECT * FROM 人员", Recordset::Type::Snapshot);
    PrintRecord(false, empty.get(), "人员");
    EXPECT_TRUE(trace->calls.isEmpty());

    db->execute("INSERT INTO 人员 VALUES (?, ?, ?, ?)", {"A01", "李四", QVariant(), 30});
    auto rs = Recordset::open(db, "SELECT * FROM 人员", Recordset::Type::Snapshot);
    // Unlike the empty result above, this cursor has a row but stands past it, which must be
    // noticed just the same.
    rs->moveLast();
    rs->moveNext();  // after the last row
    PrintRecord(true, rs.get(), "人员");
    EXPECT_TRUE(trace->calls.isEmpty());

    rs->moveFirst();
    PrintRecord(true, rs.get(), "人员");
    EXPECT_EQ(trace->calls.mid(0, 2), (QStringList{"SetLayoutKind(5)", "SetPreview(true)"}));
    EXPECT_EQ(trace->captions, (QStringList{"编号", "姓名", "电话", "年龄"}));
    EXPECT_EQ(trace->cells.size(), 4);
    EXPECT_EQ(trace->cells[1], "李四");
    // The Null telephone keeps its place as an empty cell, so the values stay under their
    // captions.
    EXPECT_TRUE(trace->cells[2].isEmpty());
    EXPECT_EQ(trace->cells[3], "30");
}

TEST_F(Adapters, FailuresAreReportedAndTheNextCallTriesAgain) {
    trace->failAt = "SetTitle";
    PrintTable(false, {"a"}, reportCells({1}), "t", 4);
    EXPECT_EQ(trace->calls.last(), "SetTitle(t)");
    // A plain std::runtime_error has no number of its own and is reported as 5, with its text on
    // the second line.
    EXPECT_EQ(prompter.lastText(), "错误号：5\n组件出错");
    EXPECT_EQ(prompter.last().buttons, Buttons::OK);

    // A component that can't be made: reported, and made at the next call.
    bool refuse = true;
    // The flag is captured by reference, so changing it later makes the same factory succeed at
    // the next attempt.
    setReportComponentFactory([&, t = trace]() -> std::unique_ptr<ReportComponent> {
        if (refuse)
            return nullptr;
        return std::make_unique<RecordingComponent>(t);
    });
    // Without this the last PrintLvw would throw at SetTitle again and never reach
    // OpenWithSettings.
    trace->failAt.clear();
    trace->calls.clear();
    PrintLvw(true, nullptr, "x");
    EXPECT_EQ(prompter.lastText(), "错误号：5\n不能创建打印组件。");
    refuse = false;
    QTreeWidget list;
    PrintLvw(true, &list, "x");
    EXPECT_EQ(trace->calls.last(), "OpenWithSettings(1,x)");
}

}  // namespace
}  // namespace jxc
