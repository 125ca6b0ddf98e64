// The sales window opened as a user opens it (offscreen): its two modes
// against the layout table, rendered to PNG; a sale picked through the sales
// pick dialog and saved with 确定; the stock shortages the dialog refuses;
// F4; the warning on closing while adding; printing into a PDF file.
#include "common/ListRegistry.h"
#include "common/fmenu.h"
#include "data/Hooks.h"
#include "documents/sales/SaleChecks.h"
#include "documents/sales/SaleWindows.h"
#include "documents/sales/fCHSalePX.h"
#include "masterdata/BatchPicker.h"
#include "masterdata/DataNavigator.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "platform/Twips.h"
#include "printing/PainterSurface.h"
#include "tests/documents/SaleFixture.h"
#include "tests/support/BatchChoice.h"
#include "tests/support/DocLocate.h"
#include "tests/support/FilterDialog.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintQueue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace jxc;
using namespace jxc::test;

namespace {


class SaleWindowTest : public SaleFixture {
protected:
    void TearDown() override {
        fAddToGrdSel::testDriver = nullptr;
        setCurrentPrinterSource({});
        SaleFixture::TearDown();
    }
    // Documents print into a PDF file of the test's folder.
    void printInto(QPrinter& pdf, const QString& file) {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.file(file));
        setCurrentPrinterSource([&pdf] { return &pdf; });
    }
    QStringList enabledButtons(const fCHSalePX& w) {
        QStringList on;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->isEnabled()) on << b->objectName();
        on.sort();
        return on;
    }
    // A sale of 2 盒 from batch A1 picked through the pick dialog.
    void pickLine(fCHSalePX& w, const QString& qty = "2") {
        fAddToGrdSale d(&w);
        setActiveDocument(&w);
        d.activated();
        d.setInput("2K010007");
        d.keyEnter();  // to the unit
        d.txtValue->setText(qty);
        chooseBatch("A1", qty);
        d.keyEnter();  // the batch
        d.keyEnter();  // the price confirmed
        d.keyEnter();  // the line
        d.keyEscape();
    }
};

}  // namespace

TEST_F(SaleWindowTest, TheTwoModesAgainstTheLayoutTable) {
    fCHSalePX w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "货品销售");
    // No sales yet: browse with only 新增 and 全部.
    EXPECT_EQ(enabledButtons(w), QStringList({"cmdAll", "cmdNew"}));
    EXPECT_EQ(w.cmdNew->text(), "新增 &N");
    QStringList heads;
    for (int c = 1; c < 16; ++c) heads << w.mfG->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads.join('|'), "编码|名  称|规 格|产地|单位|数量|单价|金额|货号|效期|批文|零售价|生产企业|分类|包装");
    EXPECT_EQ(w.model.lines.rows(), 11);
    EXPECT_EQ(w.model.lines.cell(10, 0), "10");

    struct Mode {
        bool retail;
        const char* png;
    } modes[] = {{false, "sales_wholesale.png"}, {true, "sales_retail.png"}};
    int tipTop[2] = {};
    for (const Mode& m : modes) {
        w.cek->setChecked(m.retail);
        QApplication::processEvents();
        EXPECT_EQ(w.lblChuKuSum->isVisible(), m.retail);
        EXPECT_EQ(w.txtJiaoLai->isVisible(), m.retail);
        EXPECT_EQ(w.txtZhaoShu->isVisible(), m.retail);
        EXPECT_TRUE(w.lblRMB->isVisible());
        EXPECT_FALSE(w.lblRuKuSum->isVisible() || w.lblMoney->isVisible());
        tipTop[m.retail] = w.lblTip->y();
        // Beside the test program, in the build folder.
        EXPECT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(m.png)));
    }
    EXPECT_EQ(tipTop[1] - tipTop[0], twipsToPixels(900) - twipsToPixels(500));  // 400 twips lower in retail mode
    EXPECT_EQ(w.lblRMB->text(), "￥：");
}

