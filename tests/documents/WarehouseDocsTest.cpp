// The transfer and the stock-take as documents of the template: how their
// configurations differ from the receipt's, what a save, an edit and a
// reversal do to both warehouses' stock, that a stock-take changes only the
// counted batches and gives back only its difference, the duplicate-batch
// refusal, and that a failure anywhere in a save leaves everything as it was.
#include "documents/warehouse/fCHkcpdModel.h"
#include "documents/warehouse/fCHkctbModel.h"
#include "tests/documents/DocFixture.h"
#include "tests/support/StockRows.h"

using namespace jxc;
using jxc::test::DocFixture;
using jxc::test::addStock;

namespace {

struct Injected : std::runtime_error {
    Injected() : std::runtime_error("injected") {}
};

const QString kRowMissing1101 =
    "没有找到1101的库存数据！请确认货品编号或货号是否正确！(如果货品货号有误，请点击菜单‘库存’->‘库存货品资料’中，"
    "找到此货号的货品，并修改！)";

}  // namespace

class WarehouseDocsTest : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        put("库房资料", {{"编号", "03"}, {"名称", "门店"}});
        addStock("01", "1101", "B1", 100, {{"产地", "石家庄"}, {"批文", "批1101"}});
        addStock("01", "1101", "B2", 4);
        addStock("01", "1102", "C1", 300);
    }

    static void transferLine(DocModel& m, int r, const QString& code, const QString& unit, const QString& qty,
                             const QString& in, const QString& out, const QString& batch) {
        DocGrid& g = m.grid();
        g.setTextMatrix(r, tbcol::Code, code);
        g.setTextMatrix(r, tbcol::Name, "品" + code);
        g.setTextMatrix(r, tbcol::Unit, unit);
        g.setTextMatrix(r, tbcol::Qty, qty);
        g.setTextMatrix(r, tbcol::InPrice, in);
        g.setTextMatrix(r, tbcol::OutPrice, out);
        g.setTextMatrix(r, tbcol::Batch, batch);
    }
    static void newTransfer(DocModel& m, const QString& to) {
        m.StartNew();
        m.setText("cboMuBiao", to);
        m.setText("txtYaoPingKaiJi", "admin");
        m.setText("txtCangGuanYuan", "admin");
    }
    static void countLine(DocModel& m, int r, const QString& code, const QString& unit, const QString& before,
                          const QString& after, const QString& price, const QString& batch) {
        DocGrid& g = m.grid();
        g.setTextMatrix(r, pdcol::Code, code);
        g.setTextMatrix(r, pdcol::Name, "品" + code);
        g.setTextMatrix(r, pdcol::Unit, unit);
        g.setTextMatrix(r, pdcol::Before, before);
        g.setTextMatrix(r, pdcol::After, after);
        g.setTextMatrix(r, pdcol::InPrice, price);
        g.setTextMatrix(r, pdcol::Batch, batch);
        static_cast<fCHkcpdModel&>(m).CalcRow(r);
    }
    // A checked and saved stock-take of 01 with the given lines.
    bool saveCount(fCHkcpdModel& m, const std::function<void()>& lines) {
        m.StartNew();
        lines();
        bool ok = false;  // the three signatures are confirmed once each first
        for (int i = 0; i < 4 && !ok; ++i) ok = m.CheckEnabled();
        return ok && m.SaveDoc(false);
    }
};

