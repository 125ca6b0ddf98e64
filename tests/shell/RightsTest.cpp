// The rights check and the right that every menu item asks for.
#include "data/Schema.h"
#include "shell/Rights.h"
#include "tests/shell/ShellFixture.h"

#include <QAction>

namespace jxc::test {
namespace {

// Tests the rights check by itself and then through the main window's menu. A right is a column of
// the Users table, and CheckRight reads it from the row on which g_rsUser stands, so the tests add
// operators with chosen rights, select one and run a command. Handlers that merely note the item's
// name take the place of the real windows, which makes "opened" mean that the command got past its
// checks. Refusals are seen in the prompter's messages and beeps.
class RightsTest : public ShellFixture {};

// The name of the right is the column's name and appears unchanged in the message, so one pattern
// serves for every right.
QString refusal(const QString& right) {
    return QStringLiteral("对不起，您无") + right + QStringLiteral("权限!请通过admin为您设置此权限！");
}

TEST_F(RightsTest, CheckRightGrantsRefusesAndTreatsAMissingColumnAsGranted) {
    addOperator(QStringLiteral("张三"), {QStringLiteral("入库单")});
    selectOperator(QStringLiteral("张三"));
    EXPECT_TRUE(CheckRight(QStringLiteral("入库单")));
    EXPECT_EQ(prompts->count(), 0);

    EXPECT_FALSE(CheckRight(QStringLiteral("销售单")));
    EXPECT_EQ(prompts->beeps(), 1);
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().text, refusal(QStringLiteral("销售单")));
    EXPECT_EQ(prompts->last().icon, Icon::Critical);