TEST_F(SaleWindowTest, ASalePickedThroughThePickDialogIsSavedWithConfirm) {
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    EXPECT_EQ(w.txtDanHao->text(), "XS202612170");
    EXPECT_EQ(w.cboKF->currentText(), "01");
    EXPECT_TRUE(w.model.bEdit);
    EXPECT_EQ(w.cmdNew->text(), "确定 &O");
    // A chosen customer item keeps its name when the box is left, the warehouse its code.
    w.cboKeHu->setCurrentIndex(w.cboKeHu->findText("K01—甲商店"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.cboKeHu, &out);
    EXPECT_EQ(w.cboKeHu->currentText(), "甲商店");
    w.cboKF->setCurrentIndex(w.cboKF->findText("02—二号库"));
    QApplication::sendEvent(w.cboKF, &out);
    EXPECT_EQ(w.cboKF->currentText(), "02");
    w.cboKF->setEditText("01");

    pickLine(w);
    EXPECT_TRUE(w.model.bEdit);  // given back when the dialog closed
    const SaleLines& l = w.model.lines;
    EXPECT_EQ(l.cell(1, salecol::Code), "2K010007");
    EXPECT_EQ(l.cell(1, salecol::Unit), "盒");
    EXPECT_EQ(l.cell(1, salecol::Qty), "2");
    EXPECT_EQ(l.cell(1, salecol::Batch), "A1");
    EXPECT_EQ(l.cell(1, salecol::Category), "胶囊剂");  // completed by the look-up
    EXPECT_EQ(l.cost(1, costcol::InPrice), "18");  // the batch's 1.8 per 片, in 盒 of 10
    EXPECT_EQ(w.lblRMB->text(), "￥：" + w.lblChuKuSum->text());

    // 确定: the walk moves to the next line, then 制单人, 发货人, 签收人, the save.
    w.model.lines.setRow(1);
    for (int i = 0; i < 4; ++i) w.cmdNew->click();
    EXPECT_TRUE(w.model.bEdit);
    prompts.answer(Answer::No);  // 打印销售单吗？
    w.cmdNew->click();
    EXPECT_FALSE(w.model.bEdit);
    EXPECT_EQ(prompts.lastText(), "成功保存单据，打印销售单吗？");
    EXPECT_EQ(stock("01", "2K010007", "A1"), 15);
    EXPECT_EQ(w.txtDanHao->text(), "XS202612170");
    EXPECT_EQ(w.Dta->caption(), "1/1");
    EXPECT_EQ(enabledButtons(w).size(), 10u);  // browse with a document; 取消 and 删除 off

    // 冲销 of the only sale: the stock back, an empty window in browse.
    prompts.answer(Answer::Yes);
    w.cmdChongXiao->click();
    EXPECT_EQ(stock("01", "2K010007", "A1"), 35);
    EXPECT_EQ(w.txtDanHao->text(), "");
    EXPECT_EQ(enabledButtons(w), QStringList({"cmdAll", "cmdNew"}));
}

// A name too long for the dialog's two lines shows cut short there; the line
// takes the goods' whole name.
TEST_F(SaleWindowTest, ALongNameIsWrittenWholeThoughTheDialogCutsIt) {
    const QString name = QString("阿莫西林胶囊(儿童型)复方缓释分散片剂").repeated(4);
    for (const char* table : {"货品名录", "FCKC"})
        g_db->execute(QString("UPDATE %1 SET 名称 = ? WHERE 编号 = '2K010007'").arg(table), {name});
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    fAddToGrdSale d(&w);
    setActiveDocument(&w);
    d.activated();
    d.setInput("2K010007");
    EXPECT_TRUE(d.lblMingCheng->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(d.lblMingCheng->toolTip(), name);
    d.keyEnter();
    d.txtValue->setText("2");
    chooseBatch("A1", "2");
    d.keyEnter();
    d.keyEnter();
    d.keyEnter();
    d.keyEscape();
    EXPECT_EQ(w.model.lines.cell(1, salecol::Code), "2K010007");
    EXPECT_EQ(w.model.lines.cell(1, salecol::Name), name);
}

// 1 盒 at 2.085 that cost 2.50: the header stores 售价合计 2.09, 进价合计
// 2.50 and 差价合计 2.09 − 2.50 = −0.41, the figures the window shows.
TEST_F(SaleWindowTest, TheSavedHeaderAddsUpToTheCent) {
    g_db->execute("UPDATE FCKC SET 售价 = 0.2085, 进价 = 0.25 WHERE 货号 = 'A1'");  // per 片, 10 to the 盒
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    w.cboKeHu->setEditText("甲商店");
    pickLine(w, "1");
    EXPECT_EQ(w.model.lines.cell(1, salecol::Price), "2.085");
    w.model.lines.setRow(1);
    for (int i = 0; i < 4; ++i) w.cmdNew->click();
    prompts.answer(Answer::No);  // 打印销售单吗？
    w.cmdNew->click();
    ASSERT_FALSE(w.model.bEdit) << prompts.messages().join('\n').toStdString();
    EXPECT_EQ(w.lblChuKuSum->text(), "2.09");
    EXPECT_EQ(w.lblMoney->text(), "-0.41");
    Statement st = g_db->prepare("SELECT 售价合计, 进价合计, 差价合计 FROM 货品销售 WHERE 单号 = ?");
    st.bind(1, w.txtDanHao->text());
    ASSERT_TRUE(st.next());
    EXPECT_DOUBLE_EQ(st.value(0).toDouble(), 2.09);
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(st.value(2).toDouble(), -0.41);
    EXPECT_DOUBLE_EQ(owed("甲商店"), 2.09);
}

TEST_F(SaleWindowTest, ThePickDialogRefusesShortagesAndFollowsTheMode) {
    fCHSalePX w;
    w.cmdNew->click();
    fAddToGrdSale d(&w);
    setActiveDocument(&w);
    d.activated();
    d.setInput("2K010007");
    EXPECT_EQ(d.cboDanWei->currentText(), "盒");
    EXPECT_EQ(d.lblKc->text(), "4.3盒(库房:01)");
    EXPECT_EQ(d.txtChuKuJia->text(), "15.000");
    EXPECT_FALSE(d.txtRuKuJia->isVisibleTo(&d));
    d.keyEnter();
    d.txtValue->setText("5");
    d.keyEnter();
    EXPECT_EQ(prompts.lastText(), "库存数小于您输入的数量,不能继续！");
    EXPECT_EQ(prompts.last().icon, Icon::Critical);
    EXPECT_EQ(d.focusBox(), d.txtValue);
    d.keyEscape();

    w.cek->setChecked(true);  // retail: the loose unit
    fAddToGrdSale r(&w);
    r.activated();
    r.setInput("2K010007");
    EXPECT_EQ(r.cboDanWei->currentText(), "片");
    EXPECT_EQ(r.lblKc->text(), "43片(库房:01)");
    r.keyEscape();

    g_db->execute("UPDATE FCKC SET 数量 = 0 WHERE 编号 = '2A000001'");
    fAddToGrdSale z(&w);
    z.activated();
    z.setInput("2A000001");
    z.keyEnter();
    EXPECT_EQ(prompts.lastText(), "没有库存,不能继续！");
    EXPECT_EQ(z.focusBox(), z.txtEnter);
}

TEST_F(SaleWindowTest, F4ClosingWhileAddingAndThePrintedSale) {
    fCHSalePX w;
    w.show();
    // F4 reaches the drawer whichever control has the focus.
    QPrinter pdf(QPrinter::HighResolution);
    printInto(pdf, "sale.pdf");
    w.txtBeiZhu->setEnabled(true);
    w.txtBeiZhu->setFocus();
    QTest::keyClick(w.txtBeiZhu, Qt::Key_F4);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().endsWith(",打开端口出错。")) << prompts.lastText().toStdString();

    w.cmdNew->click();
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompts.lastText(),
              "正在增加或修改数据时,必须更新完再执行其它操作或退出!您可以按下‘取消’或‘确定’按扭。");

    w.cboKeHu->setEditText("甲商店");
    pickLine(w);
    for (int i = 0; i < 4; ++i) w.cmdNew->click();
    prompts.answer(Answer::Yes);  // print the saved sale: the standard wholesale sheet
    w.cmdNew->click();
    const QString text = test::pdfText(pdf.outputFileName());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    for (const char* s : {"XX贸易有限公司货品销售单", "甲商店 <K01>", "XS202612170", "阿莫西林胶囊", "共:1页；第1页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(w.close());  // the exit password is not asked by default
}

// The print offered after a save, answered Yes by an operator without
// 打印操作: the sale stays stored, nothing is printed.
TEST_F(SaleWindowTest, ASaleSavedWithoutThePrintRightStandsUnprinted) {
    QStringList asked;
    hookCheckRight = [&](const QString& right) {
        asked << right;
        return right != kPrintRight;
    };
    QPrinter pdf(QPrinter::HighResolution);
    printInto(pdf, "sale.pdf");
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    w.cboKeHu->setEditText("甲商店");
    pickLine(w);
    for (int i = 0; i < 4; ++i) w.cmdNew->click();
    prompts.answer(Answer::Yes);  // 成功保存单据，打印销售单吗？
    w.cmdNew->click();
    hookCheckRight = nullptr;
    EXPECT_FALSE(w.model.bEdit);
    EXPECT_EQ(g_db->scalar("SELECT count(*) FROM 货品销售 WHERE 单号 = 'XS202612170'").toInt(), 1);
    EXPECT_EQ(stock("01", "2K010007", "A1"), 15);
    EXPECT_EQ(asked.count(kPrintRight), 1);
    EXPECT_FALSE(QFile::exists(pdf.outputFileName()));
}

#ifdef JXC_HAVE_CUPS
// F4 sends the drawer pulse to the printer documents print on: the queue's
// device receives exactly the five bytes.
TEST_F(SaleWindowTest, F4SendsThePulseToTheReceiptPrinter) {
    if (PrivateCups::cupsdPath().isEmpty() || !QFileInfo::exists("/usr/lib/cups/daemon/cups-exec"))
        GTEST_SKIP() << "no CUPS scheduler on this machine to run a test queue";
    Listener device;
    ASSERT_NE(device.port(), 0);
    PrivateCups cups(device.port());
    ASSERT_TRUE(cups.running()) << cups.log().toStdString();
    QPrinter printer;
    printer.setPrinterName("jxcdrawer");
    ASSERT_EQ(printer.printerName(), "jxcdrawer");
    setCurrentPrinterSource([&printer] { return &printer; });
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    w.txtQingLingRen->setFocus();
    QTest::keyClick(w.txtQingLingRen, Qt::Key_F4);
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    EXPECT_EQ(device.receive(20000).toHex(' '), QByteArray("1b 70 00 3c ff")) << cups.log().toStdString();
    EXPECT_TRUE(w.model.bEdit);  // the window's state is untouched
}
#endif

// The grid while adding: the editor of each column, the arrow walks, the key
// filter of the number editor, and the Enter walk of 确定.
TEST_F(SaleWindowTest, TheFloatingEditorsAndTheWalks) {
    fCHSalePX w;
    w.show();
    SaleLines& l = w.model.lines;
    // Browse: no editor comes up.
    l.setRow(1);
    l.setCol(salecol::Code);
    EXPECT_FALSE(w.txtBianMa->isVisible());
    w.cmdNew->click();

    l.setRow(4);
    l.setCol(salecol::Code);
    EXPECT_TRUE(w.txtBianMa->isVisible());
    QTest::keyClicks(w.txtBianMa, "2K0");
    EXPECT_EQ(l.cell(4, salecol::Code), "2K0");
    w.txtBianMa->setCursorPosition(0);
    QTest::keyClick(w.txtBianMa, Qt::Key_Left);  // at the start: the row above, 货号
    EXPECT_EQ(l.row(), 3);
    EXPECT_EQ(l.col(), salecol::Batch);
    EXPECT_TRUE(w.txtMoney->isVisible());
    QTest::keyClick(w.txtMoney, Qt::Key_Right);  // 货号 → 编码 of the next row
    EXPECT_EQ(l.row(), 4);
    EXPECT_EQ(l.col(), salecol::Code);

    l.setCol(salecol::Qty);
    QTest::keyClicks(w.txtMoney, "a1");  // letters and "+" dropped, "。" becomes "."
    QKeyEvent stop(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("。"));
    QApplication::sendEvent(w.txtMoney, &stop);
    QTest::keyClicks(w.txtMoney, "5+");
    EXPECT_EQ(l.cell(4, salecol::Qty), "1.5");
    QTest::keyClick(w.txtMoney, Qt::Key_Left, Qt::ShiftModifier);  // 数量 → 编码
    EXPECT_EQ(l.col(), salecol::Code);

    l.setRow(10);
    QTest::keyClick(w.txtBianMa, Qt::Key_Down);  // the last row: one more, numbered
    EXPECT_EQ(l.rows(), 12);
    EXPECT_EQ(l.row(), 11);
    EXPECT_EQ(l.cell(11, 0), "11");
    EXPECT_EQ(w.mfg2().rows(), 12);

    // The Enter walk: a name without quantity → 数量; with quantity → the next name.
    l.setRow(4);
    l.setCell(4, salecol::Name, "阿莫西林胶囊");
    l.setCell(4, salecol::Qty, "");
    EXPECT_FALSE(w.CheckKey());
    EXPECT_EQ(l.col(), salecol::Qty);
    l.setCell(4, salecol::Qty, "2");
    EXPECT_FALSE(w.CheckKey());
    EXPECT_EQ(l.row(), 5);
    EXPECT_EQ(l.col(), salecol::Name);
    EXPECT_TRUE(w.CheckKey());  // an empty line: 确定 goes on to the checks
}

// The stock rows window as batch picker from the grid: the chosen row fills
// the line and the look-up completes it; a name that lists no row writes
// empty texts and the look-up shows its hint.
TEST_F(SaleWindowTest, TheBatchPickerFillsTheLineOrEmptiesIt) {
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    SaleLines& l = w.model.lines;
    auto pickOn = [&](const QString& name) {
        l.setRow(2);
        l.setCell(2, salecol::Name, name);
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* picker = qobject_cast<fCHKc*>(top)) picker->close();
        });
        w.gridDoubleClick();
    };
    pickOn("阿莫");  // the latest received batch is current
    EXPECT_EQ(l.cell(2, salecol::Code), "2K010007");
    EXPECT_EQ(l.cell(2, salecol::Name), "阿莫西林胶囊");
    EXPECT_FALSE(l.cell(2, salecol::Batch).isEmpty());

    prompts.clear();
    pickOn("无此货品");
    EXPECT_EQ(l.cell(2, salecol::Code), "");
    EXPECT_EQ(l.cell(2, salecol::Name), "");
    EXPECT_EQ(l.cell(2, salecol::Batch), "");
    EXPECT_EQ(w.lblTip->text(), kSaleLookupHint);
}

