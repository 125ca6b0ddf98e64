// The pick dialogs with a goods of long texts shown, on the screen of the run
// (ctest runs it at 1280 × 800 and 1920 × 1080): every label shows its whole
// text at its own font inside its container, the details frame's caption is
// clear of the first row, each caption sits on its value's row, and a name or
// 规格 too long even for two lines ends in "…" with the whole text in its
// tooltip. Each dialog is opened as a clerk reaches it, over the program's own
// windows. With JXC_SHOT_DIR set, each dialog is saved there as a PNG.
#include "app/Wiring.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "documents/template/DocWindow.h"
#include "picking/DetailRows.h"
#include "picking/fAddToGrd.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "picking/fAddToGrdpd.h"
#include "picking/fAddToGrdrk.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

struct Goods {
    const char* code;
    const char16_t *name, *spec, *maker, *origin;
    bool fitsTwoLines;  // name and 规格 are expected whole (on the shop's screens)
};
// A goods of a 20-character name, a 30-character 规格 and a 16-character
// maker; and one whose name and 规格 no two lines hold.
const Goods kGoods[] = {
    {"10020301", u"头孢克肟分散片(儿童型)复方缓释胶囊制剂", u"50mg*6片*2板/盒(铝塑泡罩包装)每板六片装入小纸盒内",
     u"青川明华制药集团安和药业有限公司", u"山东淄博", true},
    {"10020302",
     u"头孢克肟分散片(儿童型)复方缓释胶囊剂头孢克肟分散片(儿童型)复方缓释胶囊剂头孢克肟分散片(儿童型)复方缓释胶囊剂",
     u"50mg*6片*2板/盒(铝塑泡罩包装)每板六片装入小盒50mg*6片*2板/盒(铝塑泡罩包装)每板六片装入小盒"
     u"50mg*6片*2板/盒(铝塑泡罩包装)每板六片装入小盒",
     u"青川明华制药集团安和药业有限公司", u"山东淄博", false},
};

QString text(const char16_t* t) { return QString::fromUtf16(t); }

// The goods in the catalogue, 280 粒 of each in warehouse 01: at 24 粒 a 盒
// the stock shows as "11.6666666666667盒(库房:01)".
void addGoods() {
    test::insertRow("库房资料", {{"编号", "01"}, {"名称", "药库"}});
    for (const Goods& g : kGoods) {
        test::insertRow("货品名录", {{"编号", g.code}, {"名称", text(g.name)}, {"拼音码", QString("TBKW") + g.code},
                                     {"规格", text(g.spec)}, {"产地", text(g.origin)}, {"生产企业", text(g.maker)},
                                     {"批文", "国药准字H20203456"}, {"整量单位", "盒"}, {"散量单位", "粒"},
                                     {"整散比", 24.0}, {"中包装", 10}, {"进价", 0.5}, {"售价", 0.7}});
        test::addStock("01", g.code, "20240315A01", 280, {{"单位", "粒"}, {"进价", 0.5}, {"售价", 0.7}});
    }
    g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
}

// A label's text at the label's own font inside the label.
void expectWhole(QLabel* l) {
    SCOPED_TRACE(l->objectName().toStdString() + " \"" + l->text().toStdString() + "\"");
    const QRect room = l->contentsRect();
    const QFontMetrics fm(l->font());
    if (l->wordWrap()) {
        const QRect need = fm.boundingRect(room, Qt::TextWordWrap | l->alignment(), l->text());
        EXPECT_LE(need.height(), room.height()) << "lines cut at the bottom";
        EXPECT_LE(need.width(), room.width()) << "a line cut at the right";
    } else {
        EXPECT_LE(fm.horizontalAdvance(l->text()), room.width()) << "cut at the right";
        EXPECT_LE(fm.height(), room.height()) << "cut at the bottom";
    }
}

// The value shows the whole text, or (when whole is not required) the text
// cut short with "…" and the whole in the tooltip.
void expectValue(QLabel* l, const QString& whole, bool mustBeWhole) {
    SCOPED_TRACE(l->objectName().toStdString());
    if (mustBeWhole || l->text() == whole) {
        EXPECT_EQ(l->text(), whole);
        return;
    }
    ASSERT_TRUE(l->text().endsWith(QChar(0x2026))) << l->text().toStdString();
    EXPECT_TRUE(whole.startsWith(l->text().chopped(1)));
    EXPECT_EQ(l->toolTip(), whole);
}

// The document window just opened from the menu, after 新增 with warehouse 01 chosen.
void newDocumentInWarehouse01(fMain& main) {
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    auto* w = sub ? qobject_cast<DocWindow*>(sub->widget()) : nullptr;
    ASSERT_NE(w, nullptr);
    w->cmdNew_Click();
    w->cboKF->setCurrentText(QStringLiteral("01"));
}

int shots = 0;

void shoot(QWidget* w) {
    const QString dir = qEnvironmentVariable("JXC_SHOT_DIR");
    if (dir.isEmpty()) return;
    const QSize s = w->screen()->geometry().size();
    w->grab().save(QDir(dir).filePath(
        QStringLiteral("%1-%2x%3-labels-%4.png").arg(w->objectName()).arg(s.width()).arg(s.height()).arg(++shots)));
}