    // An older file whose Users row lacks the column: granted, silently.
    prompts->clear();
    g_rsUser = Recordset::open(g_db, QStringLiteral("SELECT 编号, 姓名, 入库单 FROM Users WHERE 姓名 = '张三'"),
                               Recordset::Type::Snapshot);
    // This operator was never given 月结数据, so the grant comes from the missing column and not from
    // a stored value.
    EXPECT_TRUE(CheckRight(QStringLiteral("月结数据")));
    // No operator row (cursor past its end, or none at all): refused without a message.
    g_rsUser->moveLast();
    g_rsUser->moveNext();
    EXPECT_FALSE(CheckRight(QStringLiteral("入库单")));
    g_rsUser.reset();
    EXPECT_FALSE(CheckRight(QStringLiteral("入库单")));
    // Counted since the last clear(), so this covers the silent grant and both silent refusals.
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_EQ(prompts->beeps(), 0);
}

// Every menu item that opens a window built elsewhere: caption, shortcut and
// the right it asks for ("" none). For each: an operator lacking that right
// (holding all others), one holding it, and one whose Users row has no right
// columns at all.
struct MenuRight {
    // The name under which the item's action is found and its handler registered.
    const char* name;
    const char* caption;
    // An empty text stands for no shortcut and compares equal to the empty key sequence of such an
    // item.
    const char* key;
    const char* right;
};

// Captions are compared character by character, including the blank and the & that marks the
// access key. Several items may share a right: the goods receipt, the stock return and the stock
// list all ask for 入库单.
const MenuRight kMenuRights[] = {
    {"mnuSysBeiFen", "数据备份 &B", "Ctrl+B", ""},
    {"mnuDeleteAll", "月结数据 &J", "", "月结数据"},
    {"mnuSysID", "更换口令 &I", "Ctrl+I", ""},
    {"mnuChangCZY", "更换操作员 &C", "Ctrl+G", ""},
    {"mnuOptions", "选项 &O", "", ""},
    {"mnuIn", "从备份数据中导入基本资料", "", ""},
    {"mnuZLRenShu", "人事资料 &R", "Ctrl+R", "基本资料"},
    {"mnuZLcangKu", "库房(货位) &K", "Ctrl+K", "基本资料"},
    {"mnuZLjiliangdanwei", "计量单位 &J", "Ctrl+J", "基本资料"},
    {"mnuKeHu", "客户资料 &K", "Ctrl+H", "基本资料"},
    {"mnuZLdanwei", "供货单位 &H", "Ctrl+D", "基本资料"},
    {"mnuZLfenLei", "货品分类 &F", "Ctrl+F", "货品名录"},
    {"mnuZLyaoPing", "货品名录 &L", "Ctrl+L", "货品名录"},
    {"mnuCHjiHua", "采购计划单 &H", "F2", "计划单"},
    {"mnuCHruKu", "货品入库单 &R", "F3", "入库单"},
    {"mnuCHqingLing", "请领单(出库) &Q", "F4", "请领单"},
    {"mnuCHsunHao", "损耗单(出库) &S", "F5", "报损单"},
    {"mnuCH", "调拨单(出库) &D", "F6", "调拨单"},
    {"mnuCHTZ", "库存退货单 &T", "F7", "入库单"},
    {"mnuKcpd", "库存盘点单 &P", "F8", "盘点单"},
    {"mnuTongJiRuKu", "入库统计单", "", ""},
    {"mnuDiaoBoTongJi", "调拔统计单", "", ""},
    {"mnuCHkc", "库存货品资料 &K", "Shift+F2", "入库单"},
    {"mnuSale1", "货品批销 &1", "Shift+F11", "销售单"},
    {"mnuSale2", "货品零售 &2", "Shift+F12", "销售单"},
    {"mnuSaleShouKuan", "销售统计单 &3", "Shift+F9", ""},
    {"mnuZLJiLu", "货品购进记录查询 &G", "", ""},
    {"mnuZLJiLuSale", "货品销售记录查询 &S", "", ""},
    {"mnuZLView", "资料视图 &V", "", "资料查看"},
    {"mnuRptKuCun", "货品库存表 &0", "Ctrl+F1", ""},
    {"mnuRptCaiGou", "采购计划表 &1", "Ctrl+F2", ""},
    {"mnuRptRuKu", "货品入库表 &2", "Ctrl+F3", ""},
    {"mnuRptQingLing", "货品请领表 &3", "Ctrl+F4", ""},
    {"mnuRptFenXiao", "货品销售表 &4", "Ctrl+F5", ""},
    {"mnuRptSunHao", "货品损报表 &5", "Ctrl+F6", ""},
    {"mnuRptDiaoBa", "货品调拨表 &6", "Ctrl+F7", ""},
    {"mnuRptPanDian", "库存盘点表 &7", "Ctrl+F8", ""},
};

TEST_F(RightsTest, EveryMenuItemAsksForItsRight) {
    auto main = startMain(QStringLiteral("admin"));
    QStringList opened;
    for (const MenuRight& row : kMenuRights) {
        const QString name = QString::fromUtf8(row.name);
        // This item is a switch and takes a handler with its new state. The state is ignored, so
        // switching on and switching off both count as opened.
        if (name == QLatin1String("mnuZLView"))
            fMain::setToggleHandler(name, [&opened, name](bool) { opened << name; });
        else
            fMain::setHandler(name, [&opened, name] { opened << name; });
    }
    const QStringList all = operatorRights();
    // Numbers the operators so that each gets a name of its own. The first row of the table uses
    // op1 and op2, the second op3 and op4.
    int n = 0;
    for (const MenuRight& row : kMenuRights) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromUtf8(row.name);
        const QString right = QString::fromUtf8(row.right);
        const QAction* a = main->action(name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.key)));
        // Skipped only after caption and shortcut were compared, so those are checked for this
        // item too.
        if (name == QLatin1String("mnuOptions"))
            continue;  // the administrator's item; see the main window's tests

        // Lacking it: holds every right but this one (or none at all for a free item).
        QStringList others = all;
        // Holding all other rights shows that the refusal is due to this one alone.
        others.removeAll(right);
        const QString lacking = QStringLiteral("op%1").arg(++n);
        addOperator(lacking, right.isEmpty() ? QStringList() : others);
        selectOperator(lacking);
        opened.clear();
        prompts->clear();
        main->run(name);
        if (right.isEmpty()) {
            EXPECT_EQ(opened, QStringList{name});
            EXPECT_EQ(prompts->count(), 0);
        } else {
            // A refusal has three parts: the handler isn't reached, there is one beep, and the
            // message names the missing right.
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(prompts->beeps(), 1);
            EXPECT_EQ(prompts->lastText(), refusal(right));
        }

        // Holding it.
        const QString holding = QStringLiteral("op%1").arg(++n);
        // With this right as the only one, the item would fail if it asked for a second.
        addOperator(holding, right.isEmpty() ? QStringList() : QStringList{right});
        selectOperator(holding);
        opened.clear();
        prompts->clear();
        main->run(name);
        EXPECT_EQ(opened, QStringList{name});
        EXPECT_EQ(prompts->count(), 0);

        // A file without the right columns.
        g_rsUser = Recordset::open(g_db, QStringLiteral("SELECT 编号, 姓名, 是操作员 FROM Users WHERE 姓名 = ?"),
                                   Recordset::Type::Snapshot, {lacking});
        // The row is that of the operator who lacks the right and, where one is needed, was
        // refused above. Now the columns are missing from the recordset, and the same command must
        // go through.
        opened.clear();
        prompts->clear();
        main->run(name);
        EXPECT_EQ(opened, QStringList{name});
        EXPECT_EQ(prompts->count(), 0);
    }
}

