#pragma once
// A data file with goods and stock rows for the transfer and stock-take
// tests: the program-wide connection and standing recordsets open on a copy
// of the fixture file, a scripted prompter and settings in a temporary folder.
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace jxc::test {

class WarehouseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setSettingsFolder(dir.file("settings"));
        g_db = openCopy(dir.path());
        g_ws.setDatabase(g_db);
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("编号");
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        g_rsKF = Recordset::openTable(g_db, "库房资料");
        insertRow("库房资料", {{"编号", "01"}, {"名称", "总库"}});
        insertRow("库房资料", {{"编号", "02"}, {"名称", "门店"}});
        // G1: a box of 10 bottles, 1.2 / 1.5 per bottle.
        insertRow("货品名录", {{"编号", "G1"}, {"名称", "阿莫西林"}, {"规格", "0.25g"}, {"整量单位", "箱"},
                               {"散量单位", "瓶"}, {"整散比", 10}, {"进价", 1.2}, {"售价", 1.5},
                               {"生产企业", "华北制药"}, {"批文", "国药准字H1"}});
        insertRow("货品名录", {{"编号", "G2"}, {"名称", "板蓝根"}, {"规格", "10g"}, {"整量单位", "件"},
                               {"散量单位", "袋"}, {"整散比", 20}, {"进价", 2.5}, {"售价", 3}});
    }
    void TearDown() override { releaseConnection(); }

    QVariant stock(const QString& kf, const QString& code, const QString& batch, const QString& field = "数量") {
        return stockField(kf, code, batch, field);
    }
    int count(const QString& table) {
        return g_db->scalar(QString("SELECT count(*) FROM %1").arg(Database::quoteId(table))).toInt();
    }

    TempDir dir;
    ScriptedPrompter prompts;
};

}  // namespace jxc::test
