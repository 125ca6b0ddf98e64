// The goods catalogue and the goods category window: the save chain of a new
// goods item, the unit-ratio rule, goods in use, the code picker, the chosen
// categories, and both windows as they are drawn.
#include "data/PinYin.h"
#include "masterdata/MasterWindows.h"
#include "masterdata/fZLFenLei.h"
#include "masterdata/fZLMingLu.h"
#include "platform/Value.h"
#include "tests/masterdata/MasterFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

using namespace jxc;
using jxc::test::MasterFixture;

namespace {

using CatalogueTest = MasterFixture;

void addGoods(const QString& code, const QString& name, double ratio = 10, const QString& whole = "盒",
              const QString& loose = "粒", double buyPrice = 0) {
    g_db->execute(QStringLiteral("INSERT INTO 货品名录 (编号, 名称, 整散比, 整量单位, 散量单位, 进价) VALUES (?, ?, ?, ?, ?, ?)"),
                  {code, name, ratio, whole, loose, buyPrice});
}

QVariant goodsField(const QString& code, const QString& field) {
    return g_db->scalar(QStringLiteral("SELECT \"%1\" FROM 货品名录 WHERE 编号 = ?").arg(field), {code});
}

// Presses 确定 until the new goods item is saved; the number of presses, or -1.
int pressUntilSaved(fZLMingLu& w, int limit = 20) {
    for (int i = 1; i <= limit; ++i) {
        w.cmdNew->click();
        if (w.mode() == MasterForm::Browse) return i;
    }
    return -1;
}

void fillRequired(fZLMingLu& w, const QString& name) {
    w.txtMingCheng->setText(name);
    w.txtGuiGe->setText(QStringLiteral("0.25g*24"));
    w.cboZhengLiang->setEditText(QStringLiteral("盒"));
    w.cboSanLiang->setEditText(QStringLiteral("粒"));
    w.txtZhengSanBi->setText(QStringLiteral("24"));
    w.txtBaoZhang->setText(QStringLiteral("100"));
}

TEST_F(CatalogueTest, NewGoodsIsProposedACodeAndWalkedThroughTheChain) {
    fZLMingLu w;
    w.cmdNew->click();
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("0000001"));  // empty catalogue
    w.cmdCancel->click();

    addGoods("0101007", QStringLiteral("甲片"), 10, "盒", "粒", 1.5);
    w.cmdAll->click();
    EXPECT_EQ(w.txtRuKuJia->text(), QStringLiteral("1.500"));
    w.cmdNew->click();
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("0101008"));  // leading zero kept
    for (QLineEdit* price : {w.txtRuKuJia, w.txtChuKuJia, w.txtChuKuJia2, w.txtLingShu})
        EXPECT_TRUE(price->text().isEmpty()) << price->objectName().toStdString();

    fillRequired(w, QStringLiteral("阿莫西林胶囊"));
    w.txtPingYin->setText(QStringLiteral("xx"));
    w.txtRuKuJia->setText(QStringLiteral("1.5"));
    w.txtChuKuJia->setText(QStringLiteral("2"));
    w.txtChuKuJia2->setText(QStringLiteral("abc"));  // no number: stored as 0
    w.txtQiYe->setText(QStringLiteral("华北制药股份有限公司"));

    w.txtBanHao->setText(QStringLiteral("010100"));
    w.cmdNew->click();
    EXPECT_EQ(p.lastText(),
              QStringLiteral("货品编号由 大类(1位)+中类(1位)+小类(2位)+货品编码(3位)组成， 请重新输入7位的编号！"));
    EXPECT_EQ(p.last().icon, Icon::Exclamation);
    EXPECT_EQ(w.mode(), MasterForm::Adding);
    w.txtBanHao->setText(QStringLiteral("0101008"));

    // First stop: the typed pinyin code is replaced by the name's initials.
    w.cmdNew->click();
    EXPECT_EQ(w.txtPingYin->text(), QStringLiteral("amxljn"));
    w.txtPingYin->setText(QStringLiteral("AMX"));  // changed afterwards: kept
    // The nine other confirmations, then the save.
    EXPECT_EQ(pressUntilSaved(w), 10);
    EXPECT_EQ(p.count(), 1);

    const QString code = QStringLiteral("0101008");
    EXPECT_EQ(goodsField(code, "拼音码").toString(), QStringLiteral("AMX"));
    EXPECT_EQ(goodsField(code, "包装规格").toString(), QStringLiteral("1*100"));
    EXPECT_EQ(goodsField(code, "上限").toDouble(), 2000);
    EXPECT_EQ(goodsField(code, "下限").toDouble(), 0);
    EXPECT_EQ(goodsField(code, "产地").toString(), QStringLiteral("华北制药股份"));
    EXPECT_EQ(goodsField(code, "整散比").toDouble(), 24);
    EXPECT_EQ(goodsField(code, "进价").toDouble(), 1.5);
    EXPECT_EQ(goodsField(code, "售价").toDouble(), 2);
    EXPECT_EQ(goodsField(code, "售价2").toDouble(), 0);
    EXPECT_EQ(w.txtBanHao->text(), code);  // the saved item is shown
    EXPECT_EQ(w.txtRuKuJia->text(), QStringLiteral("1.500"));
    EXPECT_EQ(w.txtLingShu->text(), QStringLiteral("0.00"));
    w.cmdNew->click();
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("0101009"));
}

