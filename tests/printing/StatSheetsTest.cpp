// The statistics sheets 200, 300 and 400 and their page loop on the recording
// backend: positions in millimetres, page sums, pages and rows per page.
#include "data/SettingKeys.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "printing/pages/StatSheets.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace jxc;

namespace {

SheetRows salesRows(int n) {
    SheetRows s;
    s.fields = {"日期", "单号", "客户", "制单人", "发货人", "签收人", "销售金额"};
    for (int i = 1; i <= n; ++i)
        s.rows.push_back({"2024-03-05 00:00:00", QStringLiteral("XS%1").arg(i),
                          i == 1 ? QStringLiteral("一二三四五六七八九十一二三四五六七八九十廿一") : QStringLiteral("乙医院"),
                          "李四", "王五", "赵六", 10.5 * i});
    return s;
}

class StatSheets : public ::testing::Test {
protected:
    void SetUp() override {
        g_Prn = &out;
        g_sngZoom = 1;
        g_sngLeft = 10;
        g_sngTop = 5;
        g_sngPage2 = 0;
    }
    void TearDown() override { g_Prn = nullptr; }
    // The text items of a page, by text.
    static const PrintItem* find(const std::vector<PrintItem>& items, const QString& text) {
        for (const PrintItem& it : items)
            if (it.kind == PrintItem::Text && it.text == text) return &it;
        return nullptr;
    }
    void print(int code, const SheetRows& rows) {
        ScopedSheet sheet(&rows);
        runPageLoop(code);
    }
    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    ScopedTestClock clock{QDateTime(QDate(2024, 3, 9), QTime(9, 0))};
    RecordingSurface out;
};

TEST_F(StatSheets, SalesSheetPositions) {
    print(pmSaleTongJi, salesRows(3));
    ASSERT_EQ(out.pageCount(), 1);
    const auto page = out.page(1);
    const double L = 10, T = 5;
    // The title block, the heads, the totals labels, the explanatory lines and the page mark.
    struct Place {
        QString text;
        double x, y;  // page mm; x is the left edge
    } places[] = {
        {"打印日期：2024-03-09", 0, 12}, {"日 期", 4, 19},    {"单 号", 27, 19},       {"客   户", 80, 19},
        {"签收人", 122, 19},              {"销售金额", 138, 19}, {"备 注", 170, 19},     {"本页金额(大写)：", 2, 107},
        {"(小写)：", 120, 107},           {"单据说明2： ", 2, 115}, {"共:1页；第1页", 176, 115},
        {"乙医院", 48, 35},               {"赵六", 122, 27},
    };
    for (const Place& p : places) {
        const PrintItem* it = find(page, p.text);
        ASSERT_TRUE(it) << p.text.toStdString();
        EXPECT_NEAR(it->x, L + p.x, 0.01) << p.text.toStdString();
        EXPECT_NEAR(it->y, T + p.y, 0.01) << p.text.toStdString();
    }
    const PrintItem* title = find(page, "XX贸易有限公司销售统计明细(此标题可设置)");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, (PrintFont{16, true, true}));
    const PrintItem* address = find(page, settingText("PrintSaleTongJi", "ShuoMing3", SettingReader::Print, 200));
    ASSERT_TRUE(address);
    EXPECT_NEAR(address->y, T + 121, 0.01);
    EXPECT_EQ(address->font.size, 9);
    // The box from the table top over R + 2 bands; the date and number centred,
    // the amount ending at 155; the customer cut to 20 characters.
    const auto box = std::find_if(page.begin(), page.end(), [](const PrintItem& i) { return i.kind == PrintItem::Box; });
    ASSERT_NE(box, page.end());
    EXPECT_NEAR(box->y, T + 17, 0.01);
    EXPECT_NEAR(box->y2, T + 113, 0.01);
    EXPECT_EQ(box->drawWidth, 2);
    const PrintItem* number = find(page, "XS2");
    ASSERT_TRUE(number);
    out.setFont(number->font);
    EXPECT_NEAR(number->x + out.textWidth("XS2") / kTwipsPerMM / 2, L + 33, 0.01);
    const PrintItem* amount = find(page, "21.00");
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->x + out.textWidth("21.00") / kTwipsPerMM, L + 155, 0.01);
    EXPECT_TRUE(find(page, "一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_TRUE(find(page, "2024-03-05"));
    // Page sum 10.5 + 21 + 31.5 in capitals and in figures.
    EXPECT_TRUE(find(page, "63.00"));
    EXPECT_TRUE(find(page, QStringLiteral("陆拾叁元整")));
    EXPECT_EQ(g_sngPage2, 0);
}

TEST_F(StatSheets, PagesFollowTheSalesSectionsRows) {
    saveSettingText("PrintSaleTongJi", "GeShi", "4");
    saveSettingText("PrintRuKuTongJi", "GeShi", "2");  // not read
    saveSettingText("PrintRuKuTongJi", "Title", "入库标题");
    saveSettingText("PrintSaleTongJi", "Title", "销售标题");
    SheetRows rows;
    rows.fields = {"日期", "单号", "供货商", "货品会计", "仓管员", "采购员", "进价合计"};
    for (int i = 1; i <= 5; ++i)
        rows.rows.push_back({"2024-03-05 08:30:00", QStringLiteral("RK%1").arg(i), "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未", "会计",
                             "仓管", "采购", i == 5 ? QVariant() : QVariant(100.0 * i)});
    print(pmRuKuTongJi, rows);
    ASSERT_EQ(out.pageCount(), 2);  // 5 documents, 4 bands a page
    const auto p1 = out.page(1), p2 = out.page(2);
    EXPECT_TRUE(find(p1, "入库标题"));
    EXPECT_FALSE(find(p1, "销售标题"));
    EXPECT_TRUE(find(p1, "RK4"));
    EXPECT_FALSE(find(p1, "RK5"));
    EXPECT_TRUE(find(p1, "1000.00"));  // 100 + 200 + 300 + 400
    EXPECT_TRUE(find(p1, "共:2页；第1页"));
    EXPECT_TRUE(find(p1, "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午"));  // 17 characters
    // Page 2: one band, its empty amount left out; the fixed places stay with R = 4.
    EXPECT_TRUE(find(p2, "RK5"));
    const PrintItem* mark = find(p2, "共:2页；第2页");
    ASSERT_TRUE(mark);
    EXPECT_NEAR(mark->y, 5 + 17 + 8 * 6 + 2, 0.01);
    EXPECT_TRUE(find(p2, "0.00"));
    const PrintItem* date = find(p2, "2024-03-05 08:30:00");
    ASSERT_TRUE(date);
    const int lines = int(std::count_if(p2.begin(), p2.end(), [](const PrintItem& i) { return i.kind == PrintItem::Line; }));
    EXPECT_EQ(lines, 4 + 2 + 7);  // every band ruled, seven separators
    EXPECT_EQ(g_sngPage2, 0);

    // The preview draws page 1 only; a second print numbers from 1 again.
    RecordingSurface preview(false);
    g_Prn = &preview;
    print(pmRuKuTongJi, rows);
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_TRUE(find(preview.texts(), "共:2页；第1页"));
}

TEST_F(StatSheets, TransferSheetSumsThreeAmounts) {
    SheetRows rows;
    rows.fields = {"日期", "单号", "源库房", "目标库房", "进价合计", "售价合计", "货品会计", "仓管员", "接收人", "差价合计"};
    rows.rows.push_back({"2024-03-05 10:00:00", "DB1", "01", "02", 10.0, 12.0, "甲", "乙", "丙", 2.0});
    rows.rows.push_back({"2024-03-05 11:00:00", "DB2", "02", "01", 20.0, 15.0, "甲", "乙", "丁", -5.0});
    print(pmDiaoBoTongJi, rows);
    const auto page = out.page(1);
    EXPECT_TRUE(find(page, "本页差价金额(大写)："));
    EXPECT_TRUE(find(page, "-5.00"));
    EXPECT_TRUE(find(page, "30.00"));
    EXPECT_TRUE(find(page, "27.00"));
    const PrintItem* diff = find(page, "-3.00");
    ASSERT_TRUE(diff);
    out.setFont(diff->font);
    EXPECT_NEAR(diff->x + out.textWidth("-3.00") / kTwipsPerMM, 10 + 175, 0.01);
    EXPECT_TRUE(find(page, QStringLiteral("负叁元整")));
    EXPECT_TRUE(find(page, "XX贸易有限公司调拔统计明细(此标题可设置)"));
}

TEST_F(StatSheets, RowsPerPageAndEmptyOrHugeResults) {
    struct Case {
        QString text;
        int rows;
    } cases[] = {{"0", 1}, {"-3", 1}, {"", 1}, {"abc", 1}, {"12.5", 12}, {"13.5", 14}, {"10", 10}, {"15行", 15}};
    for (const Case& c : cases) EXPECT_EQ(sheetRowsFromText(c.text), c.rows) << c.text.toStdString();
    EXPECT_EQ(sheetRowsPerPage(), 10);

    print(pmSaleTongJi, salesRows(0));
    EXPECT_EQ(out.pageCount(), 0);
    SheetRows huge = salesRows(1);
    huge.rows.resize(32768, huge.rows[0]);  // more documents than a 16-bit count holds
    print(pmSaleTongJi, huge);
    EXPECT_EQ(out.pageCount(), 3277);
    EXPECT_EQ(g_sngPage2, 0);
    // A missing field leaves its cells empty and the page goes on.
    SheetRows noCustomer = salesRows(1);
    noCustomer.fields[2] = "其他";
    print(pmSaleTongJi, noCustomer);
    EXPECT_TRUE(find(out.texts(), "XS1"));
    EXPECT_TRUE(find(out.texts(), "10.50"));
}

}  // namespace