// A double-click on a 货品销售 row of the list window opens the sale, after
// the same right check as the menu; the menu commands and the sale's own
// opening ask it too when called without the menu's or the list's check.
TEST_F(SaleWindowTest, TheListOpensTheSaleAfterTheRightCheck) {
    {
        fCHSalePX w;
        w.cmdNew->click();
        w.cboKeHu->setEditText("甲商店");
        pickLine(w);
        for (int i = 0; i < 4; ++i) w.cmdNew->click();
        prompts.answer(Answer::No);
        w.cmdNew->click();
        ASSERT_FALSE(w.model.bEdit);
    }
    QMap<QString, std::function<void()>> handlers;
    installSales([&](const QString& name, std::function<void()> f) { handlers[name] = std::move(f); },
                 [] { return static_cast<QWidget*>(nullptr); });
    EXPECT_TRUE(handlers.contains("mnuSale1") && handlers.contains("mnuSale2"));
    bool allowed = false;
    hookCheckRight = [&](const QString& right) {
        EXPECT_EQ(right, "销售单");
        return allowed;
    };
    EXPECT_TRUE(openListTarget("货品销售", kDocumentListHint, "XS202612170"));
    EXPECT_EQ(fCHSalePX::instance(), nullptr);  // refused: nothing opened
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (fCHSalePX* s = fCHSalePX::instance()) {
            shown = true;
            s->close();
        }
    });
    handlers["mnuSale1"]();
    EXPECT_FALSE(openSaleDocument(nullptr, "XS202612170"));
    QTest::qWait(10);
    EXPECT_FALSE(shown);
    EXPECT_EQ(fCHSalePX::instance(), nullptr);
    allowed = true;
    EXPECT_TRUE(openListTarget("货品销售", kDocumentListHint, "XS202612170"));
    ASSERT_NE(fCHSalePX::instance(), nullptr);
    EXPECT_EQ(fCHSalePX::instance()->txtDanHao->text(), "XS202612170");
    EXPECT_FALSE(fCHSalePX::instance()->cek->isChecked());
    delete fCHSalePX::instance();
    hookCheckRight = nullptr;
    registerListTarget("货品销售", {});
}