TEST_F(WarehouseDocsTest, ConfigurationsDifferFromTheReceiptOnlyInTheirOwnData) {
    const DocConfig& rk = receiptConfig();
    const DocConfig& tb = transferConfig();
    const DocConfig& pd = stockTakeConfig();
    auto boxes = [](const DocConfig& c) {
        QStringList t;
        for (const HeaderBox& b : c.header) t << b.control + "=" + b.field;
        return t.join(' ');
    };
    auto cols = [](const DocConfig& c) {
        QStringList t;
        for (const DocColumn& d : c.columns) t << d.field;
        return t.join(',');
    };
    const struct {
        const char* what;
        std::function<QString(const DocConfig&)> get;
        QString receipt, transfer, stockTake;
    } rows[] = {
        {"class", [](auto& c) { return c.windowClass; }, "fCHyprk", "fCHkctb", "fCHkcpd"},
        {"caption", [](auto& c) { return c.caption + "|" + c.title; }, "货品入库| 货 品 入 库 单 ",
         "库存调拨| 库 存 调 拨 单 ", "库存盘点| 库 存 盘 点 单 "},
        {"right", [](auto& c) { return c.right; }, "入库单", "调拨单", "盘点单"},
        {"tables", [](auto& c) { return c.headerTable + "/" + c.lineTable; }, "入库资料/入库货品", "库存调拨/调拨货品",
         "库存盘点/盘点明细"},
        {"prefix", [](auto& c) { return c.prefix; }, "RK", "DB", "PD"},
        {"size", [](auto& c) { return QString("%1x%2").arg(c.sizeTwips.width()).arg(c.sizeTwips.height()); },
         "12000x7860", "12000x9000", "12000x9000"},
        {"header", boxes,
         "txtDanHao=单号 dtpDate=日期 cboKF=库房 cboGHS=供货商 txtYaoPingKaiJi=货品会计 txtCangGuanYuan=仓管员 "
         "txtCaiGouYuan=采购员 txtBeiZhu=备注",
         "txtDanHao=单号 dtpDate=日期 cboKF=源库房 cboMuBiao=目标库房 txtYaoPingKaiJi=货品会计 txtCangGuanYuan=仓管员 "
         "txtJueShouRen=接收人 txtBeiZhu=备注",
         "txtDanHao=单号 dtpDate=日期 cboKF=盘点库房 txtYaoPingKaiJi=货品会计 txtCangGuanYuan=仓管员 "
         "txtQingLingRen=负责人 txtBeiZhu=备注"},
        {"grid", [](auto& c) { return QString("%1/%2/%3").arg(c.gridTag).arg(c.gridKind).arg(c.columns.size()); },
         "RuKu/2/18", "DiaoBo/0/12", "PanDian/1/11"},
        {"line fields", cols,
         ",编号,名称,规格,产地,单位,数量,进价,进价合计,售价,售价2,零售价,货号,效期,批文,生产企业,分类,包装规格",
         ",编号,名称,规格,单位,调拨数量,进价,售价,进价合计,售价合计,进销差价,货号",
         ",编号,名称,规格,单位,盘点前库存数,盘点后库存数,盘点库存损益,进价,盘点损益金额,货号"},
        {"header counts", [](auto& c) { return c.rowCountField + "," + QStringList(c.totalFields.begin(), c.totalFields.end()).join(','); },
         "行数,进价合计,售价合计,差价合计", "行数,进价合计,售价合计,差价合计", "盘点行数,盘点前货值,盘点后货值,损益合计"},
        {"stored totals", [](auto& c) { return c.storedTotalsFormat; }, "0.00", "0.0", "0.00"},
        {"incomplete", [](auto& c) { return c.incompleteNotice; }, "该入库单数据不完整!", "该调拨单数据不完整!",
         "该单数据不完整!"},
        {"lists", [](auto& c) { return c.listTitle + "/" + c.detailTitle; }, "入库资料/入库货品明细表",
         "库存调拨/库存调拨明细表", "库存盘点/盘点明细明细表"},
        {"filter tip", [](auto& c) { return c.commands[size_t(DocCommand::Find)].tooltip; },
         "按一定的条件在所有入库单资料中查找合条件的记录", "按一定的条件在所有调拔单资料中查找合条件的记录",
         "按一定的条件在所有盘点单资料中查找合条件的记录"},
        {"print", [](auto& c) { return QString("%1/%2/%3/%4").arg(c.printSection, c.printTitle).arg(c.layoutCode1).arg(c.layoutCode2); },
         "PrintRuKuDan/货品入库单/1/2", "PrintDiaoBo/库存调拨单/30/31", "PrintPanDian/库存盘点单/130/131"},
        {"reversal", [](auto& c) { return QString("%1 %2").arg(c.reversal).arg(c.reversalFailText); },
         "1 由于货号货品的库存数据已删除，此单不能作废！", "1 由于货号货品的库存数据已删除，此单不能作废！",
         "1 由于货号货品的库存数据已删除，此单不能作废！"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.get(rk), r.receipt) << r.what;
        EXPECT_EQ(r.get(tb), r.transfer) << r.what;
        EXPECT_EQ(r.get(pd), r.stockTake) << r.what;
    }
}

