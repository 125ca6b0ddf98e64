/*
 * Checks how errors are put to the operator. ShowErr turns a number and description, or an
 * exception, into one message box and returns the answer, 0 when nothing was asked. fromException
 * finds the number for an exception, and DbErrorQuit gives a notice, writes the Repair setting and
 * then calls the hook that ends the run. The boxes are caught by a scripted prompter. The
 * application title is shared state that decides the caption, so the tests that change it set it
 * back.
 */
#include "data/ErrorReporter.h"
#include "data/SettingKeys.h"
#include "platform/Settings.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace jxc;
using jxc::test::ScriptedPrompter;

namespace {

// One text for three numbers: 3078, 3126 and 3265.
const QString kNotStandard =
    "此数据库不是本系统标准数据库，请升级为最新的数据库。如有问题，请与技术支持商联系！";

// Fails whenever it is asked to show the report itself (exclamation icon),
// as a broken message box would; everything else is scripted as usual.
class FailingReportPrompter : public ScriptedPrompter {
protected:
    int showMessage(const QString& text, int buttons, int icon, const QString& caption,
                    int defaultButton) override {
        // Throws before the base class records anything, so the failed box is not counted. The
        // message that follows uses another icon and gets through.
        if (icon == Icon::Exclamation)
            throw std::runtime_error("消息框无法显示");
        return ScriptedPrompter::showMessage(text, buttons, icon, caption, defaultButton);
    }
};

}  // namespace

TEST(ShowErr, ShowsTheNumberAndTheFixedOrEngineText) {
    struct Case {
        int number;
        QString description;
        // Asks whether to go on: the question is added to the text, and the box has Yes and No
        // instead of OK.
        bool ask;
        int scripted;      // 0: nothing scripted
        QString expected;  // empty: nothing shown
        // 6 is Yes and 7 is No; 0 stands for a plain notice or for no box at all. An asked case
        // with nothing scripted expects 6, in line with the first button being the default.
        int result;
        // Tells whose words the description holds, as the text alone can't: 3343 appears with
        // Chinese characters in both an engine message and one of the program's own. If true, the
        // fixed text replaces the description; if false, the description is shown for that number.
        bool engineWorded = false;
    };
    const Case cases[] = {
        {3022, "UNIQUE constraint failed", false, 0, "错误号：3022\n重复的记录,请检查编号或名称等!", 0},
        {94, "Invalid use of Null", true, Answer::No, "错误号：94\n数据为空值,不完整的数据!  继续吗？", 7},
        {94, "Invalid use of Null", true, 0, "错误号：94\n数据为空值,不完整的数据!  继续吗？", 6},
        {3017, "too long", false, 0, "错误号：3017\n记录内容太多!", 0},
        {3021, "no row", true, Answer::Yes, "错误号：3021\n没有当前记录! 继续吗？", 6},
        {3078, "no such table: x", false, 0, "错误号：3078\n" + kNotStandard, 0},
        {3126, "bad name", false, 0, "错误号：3126\n" + kNotStandard, 0},
        {3265, "no such column: 入库单", false, 0, "错误号：3265\n" + kNotStandard, 0},
        {3421, "not a number", false, 0, "错误号：3421\n由于数据类型不同或转换错误，导致更新数据失败!", 0},
        {3044, "'D:\\数据' 不是一个有效的路径。", false, 0, "错误号：3044\n'D:\\数据' 不是一个有效的路径。", 0},
        // The engine's own words of the shared-file numbers become Chinese; a
        // description the program wrote in Chinese stays.
        {3260, "database is locked", false, 0, "错误号：3260\n数据文件正被其他电脑使用，请稍后再试。", 0, true},
        {3260, "其它联机中的系统正在使用数据文件：张三(PC2)", false, 0, "错误号：3260\n其它联机中的系统正在使用数据文件：张三(PC2)", 0},
        {3343, "database disk image is malformed", false, 0,
         "错误号：3343\n数据文件已损坏，请退出所有连接本系统数据库的软件，在登录窗口中选择修复数据库！", 0, true},
        // The engine's words hold the Chinese name of a damaged table: still the
        // damaged-file text; a text the program wrote about a damaged copy stays.
        {3343, "malformed database schema (销售货品.编号) - no such table: main.销售货品", false, 0,
         "错误号：3343\n数据文件已损坏，请退出所有连接本系统数据库的软件，在登录窗口中选择修复数据库！", 0, true},
        {3343, "数据文件已经损坏(第 5 页)。", false, 0, "错误号：3343\n数据文件已经损坏(第 5 页)。", 0},
        {3027, "attempt to write a readonly database", false, 0,
         "错误号：3027\n数据文件或它所在的文件夹是只读的，不能写入数据。请检查文件和文件夹的权限！", 0, true},
        {3024, "unable to open database file", false, 0,
         "错误号：3024\n找不到数据文件，或没有打开它的权限。请检查数据文件的位置和权限！", 0, true},
        {3044, "/home/shop is a folder", false, 0, "错误号：3044\n选择的是文件夹，不是数据文件。请选择数据文件！", 0, true},
        {3049, "empty file", false, 0, "错误号：3049\n数据文件是空文件，其中没有数据。请选择正确的数据文件，或从备份恢复！", 0, true},
        {3026, "database or disk is full", false, 0, "错误号：3026\n磁盘空间不足，不能写入数据！", 0, true},
        {3043, "disk I/O error", false, 0, "错误号：3043\n读写数据文件时发生磁盘或网络错误，请检查磁盘和网络连接后重试！", 0, true},
        {-2147217900, "语法错误", true, Answer::No, "错误号：-2147217900\n语法错误 继续吗？", 7},
        {0, "", false, 0, "", 0},
        {0, "", true, 0, "", 0},
    };
    // A title left by another test would change the caption compared below.
    setAppTitle("");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "error " << c.number << (c.ask ? " asked" : ""));
        // A new prompter for each case, so its count starts from zero.
        ScriptedPrompter p;
        if (c.scripted)
            p.answer(c.scripted);
        EXPECT_EQ(ShowErr(ErrInfo{c.number, c.description, c.engineWorded}, c.ask), c.result);
        // Number 0 means no error: no box appears even if a question was asked for, and the result
        // is 0, not Yes.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(p.count(), 0);
            continue;
        }
        ASSERT_EQ(p.count(), 1);
        const auto& box = p.last();
        EXPECT_EQ(box.text, c.expected);
        EXPECT_EQ(box.icon, Icon::Exclamation);
        EXPECT_EQ(box.buttons, c.ask ? Buttons::YesNo : Buttons::OK);
        EXPECT_EQ(box.defaultButton, 1);
        EXPECT_EQ(box.caption, "澄岭通用进销存系统");
    }
}

