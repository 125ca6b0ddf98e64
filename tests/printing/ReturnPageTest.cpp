// The stock return slip (140) on the recording backend, against its position
// table, for a return to a supplier and a return from a customer.
#include "tests/printing/DocPageFixture.h"

using namespace jxc;

namespace {

// Each test prints one return slip and then searches the recorded items. The base set-up runs
// first because the inserts below go through g_db.
class ReturnPageTest : public test::DocPageFixture {
protected:
    void SetUp() override {
        DocPageFixture::SetUp();
        g_db->execute("INSERT INTO 供货单位 (编号, 名称) VALUES ('007', '岚溪医药')");
        // The key joins store, goods code and batch: 01 + A1000001 + B1. B1 has a real expiry
        // date, C1 the far date 2050-01-01 that must print as blank, and batch B9, used further
        // down, has no row here on purpose.
        g_db->execute("INSERT INTO FCKC (\"Index\", 库房, 编号, 货号, 数量, 效期) VALUES "
                      "('01A1000001B1', '01', 'A1000001', 'B1', 9, '2008-06-30 00:00:00'),"
                      "('01A1000002C1', '01', 'A1000002', 'C1', 9, '2050-01-01 00:00:00')");
    }
    // 5 units at 12.50 (purchase) or 15.00 (sale).
    static DocSnapshot slip(const QString& type) {
        // Both totals are filled in whatever the type is, 5 × 12.5 = 62.50 and 5 × 15 = 75.00, so
        // a test can tell from the printed amount which price side the page chose. Quantities are
        // positive here; the page puts the minus sign on them.
        DocSnapshot doc;
        doc.header = {{"cboLeiXing", type}, {"cboGYS", "岚溪医药"}, {"cboKF", "01"}, {"dtpDate", QDate(2006, 4, 5)},
                      {"txtDanHao", "TH200604050"}, {"lblRuKuSum", "62.50"}, {"lblChuKuSum", "75.00"}};
        doc.lines = {test::gridLine({"A1000001", "阿莫西林", "0.25g", "支", "5", "12.5", "15", "62.50", "75.00",
                                     "12.50", "B1"})};
        return doc;
    }
};

TEST_F(ReturnPageTest, ReturnToSupplierMatchesItsPositionTable) {
    print(pmTuiHuo, slip("入库退货"));
    // Places are in millimetres. x is the left edge of the text, or its right edge when `right` is
    // set, which suits numbers whose width varies with their digits.
    struct Expect {
        QString text;
        double x, y;
        bool right = false;
    } table[] = {
        {"供货商：", 0, 12}, {"开单日期：", 90, 12}, {"退货单号：", 150, 12},
        {"编 号", 3.5, 19}, {"品名/分类/规格", 40, 17.8}, {"生产企业 /批文", 40, 21.2}, {"货号", 95.6, 17.8},
        {"有效期", 93, 21.2}, {"单位", 112, 19}, {"数量", 123, 19}, {"单价", 135, 19}, {"金 额", 152, 19},
        {"质量状况", 172, 19},
        {"本页退货金额(大写)：", 2, 105.5}, {"(小写)：", 110, 105.5}, {"本单合计：", 155, 105.5},
        {"抽检货号：", 2, 110}, {"数量：", 42, 110}, {"验收结论：", 82, 110}, {"备注：", 122, 110},
        {"说明：质量状况含外观性状、包装、标签及标识,符合规定填‘合格’（可在选项中设置）", 2, 115.8},
        {"公司地址：广东省岚溪市(在选项设置地址等)  电话：0755-8XXXXXXX  手机：138XXXXXXXX", 2, 119},
        {"验收员：          审核：      保管员：     财务：", 2, 123}, {"(业务)制单：张三", 155, 123},
        {"岚溪医药 <007>", 16, 12}, {"2006年04月05日", 108, 12}, {"TH200604050", 168, 12},
        // The line's band from 25.
        {"阿莫西林、抗生素类药品、0.25g", 17, 25.8}, {"支", 113, 25.4}, {"退货原因：", 111, 29.4},
        {"-5", 130, 25.3, true}, {"12.500", 148, 25.3, true}, {"-62.50", 167, 25.3, true},
        // Totals: the page sum of the purchase amounts, the document's purchase total.
        {"(负)陆拾贰元伍角整", 39, 105.5}, {"-62.50", 142, 105.5, true}, {"-62.50", 175, 105.5},
    };
    // Text and place must match on the same item, because a text can occur more than once: -62.50
    // is the line amount ending at 167, the page sum ending at 142 and the document total starting
    // at 175. Looking up the text alone would accept any of them.
    for (const Expect& e : table) {
        SCOPED_TRACE(e.text.toStdString());
        bool found = false;
        for (const PrintItem& t : out.texts()) {
            const double x = e.right ? rightEdge(t) : t.x;
            found = found || (t.text == e.text && std::abs(x - e.x) < 0.05 && std::abs(t.y - e.y) < 0.05);
        }
        EXPECT_TRUE(found);
    }
    const PrintItem* title = on(1, "XX贸易有限公司货品退货单(此标题可在选项设置)");
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->y, 2);
    // Description lines fitted to 70 mm; maker and approval number cut to 12.
    const PrintItem* second = nullptr;
    const std::vector<PrintItem> texts = out.texts();  // outlives `second`
    // The second description line lies 4.2 mm below the top of the first band: 25 + 4.2 = 29.2.
    for (const PrintItem& t : texts)
        if (t.x == 17 && t.y == 29.2) second = &t;
    ASSERT_TRUE(second);
    // Where the text is cut depends on the width of the font, so the printed text only has to be a
    // beginning of the full one, and its measured width is checked separately.
    EXPECT_TRUE(QString("岚溪制药厂有限责任公司第、国药准字H1234567").startsWith(second->text));
    EXPECT_LE(measureTwips(second->font, second->text) / kTwipsPerMM, 70);
    // Batch centred on 100, expiry centred on 99.
    const PrintItem* batch = on(1, "B1");
    const PrintItem* expiry = on(1, "2008-06-30");
    ASSERT_TRUE(batch && expiry);
    EXPECT_NEAR(middle(*batch), 100, 0.05);
    EXPECT_NEAR(middle(*expiry), 99, 0.05);
    // Box from T + 17 to T + 115; no page mark.
    for (const PrintItem& i : out.items())
        if (i.kind == PrintItem::Box) EXPECT_DOUBLE_EQ(i.y2, 115);
    for (const PrintItem& t : out.texts()) EXPECT_FALSE(t.text.startsWith("共:"));
}

