// Documents another copy of the program voids while a window shows them:
// moving first/previous/next/last, 全部, 定位, the list's double-click, 修改
// and 冲销 in the sales window and a document window (the receipt); voids
// between the cursor's move and the read of the document, and while 冲销's
// question waits. A second
// connection on the same data file deletes the headers, as the other copy's
// void does. Nothing may throw out of a button; the window lands on the
// nearest document that exists (going on the way it was asked to move),
// and its counter counts the documents that exist.
#include "common/ListRegistry.h"
#include "data/Fillers.h"
#include "data/Secrets.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/sales/fCHSalePX.h"
#include "masterdata/DataNavigator.h"
#include "tests/documents/DocFixture.h"
#include "tests/documents/SaleFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <utility>

using namespace jxc;
using namespace jxc::test;

namespace {

// What the other copy does: deletes the headers on its own connection.
void voidElsewhere(const QString& table, const QStringList& numbers) {
    std::shared_ptr<Database> other = Database::open(g_db->path(), dbPassword1());
    for (const QString& n : numbers)
        other->execute(QString("DELETE FROM %1 WHERE 单号 = ?").arg(Database::quoteId(table)), {n});
}

// One step of the operator: the button, what the other copy voided just
// before, then the counter and the number shown, and the warnings.
struct Step {
    const char* press;
    QStringList voidedBefore;
    QString place;  // "counter number"
    QStringList warnings = {};
};

// The window's counter and the document it shows.
template <typename W>
QString placeOf(W& w) {
    return (w.Dta->caption() + " " + w.txtDanHao->text()).trimmed();
}

QPushButton* locateButton(fCHSalePX& w) { return w.cmdFindBanHao; }
QPushButton* locateButton(DocWindow& w) { return w.cmd[size_t(DocCommand::FindBanHao)]; }

template <typename W>
void pressNav(W& w, const QString& press, ScriptedPrompter& prompts) {
    if (press == "first") w.Dta->cmdFirst->click();
    else if (press == "previous") w.Dta->cmdPrevious->click();
    else if (press == "next") w.Dta->cmdNext->click();
    else if (press == "last") w.Dta->cmdLast->click();
    else {  // 定位 <number>
        prompts.answerText(press.section(' ', 1));
        locateButton(w)->click();
    }
}

// Runs the steps; every message shown is a missing-document warning named
// in the step, never an engine error.
template <typename W>
void walk(W& w, const QString& table, ScriptedPrompter& prompts, std::initializer_list<Step> steps,
          const std::function<void(const QString&)>& other = {}) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        if (!s.voidedBefore.isEmpty()) voidElsewhere(table, s.voidedBefore);
        prompts.clear();
        const QString press = QString::fromUtf8(s.press);
        if (other && !press.startsWith("定位") && !QStringList{"first", "previous", "next", "last"}.contains(press))
            other(press);
        else
            pressNav(w, press, prompts);
        EXPECT_EQ(placeOf(w).toStdString(), s.place.toStdString());
        EXPECT_EQ(prompts.messages().join('|').toStdString(), s.warnings.join('|').toStdString());
    }
}

class SaleVoidedElsewhereTest : public SaleFixture {
protected:
    // Sales XS202612170.. in date order, a day apart.
    void sell(int n) {
        for (int i = 0; i < n; ++i) {
            QString number;
            ASSERT_TRUE(sellOneBag(&number)) << prompts.messages().join('\n').toStdString();
            g_db->execute("UPDATE 货品销售 SET 日期 = ? WHERE 单号 = ?",
                          {QString("2026-12-%1 00:00:00").arg(i + 1, 2, 10, QChar('0')), number});
        }
        prompts.clear();
    }
};

class ReceiptVoidedElsewhereTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
    }
    // Receipts RK202404050.. in date order, a day apart, 2 盒 of 1101 each.
    void receive(int n) {
        for (int i = 0; i < n; ++i) {
            fCHyprkModel m;
            m.StartNew();
            m.setRoleText(HeaderRole::Party, "供应商甲");
            line(m, 1, "1101", "盒", "2", "12", "20");
            ASSERT_TRUE(m.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
            g_db->execute("UPDATE 入库资料 SET 日期 = ? WHERE 单号 = ?",
                          {QString("2024-03-%1 00:00:00").arg(i + 1, 2, 10, QChar('0')), m.danHao()});
        }
        prompts.clear();
    }
    static QPushButton* button(fCHyprk& w, DocCommand c) { return w.cmd[size_t(c)]; }
    // The receipt window loaded over n receipts, on the first.
    std::unique_ptr<fCHyprk> window(int n) {
        receive(n);
        auto w = std::make_unique<fCHyprk>();
        w->Form_Load();
        EXPECT_EQ(placeOf(*w).toStdString(), "1/" + std::to_string(n) + " RK202404050");
        return w;
    }
};