TEST_F(CatalogueTest, DuplicateNameIsRefusedAndTheNewItemStaysPending) {
    addGoods("0101001", QStringLiteral("甲片"));
    fZLMingLu w;
    w.cmdNew->click();
    fillRequired(w, QStringLiteral("甲片"));
    EXPECT_EQ(pressUntilSaved(w, 12), -1);
    EXPECT_EQ(p.lastText(), fZLMingLu::kDuplicate);
    EXPECT_EQ(p.last().icon, Icon::Exclamation);
    EXPECT_EQ(w.mode(), MasterForm::Adding);
    EXPECT_EQ(count("货品名录"), 1);
    w.txtMingCheng->setText(QStringLiteral("乙片"));
    w.cmdNew->click();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(count("货品名录"), 2);
}

// The ratio must also be one the stock can count with: six decimals at most,
// or one whole unit could never be booked.
TEST_F(CatalogueTest, UnitRatioMustAgreeWithTheUnitsAndBeAtLeastOne) {
    addGoods("0101001", QStringLiteral("甲片"));
    addGoods("0101002", QStringLiteral("乙片"), 3.3333333);  // from an older data file
    fZLMingLu w;
    activate(w);
    ASSERT_TRUE(w.FindBanHao("0101001"));
    const QString sixDecimals = QStringLiteral("整散比最多六位小数！");
    const QString one = QStringLiteral("整散比为1时，其整量单位及散量单位应相同！");
    const QString notOne = QStringLiteral("整散比不是1时，其整量单位及散量单位应不同！");
    const QString atLeastOne = QStringLiteral("整散比最少为1,即整量单位及散量单位相同！");
    struct Case {
        const char* ratio;
        const char* whole;
        const char* loose;
        QString message;  // empty: saved
        int icon;
    };
    const Case cases[] = {
        {"1", "盒", "粒", one, Icon::Exclamation},
        {"10", "盒", "盒", notOne, Icon::Exclamation},
        {"0", "盒", "盒", notOne, Icon::Exclamation},
        {"0", "盒", "粒", atLeastOne, Icon::None},
        {"0.5", "盒", "粒", atLeastOne, Icon::None},
        {"", "盒", "粒", atLeastOne, Icon::None},  // empty while editing counts as 0
        {"1", "瓶", "瓶", {}, 0},
        {"12", "盒", "片", {}, 0},
        {"3.3333333", "盒", "粒", sixDecimals, Icon::Exclamation},
        {"1.0000001", "盒", "粒", sixDecimals, Icon::Exclamation},
        {"2.5", "盒", "粒", {}, 0},
        {"3.333333", "盒", "粒", {}, 0},
        {"3.3333330", "盒", "粒", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ratio) + " " + c.whole + "/" + c.loose);
        p.clear();
        w.cmdEdit->click();
        ASSERT_EQ(w.mode(), MasterForm::Editing);
        EXPECT_FALSE(w.txtBanHao->isEnabled());
        w.txtZhengSanBi->setText(QString::fromUtf8(c.ratio));
        w.cboZhengLiang->setEditText(QString::fromUtf8(c.whole));
        w.cboSanLiang->setEditText(QString::fromUtf8(c.loose));
        w.txtShangXian->clear();
        w.cmdEdit->click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(p.count(), 0);
            EXPECT_EQ(w.mode(), MasterForm::Browse);
            EXPECT_EQ(goodsField("0101001", "整散比").toDouble(), Val(QString::fromUtf8(c.ratio)));
            EXPECT_EQ(goodsField("0101001", "上限").toDouble(), 0);  // an empty limit is saved as 0
            continue;
        }
        EXPECT_EQ(p.lastText(), c.message);
        EXPECT_EQ(p.last().icon, c.icon);
        EXPECT_EQ(w.mode(), MasterForm::Editing);
        EXPECT_EQ(QApplication::focusWidget(), w.txtZhengSanBi);
        // Ends the edit with a ratio that agrees with the units.
        w.txtZhengSanBi->setText(QStringLiteral("10"));
        w.cboZhengLiang->setEditText(QStringLiteral("盒"));
        w.cboSanLiang->setEditText(QStringLiteral("粒"));
        w.cmdEdit->click();
        ASSERT_EQ(w.mode(), MasterForm::Browse);
    }

    // A finer ratio already in the data file stays as it is, and the goods
    // can still be edited.
    ASSERT_TRUE(w.FindBanHao("0101002"));
    p.clear();
    w.cmdEdit->click();
    w.txtMingCheng->setText(QStringLiteral("乙片二"));
    w.cmdEdit->click();
    EXPECT_EQ(p.count(), 0) << p.lastText().toStdString();
    EXPECT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(goodsField("0101002", "名称").toString(), QStringLiteral("乙片二"));
    EXPECT_EQ(goodsField("0101002", "整散比").toDouble(), 3.3333333);
}

