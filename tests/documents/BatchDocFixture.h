#pragma once
// A copy of the data file with a few goods, two warehouses and stock rows,
// the standing recordsets the document models use, settings in a temporary
// folder and a scripted prompter. Documents are typed straight into a
// model's header fields and grid.
#include "data/Globals.h"
#include "documents/template/DocModel.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace jxc::test {

class BatchDocFixture : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<ScopedSettingsFolder>(dir.file("settings"));
        g_db = openCopy(dir.path());
        g_ws.setDatabase(g_db);
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("库房编号货号");
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        g_rsGHS = Recordset::openTable(g_db, "供货单位");
        g_rsGHS->setIndex("名称");
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
        sCzyName = "admin";
        dNumDate = today();
        exec("INSERT INTO 库房资料 (编号, 名称) VALUES ('01', '一号库'), ('02', '二号库')");
        // G1: 10 loose units (支) to the box; G2 kept without a ratio.
        exec("INSERT INTO 货品名录 (编号, 名称, 规格, 整量单位, 散量单位, 整散比, 进价, 售价, 生产企业, 批文) VALUES "
             "('A1000001', '阿莫西林', '0.25g', '盒', '支', 10, 0.5, 0.8, '岚溪制药厂', '国药准字H12345678'),"
             "('A1000002', '维生素C', '100片', '瓶', '瓶', 1, 3, 4.5, NULL, NULL)");
        addStock("01", "A1000001", "B1", 100);
        addStock("01", "A1000001", "B2", 50);
        addStock("01", "A1000002", "C1", 20);
        addStock("02", "A1000001", "B1", 5);
    }
    void TearDown() override {
        DocModel::faultHook() = nullptr;
        releaseConnection();
        sCzyName.clear();
    }

    void exec(const QString& sql, const QVariantList& params = {}) { g_db->execute(sql, params); }
    int count(const QString& table) {
        return g_db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    void addStock(const QString& kf, const QString& code, const QString& batch, double qty) {
        exec("INSERT INTO FCKC (\"Index\", 库房, 编号, 货号, 数量) VALUES (?, ?, ?, ?, ?)",
             {kf + code + batch, kf, code, batch, qty});
    }
    double stock(const QString& kf, const QString& code, const QString& batch) {
        return g_db->scalar("SELECT 数量 FROM FCKC WHERE 库房=? AND 编号=? AND 货号=?", {kf, code, batch}).toDouble();
    }
    // Every stock row as "库房/编号/货号=数量", to compare whole states.
    QStringList stockState() {
        QStringList out;
        Statement st = g_db->prepare("SELECT 库房, 编号, 货号, 数量 FROM FCKC ORDER BY 库房, 编号, 货号");
        while (st.next())
            out << QString("%1/%2/%3=%4").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                              QString::number(st.value(3).toDouble()));
        return out;
    }

    // Types line r of the model's grid: code, unit, quantity, batch (prices
    // from the catalogue through the look-up).
    static void typeLine(DocModel& m, int r, const QString& code, const QString& unit, const QString& qty,
                         const QString& batch = {}) {
        DocGrid& g = m.grid();
        if (g.rows() <= r) g.setRows(r + 1);
        for (int c = 1; c < g.cols(); ++c) g.setTextMatrix(r, c, {});
        g.setTextMatrix(r, 4, unit);
        g.setTextMatrix(r, 5, qty);
        if (m.config().colBatch > 0) g.setTextMatrix(r, m.config().colBatch, batch);
        g.setRow(r);
        ASSERT_TRUE(m.FindYaoPingZiLiao("编号", code));
    }
    // A new document with the header boxes given (control → text); the
    // signatures are filled so that the save needs no confirmation.
    static void startNew(DocModel& m, const QVariantMap& boxes) {
        m.StartNew();
        for (auto it = boxes.begin(); it != boxes.end(); ++it) m.setText(it.key(), it.value().toString());
    }

    TempDir dir;
    std::unique_ptr<ScopedSettingsFolder> settings;
    ScriptedPrompter p;
};

}  // namespace jxc::test
