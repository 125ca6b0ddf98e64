#pragma once
// A copy of the data file with a small catalogue and stock, settings in a
// temporary folder, a scripted prompter, and a document window double that
// the pick dialogs write into.
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "picking/PickTarget.h"
#include "picking/fAddToGrdSel.h"
#include "platform/Settings.h"
#include "platform/Translation.h"
#include "platform/Value.h"
#include "tests/support/Fixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"
#include "tests/support/TempDir.h"

#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace jxc::test {

// A document window as the pick dialogs see it: a grid in memory, an edit
// flag, a caption and a warehouse; its goods look-up fills code, name and
// spec from the catalogue (or blanks the row), its totals add column 5 × 6.
class FakeDocument : public ActiveDocument, public PickTarget {
public:
    FakeDocument(const QString& caption, int cols = 12, int rows = 4) : grd(rows, cols), caption_(caption) {
        for (int r = 1; r < rows; ++r) grd.setTextMatrix(r, 0, QString::number(r));
    }
    // ActiveDocument
    QWidget* widget() override { return &w; }
    DocGrid* grid() override { return &grd; }
    bool isEditing() const override { return bEdit; }
    QString warehouse() const override { return cboKF; }
    void SetFistColNum() override {}
    void DoClear() override {}
    void DoSplash() override {}
    QString caption() const override { return caption_; }
    // PickTarget
    QWidget* window() const override { return const_cast<QWidget*>(&w); }
    bool hasWarehouse() const override { return withWarehouse; }
    bool hasEditFlag() const override { return true; }
    bool editFlag() const override { return bEdit; }
    void setEditFlag(bool on) override { bEdit = on; }
    void hideCellEditors() override { ++editorsHidden; }
    void setTopRow(int r) override { topRow = r; }
    QString memberText(const QString& name) const override { return members.value(name); }
    bool findGoods(const QString& field, const QString& text) override {
        const int r = grd.row();
        const QVariantList found = lookUp(field, text);
        if (found.isEmpty()) {
            for (int c = 1; c < grd.cols(); ++c) grd.setTextMatrix(r, c, {});
            return false;
        }
        for (int c = 1; c <= 3; ++c) grd.setTextMatrix(r, c, found[c - 1].toString());
        return true;
    }
    void totals() override {
        ++totalsCalls;
        double sum = 0;
        for (int r = 1; r < grd.rows(); ++r) sum += Val(grd.textMatrix(r, 5)) * Val(grd.textMatrix(r, 6));
        total = sum;
    }
    static QVariantList lookUp(const QString& field, const QString& text) {
        Statement st = g_db->prepare(QString("SELECT 编号, 名称, 规格 FROM 货品名录 WHERE %1 = ?").arg(Database::quoteId(field)));
        st.bind(1, text);
        QVariantList out;
        if (st.next()) out = {st.value(0), st.value(1), st.value(2)};
        st.reset();
        return out;
    }

    QWidget w;
    MemoryGrid grd;
    QString cboKF = "01";
    bool withWarehouse = true;
    bool bEdit = true;
    int editorsHidden = 0, totalsCalls = 0, topRow = 0;
    double total = 0;
    QHash<QString, QString> members;

private:
    QString caption_;
};

// An English default locale for one test, as on a machine set up in English;
// the program's Chinese locale comes back afterwards.
struct ScopedEnglishLocale {
    ScopedEnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ScopedEnglishLocale() { useChineseLocale(); }
};

class PickFixture : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<ScopedSettingsFolder>(dir.file("settings"));
        g_db = openCopy(dir.path());
        g_ws.setDatabase(g_db);
        g_rsYP = Recordset::openTable(g_db, "货品名录");
        g_rsYP->setIndex("编号");
        g_rsKC = Recordset::openTable(g_db, "FCKC");
        g_rsKC->setIndex("编号");
        //       code        name            pinyin    origin      whole loose ratio 进价 售价
        addGoods("10010502", "阿莫西林胶囊", "amxljn", "华北制药", "盒", "粒", 24, 0.5, 0.8);
        addGoods("10020001", "阿莫仙片", "amxp", "珠海联邦", "盒", "片", 10, 1.2, 1.5);
        addGoods("20010001", "青霉素钠", "qmsn", "西林制药厂", "支", "支", 1, 2, 3);
        addGoods("0000456", "维生素C片", "wssCp", "", "瓶", "片", 100, 0.05, 0.1);
        addGoods("30000001", "百分之50%_试剂\\", "bfzsj", "上海", "瓶", "瓶", 1, 1, 2);
    }
    void TearDown() override {
        fAddToGrdSel::testDriver = nullptr;
        frmActive = nullptr;
        frmActiveDoc = nullptr;
        releaseConnection();
    }
    static void addGoods(const QString& code, const QString& name, const QString& py, const QString& origin,
                         const QString& whole, const QString& loose, double ratio, double in, double out) {
        insertRow("货品名录", {{"编号", code}, {"名称", name}, {"拼音码", py}, {"产地", origin}, {"整量单位", whole},
                               {"散量单位", loose}, {"整散比", ratio}, {"进价", in}, {"售价", out},
                               {"生产企业", origin + "有限公司"}, {"规格", "规" + code}});
    }
    static void addStock(const QString& kf, const QString& code, const QString& batch, double qty, double in = 0.6,
                         double out = 0.9) {
        test::addStock(kf, code, batch, qty,
                       {{"单位", "粒"}, {"进价", in}, {"售价", out}, {"零售价", out * 2}, {"包装规格", "1*" + batch}});
    }

    TempDir dir;
    std::unique_ptr<ScopedSettingsFolder> settings;
    ScriptedPrompter p;
};

}  // namespace jxc::test