// Goods named by stock rows or document lines: deleting them is refused, and
// so is changing their ratio or units; other fields may change.
TEST_F(CatalogueTest, GoodsInUseKeepTheirUnitsAndCannotBeDeleted) {
    addGoods("0101001", QStringLiteral("甲片"));
    addGoods("0101002", QStringLiteral("乙片"));
    addGoods("0101003", QStringLiteral("丙片"));
    exec("INSERT INTO FCKC (\"Index\", 库房, 编号, 货号, 数量) VALUES ('K10101001P1', 'K1', '0101001', 'P1', 5)");
    exec("INSERT INTO 入库资料 (单号, 日期) VALUES ('RK1', '2024-01-02 00:00:00')");
    exec("INSERT INTO 入库货品 (单号, 编号, 数量, Dindex) VALUES ('RK1', '0101002', 3, 1)");
    fZLMingLu w;
    for (const char* used : {"0101001", "0101002"}) {
        SCOPED_TRACE(used);
        ASSERT_TRUE(w.FindBanHao(used));
        p.clear();
        p.answer(Answer::Yes);
        w.cmdDelete->click();
        EXPECT_EQ(p.lastText(), fZLMingLu::kInUse);
        EXPECT_EQ(p.last().icon, Icon::Information);
        EXPECT_EQ(count("货品名录"), 3);
        EXPECT_EQ(w.txtBanHao->text(), QString::fromUtf8(used));

        const auto refused = [&](auto change) {
            p.clear();
            w.cmdEdit->click();
            change();
            w.cmdEdit->click();
            EXPECT_EQ(p.lastText(), fZLMingLu::kUnitsInUse);
            EXPECT_EQ(w.mode(), MasterForm::Editing);
            w.txtZhengSanBi->setText(QStringLiteral("10"));
            w.cboZhengLiang->setEditText(QStringLiteral("盒"));
            w.cboSanLiang->setEditText(QStringLiteral("粒"));
            w.cmdEdit->click();  // unchanged units: saved
            EXPECT_EQ(w.mode(), MasterForm::Browse);
        };
        refused([&] { w.txtZhengSanBi->setText(QStringLiteral("12")); });
        refused([&] { w.cboZhengLiang->setEditText(QStringLiteral("瓶")); });
        refused([&] { w.cboSanLiang->setEditText(QStringLiteral("片")); });
        EXPECT_EQ(goodsField(used, "整散比").toDouble(), 10);

        w.cmdEdit->click();
        w.txtRuKuJia->setText(QStringLiteral("3.25"));
        w.cmdEdit->click();
        EXPECT_EQ(w.mode(), MasterForm::Browse);
        EXPECT_EQ(goodsField(used, "进价").toDouble(), 3.25);
    }
    ASSERT_TRUE(w.FindBanHao("0101003"));
    w.cmdEdit->click();
    w.txtZhengSanBi->setText(QStringLiteral("12"));
    w.cmdEdit->click();
    EXPECT_EQ(goodsField("0101003", "整散比").toDouble(), 12);
    p.clear();
    p.answer(Answer::Yes);
    w.cmdDelete->click();
    EXPECT_EQ(p.lastText(),
              QStringLiteral("是否真的删除 '0101003'? 提示：如果有此类型的货品，那么将不可对此类货品进行统计！"));
    EXPECT_EQ(count("货品名录"), 2);
}