TEST_F(WarehouseDocsTest, TransferSaveEditAndReversalOnBothWarehouses) {
    g_db->execute("UPDATE FCKC SET 进价 = 0.45, 售价 = 0.75 WHERE 库房 = '01' AND 货号 = 'B1'");
    fCHkctbModel m;
    newTransfer(m, "02");
    EXPECT_EQ(m.danHao(), "DB202404050");
    transferLine(m, 1, "1101", "盒", "2", "12", "19.2", "B1");  // 48 粒
    transferLine(m, 3, "1101", "粒", "3", "0.5", "0.8", "B2");
    m.grid().setTextMatrix(2, tbcol::Qty, "9");  // not a line: no code
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.CheckEnabled());  // three signatures confirmed once
    ASSERT_TRUE(m.CheckEnabled());
    ASSERT_TRUE(m.SaveDoc(false));
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 52);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 1);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 48);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B2"), 3);
    // The created target batch: loose unit, the source batch's prices per 粒 and attributes.
    EXPECT_EQ(scalar("SELECT 单位||'/'||进价||'/'||售价||'/'||产地||'/'||批文||'/'||进货日期 FROM FCKC "
                     "WHERE 库房='02' AND 货号='B1'").toString(),
              "粒/0.45/0.75/石家庄/批1101/2024-04-05 00:00:00");
    EXPECT_EQ(scalar("SELECT 源库房||'>'||目标库房||' '||行数||' '||进价合计||' '||售价合计||' '||差价合计 FROM 库存调拨")
                  .toString(),
              "01>02 2 25.5 40.8 15.3");
    EXPECT_EQ(scalar("SELECT group_concat(调拨数量||单位||'@'||Dindex) FROM 调拨货品").toString(), "2.0盒@1,3.0粒@3");
    EXPECT_EQ(scalar("SELECT 库存调拨 FROM AutoNum").toInt(), 1);

    // Shown again: the stored totals with one decimal.
    ASSERT_TRUE(m.ShowStored("DB202404050"));
    EXPECT_EQ(m.totalText(0), "25.5");
    EXPECT_EQ(m.totalText(2), "15.3");

    // Edit: 1 盒 now goes to 03; the stored lines come back from 02 first.
    m.setMode(DocMode::Editing);
    m.setText("cboMuBiao", "03");
    m.grid().setTextMatrix(1, tbcol::Qty, "1");
    for (int c = 1; c < tbcol::Count; ++c) m.grid().setTextMatrix(2, c, "");  // shown lines are renumbered 1, 2
    ASSERT_TRUE(m.CheckEnabled());
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 76);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 4);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B1"), 0);
    EXPECT_DOUBLE_EQ(stock("02", "1101", "B2"), 0);
    EXPECT_DOUBLE_EQ(stock("03", "1101", "B1"), 24);
    EXPECT_EQ(scalar("SELECT count(*) FROM 调拨货品").toInt(), 1);
    EXPECT_EQ(scalar("SELECT 库存调拨 FROM AutoNum").toInt(), 1);

    // Reversal gives the stored line back to the stored warehouses.
    m.setMode(DocMode::Browse);
    ASSERT_TRUE(m.Reverse());
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 100);
    EXPECT_DOUBLE_EQ(stock("03", "1101", "B1"), 0);
    EXPECT_EQ(count("库存调拨") + count("调拨货品"), 0);
}

