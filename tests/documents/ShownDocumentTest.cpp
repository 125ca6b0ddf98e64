// A stored document shown in its window: how many grid rows it gets and
// which of them carry a row number, and a stored field without a value.
#include "documents/purchasing/fCHcgjhModel.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "documents/sales/SaleModel.h"
#include "tests/documents/BatchDocFixture.h"

using namespace jxc;

namespace {

class ShownDocumentTest : public test::BatchDocFixture {
protected:
    void SetUp() override {
        BatchDocFixture::SetUp();
        iGridRows = 11;
    }
    // A header with `lines` line rows, written straight into the tables.
    void store(const QString& header, const QString& lineTable, const QString& no, int lines) {
        exec(QString("INSERT INTO \"%1\" (单号, 日期, 行数) VALUES (?, '2024-04-05 00:00:00', ?)").arg(header),
             {no, lines});
        for (int i = 1; i <= lines; ++i)
            exec(QString("INSERT INTO \"%1\" (单号, 编号, 名称, Dindex) VALUES (?, 'A1000001', '阿莫西林', ?)")
                     .arg(lineTable),
                 {no, i});
    }
};

TEST_F(ShownDocumentTest, GridRowsAndTheirNumbers) {
    // With 11 as the least row count (the caption row included): the plan
    // grows only by the rows its lines need; the others keep a free row
    // below the lines, and a row past the cleared grid that no line fills
    // has no number.
    const struct {
        const char* kind;
        int lines;
        int rows;
        int firstUnnumbered;  // 0: every row numbered
    } cases[] = {
        {"plan", 3, 11, 0},    {"plan", 11, 12, 0},   {"plan", 15, 16, 0},   {"return", 3, 12, 11},
        {"return", 15, 16, 0}, {"sale", 3, 12, 11},   {"sale", 20, 21, 0},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.lines));
        std::unique_ptr<DocModel> m;
        const QString kind = QString::fromLatin1(c.kind);
        if (kind == "plan") m = std::make_unique<DocModel>(planConfig());
        else if (kind == "return") m = std::make_unique<fCHkctzModel>();
        else m = std::make_unique<SaleModel>();
        const QString no = QString("N%1").arg(++serial);
        store(m->config().headerTable, m->config().lineTable, no, c.lines);
        ASSERT_TRUE(m->ShowStored(no));
        const DocGrid& g = m->grid();
        ASSERT_EQ(g.rows(), c.rows);
        for (int r = 1; r < g.rows(); ++r) {
            const bool numbered = c.firstUnnumbered == 0 || r < c.firstUnnumbered;
            EXPECT_EQ(g.textMatrix(r, 0), numbered ? QString::number(r) : QString()) << "row " << r;
            EXPECT_EQ(g.textMatrix(r, 1), r <= c.lines ? "A1000001" : "") << "row " << r;
        }
    }
}

TEST_F(ShownDocumentTest, AStoredFieldWithoutAValueIsReportedAndLeftBlank) {
    fCHkctzModel saved;
    startNew(saved, {{"cboKF", "01"}, {"cboLeiXing", kReturnFromCustomer}, {"cboGYS", "某单位"},
                     {"txtYaoPingKaiJi", "张三"}});
    typeLine(saved, 1, "A1000001", "盒", "3", "B1");
    ASSERT_TRUE(saved.SaveDoc(false)) << p.messages().join('\n').toStdString();
    const QString no = saved.danHao();

    // What the program saved has a value in every field it shows.
    fCHkctzModel m;
    p.clear();
    ASSERT_TRUE(m.ShowStored(no));
    EXPECT_EQ(p.messages(), QStringList());
    EXPECT_EQ(m.text("txtYaoPingKaiJi"), "张三");

    exec("UPDATE 库存退货 SET 货品会计 = NULL, 进价合计 = NULL WHERE 单号 = ?", {no});
    exec("UPDATE 退货货品 SET 规格 = NULL, 售价 = NULL WHERE 单号 = ?", {no});
    p.clear();
    ASSERT_TRUE(m.ShowStored(no));
    const QString nullValue = "错误号：94\n数据为空值,不完整的数据! ";
    EXPECT_EQ(p.messages(), QStringList(4, nullValue));
    EXPECT_EQ(m.text("txtYaoPingKaiJi"), "");
    EXPECT_EQ(m.totalText(0), "");
    EXPECT_EQ(m.cell(1, 3), "");
    EXPECT_EQ(m.cell(1, 7), "");
    // The rest of the document is shown.
    EXPECT_EQ(m.danHao(), no);
    EXPECT_EQ(m.totalText(1), "2.40");
    EXPECT_EQ(m.cell(1, 1), "A1000001");
    EXPECT_EQ(m.cell(1, 6), "0.500");
}

}  // namespace
