// The editable combo boxes of the master-data forms worked by keys alone:
// Enter keeps the text a box shows, typed or proposed by the save chain, and
// a text that is one of the box's items makes that item current. The units
// are in the order they were made: 盒, 粒, 瓶, 片, ML.
#include "masterdata/fZLMingLu.h"
#include "masterdata/fZLrenShi.h"
#include "tests/masterdata/MasterFixture.h"
#include "tests/support/Keys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <map>

using namespace jxc;
using jxc::test::focus;
using jxc::test::MasterFixture;
using jxc::test::press;
using jxc::test::type;

namespace {

class EntryCombosTest : public MasterFixture {
protected:
    void SetUp() override {
        MasterFixture::SetUp();
        for (const char* unit : {"盒", "粒", "瓶", "片", "ML"})
            exec("INSERT INTO 计量单位 (名称) VALUES (?)", {QString::fromUtf8(unit)});
    }

    QVariant goodsField(const QString& name, const char* field) {
        return g_db->scalar(QStringLiteral("SELECT \"%1\" FROM 货品名录 WHERE 名称 = ?").arg(QString::fromUtf8(field)), {name});
    }
};

// A new goods item by keys: 新增, then Enter after Enter. Where the chain
// stops on a box named in `typed` the text is typed over what the box shows
// (a proposal is selected) before Enter; every other stop is confirmed as
// it is. Returns each combo box's text right after the Enter pressed on it;
// the window is browsing again when the item was saved.
std::map<QWidget*, QString> addGoodsByKeys(fZLMingLu& w, std::map<QWidget*, QString> typed) {
    std::map<QWidget*, QString> afterEnter;
    press(Qt::Key_Return);  // 新增
    EXPECT_EQ(w.mode(), MasterForm::Adding);
    for (int n = 0; n < 40 && w.mode() == MasterForm::Adding; ++n) {
        QWidget* box = focus();
        if (auto it = typed.find(box); it != typed.end()) {
            type(it->second);
            typed.erase(it);
        }
        press(Qt::Key_Return);
        if (auto* combo = qobject_cast<QComboBox*>(box)) afterEnter[box] = combo->currentText();
    }
    return afterEnter;
}

TEST_F(EntryCombosTest, GoodsWithEqualUnitsAreEnteredByKeysAfterOtherUnitsWereTyped) {
    fZLMingLu w;
    activate(w);
    // An earlier item typed with 盒/粒 and a packing typed over its proposal.
    addGoodsByKeys(w, {{w.txtMingCheng, "甲"}, {w.txtGuiGe, "1g"}, {w.cboZhengLiang, "盒"}, {w.cboSanLiang, "粒"},
                       {w.txtZhengSanBi, "10"}, {w.cboGuiGe, "1*2"}});
    ASSERT_EQ(w.mode(), MasterForm::Browse) << p.lastText().toStdString();
    EXPECT_EQ(goodsField("甲", "散量单位").toString(), "粒");

    // 盒 in 单位, then Enter, Enter, …: 散量单位 keeps its proposal 盒 and
    // 包装规格 its proposal 1*100; saved with ratio 1.
    const int messages = p.count();
    auto shown = addGoodsByKeys(w, {{w.txtMingCheng, "乙"}, {w.txtGuiGe, "1g"}, {w.cboZhengLiang, "盒"}});
    EXPECT_EQ(shown[w.cboSanLiang], "盒");
    EXPECT_EQ(shown[w.cboGuiGe], "1*100");
    ASSERT_EQ(w.mode(), MasterForm::Browse) << p.lastText().toStdString();
    EXPECT_EQ(p.count(), messages);  // no refusal on the way
    EXPECT_EQ(goodsField("乙", "整量单位").toString(), "盒");
    EXPECT_EQ(goodsField("乙", "散量单位").toString(), "盒");
    EXPECT_EQ(goodsField("乙", "整散比").toDouble(), 1.0);
    EXPECT_EQ(goodsField("乙", "包装规格").toString(), "1*100");

    // 盒/粒 typed: kept.
    shown = addGoodsByKeys(w, {{w.txtMingCheng, "丙"}, {w.txtGuiGe, "1g"}, {w.cboZhengLiang, "盒"},
                               {w.cboSanLiang, "粒"}, {w.txtZhengSanBi, "24"}});
    EXPECT_EQ(shown[w.cboSanLiang], "粒");
    ASSERT_EQ(w.mode(), MasterForm::Browse) << p.lastText().toStdString();
    EXPECT_EQ(goodsField("丙", "整量单位").toString(), "盒");
    EXPECT_EQ(goodsField("丙", "散量单位").toString(), "粒");
    EXPECT_EQ(goodsField("丙", "整散比").toDouble(), 24.0);
}

// Each editable combo box of the master-data forms, a text typed into it
// while adding, then Enter (which runs 确定's chain): the text stays, an
// item's text makes that item current, and the list keeps its items.
TEST_F(EntryCombosTest, EnterKeepsTheTypedTextOfEveryEditableBox) {
    struct Case {
        const char* window;
        const char* box;
        QString text;
    };
    const Case cases[] = {
        {"fZLMingLu", "cboZhengLiang", "盒"},       // an item
        {"fZLMingLu", "cboZhengLiang", "ml"},       // an item's text in another letter case
        {"fZLMingLu", "cboZhengLiang", "箱"},       // no item
        {"fZLMingLu", "cboSanLiang", "片"},
        {"fZLMingLu", "cboPiWen", "许可证"},
        {"fZLMingLu", "cboPiWen", "国药"},         // the start of an item
        {"fZLMingLu", "cboGuiGe", "1*10"},         // an item that starts others
        {"fZLMingLu", "cboGuiGe", "1*2"},
        {"fZLrenShi", "cboZhiWu", "会计"},
        {"fZLrenShi", "cboZhiWu", "店长"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text.toStdString());
        std::unique_ptr<MasterForm> w;
        if (QLatin1String(c.window) == QLatin1String("fZLMingLu")) w = std::make_unique<fZLMingLu>();
        else w = std::make_unique<fZLrenShi>();
        activate(*w);
        auto* box = w->findChild<QComboBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        const int items = box->count();
        press(Qt::Key_Return);  // 新增
        ASSERT_EQ(w->mode(), MasterForm::Adding);
        box->setFocus();
        type(c.text);
        ASSERT_EQ(box->currentText(), c.text);
        press(Qt::Key_Return);
        EXPECT_NE(focus(), box);  // 确定's chain went on elsewhere
        EXPECT_EQ(box->currentText(), c.text);
        const int item = box->findText(c.text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0) EXPECT_EQ(box->currentIndex(), item);
        EXPECT_EQ(box->count(), items);
        w->cmdCancel->click();
    }
}

}  // namespace