QString missing(const QString& n) { return missingDocText(n); }

// The other copy voids `number` at the moment the window's cursor has reached
// it and the window has not read it yet; *voided tells it has happened.
std::shared_ptr<bool> voidWhenReached(DataControl& dta, const QString& table, const QString& number) {
    const qint64 rowid =
        g_db->scalar(QString("SELECT rowid FROM %1 WHERE 单号 = ?").arg(Database::quoteId(table)), {number}).toLongLong();
    auto voided = std::make_shared<bool>(false);
    DocModel::faultHook() = [&dta, table, number, rowid, voided](const char* step) {
        const Recordset* rs = dta.recordset();
        if (*voided || QString(step) != "cursor" || !rs || rs->eof() || rs->bof() || rs->bookmark() != rowid) return;
        voidElsewhere(table, {number});
        *voided = true;
    };
    return voided;
}

// The rows this program's own connection has written since it opened.
qint64 writtenHere() { return g_db->scalar("SELECT total_changes()").toLongLong(); }

QString firstCode(fCHSalePX& w) { return w.model.lines.cell(1, salecol::Code); }
QString firstCode(DocWindow& w) { return w.grid()->textMatrix(1, 1); }

// 全部 and the moves, each meeting a document voided between the cursor's
// move and the window's read: no box, the nearest document that exists (the
// way of the move), its number and lines under a count of those left, and
// nothing written. Seven documents n0..n6 in date order, the first shown.
template <typename W>
void walkVoidingAtRead(W& w, const QString& table, const std::function<QString(int)>& n, ScriptedPrompter& prompts,
                       const std::function<void()>& all) {
    struct Step {
        const char* press;
        int voided;
        QString place;
    } steps[] = {
        {"next", 1, "2/6 " + n(2)},
        {"last", 6, "5/5 " + n(5)},
        {"previous", 4, "3/4 " + n(3)},
        {"first", 0, "1/3 " + n(2)},
        {"全部", 2, "1/2 " + n(3)},
        {"next", 5, "1/1 " + n(3)},  // nothing after it: the last that exists
        {"全部", 3, ""},             // the only one: an empty window, no count
    };
    const qint64 written = writtenHere();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " " + n(s.voided).toStdString());
        const auto voided = voidWhenReached(w.Dta->data(), table, n(s.voided));
        prompts.clear();
        if (QString(s.press) == "全部") all();
        else pressNav(w, s.press, prompts);
        DocModel::faultHook() = nullptr;
        EXPECT_TRUE(*voided) << "never reached";
        EXPECT_EQ(placeOf(w).toStdString(), s.place.toStdString());
        EXPECT_EQ(firstCode(w).isEmpty(), s.place.isEmpty());  // the lines of the number shown
        EXPECT_EQ(prompts.messages().join('|').toStdString(), "");
    }
    EXPECT_EQ(writtenHere(), written);
}

// A prompter whose boxes let the other copy act while they wait.
class WaitingPrompter : public ScriptedPrompter {
public:
    std::function<void(const QString& text)> whileShown;

protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption, int defaultButton) override {
        if (whileShown) std::exchange(whileShown, nullptr)(text);
        return ScriptedPrompter::showMessage(text, buttons, icon, caption, defaultButton);
    }
};

}  // namespace

// The sales window on sale 3 of 5 voids it itself while the other copy voids
// sale 1; 上一记录 twice; then the last and the shown sales voided elsewhere.
TEST_F(SaleVoidedElsewhereTest, MovingPastSalesVoidedElsewhere) {
    sell(5);
    fCHSalePX w;
    ASSERT_EQ(placeOf(w), "1/5 XS202612170");
    const QString n0 = "XS202612170", n1 = "XS202612171", n3 = "XS202612173";
    walk(w, "货品销售", prompts,
         {
             {"next", {}, "2/5 " + n1},
             {"next", {}, "3/5 XS202612172"},
             {"冲销", {}, "3/4 " + n3},  // its own void: the next sale in its place
             {"previous", {n0}, "2/4 " + n1},
             {"previous", {}, "1/3 " + n1},  // nothing before 1 any more: the first that exists
             {"定位 XS202612170", {}, "1/3 " + n1, {missing(n0)}},
             {"last", {"XS202612174"}, "2/2 " + n3},
             {"first", {n3}, "1/1 " + n1},  // the shown one voided too: the count follows
             {"修改", {n1}, "", {missing(n1)}},  // nothing left: an empty window, no count
         },
         [&](const QString& press) {
             if (press == "冲销") {
                 prompts.answer(Answer::Yes);
                 w.cmdChongXiao->click();
                 prompts.clear();  // the question
             } else {
                 w.cmdEdit->click();
             }
         });
    EXPECT_EQ(w.model.mode(), DocMode::Browse);
    EXPECT_EQ(w.Dta->caption(), "");
}