// 修改 through the window: one 确定 in wholesale mode saves the changed sale
// (the stored one given back first); the user-defined layout's named values.
TEST_F(SaleWindowTest, EditThroughTheWindowAndTheUserLayoutValues) {
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    w.cboKeHu->setEditText("甲商店");
    pickLine(w);
    for (int i = 0; i < 4; ++i) w.cmdNew->click();
    prompts.answer(Answer::No);
    w.cmdNew->click();
    ASSERT_EQ(stock("01", "2K010007", "A1"), 15);

    w.cmdEdit->click();
    EXPECT_EQ(w.cmdEdit->text(), "确定 &O");
    EXPECT_FALSE(w.cmdNew->isEnabled());
    w.model.lines.setCell(1, salecol::Qty, "1");
    w.model.lines.setRow(2);  // an empty line: 确定 goes to the checks
    w.cmdEdit->click();
    EXPECT_FALSE(w.model.bEdit);
    EXPECT_EQ(stock("01", "2K010007", "A1"), 25);
    EXPECT_EQ(w.txtDanHao->text(), "XS202612170");

    w.SetPrintInfo();
    EXPECT_EQ(colPrintNames, QStringList({"进价合计", "售价合计", "差价合计", "制单人", "发货人", "签收人", "备注", "单号",
                                          "单号日期", "销售库房", "客户"}));
    EXPECT_EQ(colPrintValues.value("销售库房").toString(), "一号库");  // the name, not the code
    EXPECT_EQ(colPrintValues.value("客户").toString(), "甲商店");
    EXPECT_EQ(colPrintValues.value("单号").toString(), "XS202612170");
    EXPECT_EQ(colPrintValues.value("单号日期").toDate(), QDate(2026, 12, 17));
}