// Batches whose prices per loose unit do not fit the lines' "0.000": a line
// shows them rounded in its unit (0.0015 粒 as 0.002, 0.0125 片 as 0.013),
// and the document stores what it shows, but a batch moved to another
// warehouse keeps the figures it has, in whichever unit it moves, through
// the save, an edit and the reversal.
TEST_F(WarehouseDocsTest, TransferredBatchesKeepTheirExactPrices) {
    struct Batch {
        QString code, batch;
        double in, out, out2, retail;  // per loose unit
        QString unit, qty;             // of the line
        QString shownIn, shownOut;     // the line's prices in its unit, as shown
        double looseQty;
    } batches[] = {
        {"1101", "AM2401", 0.001, 0.0015, 0.0016, 0.0018, "粒", "240", "0.001", "0.002", 240},
        {"1101", "AM2402", 0.001, 0.0015, 0.0016, 0.0018, "盒", "2", "0.024", "0.036", 48},
        {"1102", "VC2401", 0.0125, 0.0199, 0.021, 0.0225, "瓶", "2", "1.250", "1.990", 200},
        {"1102", "VC2402", 0.0125, 0.0199, 0.021, 0.0225, "片", "300", "0.013", "0.020", 300},
    };
    fCHkctbModel m;
    newTransfer(m, "02");
    int r = 1;
    for (const Batch& b : batches) {
        addStock("01", b.code, b.batch, 1000,
                 {{"进价", b.in}, {"售价", b.out}, {"售价2", b.out2}, {"零售价", b.retail}, {"效期", "2027-01-31 00:00:00"}});
        transferLine(m, r++, b.code, b.unit, b.qty, b.shownIn, b.shownOut, b.batch);
    }
    // 02 already holds VC2401 at prices of its own: it only gains the quantity.
    addStock("02", "1102", "VC2401", 50, {{"进价", 0.011}, {"售价", 0.018}, {"售价2", 0.019}, {"零售价", 0.02}});
    const auto metRowUnchanged = [&] {
        return scalar("SELECT 进价||'/'||售价||'/'||售价2||'/'||零售价 FROM FCKC WHERE 库房='02' AND 货号='VC2401'")
                   .toString()
                   .toStdString();
    };
    // Every batch in kf (but the row 02 met) holds the source batch's figures exactly.
    const auto expectSourceFigures = [&](const QString& kf) {
        for (const Batch& b : batches) {
            if (kf == "02" && b.batch == "VC2401") continue;
            SCOPED_TRACE(kf.toStdString() + " " + b.batch.toStdString());
            Statement st = g_db->prepare("SELECT 进价, 售价, 售价2, 零售价, 效期 FROM FCKC WHERE 库房=? AND 编号=? AND 货号=?");
            st.bindAll({kf, b.code, b.batch});
            ASSERT_TRUE(st.next());
            EXPECT_EQ(st.value(0).toDouble(), b.in);
            EXPECT_EQ(st.value(1).toDouble(), b.out);
            EXPECT_EQ(st.value(2).toDouble(), b.out2);
            EXPECT_EQ(st.value(3).toDouble(), b.retail);
            EXPECT_EQ(st.value(4).toString(), "2027-01-31 00:00:00");
        }
    };

    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.CheckEnabled());  // three signatures confirmed once
    ASSERT_TRUE(m.CheckEnabled());
    ASSERT_TRUE(m.SaveDoc(false)) << prompts.messages().join('\n').toStdString();
    EXPECT_EQ(prompts.count(), 0);
    for (const Batch& b : batches)
        EXPECT_EQ(stock("02", b.code, b.batch), b.looseQty + (b.batch == "VC2401" ? 50 : 0)) << b.batch.toStdString();
    expectSourceFigures("02");
    EXPECT_EQ(metRowUnchanged(), "0.011/0.018/0.019/0.02");
    // The document keeps what it shows: the lines' prices as shown, the totals from them:
    // 进价 240 × 0.001 + 2 × 0.024 + 2 × 1.25 + 300 × 0.013 = 6.688,
    // 售价 240 × 0.002 + 2 × 0.036 + 2 × 1.99 + 300 × 0.02 = 10.532.
    EXPECT_EQ(scalar("SELECT group_concat(进价||'/'||售价, ' ') FROM (SELECT * FROM 调拨货品 ORDER BY Dindex)").toString(),
              "0.001/0.002 0.024/0.036 1.25/1.99 0.013/0.02");
    EXPECT_EQ(scalar("SELECT 进价合计||'/'||售价合计||'/'||差价合计 FROM 库存调拨").toString(), "6.69/10.53/3.84");

    // Edited to warehouse 03 with AM2401 now 5 盒: 02 gives the stored lines
    // back and keeps its rows as they were; 03's new rows take the source figures.
    m.setMode(DocMode::Editing);
    m.setText("cboMuBiao", "03");
    transferLine(m, 1, "1101", "盒", "5", "0.024", "0.036", "AM2401");
    ASSERT_TRUE(m.CheckEnabled());
    ASSERT_TRUE(m.SaveDoc(true)) << prompts.messages().join('\n').toStdString();
    EXPECT_EQ(stock("03", "1101", "AM2401"), 120);
    EXPECT_EQ(stock("02", "1101", "AM2401"), 0);
    EXPECT_EQ(stock("02", "1102", "VC2401"), 50);
    expectSourceFigures("02");
    expectSourceFigures("03");
    EXPECT_EQ(metRowUnchanged(), "0.011/0.018/0.019/0.02");

    // Edited again, now within 03, whose rows exist: they only gain and lose quantities.
    m.setMode(DocMode::Editing);
    transferLine(m, 1, "1101", "粒", "7", "0.001", "0.002", "AM2401");
    ASSERT_TRUE(m.CheckEnabled());
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_EQ(stock("03", "1101", "AM2401"), 7);
    expectSourceFigures("03");

    // The reversal: the sources hold their 1000 again; no figure changed anywhere.
    m.setMode(DocMode::Browse);
    ASSERT_TRUE(m.Reverse());
    for (const Batch& b : batches) {
        EXPECT_EQ(stock("01", b.code, b.batch), 1000) << b.batch.toStdString();
        EXPECT_EQ(stock("03", b.code, b.batch), 0) << b.batch.toStdString();
    }
    expectSourceFigures("01");
    expectSourceFigures("03");
}