TEST_F(SaleVoidedElsewhereTest, MovesMeetingASaleVoidedBeforeItsRead) {
    sell(7);
    fCHSalePX w;
    ASSERT_EQ(placeOf(w), "1/7 XS202612170");
    walkVoidingAtRead(w, "货品销售", [](int i) { return QString("XS20261217%1").arg(i); }, prompts,
                      [&] { w.cmdAll->click(); });
    EXPECT_FALSE(w.cmdEdit->isEnabled());
}

// The other copy voids the shown sale while 冲销's question waits: after Yes
// the missing-document warning, nothing written, the next sale under the
// count of those left.
TEST_F(SaleVoidedElsewhereTest, VoidedWhileTheReversalQuestionWaits) {
    sell(3);
    const double before = stock("01", "2A000001", " ");
    fCHSalePX w;
    ASSERT_EQ(placeOf(w), "1/3 XS202612170");
    WaitingPrompter asked;
    asked.whileShown = [](const QString&) { voidElsewhere("货品销售", {"XS202612170"}); };
    asked.answer(Answer::Yes);
    w.cmdChongXiao->click();
    EXPECT_EQ(asked.messages(), QStringList({saleConfig().reversalQuestion + "XS202612170'", missing("XS202612170")}));
    EXPECT_EQ(placeOf(w).toStdString(), "1/2 XS202612171");
    EXPECT_DOUBLE_EQ(stock("01", "2A000001", " "), before);
    EXPECT_DOUBLE_EQ(owed("甲商店"), 9);
}

// 修改 ... 确定 and 冲销 in the sales window on sales the other copy voided:
// the missing-document warning, nothing written, the nearest sale shown.
TEST_F(SaleVoidedElsewhereTest, EditAndVoidOfASaleVoidedElsewhere) {
    sell(3);
    const double before = stock("01", "2A000001", " ");
    fCHSalePX w;
    w.cmdEdit->click();
    ASSERT_EQ(w.model.mode(), DocMode::Editing);
    w.model.lines.setCell(1, salecol::Qty, "2");
    w.model.lines.setRow(2);  // an empty line: 确定 goes to the checks
    voidElsewhere("货品销售", {"XS202612170"});
    prompts.clear();
    w.cmdEdit->click();
    EXPECT_EQ(prompts.messages(), QStringList{missing("XS202612170")});
    EXPECT_EQ(w.model.mode(), DocMode::Browse);
    EXPECT_EQ(placeOf(w), "1/2 XS202612171");

    voidElsewhere("货品销售", {"XS202612171"});
    prompts.clear();
    w.cmdChongXiao->click();
    EXPECT_EQ(prompts.messages(), QStringList{missing("XS202612171")});  // no question
    EXPECT_EQ(placeOf(w), "1/1 XS202612172");
    EXPECT_DOUBLE_EQ(stock("01", "2A000001", " "), before);
    EXPECT_DOUBLE_EQ(owed("甲商店"), 9);
}

// The receipt window: seven receipts, the second newest voided by the other
// copy, then 末记录 and 上一记录; then the shown and the neighbouring ones.
TEST_F(ReceiptVoidedElsewhereTest, MovingPastReceiptsVoidedElsewhere) {
    receive(7);
    auto* w = new fCHyprk;
    w->Form_Load();
    const auto n = [](int i) { return QString("RK20240405%1").arg(i); };
    walk(*w, "入库资料", prompts,
         {
             {"last", {n(5)}, "7/7 " + n(6)},
             {"previous", {}, "5/6 " + n(4)},
             {"next", {n(4), n(3), n(6)}, "3/3 " + n(2)},  // nothing after: the last that exists
             {"first", {n(0)}, "1/2 " + n(1)},
             {"定位 RK202404053", {}, "1/2 " + n(1), {missing(n(3))}},
             {"定位 RK202404052", {n(1)}, "已找到'RK202404052' " + n(2)},
             {"previous", {}, "1/1 " + n(2)},
         });
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    delete w;
}

TEST_F(ReceiptVoidedElsewhereTest, MovesMeetingAReceiptVoidedBeforeItsRead) {
    const auto w = window(7);
    walkVoidingAtRead(*w, "入库资料", [](int i) { return QString("RK20240405%1").arg(i); }, prompts,
                      [&] { button(*w, DocCommand::All)->click(); });
    EXPECT_FALSE(button(*w, DocCommand::Edit)->isEnabled());
}