// Every shown label of a window: its whole text inside it, and it inside its container.
void expectLabelsWhole(QWidget* w) {
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty()) continue;
        expectWhole(l);
        EXPECT_TRUE(l->parentWidget()->rect().contains(l->geometry()))
            << l->objectName().toStdString() << " outside its container";
    }
}

void checkDialog(PickCore* d, const Goods& g, const QString& what) {
    SCOPED_TRACE(what.toStdString() + " " + g.code);
    ASSERT_NE(d, nullptr);
    d->setInput(QString::fromLatin1(g.code));
    if (d->cboDanWei->currentIndex() != 0) d->chooseUnit(0);  // 盒, where the dialog proposes 粒
    QApplication::processEvents();
    ASSERT_TRUE(d->Frame1->isVisible());
    EXPECT_EQ(d->lblKc->text(), "11.6666666666667盒(库房:01)");

    // Whole texts: the maker (the receipt's separate 厂商 label), the stock text;
    // name and 规格 whole or cut with "…".
    auto* qiYe = d->findChild<QLabel*>(QStringLiteral("lblQiYe"));
    expectValue(qiYe ? qiYe : d->lblChanDi, text(g.maker), true);
    // Whole on the shop's screens; the 800-pixel-wide design screen may cut
    // the 30-character 规格 short.
    const bool wide = d->screen()->geometry().width() >= 1280;
    expectValue(d->lblMingCheng, text(g.name), g.fitsTwoLines && wide);
    expectValue(d->lblGuiGe, text(g.spec), g.fitsTwoLines && wide);
    if (qiYe) expectValue(d->lblChanDi, text(g.origin), true);
    expectLabelsWhole(d);

    // The frame's rows under its caption, each caption on the row of its value.
    const QRect caption = frameCaptionRect(d->Frame1);
    EXPECT_TRUE(caption.isValid() && !caption.isEmpty());
    for (QLabel* l : d->Frame1->findChildren<QLabel*>()) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_GT(l->y(), caption.bottom()) << "under the frame's caption";
        if (!l->objectName().startsWith(QLatin1String("cap"))) continue;
        auto* value = d->Frame1->findChild<QLabel*>("lbl" + l->objectName().mid(3));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(l->y(), value->y());
        EXPECT_LT(l->geometry().right(), value->x());
    }
    QList<QLabel*> rows{d->lblBianMa, d->lblMingCheng, d->lblChanDi, d->lblPingYin,
                        d->lblGuiGe,  d->lblZhenSanBi, d->lblBaoZhang, d->lblKc};
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i]->y(), rows[i - 1]->geometry().bottom()) << rows[i]->objectName().toStdString();
    shoot(d);
}

TEST(PickDialogLabels, ShowLongGoodsWholeOrCutWithTheWholeInTheTooltip) {
    test::NewUserFiles files;
    test::ScriptedPrompter prompts;
    installProgramHooks();
    auto* main = new fMain;
    ASSERT_TRUE(test::loadAndLogIn(*main));
    ASSERT_TRUE(main->bEnter);
    addGoods();

    // The goods finder (检索货品, F12) over warehouse 01.
    prompts.answerText(QStringLiteral("01"));
    main->run(QStringLiteral("mnuToolsFindYP"));
    for (const Goods& g : kGoods) checkDialog(fAddToGrd::instance(), g, QStringLiteral("shared pick dialog"));
    fAddToGrd::instance()->unloadDialog();

    // The receipt's "+": the receipt dialog over a new receipt into warehouse 01.
    main->run(QStringLiteral("mnuCHruKu"));
    newDocumentInWarehouse01(*main);
    hookShowPickDialog(2);
    for (const Goods& g : kGoods) checkDialog(fAddToGrdrk::instance(), g, QStringLiteral("receipt pick dialog"));
    fAddToGrdrk::unloadInstance();

    // The stock-take window's "+": the stock-take dialog.
    main->run(QStringLiteral("mnuKcpd"));
    newDocumentInWarehouse01(*main);
    hookShowPickDialog(1);
    fAddToGrdpd* take = fAddToGrdpd::instance();
    for (const Goods& g : kGoods) checkDialog(take, g, QStringLiteral("stock-take pick dialog"));
    // Enter on the unit, Enter again: the batch chooser over the goods' batch.
    int chooserSeen = 0;
    fAddToGrdSel::testDriver = [&chooserSeen](fAddToGrdSel& s) {
        ++chooserSeen;
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        SCOPED_TRACE("batch chooser");
        EXPECT_EQ(s.Lvw->topLevelItemCount(), 1);
        expectLabelsWhole(&s);
        shoot(&s);
    };
    take->focusOn(take->cboDanWei, false);
    take->keyEnter();
    take->keyEnter();
    fAddToGrdSel::testDriver = nullptr;
    EXPECT_EQ(chooserSeen, 1);
    take->unloadDialog();
    main->mdiArea()->closeAllSubWindows();

    // The sales dialog, modal over its window.
    bool seen = false;
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<fAddToGrdSale*>(QApplication::activeModalWidget());
        seen = d != nullptr;
        for (const Goods& g : kGoods) checkDialog(d, g, QStringLiteral("sales pick dialog"));
        if (d) d->unloadDialog();
    });
    fAddToGrdSale::openFor(main, QStringLiteral("01"));
    EXPECT_TRUE(seen);

    prompts.answer(Answer::Yes);  // 退出系统吗
    main->close();
    delete main;
    releaseConnection();
}

}  // namespace
