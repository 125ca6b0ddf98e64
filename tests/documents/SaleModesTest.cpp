// The two sales modes: what each shows, the printed layout, the change of a
// retail sale and the exit password.
#include "data/Password.h"
#include "data/SettingKeys.h"
#include "documents/sales/SaleModes.h"
#include "tests/documents/SaleFixture.h"

using namespace jxc;
using namespace jxc::test;

// Both modes go through the same table of stored texts, because each mode keeps its layout choice
// in a settings section of its own.
TEST(SaleModes, ModeTableAndLayoutCodes) {
    const SaleModeView w = saleModeView(false), r = saleModeView(true);
    EXPECT_FALSE(w.showTotal || w.showTendered || w.showChange);
    EXPECT_TRUE(r.showTotal && r.showTendered && r.showChange);
    // Only the distance between the two positions is checked, so both may move together without
    // failing the test.
    EXPECT_EQ(r.tipBelowTwips - w.tipBelowTwips, 400);
    EXPECT_STREQ(w.defaultUnit, "整量单位");
    EXPECT_STREQ(r.defaultUnit, "散量单位");

    struct Case {
        QString geShi;  // stored text; "-" none stored
        // Expected codes: a leading 1 or 2 gives 10 or 11 in wholesale and 20 or 21 in retail,
        // whatever text follows the number. A number that names no choice, such as 3, gives 0 in
        // wholesale but falls back to 20 in retail.
        int wholesale, retail;
    } cases[] = {
        {"-", 10, 20},
        {"1-标准(24cm*14cm)(推荐)", 10, 20},
        {"2-格式2(24.1cm*9.3cm)(推荐)", 11, 21},
        {"2-种子销售单", 11, 21},
        {"", kUserLayout, kUserLayout},
        {"0-自定义格式", kUserLayout, kUserLayout},
        {"3", 0, 20},
        // Only the numbers the choices name pick a layout; a hand-edited
        // fraction is no choice of 1 or 2.
        {"1.5", 0, 20},
        {"2.7", 0, 20},
        {"0.5", 0, 20},
    };
    TempDir dir;
    // Keeps the saves and deletes below inside the temporary folder.
    setSettingsFolder(dir.file("settings"));
    for (const Case& c : cases) {
        for (bool retail : {false, true}) {
            const QString section = salePrintSection(retail);
            // Deleting the entry makes the missing case hold wherever its row stands in the table.
            if (c.geShi == "-")
                DeleteSetting(kAppName, section, "GeShi");
            else
                saveSettingText(section, "GeShi", c.geShi);
            EXPECT_EQ(saleLayoutCode(retail), retail ? c.retail : c.wholesale) << c.geShi.toStdString();
        }
    }
}

TEST(SaleModes, ChangeIsRedUnlessAbove0) {
    // The text drops trailing zeros: 100 − 88.50 shows as 11.5. An exact payment gives 0 and is
    // still red. Text after the number is ignored, so 100元 − 0.10 gives 99.9.
    struct Case {
        QString tendered, total, text;
        bool red;
    } cases[] = {{"100", "88.50", "11.5", false}, {"50", "88.50", "-38.5", true}, {"88.5", "88.50", "0", true},
                 {"", "", "0", true}, {"100元", "0.10", "99.9", false}};
    for (const Case& c : cases) {
        const SaleChange ch = saleChange(c.tendered, c.total);
        EXPECT_EQ(ch.text, c.text);
        EXPECT_EQ(ch.red, c.red);
    }
}

class SaleExitTest : public SaleFixture {
protected:
    // Replaces the operator's row and reopens g_rsUser on it, so one test can change passwords
    // midway. The delete comes first so that repeated calls leave a single 张三.
    void operatorWith(const QVariant& pwd) {
        g_db->execute("DELETE FROM Users WHERE 姓名 = '张三'");
        insertRow("Users", {{"编号", "Z3"}, {"姓名", "张三"}, {"PWD", pwd}});
        g_rsUser = Recordset::open(g_db, "SELECT * FROM Users WHERE 姓名 = '张三'");
    }
};

TEST_F(SaleExitTest, ThePasswordIsCheckedAgainstTheStoredHash) {
    operatorWith(hashPassword("abc"));
    EXPECT_TRUE(saleExitAllowed());  // setting missing: nothing asked
    saveSettingText("Options", "cekExitSaleMode", "1");
    EXPECT_TRUE(saleExitAllowed());
    EXPECT_EQ(prompts.count(), 0);

    // A stored 0 turns the question on, and it stays on for the rest of the test. The wrong answer
    // is followed by a second prompt, hence the count of 2.
    saveSettingText("Options", "cekExitSaleMode", "0");
    prompts.answerText("wrong").answerText("abc");
    EXPECT_TRUE(saleExitAllowed());
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_EQ(prompts.last().text, kExitPasswordPrompt);
    EXPECT_TRUE(prompts.last().password);  // typed hidden

    prompts.clear();
    prompts.answerText("");
    EXPECT_FALSE(saleExitAllowed());

    operatorWith(hashPassword(""));  // an empty password is never asked for
    prompts.clear();
    EXPECT_TRUE(saleExitAllowed());
    EXPECT_EQ(prompts.count(), 0);

    operatorWith("plain");  // a password stored before hashing still counts
    prompts.answerText("plain");
    EXPECT_TRUE(saleExitAllowed());
}
