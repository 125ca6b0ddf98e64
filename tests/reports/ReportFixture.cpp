/*
 * Builds one small data file of goods, warehouses and documents, hands out connections to it and
 * reads single result columns. The first request for a connection fills the file in a temporary
 * folder and closes it; that request and later ones then open the same path. Rows that a test
 * changes therefore stay changed for later tests in the same program. The report tests work out
 * their expected counts and sums from these rows, so the two must be altered together.
 */
#include "tests/reports/ReportFixture.h"

#include "data/Secrets.h"
#include "tests/support/Fixture.h"

#include <QTemporaryDir>
#include <stdexcept>

namespace jxc::test {

// The dates are set against the period 2024-03-05 08:00 to 2024-03-06 17:30 that the tests query.
// RK1 and RK3 lie exactly on its ends and count, while RK0 at 07:59 and RK4 at 17:31 miss it by a
// minute, which leaves three receipts. Stock row Z, also at 17:31, stays out in the same way.
void fillReportData(Database& db) {
    db.execScript(QStringLiteral(R"(
        INSERT INTO 库房资料(编号, 名称) VALUES('01', '总库');
        INSERT INTO 库房资料(编号, 名称) VALUES('02', '分库');
        INSERT INTO 供货单位(编号, 名称) VALUES('G1', 'O''Brien%药业');
        INSERT INTO Prod_Dept(编号, 名称) VALUES('1', '西药');
        INSERT INTO Prod_Dept(编号, 名称) VALUES('2', '中药');
        INSERT INTO Prod_Dept(编号, 名称) VALUES('3', '器械');
        INSERT INTO 货品名录(编号, 名称, 规格, 上限, 下限) VALUES('1101001', '阿莫西林', '0.25g', 100, 10);
        INSERT INTO 货品名录(编号, 名称, 规格, 上限, 下限) VALUES('1102001', '葡萄糖10%注射液', '250ml', 50, 5);
        INSERT INTO 货品名录(编号, 名称, 规格, 上限, 下限) VALUES('2101001', '葡萄糖100注射液', '100ml', 50, 5);
        INSERT INTO 货品名录(编号, 名称) VALUES('9999', '杂项');

        INSERT INTO 入库资料(单号, 日期, 库房, 供货商, 采购员, 货品会计, 仓管员, 进价合计)
            VALUES('RK1', '2024-03-05 08:00:00', '01', '甲药业', '张三', '会计B', '仓管甲', 100);
        INSERT INTO 入库资料(单号, 日期, 库房, 供货商, 采购员, 货品会计, 仓管员, 进价合计)
            VALUES('RK2', '2024-03-05 12:00:00', '02', 'O''Brien%药业', 'O''Neil', '会计A', '仓管乙', 300);
        INSERT INTO 入库资料(单号, 日期, 库房, 供货商, 采购员, 货品会计, 仓管员, 进价合计)
            VALUES('RK3', '2024-03-06 17:30:00', '01', 'O''Brien药业', '张三', '会计C', '仓管甲', 200);
        INSERT INTO 入库资料(单号, 日期, 库房, 供货商, 采购员, 进价合计)
            VALUES('RK4', '2024-03-06 17:31:00', '01', '甲药业', '张三', 50);
        INSERT INTO 入库资料(单号, 日期, 库房, 供货商, 采购员, 进价合计)
            VALUES('RK0', '2024-03-05 07:59:00', '01', '甲药业', '张三', 10);
        INSERT INTO 入库货品(单号, 编号, 名称, 数量, 进价, 进价合计, Dindex) VALUES('RK1', '1101001', '阿莫西林', 10, 2, 20, 1);
        INSERT INTO 入库货品(单号, 编号, 名称, 数量, 进价, 进价合计, Dindex) VALUES('RK1', '1102001', '葡萄糖10%注射液', 5, 3, 15, 2);
        INSERT INTO 入库货品(单号, 编号, 名称, 数量, 进价, 进价合计, Dindex) VALUES('RK2', '2101001', '葡萄糖100注射液', 1, 4, 4, 1);
        INSERT INTO 入库货品(单号, 编号, 名称, 数量, 进价, 进价合计, Dindex) VALUES('RK4', '1101001', '阿莫西林', 1, 2, 2, 1);

        INSERT INTO 货品销售(单号, 日期, 库房, 客户, 制单人, 发货人, 签收人, 售价合计)
            VALUES('XS1', '2024-03-05 09:00:00', '01', '乙医院', '李四', '王五', '赵六', 30);
        INSERT INTO 货品销售(单号, 日期, 库房, 客户, 制单人, 发货人, 签收人, 售价合计)
            VALUES('XS2', '2024-03-06 10:00:00', '02', 'O''Brien%诊所', '李四', 'O''Neil', '赵六', 10);
        INSERT INTO 货品销售(单号, 日期, 库房, 客户, 制单人, 发货人, 签收人, 售价合计)
            VALUES('XS3', '2024-03-06 11:00:00', '01', '乙医院', '王五', '王五', '赵六', 20);
        INSERT INTO 销售货品(单号, 编号, 名称, 数量, 单价, 金额, Dindex) VALUES('XS1', '1101001', '阿莫西林', 3, 10, 30, 1);
        INSERT INTO 销售货品(单号, 编号, 名称, 数量, 单价, 金额, Dindex) VALUES('XS2', '1102001', '葡萄糖10%注射液', 1, 10, 10, 1);
        INSERT INTO 销售货品(单号, 编号, 名称, 数量, 单价, 金额, Dindex) VALUES('XS3', '2101001', '葡萄糖100注射液', 2, 10, 20, 1);

        INSERT INTO 库存调拨(单号, 日期, 源库房, 目标库房, 接收人, 进价合计, 售价合计, 差价合计)
            VALUES('DB1', '2024-03-05 10:00:00', '01', '02', '张三', 10, 12, 2);
        INSERT INTO 库存调拨(单号, 日期, 源库房, 目标库房, 接收人, 进价合计, 售价合计, 差价合计)
            VALUES('DB2', '2024-03-05 11:00:00', '02', '01', 'O''Neil', 20, 18, -2);
        INSERT INTO 库存调拨(单号, 日期, 源库房, 目标库房, 接收人, 进价合计, 售价合计, 差价合计)
            VALUES('DB3', '2024-03-06 11:00:00', '01', '01', '张三', 5, 6, 1);
        INSERT INTO 采购计划(单号, 日期, 采购员) VALUES('JH1', '2024-03-05 09:00:00', '张三');
        INSERT INTO 库存盘点(单号, 日期, 盘点库房) VALUES('PD1', '2024-03-05 09:00:00', '02');

        INSERT INTO FCKC("Index", 库房, 编号, 名称, 数量, 进价, 售价, 货号, 进货日期, 效期)
            VALUES('011101001A', '01', '1101001', '阿莫西林', 5, 2, 3, 'A', '2024-03-05 08:00:00', '2024-06-01 00:00:00');
        INSERT INTO FCKC("Index", 库房, 编号, 名称, 数量, 进价, 售价, 货号, 进货日期, 效期)
            VALUES('011101001B', '01', '1101001', '阿莫西林', 200, 2, 2.5, 'B', '2024-03-06 17:30:00', '2024-03-01 00:00:00');
        INSERT INTO FCKC("Index", 库房, 编号, 名称, 数量, 进价, 售价, 货号, 进货日期)
            VALUES('021102001 ', '02', '1102001', '葡萄糖10%注射液', 0, 3, 4, ' ', '2024-03-05 12:00:00');
        INSERT INTO FCKC("Index", 库房, 编号, 名称, 数量, 进价, 售价, 货号, 进货日期)
            VALUES('022101001C', '02', '2101001', '葡萄糖100注射液', 10, 4, 3, 'C', '2024-03-06 10:00:00');
        INSERT INTO FCKC("Index", 库房, 编号, 名称, 数量, 进价, 售价, 货号, 进货日期)
            VALUES('019999X', '01', '9999', '杂项', 1, 1, 1, 'X', '2024-03-06 10:00:00');
        INSERT INTO FCKC("Index", 库房, 编号, 名称, 数量, 进价, 售价, 货号, 进货日期)
            VALUES('011101001Z', '01', '1101001', '阿莫西林', 7, 2, 3, 'Z', '2024-03-06 17:31:00');
    )"));
}

std::shared_ptr<Database> reportDatabase() {
    // Static, so that the folder outlives this call and is removed at program end, not while tests
    // still open the file.
    static QTemporaryDir dir;
    // The initializer runs on the first call; if it throws, path stays unset and the next call
    // tries again.
    static const QString path = [] {
        if (!dir.isValid()) throw std::runtime_error("no temporary folder for the report data file");
        auto db = openCopy(dir.path());
        fillReportData(*db);
        const QString p = db->path();
        db->close();
        return p;
    }();
    return Database::open(path, dbPassword1());
}

QStringList column(Database& db, const QString& sql, const QVariantList& params, const QString& name) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    // -1 stands for a name not found. The scan goes on after a match, so of two columns with the
    // same name the last is read.
    int col = -1;
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i) == name) col = i;
    // Thrown before a row is fetched, so a misspelt name fails even on a query without rows
    // instead of passing for an empty list.
    if (col < 0) throw std::runtime_error("no column " + name.toStdString());
    QStringList out;
    while (st.next()) out << st.value(col).toString();
    return out;
}

}  // namespace jxc::test