// The right button while adding: the row menu for the row clicked; its
// commands change the lines and their costs together.
TEST_F(SaleWindowTest, TheRowMenuActsOnBothGrids) {
    fCHSalePX w;
    w.show();
    w.cmdNew->click();
    SaleLines& l = w.model.lines;
    l.setCell(5, salecol::Code, "X5");
    l.setCost(5, costcol::InPrice, "5");
    l.setCell(6, salecol::Code, "X6");
    l.setCost(6, costcol::InPrice, "6");
    const QRect cell = w.mfG->visualRect(w.mfG->model()->index(4, salecol::Name));
    QTest::mouseClick(w.mfG->viewport(), Qt::RightButton, {}, cell.center());
    fmenu& menu = fmenu::instance();
    EXPECT_EQ(menu.mnuRemove->text(), "移除第5行");
    EXPECT_EQ(menu.mnuInser->text(), "在第5行前插入行");
    menu.mnuCGJH->close();
    EXPECT_EQ(activeDocument(), static_cast<ActiveDocument*>(&w));
    menu.mnuRemove_Click();
    EXPECT_EQ(l.cell(5, salecol::Code), "X6");
    EXPECT_EQ(l.cost(5, costcol::InPrice), "6");
    EXPECT_EQ(l.rows(), 11);  // the numbering fills the grid up again
    EXPECT_EQ(l.cell(10, 0), "10");
}