// A batch new to the target warehouse: a price left as the look-up proposed
// it (1101 in 盒: 12.000 / 19.200) gives the source batch's exact figures per
// 粒; a price the operator typed gives that price per 粒, also after a unit
// change. A batch the target already holds keeps its own prices.
TEST_F(WarehouseDocsTest, ATypedTransferPriceIsTheNewTargetBatchsPrice) {
    const QVariantMap source = {{"进价", 0.4567}, {"售价", 0.7321}};
    for (const char* batch : {"T1", "T2", "T3", "T4"}) addStock("01", "1101", batch, 240, source);
    addStock("02", "1101", "T4", 10, {{"进价", 0.3}, {"售价", 0.6}});
    fCHkctbModel m;
    newTransfer(m, "02");
    DocGrid& g = m.grid();
    const auto lookedUp = [&](int r, const QString& batch) {
        g.setRow(r);
        ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1101"));
        g.setTextMatrix(r, tbcol::Qty, "1");
        g.setTextMatrix(r, tbcol::Batch, batch);
    };
    // As the grid's number editor writes a price.
    const auto typed = [&](int r, int c, const QString& price) {
        g.setTextMatrix(r, c, price);
        m.keepTypedPrice(r, c);
    };
    lookedUp(1, "T1");
    EXPECT_EQ(g.textMatrix(1, tbcol::InPrice) + "/" + g.textMatrix(1, tbcol::OutPrice), "12.000/19.200");
    lookedUp(2, "T2");
    typed(2, tbcol::InPrice, "13");
    lookedUp(3, "T3");
    typed(3, tbcol::OutPrice, "10");
    m.chooseUnit(3, "粒");
    g.setTextMatrix(3, tbcol::Qty, "24");
    EXPECT_EQ(g.textMatrix(3, tbcol::InPrice) + "/" + g.textMatrix(3, tbcol::OutPrice), "0.500/0.417");
    lookedUp(4, "T4");
    typed(4, tbcol::InPrice, "99");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.CheckEnabled());  // three signatures confirmed once
    ASSERT_TRUE(m.CheckEnabled());
    ASSERT_TRUE(m.SaveDoc(false)) << prompts.messages().join('\n').toStdString();

    const auto prices = [&](const QString& kf, const QString& batch) {
        return std::pair{test::stockField(kf, "1101", batch, "进价").toDouble(),
                         test::stockField(kf, "1101", batch, "售价").toDouble()};
    };
    EXPECT_EQ(prices("02", "T1"), std::pair(0.4567, 0.7321));
    EXPECT_EQ(prices("02", "T2"), std::pair(13.0 / 24, 0.7321));
    EXPECT_EQ(prices("02", "T3"), std::pair(0.4567, 10.0 / 24));  // the typed 10 per 盒, not the shown 0.417
    EXPECT_EQ(prices("02", "T4"), std::pair(0.3, 0.6));
    EXPECT_DOUBLE_EQ(stock("02", "1101", "T4"), 34);
    // The document stores the prices its lines show.
    EXPECT_EQ(scalar("SELECT group_concat(进价||'/'||售价, ' ') FROM (SELECT * FROM 调拨货品 ORDER BY Dindex)").toString(),
              "12.0/19.2 13.0/19.2 0.5/0.417 99.0/19.2");
}