// The list window keys a list of the catalogue by the name: it is located too.
TEST_F(CatalogueTest, LocatesByCodeThenEqualNameThenContainedName) {
    addGoods("0101001", QStringLiteral("阿司匹林肠溶片"));
    addGoods("0101002", QStringLiteral("阿司匹林"));
    fZLMingLu w;
    const std::pair<const char*, const char*> cases[] = {
        {"0101001", "0101001"}, {"阿司匹林", "0101002"}, {"肠溶", "0101001"}};
    for (const auto& [text, code] : cases) {
        EXPECT_TRUE(w.FindBanHao(QString::fromUtf8(text))) << text;
        EXPECT_EQ(w.txtBanHao->text(), QString::fromUtf8(code)) << text;
    }
    EXPECT_FALSE(w.FindBanHao(QStringLiteral("维生素")));
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("0101001"));
}

fZLFenLei* openPicker() { return qobject_cast<fZLFenLei*>(masterWindow(QStringLiteral("fZLFenLei"))); }

// The catalogue opens the category window as a modal code picker: the first
// press of 获得编码 asks for a 中类, the second shows the 小类, the third makes
// the code; closing the picker without a code empties the code box.
TEST_F(CatalogueTest, CodePickerMakesTheNextCodeOfTheChosenCategory) {
    exec("INSERT INTO Prod_Dept (编号, 名称) VALUES ('1', '西药'), ('2', '中药')");
    exec("INSERT INTO Prod_Type (编号, Dept_No, 名称) VALUES ('1', '1', '抗生素')");
    exec("INSERT INTO Prod_Seek (编号, Dept_No, Prod_Type, 名称) VALUES ('01', '1', '1', '青霉素类')");
    addGoods("11010001", QStringLiteral("甲片"));
    addGoods("11010003", QStringLiteral("乙片"));
    addGoods("11020009", QStringLiteral("丙片"));
    fZLMingLu w;
    w.cmdNew->click();
    QStringList levels;
    QTimer::singleShot(0, [&] {
        fZLFenLei* f = openPicker();
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isModal());
        EXPECT_TRUE(f->bAsGetNum);
        for (int press = 0; press < 3 && f->isVisible(); ++press) {
            f->cmdGetBanHao->click();
            levels << QString::number(f->level());
        }
    });
    w.cmdCheckBanHao->click();
    EXPECT_EQ(levels, QStringList({"2", "3", "3"}));
    EXPECT_EQ(p.messages(),
              QStringList{QStringLiteral("请点击中类，选择其中的一个类别！如果没有中类，请先新增一个中类。")});
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("11010004"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openPicker(), nullptr);  // unloaded

    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(openPicker());
        openPicker()->close();
    });
    w.cmdCheckBanHao->click();
    EXPECT_TRUE(w.txtBanHao->text().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(iOpenForms, openBefore + 1);
    // The next 确定 proposes the next code after the last one again.
    w.cmdNew->click();
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("11020010"));
}

