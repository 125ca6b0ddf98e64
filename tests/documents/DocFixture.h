/*
 * Gives each test its own database and points the program's globals at it, so that document models
 * run as they do in the program. SetUp opens the copy, then the recordsets on it, then inserts the
 * master rows through put and goods. A test fills a model with newReceipt and line, runs a step,
 * and reads the outcome with the SQL helpers, which ask g_db directly and not the shared
 * recordsets. The globals outlive a test, so a derived fixture must call this SetUp before its own
 * work and this TearDown after it.
 */
#pragma once
// A copy of the data file as g_db with the standing recordsets the document
// steps use, a warehouse, two suppliers and three goods, a fixed clock, a
// scripted prompter and settings in a temporary folder.
#include "data/Globals.h"
#include "data/Hooks.h"
#include "documents/purchasing/fCHyprkModel.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace jxc::test {

class DocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setSettingsFolder(dir.file("settings"));
        g_db = openCopy(dir.path());
        g_ws.setDatabase(g_db);
        // Needs g_db, which every recordset here is opened on.
        openStanding();
        sCzyName = "admin";
        // Must be the code of a warehouse inserted below.
        sDefaultKF = "01";
        iGridRows = 11;
        // This date, the one in AutoNum and the clock member all stand on 5 April 2024; change
        // them together.
        dNumDate = QDate(2024, 4, 5);
        g_db->execute("UPDATE AutoNum SET Date = '2024-04-05 00:00:00'");
        put("库房资料", {{"编号", "01"}, {"名称", "主库"}});
        put("库房资料", {{"编号", "02"}, {"名称", "分库"}});
        put("供货单位", {{"编号", "1"}, {"名称", "供应商甲"}, {"发生金额", 0.0}});
        put("供货单位", {{"编号", "2"}, {"名称", "供应商乙"}, {"发生金额", 0.0}});
        put("Prod_Dept", {{"编号", "1"}, {"名称", "药品"}});
        put("Prod_Type", {{"编号", "1"}, {"Dept_No", "1"}, {"名称", "片剂"}});
        goods("1101", "阿莫西林", "盒", "粒", 24, 0.5, 0.8);
        goods("1102", "维生素C", "瓶", "片", 100, 0.05, 0.08);
        goods("1201", "棉签", "包", "支", 10, 0.2, 0.3);  // no middle category 2
    }
    void TearDown() override {
        // The hook is static, so one left set by a test would act in the next.
        DocModel::faultHook() = nullptr;
        releaseConnection();
        sCzyName.clear();
        sDefaultKF.clear();
    }

    static void openStanding() {
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("库房编号货号");
        g_rsGHS = Recordset::openTable(g_db, "供货单位");
        g_rsGHS->setIndex("名称");
        g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
        // Opened before SetUp inserts the two warehouses; PastedCellsTest opens it again once they
        // are there.
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
    }

    static void put(const QString& table, const QVariantMap& values) {
        QStringList names, marks;
        // A QVariantMap runs in key order and values() follows the same order, so each mark meets
        // its own column whatever order the caller wrote. For warehouse 01 the columns become 名称,
        // 编号 and the bound values 主库, 01.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << Database::quoteId(it.key());
            marks << "?";
        }
        g_db->execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(Database::quoteId(table), names.join(','), marks.join(',')),
                      values.values());
    }
    static void goods(const QString& code, const QString& name, const QString& whole, const QString& loose, double ratio,
                      double in, double out) {
        // The selling price fills 售价, 售价2 and 零售价 alike, so a test cannot tell by the amount which
        // of them was used. The other texts derive from the code: 1101 gives 规1101, 批1101 and
        // 厂1101.
        put("货品名录", {{"编号", code}, {"名称", name}, {"规格", "规" + code}, {"产地", "本地"}, {"整量单位", whole},
                         {"散量单位", loose}, {"整散比", ratio}, {"进价", in}, {"售价", out}, {"售价2", out},
                         {"零售价", out}, {"批文", "批" + code}, {"生产企业", "厂" + code}});
    }
    static QVariant scalar(const QString& sql, const QVariantList& p = {}) { return g_db->scalar(sql, p); }
    // A missing row reads as 0, just like a row with nothing left; hasStock tells the two apart.
    static double stock(const QString& kf, const QString& code, const QString& batch) {
        return scalar("SELECT 数量 FROM FCKC WHERE 库房=? AND 编号=? AND 货号=?", {kf, code, batch}).toDouble();
    }
    static bool hasStock(const QString& kf, const QString& code, const QString& batch) {
        // Selects a constant and not the quantity, so a row counts as present even when its 数量 is
        // 0 or null.
        return !scalar("SELECT 1 FROM FCKC WHERE 库房=? AND 编号=? AND 货号=?", {kf, code, batch}).isNull();
    }
    static double payable(const QString& name) {
        // An unknown supplier also reads as 0, the amount both suppliers start with.
        return scalar("SELECT 发生金额 FROM 供货单位 WHERE 名称=?", {name}).toDouble();
    }
    static int count(const QString& table) {
        return scalar(QString("SELECT count(*) FROM %1").arg(Database::quoteId(table))).toInt();
    }
    // Reads the file on disk and not through the connection, so a test can compare it byte for
    // byte before and after a step.
    QByteArray fileBytes() const {
        QFile f(g_db->path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // A receipt line typed into row r (the look-up's columns filled by hand).
    static void line(DocModel& m, int r, const QString& code, const QString& unit, const QString& qty,
                     const QString& in, const QString& out, const QString& batch = "B1",
                     const QString& expiry = "2027-12") {
        // Adds no rows, so row r must already exist in the grid.
        DocGrid& g = m.grid();
        g.setTextMatrix(r, rk::Code, code);
        // The look-up is not run, so this name is 品1101 for goods 1101 and not the catalogue's
        // 阿莫西林.
        g.setTextMatrix(r, rk::Name, "品" + code);
        g.setTextMatrix(r, rk::Unit, unit);
        g.setTextMatrix(r, rk::Qty, qty);
        g.setTextMatrix(r, rk::InPrice, in);
        g.setTextMatrix(r, rk::OutPrice, out);
        g.setTextMatrix(r, rk::Batch, batch);
        g.setTextMatrix(r, rk::Expiry, expiry);
    }
    // A new receipt with header values that pass the check, in the adding state.
    static void newReceipt(DocModel& m, const QString& supplier = "供应商甲") {
        m.StartNew();
        m.setRoleText(HeaderRole::Party, supplier);
        // Both signatures carry the name SetUp gives sCzyName.
        m.setText("txtYaoPingKaiJi", "admin");
        m.setText("txtCangGuanYuan", "admin");
    }

    TempDir dir;
    ScriptedPrompter prompts;
    // Built with the fixture, so the time is already fixed when SetUp runs.
    ScopedTestClock clock{QDateTime(QDate(2024, 4, 5), QTime(10, 0))};
};

}  // namespace jxc::test