TEST_F(WarehouseDocsTest, TransferRefusalsAndGiveBacksThatCannotBeDone) {
    fCHkctbModel m;
    newTransfer(m, "01");
    transferLine(m, 1, "1101", "粒", "5", "0.5", "0.8", "B1");
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(prompts.lastText(), "源库房不能与目标库房相同！");

    m.setText("cboMuBiao", "02");
    ASSERT_TRUE(m.SaveDoc(false));
    // The target batch is removed: an edit stops before anything changes,
    // naming the target warehouse and the goods; a reversal is refused.
    g_db->execute("DELETE FROM FCKC WHERE 库房='02'");
    const QByteArray before = fileBytes();
    prompts.clear();
    m.setMode(DocMode::Editing);
    m.grid().setTextMatrix(1, tbcol::Qty, "6");
    EXPECT_FALSE(m.SaveDoc(true));
    EXPECT_EQ(prompts.messages(), QStringList({kRowMissing1101, "更新目标库房 '02 '中的货品 ' 品1101 '库存失败"}));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 95);

    prompts.clear();
    m.setMode(DocMode::Browse);
    EXPECT_FALSE(m.Reverse());
    EXPECT_EQ(prompts.messages(), QStringList({kRowMissing1101, "由于货号货品的库存数据已删除，此单不能作废！"}));
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(WarehouseDocsTest, StockTakeSetsOnlyCountedBatchesAndStoresItsValues) {
    fCHkcpdModel m;
    ASSERT_TRUE(saveCount(m, [&] {
        countLine(m, 1, "1101", "粒", "100", "97", "2.5", "B1");
        countLine(m, 2, "1102", "瓶", "3", "2", "5", "C1");  // 300 片 = 3 瓶, counted 2 瓶
    }));
    EXPECT_EQ(m.danHao(), "PD202404050");
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 97);
    EXPECT_DOUBLE_EQ(stock("01", "1102", "C1"), 200);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 4);  // not counted
    EXPECT_EQ(scalar("SELECT 盘点库房||' '||盘点行数||' '||盘点前货值||' '||盘点后货值||' '||损益合计 FROM 库存盘点").toString(),
              "01 2 265.0 252.5 -12.5");
    EXPECT_EQ(scalar("SELECT 盘点前库存数||'/'||盘点后库存数||'/'||盘点库存损益||'/'||进价||'/'||盘点损益金额||'/'||货号 "
                     "FROM 盘点明细 WHERE Dindex=1").toString(),
              "100.0/97.0/-3.0/2.5/-7.5/B1");
    EXPECT_EQ(scalar("SELECT 库存盘点 FROM AutoNum").toInt(), 1);
}