// The other copy voids the shown receipt while 冲销's question waits.
TEST_F(ReceiptVoidedElsewhereTest, VoidedWhileTheReversalQuestionWaits) {
    const auto w = window(3);
    const double before = stock("01", "1101", "B1");
    WaitingPrompter asked;
    asked.whileShown = [](const QString&) { voidElsewhere("入库资料", {"RK202404050"}); };
    asked.answer(Answer::Yes);
    button(*w, DocCommand::ChongXiao)->click();
    EXPECT_EQ(asked.messages(), QStringList({w->config().reversalQuestion + "RK202404050'", missing("RK202404050")}));
    EXPECT_EQ(placeOf(*w).toStdString(), "1/2 RK202404051");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), before);
    EXPECT_EQ(count("入库资料"), 2);
}

// 定位 finds a receipt that the other copy voids before the window reads it:
// the missing-document warning, and the nearest receipt after it, counted
// among those left.
TEST_F(ReceiptVoidedElsewhereTest, LocatedReceiptVoidedBeforeItsRead) {
    const auto w = window(5);
    const auto voided = voidWhenReached(w->Dta->data(), "入库资料", "RK202404052");
    prompts.answerText("RK202404052");
    button(*w, DocCommand::FindBanHao)->click();
    DocModel::faultHook() = nullptr;
    EXPECT_TRUE(*voided);
    EXPECT_EQ(prompts.messages(), QStringList({missing("RK202404052")}));
    EXPECT_EQ(placeOf(*w).toStdString(), "3/4 RK202404053");
    EXPECT_EQ(w->grid()->textMatrix(1, 1), "1101");
}

// 修改 and 冲销 of a receipt the other copy voided: the missing-document
// warning, nothing written, the nearest receipt shown. Voided during an edit
// or between the question and the transaction: the same warning.
TEST_F(ReceiptVoidedElsewhereTest, EditAndVoidOfAReceiptVoidedElsewhere) {
    receive(4);
    const double before = stock("01", "1101", "B1");
    auto* w = new fCHyprk;
    w->Form_Load();
    const auto n = [](int i) { return QString("RK20240405%1").arg(i); };

    voidElsewhere("入库资料", {n(0)});
    prompts.clear();
    button(*w, DocCommand::Edit)->click();
    EXPECT_EQ(prompts.messages(), QStringList{missing(n(0))});
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    EXPECT_EQ(placeOf(*w), "1/3 " + n(1));

    voidElsewhere("入库资料", {n(1)});
    prompts.clear();
    button(*w, DocCommand::ChongXiao)->click();
    EXPECT_EQ(prompts.messages(), QStringList{missing(n(1))});  // no question
    EXPECT_EQ(placeOf(*w), "1/2 " + n(2));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), before);

    // During an edit: 确定 tells it, stores nothing and, since an edit has
    // only 确定 and the receipt can never be stored again, leaves the edit.
    button(*w, DocCommand::Edit)->click();
    ASSERT_EQ(w->model().mode(), DocMode::Editing);
    w->grid()->setTextMatrix(1, rk::Qty, "5");
    voidElsewhere("入库资料", {n(2)});
    prompts.clear();
    button(*w, DocCommand::Edit)->click();
    EXPECT_EQ(prompts.messages(), QStringList{missing(n(2))});
    EXPECT_EQ(w->model().mode(), DocMode::Browse);
    EXPECT_EQ(placeOf(*w), "1/1 " + n(3));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), before);
    EXPECT_EQ(count("入库资料"), 1);

    // Voided while the question waited: the reversal finds nothing to give back.
    prompts.clear();
    voidElsewhere("入库资料", {n(3)});
    EXPECT_FALSE(w->model().Reverse());
    EXPECT_EQ(prompts.messages(), QStringList{missing(n(3))});
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), before);
    delete w;
}

// The list's double-click on a receipt the other copy voided, while the
// window shows another voided one: the list's own warning once, the window
// on the nearest receipt with its count.
TEST_F(ReceiptVoidedElsewhereTest, ListDoubleClickOnAReceiptVoidedElsewhere) {
    receive(3);
    installReceiptWindow([] { return nullptr; });
    fCHyprk* w = fCHyprk::open(nullptr);
    ASSERT_TRUE(w);
    ASSERT_EQ(placeOf(*w), "1/3 RK202404050");
    voidElsewhere("入库资料", {"RK202404050", "RK202404052"});
    prompts.clear();
    EXPECT_TRUE(openListTarget("入库资料", kDocumentListHint, "RK202404052"));
    EXPECT_EQ(prompts.messages(), QStringList{"没有找到单号'RK202404052'"});
    EXPECT_EQ(placeOf(*w), "1/1 RK202404051");
    clearListTargets();
    delete w;
}