TEST_F(ReturnPageTest, ReturnFromCustomerUsesSalePricesAndTheCustomerLookUp) {
    // The name is stored as supplier 007 only, so it must print without the <007> seen on the
    // supplier slip. The missing 12.500 shows that the purchase price is not printed beside the
    // sale price of 15.
    print(pmTuiHuo, slip("销售退货"));
    EXPECT_TRUE(on(1, "客 户："));
    EXPECT_TRUE(on(1, "岚溪医药")) << "a supplier's name is not looked up among the customers";
    EXPECT_TRUE(on(1, "15.000"));
    EXPECT_TRUE(on(1, "-75.00"));
    EXPECT_TRUE(on(1, "(负)柒拾伍元整"));
    EXPECT_FALSE(on(1, "12.500"));
}

TEST_F(ReturnPageTest, ExpiryMarkerMissingBatchAndPrePrintedMode) {
    // Three lines give three expiry cases: B1 with a date, C1 with the 2050 date and B9 without a
    // stock row. Bands are 8 mm high, so they start at 25, 33 and 41.
    DocSnapshot doc = slip("入库退货");
    doc.lines.push_back(test::gridLine({"A1000002", "维生素C", "", "瓶", "1", "3", "4", "3.00", "4.00", "1.00", "C1"}));
    doc.lines.push_back(test::gridLine({"A1000001", "阿莫西林", "", "支", "1", "1", "1", "1.00", "1.00", "0", "B9"}));
    g_bTaoDa = true;
    print(pmTuiHuo, doc);
    int expiries = 0;
    for (const PrintItem& t : out.texts())
        if (std::abs(t.y - (25 + 8 + 4.2)) < 0.01 && std::abs(middle(t) - 99) < 0.5) {
            EXPECT_EQ(t.text, " ") << "2050-01-01 marks no expiry";
            ++expiries;
        }
    EXPECT_EQ(expiries, 1);
    for (const PrintItem& t : out.texts())
        EXPECT_FALSE(std::abs(t.y - (25 + 16 + 4.2)) < 0.01 && std::abs(middle(t) - 99) < 0.5 && !t.text.isEmpty())
            << "a batch without a stock row prints no expiry";
    // Headings of the form are left out in pre-printed mode, while the supplier with its code and
    // the reason label inside each band are still drawn.
    EXPECT_FALSE(on(1, "供货商："));
    EXPECT_FALSE(on(1, "质量状况"));
    EXPECT_TRUE(on(1, "退货原因："));
    EXPECT_TRUE(on(1, "岚溪医药 <007>"));
    // Every recorded rule is counted, so the sum of 15 also shows that the frame added none of its
    // own in this mode.
    int bandRules = 0;
    for (const PrintItem& i : out.items()) bandRules += i.kind == PrintItem::Line ? 1 : 0;
    EXPECT_EQ(bandRules, 3 * 5) << "the rules of every drawn line's band, in both modes";
}

}  // namespace