TEST_F(WarehouseDocsTest, StockTakeGivesBackOnlyItsDifference) {
    fCHkcpdModel m;
    ASSERT_TRUE(saveCount(m, [&] {
        countLine(m, 1, "1101", "粒", "100", "90", "0.5", "B1");
        countLine(m, 2, "1101", "粒", "4", "6", "0.5", "B2");
    }));
    // A receipt of 1 盒 (24 粒) into B1 after the count.
    fCHyprkModel rk;
    newReceipt(rk);
    line(rk, 1, "1101", "盒", "1", "12", "19.2", "B1");
    ASSERT_TRUE(rk.SaveDoc(false));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 114);

    // Edit: the stored −10 and +2 come back first, so 修改 shows B1's book
    // stock as 114 + 10 = 124 and B2's as 6 − 2 = 4, the stored counts kept.
    m.setMode(DocMode::Editing);
    EXPECT_EQ(m.cell(1, pdcol::Before) + "/" + m.cell(1, pdcol::Diff), "124/-34");
    EXPECT_EQ(m.cell(2, pdcol::Before) + "/" + m.cell(2, pdcol::Diff), "4/2");
    EXPECT_EQ(m.totalText(0), "64.00");  // (124 + 4) × 0.5
    // B2 removed from the count, B1 counted 95 (after the receipt).
    for (int c = 1; c < pdcol::Count; ++c) m.grid().setTextMatrix(2, c, "");
    m.grid().setTextMatrix(1, pdcol::After, "95");
    ASSERT_TRUE(m.SaveDoc(true));
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 95);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 4);
    EXPECT_EQ(scalar("SELECT 盘点前库存数||'/'||盘点库存损益 FROM 盘点明细").toString(), "124.0/-29.0");
    EXPECT_EQ(scalar("SELECT 盘点前货值||'/'||损益合计 FROM 库存盘点").toString(), "62.0/-14.5");
    EXPECT_EQ(m.cell(1, pdcol::Before), "124");  // the document shows what it stored
    EXPECT_EQ(m.totalText(2), "-14.50");

    // Another receipt, then the reversal: only the count's −29 comes back, and
    // B1 holds what the receipts give: 100 + 24 + 10.
    fCHyprkModel rk2;
    newReceipt(rk2);
    line(rk2, 1, "1101", "粒", "10", "0.5", "0.8", "B1");
    ASSERT_TRUE(rk2.SaveDoc(false));
    m.setMode(DocMode::Browse);
    ASSERT_TRUE(m.Reverse());
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B1"), 134);
    EXPECT_DOUBLE_EQ(stock("01", "1101", "B2"), 4);
    EXPECT_EQ(count("库存盘点"), 0);
}

TEST_F(WarehouseDocsTest, StockTakeRefusesABatchCountedTwice) {
    fCHkcpdModel m;
    m.StartNew();
    countLine(m, 1, "1101", "粒", "100", "97", "0.5", "B1");
    countLine(m, 2, "1102", "瓶", "3", "3", "5", "C1");
    countLine(m, 4, "1101", "盒", "4", "4", "12", "b1");
    EXPECT_FALSE(m.CheckEnabled());
    EXPECT_EQ(prompts.lastText(), fCHkcpdModel::kDuplicateBatch.arg(1).arg(4));
    EXPECT_EQ(m.grid().row(), 4);
    EXPECT_EQ(m.grid().col(), pdcol::Batch);
    EXPECT_EQ(count("库存盘点"), 0);
}

TEST_F(WarehouseDocsTest, FailureAnywhereInASaveLeavesEverythingAsItWas) {
    const char* steps[] = {"header", "line", "stock", "counter", "commit"};
    for (const char* step : steps) {
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<DocModel> m;
            if (kind == 0) {
                m = std::make_unique<fCHkctbModel>();
                newTransfer(*m, "02");
                transferLine(*m, 1, "1101", "盒", "2", "12", "19.2", "B1");
                transferLine(*m, 2, "1102", "片", "30", "0.05", "0.08", "C1");
            } else {
                m = std::make_unique<fCHkcpdModel>();
                m->StartNew();
                countLine(*m, 1, "1101", "粒", "100", "90", "0.5", "B1");
                countLine(*m, 2, "1102", "片", "300", "299", "0.05", "C1");
            }
            const QByteArray before = fileBytes();
            QStringList typed;
            for (int r = 0; r < m->grid().rows(); ++r)
                for (int c = 0; c < m->grid().cols(); ++c) typed << m->grid().textMatrix(r, c);
            const QString number = m->danHao();
            auto seen = std::make_shared<int>(0);
            const std::string name = step;
            DocModel::faultHook() = [=](const char* s) {
                if (name == s && ++*seen == (name == "line" ? 2 : 1)) throw Injected();
            };
            EXPECT_FALSE(m->SaveDoc(false)) << step << kind;
            DocModel::faultHook() = nullptr;
            EXPECT_EQ(fileBytes(), before) << step << kind;
            QStringList after;
            for (int r = 0; r < m->grid().rows(); ++r)
                for (int c = 0; c < m->grid().cols(); ++c) after << m->grid().textMatrix(r, c);
            EXPECT_EQ(after, typed) << step << kind;
            EXPECT_EQ(m->danHao(), number);
            EXPECT_EQ(m->mode(), DocMode::Adding);
        }
    }
}