TEST(ShowErr, TakesTheCaptionFromTheApplicationTitleAndExceptionsTheirNumbers) {
    ScriptedPrompter p;
    setAppTitle("某某商行进销存");
    // A DbError brings its own number, 3022 here, while the plain exception on the next line gets
    // 5.
    ShowErr(DbError(err::Duplicate, "UNIQUE constraint failed"), false);
    ShowErr(std::runtime_error("文件已损坏"), false);
    // Reset before the first assertion that can end the test, so a failure does not leave the
    // title to others. Both captions have been recorded by then.
    setAppTitle("");
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.calls()[0].caption, "某某商行进销存");
    EXPECT_EQ(p.calls()[0].text, "错误号：3022\n重复的记录,请检查编号或名称等!");
    EXPECT_EQ(p.calls()[1].text, "错误号：5\n文件已损坏");
    EXPECT_EQ(appTitle(), "澄岭通用进销存系统");

    EXPECT_EQ(fromException(DbError(err::NoField, "no such column")).number, 3265);
    // Standard exceptions are told apart by type, and out_of_range keeps its text as the
    // description.
    EXPECT_EQ(fromException(std::bad_alloc()).number, runerr::OutOfMemory);
    EXPECT_EQ(fromException(std::out_of_range("行号")).number, runerr::OutOfRange);
    EXPECT_EQ(fromException(std::out_of_range("行号")).description, "行号");
}

TEST(ShowErr, AFailingReportEndsInAPlainCriticalMessage) {
    FailingReportPrompter p;
    // The question was never answered, so the result is neither 6 nor 7. The single message
    // recorded carries the text of the box's own failure, not that of error 94.
    EXPECT_EQ(ShowErr(ErrInfo{94, "Invalid use of Null"}, true), 0);
    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.last().text, "消息框无法显示");
    EXPECT_EQ(p.last().icon, Icon::Critical);
    EXPECT_EQ(p.last().buttons, Buttons::OK);
}

TEST(DbErrorQuit, TellsTheOperatorArmsTheRepairAndEndsTheRun) {
    jxc::test::TempDir dir;
    // Settings go to the temporary folder for this test, so the user's own are left alone.
    ScopedSettingsFolder settings(dir.path());
    // Starts from 1, so the 0 found later must have been written by DbErrorQuit.
    SaveSetting(kAppName, "Options", "Repair", "1");
    ScriptedPrompter p;

    // Read inside the hook, because a real end of the run leaves no later moment to write the
    // setting.
    QString repairWhenEnding;
    int ended = 0;
    setEndRunHook([&] {
        ++ended;
        repairWhenEnding = GetSetting(kAppName, "Options", "Repair", "missing");
    });
    DbErrorQuit();
    // The hook refers to locals of this test and must not outlive them.
    setEndRunHook({});

    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.last().text,
              "系统发现上次操作异常，请退出所有连接本系统的软件，并重新启动系统，系统将自动修复。"
              "亦可在下次登陆系统时，在登陆窗口中点击‘∨’，选择压缩修复数据库，点确定后再进入系统！");
    EXPECT_EQ(p.last().icon, Icon::None);
    EXPECT_EQ(p.last().buttons, Buttons::OK);
    EXPECT_EQ(p.last().caption, appTitle());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(repairWhenEnding, "0");  // armed before the run ends

    // Without a hook the notice and the setting still happen.
    SaveSetting(kAppName, "Options", "Repair", "1");
    DbErrorQuit();
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(GetSetting(kAppName, "Options", "Repair", "missing"), "0");
}
