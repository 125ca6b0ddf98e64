/*
 * Gives each test a private copy of the database in a temporary folder, seeds it through insertRow
 * and addStock, and then opens the global recordsets that the program's code works with. The
 * connection, user, warehouse and date are globals, so a test must run between SetUp and TearDown.
 * stock and owed read the file by SQL, which checks what was stored without going through the sale
 * model. sellOneBag is a free function so that a process without the fixture can call it, provided
 * it has set the same globals.
 */
#pragma once
// A data file with goods, batches, customers and categories for the sales
// tests, opened as the program's connection.
#include "data/Globals.h"
#include "documents/sales/SaleModel.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace jxc::test {

// The columns and the bound values both come out in the map's key order, so each mark meets its
// own value whatever order the caller wrote. The names are quoted because some, such as Index, are
// SQL keywords.
inline void insertRow(const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << Database::quoteId(it.key());
        marks << "?";
    }
    g_db->execute(QString("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Database::quoteId(table), names.join(','), marks.join(',')),
                  values.values());
}

// A sale of one 袋 of 板蓝根 (batch " ") at 3 to 甲商店, saved through the model.
inline bool sellOneBag(QString* number = nullptr) {
    // The steps of a sale without its window. When the save fails, number is left untouched.
    SaleModel m;
    m.StartNew();
    m.setRoleText(HeaderRole::Party, "甲商店");
    SaleLines& l = m.lines;
    l.setCell(1, salecol::Code, "2A000001");
    l.setCell(1, salecol::Name, "板蓝根");
    l.setCell(1, salecol::Unit, "袋");
    l.setCell(1, salecol::Qty, "1");
    l.setCell(1, salecol::Price, "3.000");
    l.setCell(1, salecol::Batch, " ");
    l.setCell(1, salecol::Expiry, "2050-01-01");
    // Equals the 进价 of 2 that SetUp gives this batch, so the sale earns 3 − 2 = 1.
    l.setCost(1, costcol::InPrice, "2");
    // Nothing here calls CheckSaleGrid, which counts the lines, so the count is set by hand.
    m.iRows = 1;
    if (!m.SaveDoc(false)) return false;
    if (number) *number = m.danHao();
    return true;
}

class SaleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setSettingsFolder(dir.file("settings"));
        g_db = openCopy(dir.path());
        g_ws.setDatabase(g_db);
        sCzyName = "张三";
        sDefaultKF = "01";
        iGridRows = 11;
        dNumDate = QDate(2026, 12, 17);
        // The same day as dNumDate and the test clock; change the three together.
        g_db->execute("UPDATE AutoNum SET Date = '2026-12-17 00:00:00'");
        // Goods 2K010007: 盒 of 10 片; batches A1 (35 片) and B2 (8 片) in 01.
        insertRow("货品名录", {{"编号", "2K010007"}, {"名称", "阿莫西林胶囊"}, {"拼音码", "amxljn"},
                               {"整量单位", "盒"}, {"散量单位", "片"}, {"整散比", 10}, {"进价", 1.2},
                               {"售价", 1.5}, {"零售价", 1.8}});
        insertRow("货品名录", {{"编号", "2A000001"}, {"名称", "板蓝根"}, {"整量单位", "袋"}, {"散量单位", "袋"},
                               {"整散比", 1}, {"进价", 2}, {"售价", 3}});
        insertRow("Prod_Type", {{"Dept_No", "2"}, {"编号", "K"}, {"名称", "胶囊剂"}});
        insertRow("Prod_Type", {{"Dept_No", "2"}, {"编号", "A"}, {"名称", "颗粒剂"}});
        addStock("01", "2K010007", "A1", 35, 1.8, 2.25, "2027-05-01");
        addStock("01", "2K010007", "B2", 8, 1.1, 1.6, "2026-12-31");
        // Batch C3 lies in warehouse 02 alone, which lets a test ask for it in 01 and miss.
        addStock("02", "2K010007", "C3", 50, 1.0, 1.5, "2027-01-01");
        addStock("01", "2A000001", " ", 100, 2, 3, "2050-01-01");
        insertRow("分销客户", {{"编号", "K01"}, {"名称", "甲商店"}, {"发生金额", 0}});
        insertRow("分销客户", {{"编号", "K02"}, {"名称", "乙药房"}, {"发生金额", 50}});
        insertRow("库房资料", {{"编号", "01"}, {"名称", "一号库"}});
        insertRow("库房资料", {{"编号", "02"}, {"名称", "二号库"}});
        // Opened after the seeding, so they start on the complete rows. A test that adds a
        // customer later opens g_rsKeHu again.
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the file is let go while its temporary folder
        // still exists.
        releaseConnection();
        sDefaultKF.clear();
    }

    // Quantity and prices are per 散量单位: 35 of A1 are 3 盒 and 5 片. 零售价 is the selling price plus
    // 0.5, so 2.25 gives 2.75. A code other than 2A000001 gets the name and unit of the capsules.
    // 产地 is not set and stays Null, which the look-up test relies on.
    static void addStock(const QString& kf, const QString& code, const QString& batch, double qty, double in,
                         double out, const QString& expiry) {
        insertRow("FCKC", {{"Index", kf + code + batch}, {"库房", kf}, {"编号", code}, {"货号", batch},
                           {"数量", qty}, {"名称", code == "2A000001" ? "板蓝根" : "阿莫西林胶囊"},
                           {"规格", "0.25g*10"}, {"单位", code == "2A000001" ? "袋" : "片"}, {"进价", in},
                           {"售价", out}, {"零售价", out + 0.5}, {"效期", expiry + " 00:00:00"},
                           {"生产企业", "岚溪制药"}});
    }
    static double stock(const QString& kf, const QString& code, const QString& batch) {
        return g_db->scalar("SELECT 数量 FROM FCKC WHERE 库房=? AND 编号=? AND 货号=?", {kf, code, batch}).toDouble();
    }
    static double owed(const QString& customer) {
        return g_db->scalar("SELECT 发生金额 FROM 分销客户 WHERE 名称=?", {customer}).toDouble();
    }

    // Declared first and so destroyed last, after the prompter and the clock.
    TempDir dir;
    ScriptedPrompter prompts;
    ScopedTestClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0))};
};

}  // namespace jxc::test