TEST_F(WarehouseDocsTest, StockTakeLookUpTakesTheBookStockOfTheLineBatch) {
    fCHkcpdModel m;
    m.StartNew();
    DocGrid& g = m.grid();
    g.setRow(1);
    // No batch yet: the unit and price come from the catalogue, the book stock waits.
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1101"));
    EXPECT_EQ(g.textMatrix(1, pdcol::Unit), "粒");
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "");
    EXPECT_EQ(g.textMatrix(1, pdcol::InPrice), "0.500");
    // The batch number: B2's own 4 粒, not the goods' 104.
    g.setTextMatrix(1, pdcol::Batch, "B2");
    m.BookStockChanged(1);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "4");
    EXPECT_EQ(g.textMatrix(1, pdcol::After), "4");
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "0");
    // The whole unit: 4 粒 = 1/6 盒; an untouched count follows, a typed one stays.
    g.setTextMatrix(1, pdcol::Batch, "B1");
    g.setTextMatrix(1, pdcol::Unit, "盒");
    m.BookStockChanged(1);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "4.16666666666667");
    g.setTextMatrix(1, pdcol::After, "4");
    m.CalcRow(1);
    g.setTextMatrix(1, pdcol::Unit, "粒");
    m.BookStockChanged(1);
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "100");
    EXPECT_EQ(g.textMatrix(1, pdcol::After), "4");
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "-96");
    EXPECT_EQ(g.textMatrix(1, pdcol::Amount), "-48.00");
    // A second look-up keeps the line's quantities and price.
    g.setTextMatrix(1, pdcol::InPrice, "0.6");
    ASSERT_TRUE(m.FindYaoPingZiLiao("编号", "1101"));
    EXPECT_EQ(g.textMatrix(1, pdcol::Before), "100");
    EXPECT_EQ(g.textMatrix(1, pdcol::InPrice), "0.6");
    EXPECT_EQ(g.textMatrix(1, pdcol::Diff), "-96.00");
    EXPECT_EQ(g.textMatrix(1, pdcol::Amount), "-57.60");
    m.CeckMoney();
    EXPECT_EQ(m.totalText(0), "60.00");
    EXPECT_EQ(m.totalText(1), "2.40");
    EXPECT_EQ(m.totalText(2), "-57.60");
}

TEST_F(WarehouseDocsTest, ALineCheckFailingOnTheFirstLineOffersToCancel) {
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<DocModel> m;
        if (kind == 0) {
            m = std::make_unique<fCHkctbModel>();
            newTransfer(*m, "02");
            transferLine(*m, 1, "1101", "粒", "1", "0.5", "0.8", "NOPE");  // no such batch in 01
        } else {
            m = std::make_unique<fCHkcpdModel>();
            m->StartNew();
            countLine(*m, 1, "1101", "粒", "1", "1", "0.5", "NOPE");
        }
        int cancels = 0;
        m->onCancel = [&] { ++cancels; };
        prompts.clear();
        prompts.answer(Answer::OK).answer(Answer::Yes);  // the line check's warning, then the question
        EXPECT_FALSE(m->CheckEnabled());
        EXPECT_EQ(prompts.messages().last(), "要取消修改吗？");
        EXPECT_EQ(cancels, 1) << kind;
    }
}