// 定位: the number letter case aside, among the sales the window holds (a
// filter in force); a number it does not hold is told and nothing moves.
TEST_F(SaleWindowTest, LocateFindsTheNumberAmongTheHeldSales) {
    for (const auto& [no, day, customer] : {std::tuple{"XS1", "2026-12-01", "甲商店"}, {"xs2'B", "2026-12-02", "乙药房"},
                                            {"XS3%", "2026-12-03", "乙药房"}})
        insertRow("货品销售", {{"单号", no}, {"日期", QString(day) + " 00:00:00"}, {"库房", "01"}, {"客户", customer}});
    fCHSalePX w;
    w.cmdAll->click();
    expectDocLocates(prompts, w.cmdFindBanHao, w.Dta->data(), {
        {"XS2'b", "xs2'B", ""},
        {"xs%", "xs2'B", "没有找到单据 'xs%' ！"},  // no wildcards
        {"xs3%", "XS3%", ""},
        {"XS1", "XS1", ""},
    });

    filterContains(QStringLiteral("客户"), QStringLiteral("乙"));
    w.cmdFind->click();
    ASSERT_EQ(w.Dta->data().recordset()->recordCount(), 2);
    expectDocLocates(prompts, w.cmdFindBanHao, w.Dta->data(), {
        {"xs1", "xs2'B", "没有找到单据 'xs1' ！"},  // outside the filter
        {"XS3%", "XS3%", ""},
    });
}
