// Boxes too narrow for their texts show them from the first character when a
// record is shown, whether moved to or just saved (a box whose text is set
// or typed otherwise shows its end). The catalogue's 生产企业 box holds a
// maker of 16 characters whole; the stock rows' box does not.
#include "masterdata/fCHKc.h"
#include "masterdata/fZLMingLu.h"
#include "tests/masterdata/MasterFixture.h"
#include "tests/support/BoxTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace jxc;
using jxc::test::MasterFixture;
using jxc::test::typeAtEnd;

namespace {

const QString kName = QStringLiteral("头孢克肟分散片(儿童型)复方缓释颗粒冲剂");
const QString kSpec = QStringLiteral("50mg*6片*2板/盒(铝塑泡罩)儿童专用型附赠小量杯");
const QString kMaker = QStringLiteral("江澄岭海洋生物制药股份有限公司第二分厂");

class LongTextsTest : public MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        g_ws.setDatabase(g_db);
        exec("INSERT INTO 货品名录 (编号, 名称, 规格, 生产企业, 整量单位, 散量单位, 整散比) VALUES "
             "('0101001', '甲片', '1g', '甲厂', '盒', '粒', 10), (?, ?, ?, ?, '盒', '粒', 10)",
             {QStringLiteral("0101002"), kName, kSpec, kMaker});
        for (const auto& [code, batch] : {std::pair{"0101002", "B2"}, {"0101001", "B1"}})
            exec("INSERT INTO FCKC (\"Index\", 库房, 编号, 货号, 数量, 名称, 规格, 生产企业) "
                 "SELECT '01' || 编号 || ?, '01', 编号, ?, 5, 名称, 规格, 生产企业 FROM 货品名录 WHERE 编号 = ?",
                 {batch, batch, code});
    }

    static void expectFromStart(std::initializer_list<QLineEdit*> boxes) {
        for (QLineEdit* box : boxes) test::expectShownFromStart(box);
    }
};

TEST_F(LongTextsTest, GoodsCatalogueShowsTextsFromTheStartWhenMovedToAndAfterASave) {
    fZLMingLu w;
    activate(w);
    w.dta->data().moveFirst();
    w.dta->data().moveNext();  // the long goods
    ASSERT_EQ(w.txtMingCheng->text(), kName);
    expectFromStart({w.txtMingCheng, w.txtGuiGe});

    // An edit typed at the end of each box, then saved.
    w.cmdEdit->click();
    ASSERT_EQ(w.mode(), MasterForm::Editing);
    for (QLineEdit* box : {w.txtMingCheng, w.txtGuiGe, w.txtQiYe}) typeAtEnd(box, QStringLiteral("特装"));
    for (int i = 0; i < 20 && w.mode() != MasterForm::Browse; ++i) w.cmdEdit->click();
    ASSERT_EQ(w.mode(), MasterForm::Browse) << p.lastText().toStdString();
    EXPECT_EQ(g_db->scalar("SELECT 名称 FROM 货品名录 WHERE 编号 = '0101002'").toString(), kName + "特装");
    expectFromStart({w.txtMingCheng, w.txtGuiGe});

    // A new goods saved with long texts.
    w.cmdNew->click();
    w.txtMingCheng->setText(QStringLiteral("乙") + kName);
    w.txtGuiGe->setText(kSpec);
    w.cboZhengLiang->setEditText(QStringLiteral("盒"));
    w.cboSanLiang->setEditText(QStringLiteral("粒"));
    w.txtZhengSanBi->setText(QStringLiteral("10"));
    w.txtQiYe->setText(kMaker);
    for (int i = 0; i < 20 && w.mode() != MasterForm::Browse; ++i) w.cmdNew->click();
    ASSERT_EQ(w.mode(), MasterForm::Browse) << p.lastText().toStdString();
    ASSERT_EQ(w.txtMingCheng->text(), QStringLiteral("乙") + kName);
    expectFromStart({w.txtMingCheng, w.txtGuiGe});
}

TEST_F(LongTextsTest, StockRowsShowTextsFromTheStartWhenMovedToAndAfterASave) {
    fCHKc w;
    activate(w);
    w.dta->data().moveFirst();
    while (w.txtMingCheng->text() != kName && !w.recordset()->eof()) w.dta->data().moveNext();
    ASSERT_EQ(w.txtMingCheng->text(), kName);
    expectFromStart({w.txtMingCheng, w.txtGuiGe, w.txtShenChanQiYe});

    w.cmdEdit->click();
    ASSERT_EQ(w.mode(), MasterForm::Editing);
    typeAtEnd(w.txtShenChanQiYe, QStringLiteral("特装"));
    w.cmdEdit->click();
    ASSERT_EQ(w.mode(), MasterForm::Browse) << p.lastText().toStdString();
    expectFromStart({w.txtMingCheng, w.txtGuiGe, w.txtShenChanQiYe});
}

}  // namespace