TEST_F(CatalogueTest, CategoriesFollowTheChosenParents) {
    exec("INSERT INTO Prod_Dept (编号, 名称) VALUES ('1', '西药'), ('2', '中药')");
    exec("INSERT INTO Prod_Type (编号, Dept_No, 名称) VALUES ('1', '1', '抗生素'), ('1', '2', '根茎类')");
    fZLFenLei w;
    EXPECT_EQ(w.level(), 1);
    EXPECT_EQ(w.chosenDaLei(), QStringLiteral("1"));
    EXPECT_EQ(w.txtDaLei->text(), QStringLiteral("西药"));
    EXPECT_EQ(w.dta->caption(), QStringLiteral("共:2 条; 第 1 条"));
    w.selectLevel(2);
    EXPECT_EQ(w.chosenZhongLei(), QStringLiteral("1"));
    EXPECT_EQ(w.txtZhongLei->text(), QStringLiteral("抗生素→   "));

    // Back on the 大类 level the same 大类 keeps its 中类; another 大类 drops it.
    w.selectLevel(1);
    EXPECT_EQ(w.chosenZhongLei(), QStringLiteral("1"));
    w.Lvw_ItemClick(w.lvw->topLevelItem(1));
    EXPECT_EQ(w.chosenDaLei(), QStringLiteral("2"));
    EXPECT_TRUE(w.chosenZhongLei().isEmpty());
    EXPECT_TRUE(w.txtZhongLei->text().isEmpty());
    w.selectLevel(3);  // no 中类 chosen: the 中类 level is shown
    EXPECT_EQ(w.level(), 2);
    EXPECT_EQ(w.txtZhongLei->text(), QStringLiteral("根茎类→   "));

    // A new 中类: the code must have one character; it is stored under the chosen 大类.
    w.cmdNew->click();
    EXPECT_FALSE(w.tbsOptions->isEnabled());
    EXPECT_FALSE(w.lvw->isEnabled());
    w.txtBanHao->setText(QStringLiteral("12"));
    w.txtMingCheng->setText(QStringLiteral("花叶类"));
    w.cmdNew->click();
    EXPECT_EQ(p.lastText(), QStringLiteral("货品编号由 大类(1位)+中类(1位)+小类(2位)+货品编码(3位)组成， "
                                           "大类及中类的编码长度不能超过1位(即0-9)，请重新输入！"));
    EXPECT_EQ(w.mode(), MasterForm::Adding);
    w.txtBanHao->setText(QStringLiteral("2"));
    w.cmdNew->click();
    ASSERT_EQ(w.mode(), MasterForm::Browse);
    EXPECT_EQ(g_db->scalar("SELECT Dept_No FROM Prod_Type WHERE 名称 = '花叶类'").toString(), QStringLiteral("2"));
    EXPECT_EQ(w.txtBanHao->text(), QStringLiteral("2"));
    EXPECT_EQ(w.chosenZhongLei(), QStringLiteral("2"));
    EXPECT_EQ(w.dta->caption(), QStringLiteral("共:2 条; 第 2 条"));
    ASSERT_EQ(w.lvw->topLevelItemCount(), 2);
    EXPECT_TRUE(w.lvw->topLevelItem(1)->font(0).bold());
    EXPECT_FALSE(w.lvw->topLevelItem(0)->font(0).bold());
}

// Both windows as the operator sees them: every control inside the client area
// and no two boxes or buttons on top of each other, except where the layout puts
// the code picker's button over the end of the code box and the two parent
// boxes edge to edge. With JXC_SHOT_DIR set the pictures are written there.
TEST_F(CatalogueTest, WindowsAreDrawnWithTheirControlsInside) {
    exec("INSERT INTO 计量单位 (名称) VALUES ('盒'), (''), ('粒')");  // a unit without a name is not offered
    exec("INSERT INTO Prod_Dept (编号, 名称) VALUES ('1', '西药'), ('2', '中药')");
    addGoods("11010001", QStringLiteral("阿莫西林胶囊"), 24, "盒", "粒", 12.5);
    exec("UPDATE 货品名录 SET 规格 = '0.25g*24', 拼音码 = 'amxljn', 上限 = 2000, 下限 = 10, 售价 = 15, "
         "生产企业 = '华北制药股份有限公司', 产地 = '华北制药', 包装规格 = '1*100', 无货号 = 1");
    const QString shots = qEnvironmentVariable("JXC_SHOT_DIR");
    std::vector<std::unique_ptr<MasterForm>> windows;
    windows.emplace_back(new fZLMingLu);
    windows.emplace_back(new fZLFenLei);
    for (auto& w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QPixmap shot = w->grab();
        if (!shots.isEmpty()) shot.save(QDir(shots).filePath(w->objectName() + ".png"));
        QList<QWidget*> boxes;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisible() || c->isWindow()) continue;
            const bool direct = c->parentWidget() == w.get();
            if (direct || c->parentWidget()->objectName() == "Frame1") {
                EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << c->objectName().toStdString();
            }
            if (direct && (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                           qobject_cast<QPushButton*>(c) || qobject_cast<QCheckBox*>(c)))
                boxes << c;
        }
        const QStringList allowed = {"txtBanHao/cmdCheckBanHao", "txtDaLei/txtZhongLei"};
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                if (!allowed.contains(boxes[i]->objectName() + "/" + boxes[j]->objectName())) {
                    EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry()))
                        << boxes[i]->objectName().toStdString() << " / " << boxes[j]->objectName().toStdString();
                }
    }
    auto* goods = static_cast<fZLMingLu*>(windows[0].get());
    EXPECT_EQ(goods->cboZhengLiang->count(), 2);
    EXPECT_EQ(goods->cboSanLiang->findText(QString()), -1);
    EXPECT_EQ(goods->cboZhengLiang->currentText(), QStringLiteral("盒"));  // the record's unit stays
    EXPECT_EQ(goods->txtShangXian->text(), QStringLiteral("2000"));
    EXPECT_TRUE(goods->cekNoPiHao->isChecked());
    EXPECT_FALSE(goods->cekNoPiHao->isEnabled());
}

}  // namespace