TEST_F(RightsTest, OperatorsItemIsTheAdministratorsAndChangeOfOperatorWantsNoOpenWindow) {
    auto main = startMain(QStringLiteral("admin"));
    QStringList opened;
    for (const char* name : {"mnuCZY", "mnuChangCZY"})
        fMain::setHandler(QString::fromLatin1(name), [&opened, name] { opened << QString::fromLatin1(name); });

    main->run(QStringLiteral("mnuCZY"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mnuCZY")});

    // The name is compared with its letter case.
    g_db->execute(QStringLiteral("UPDATE Users SET 姓名 = 'Admin' WHERE 姓名 = 'admin'"));
    selectOperator(QStringLiteral("Admin"));
    opened.clear();
    main->run(QStringLiteral("mnuCZY"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(prompts->beeps(), 1);
    EXPECT_EQ(prompts->lastText(), QStringLiteral("对不起，您无此权限!"));
    EXPECT_EQ(prompts->last().icon, Icon::Critical);

    // The counter is set by hand, so no window has to be opened. It is global and goes back to 0
    // before the second attempt, which must then succeed.
    iOpenForms = 1;
    main->run(QStringLiteral("mnuChangCZY"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(prompts->lastText(), QStringLiteral("必须关闭所有窗口!"));
    EXPECT_EQ(prompts->last().icon, Icon::Exclamation);
    iOpenForms = 0;
    main->run(QStringLiteral("mnuChangCZY"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mnuChangCZY")});
}

TEST_F(RightsTest, AnItemWithoutAHandlerDoesNothing) {
    // This operator holds no rights at all, yet no refusal may appear below. An item without a
    // handler has to end before its right is asked for.
    addOperator(QStringLiteral("张三"), {});
    auto main = startMain(QStringLiteral("张三"));
    for (const char* name : {"mnuCHruKu", "mnuCZY", "mnuZLView", "mnuToolsFindYP", "mnuSysBeiFen"})
        main->run(QString::fromLatin1(name));
    main->run(fMain::kRestoreCommand);
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_EQ(prompts->beeps(), 0);
    // Running the switch item without a handler must not leave it ticked, or the menu would show a
    // view that isn't open.
    EXPECT_FALSE(main->action(QStringLiteral("mnuZLView"))->isChecked());
}

}  // namespace
}  // namespace jxc::test
