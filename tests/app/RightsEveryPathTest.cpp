// An operator's rights on every way to a window or a print, in the real main
// window with the real rights check: a document or master-data window opens
// for an operator without its right neither by its menu item, nor by a
// double-click in the list window, nor by a direct open or the data view's
// locate; the list window counts as an open window for the change of
// operator; 打印操作 guards every print and printer setup, never a preview.
#include "app/Wiring.h"
#include "common/CurrentPrinter.h"
#include "common/ListRegistry.h"
#include "common/PrintAdapters.h"
#include "common/ReportPreview.h"
#include "common/fPView.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "data/Schema.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "masterdata/MasterForm.h"
#include "masterdata/MasterWindows.h"
#include "printing/Layouts.h"
#include "printing/TblPrint.h"
#include "printing/fPrint.h"
#include "reports/fRptKuCun.h"
#include "reports/fTongJi.h"
#include "shell/ShellHooks.h"
#include "shell/fDaohang.h"
#include "shell/fMain.h"
#include "tests/documents/DocFixture.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace jxc;

namespace {

QString refusal(const QString& right) {
    return QStringLiteral("对不起，您无") + right + QStringLiteral("权限!请通过admin为您设置此权限！");
}

void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(5);
}

class RightsEveryPath : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        installProgramHooks();
        hookShowLogin = [](fMain& main) {
            installMainWindowHooks(main);
            main.bEnter = true;
        };
        main = new fMain;
        main->resize(1280, 800);
        main->load();
        ASSERT_TRUE(main->bEnter);
        main->show();  // the list's rows get real mouse clicks
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        QApplication::setActiveWindow(main);
        openStanding();
        becomeOperator(QStringLiteral("admin"));
        // One stored document of each kind the list window lists.
        put("入库资料", {{"单号", "RK001"}, {"日期", "2024-04-01 00:00:00"}, {"库房", "01"}, {"供货商", "供应商甲"}});
        put("库存调拨", {{"单号", "DB001"}, {"日期", "2024-04-01 00:00:00"}, {"源库房", "01"}, {"目标库房", "02"}});
        put("库存盘点", {{"单号", "PD001"}, {"日期", "2024-04-01 00:00:00"}, {"盘点库房", "01"}});
        const QVariantMap line{{"编号", "1101"}, {"名称", "阿莫西林"}, {"单位", "盒"}, {"货号", "B1"}, {"Dindex", 1}};
        for (const auto& [table, number] : {std::pair{"入库货品", "RK001"}, {"调拨货品", "DB001"}, {"盘点明细", "PD001"}}) {
            QVariantMap row = line;
            row.insert("单号", number);
            put(table, row);
        }
    }
    void TearDown() override {
        setPrompter(&prompts);
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList()) delete s;
        delete masterWindow(QStringLiteral("fZLMingLu"));
        delete main;
        settle();
        hookShowLogin = nullptr;
        setReportComponentFactory({});
        DocFixture::TearDown();
    }

    // A new operator holding every right but those named, made the current one.
    void becomeOperatorWithout(const QString& name, const QStringList& lacking) {
        QVariantMap row{{"编号", name}, {"姓名", name}, {"是操作员", 1}};
        for (const QString& right : operatorRights()) row.insert(right, lacking.contains(right) ? 0 : 1);
        put("Users", row);
        becomeOperator(name);
    }
    void becomeOperator(const QString& name) {
        sCzyName = name;
        g_rsUser = Recordset::open(g_db, "SELECT * FROM Users", Recordset::Type::Dynaset);
        ASSERT_TRUE(g_rsUser->findFirst([&](const Recordset& r) { return r.text("姓名") == name; }));
    }

    // The list window listing a table's rows, keyed for a double-click on a document.
    fPView& listTable(const QString& table) {
        fPView& view = fPView::instance();
        view.rName = table;
        view.Lvw->setToolTip(kDocumentListHint);
        view.setStitle(table);
        view.doFill(false);
        return view;
    }
    static void doubleClickFirstRow(fPView& view) {
        settle();
        QTreeWidgetItem* item = view.Lvw->topLevelItem(0);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(view.Lvw->visualItemRect(item).isValid());
        view.Lvw->setCurrentItem(item);
        int hits = 0;
        const auto counter = QObject::connect(view.Lvw, &QTreeWidget::itemDoubleClicked, [&hits] { ++hits; });
        // A click on the row, then the double-click, as the operator does.
        const QPoint at = view.Lvw->visualItemRect(item).center();
        QTest::mouseClick(view.Lvw->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.Lvw->viewport(), Qt::LeftButton, {}, at);
        settle();
        QObject::disconnect(counter);
        EXPECT_EQ(hits, 1);
    }
    // Enter on the first row, typed into the list.
    static void enterOnFirstRow(fPView& view) {
        settle();
        QTreeWidgetItem* item = view.Lvw->topLevelItem(0);
        ASSERT_NE(item, nullptr);
        view.Lvw->setCurrentItem(item);
        view.Lvw->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view.Lvw);
        QTest::keyClick(view.Lvw, Qt::Key_Return);
        settle();
    }
    static void closeListWindow() {
        if (fPView* view = fPView::existing()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget())) sub->close();
            else view->close();
        }
        settle();
    }
    int documentSubWindows() const {
        int n = 0;
        for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
            if (qobject_cast<DocWindow*>(s->widget())) ++n;
        return n;
    }

    fMain* main = nullptr;
};

// The list stays open after its document window closes: the change of
// operator waits for it as for any other window.
TEST_F(RightsEveryPath, ChangeOfOperatorWaitsForTheListWindow) {
    QStringList changed;
    fMain::setHandler(QStringLiteral("mnuChangCZY"), [&] { changed << QStringLiteral("sCngCZY"); });
    main->run(QStringLiteral("mnuCHruKu"));
    fCHyprk* receipt = fCHyprk::instance();
    ASSERT_NE(receipt, nullptr);
    receipt->cmd[size_t(DocCommand::List)]->click();
    ASSERT_NE(fPView::existing(), nullptr);
    qobject_cast<QMdiSubWindow*>(receipt->parentWidget())->close();
    settle();
    ASSERT_EQ(fCHyprk::instance(), nullptr);
    EXPECT_EQ(iOpenForms, 1);  // the list

    prompts.clear();
    main->run(QStringLiteral("mnuChangCZY"));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(prompts.lastText(), QStringLiteral("必须关闭所有窗口!"));

    closeListWindow();
    EXPECT_EQ(iOpenForms, 0);
    main->run(QStringLiteral("mnuChangCZY"));
    EXPECT_EQ(changed, QStringList{QStringLiteral("sCngCZY")});
}

// Each document kind, for an operator holding every right but its own: the
// menu item, its navigation link, a double-click or Enter on its row in the
// list window and a direct open all end with the refusal naming the right; no
// window opens, so nothing can be stored. The holder of the right gets the
// document from the list both ways.
TEST_F(RightsEveryPath, ADocumentWindowOpensOnNoPathWithoutItsRight) {
    struct Kind {
        const char* menu;
        const char* table;
        const char* number;
        const char* right;
        std::function<DocWindow*()> instance;
        std::function<DocWindow*(QMdiArea*)> open;
    };
    const Kind kinds[] = {
        {"mnuCHruKu", "入库资料", "RK001", "入库单", [] { return fCHyprk::instance(); },
         [](QMdiArea* a) { return fCHyprk::open(a); }},
        {"mnuCH", "库存调拨", "DB001", "调拨单", [] { return fCHkctb::instance(); },
         [](QMdiArea* a) { return fCHkctb::open(a); }},
        {"mnuKcpd", "库存盘点", "PD001", "盘点单", [] { return fCHkcpd::instance(); },
         [](QMdiArea* a) { return fCHkcpd::open(a); }},
    };
    int n = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        const QString table = QString::fromUtf8(k.table);
        const QString right = QString::fromUtf8(k.right);
        becomeOperatorWithout(QStringLiteral("clerk%1").arg(++n), {right});

        prompts.clear();
        main->run(QString::fromLatin1(k.menu));
        EXPECT_EQ(k.instance(), nullptr);
        EXPECT_EQ(prompts.messages(), QStringList{refusal(right)});

        // The navigation view's link of the same window.
        fDaohang* links = main->navigationView();
        ASSERT_NE(links, nullptr);
        int link = 0;
        while (link < fDaohang::kLinks && fDaohang::linkCommand(link) != QString::fromLatin1(k.menu)) ++link;
        if (link < fDaohang::kLinks) {
            prompts.clear();
            links->clickLink(link);
            EXPECT_EQ(k.instance(), nullptr);
            EXPECT_EQ(prompts.messages(), QStringList{refusal(right)});
        }

        const std::pair<const char*, void (*)(fPView&)> rowWays[] = {{"double-click", doubleClickFirstRow},
                                                                      {"Enter", enterOnFirstRow}};
        for (const auto& [way, open] : rowWays) {
            SCOPED_TRACE(way);
            fPView& view = listTable(table);
            ASSERT_EQ(view.Lvw->topLevelItemCount(), 1);
            prompts.clear();
            open(view);
            EXPECT_EQ(k.instance(), nullptr);
            EXPECT_EQ(prompts.messages(), QStringList{refusal(right)});  // and no "没有找到单号"
            EXPECT_EQ(prompts.beeps(), 1);
        }

        prompts.clear();
        EXPECT_EQ(k.open(main->mdiArea()), nullptr);
        EXPECT_EQ(prompts.messages(), QStringList{refusal(right)});
        EXPECT_EQ(documentSubWindows(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 1);

        // With the right, the same double-click or Enter shows the document.
        becomeOperatorWithout(QStringLiteral("keeper%1").arg(n), {});
        for (const auto& [way, open] : rowWays) {
            SCOPED_TRACE(way);
            prompts.clear();
            open(listTable(table));
            ASSERT_NE(k.instance(), nullptr);
            EXPECT_EQ(k.instance()->txtDanHao->text(), QString::fromUtf8(k.number));
            // (The stored rows leave most fields empty; each is told once.)
            EXPECT_FALSE(prompts.messages().contains(refusal(right)));
            EXPECT_EQ(prompts.beeps(), 0);
            for (QMdiSubWindow* s : main->mdiArea()->subWindowList())
                if (qobject_cast<DocWindow*>(s->widget())) s->close();
            settle();
        }
    }
}

// A document window already open when the operator's right is gone (the
// administrator took it away meanwhile) is not shown to the operator again:
// its opening refuses as for a window not open, and leaves it as it is.
TEST_F(RightsEveryPath, AnOpenDocumentWindowAsksItsRightAgain) {
    becomeOperatorWithout(QStringLiteral("keeper"), {});
    QPointer<fCHyprk> receipt = fCHyprk::open(main->mdiArea());
    ASSERT_TRUE(receipt);
    becomeOperatorWithout(QStringLiteral("clerk"), {QStringLiteral("入库单")});
    prompts.clear();
    EXPECT_EQ(fCHyprk::open(main->mdiArea()), nullptr);
    EXPECT_EQ(prompts.messages(), QStringList{refusal(QStringLiteral("入库单"))});
    EXPECT_TRUE(receipt);
}

// The goods catalogue located from a goods list (the data view's
// double-click) and opened by its menu item asks 货品名录.
TEST_F(RightsEveryPath, TheGoodsCatalogueLocatedFromAListAsksItsRight) {
    becomeOperatorWithout(QStringLiteral("clerk"), {kGoodsRight});
    EXPECT_TRUE(openListTarget(QStringLiteral("FCKC"), kGoodsListHint, QStringLiteral("1101")));
    EXPECT_EQ(masterWindow(QStringLiteral("fZLMingLu")), nullptr);
    EXPECT_EQ(prompts.messages(), QStringList{refusal(kGoodsRight)});
    main->run(QStringLiteral("mnuZLyaoPing"));
    EXPECT_EQ(masterWindow(QStringLiteral("fZLMingLu")), nullptr);
    EXPECT_EQ(loadMasterWindow(QStringLiteral("fZLMingLu"), main), nullptr);

    becomeOperatorWithout(QStringLiteral("keeper"), {});
    prompts.clear();
    openListTarget(QStringLiteral("FCKC"), kGoodsListHint, QStringLiteral("1101"));
    ASSERT_NE(masterWindow(QStringLiteral("fZLMingLu")), nullptr);
    EXPECT_TRUE(masterWindow(QStringLiteral("fZLMingLu"))->isVisible());
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
}

// Looking needs no right, printing needs 打印操作. An operator without it
// sees the stock report, 分类统计, a statistics sheet, a document's preview
// and the list window's previews; every 打印 (in a preview, or straight from
// a window) and both printer setups are refused, and no file is printed.
// With the right each preview's 打印 and each print writes its file.
TEST_F(RightsEveryPath, PreviewsShowWithoutThePrintRightAndOnlyPrintingAsksIt) {
    test::TempDir out;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    setCurrentPrinterSource([&pdf] { return &pdf; });
    put("FCKC", {{"Index", "011101B1"}, {"库房", "01"}, {"编号", "1101"}, {"名称", "阿莫西林"}, {"单位", "粒"}, {"货号", "B1"},
                 {"进货日期", "2024-04-01 00:00:00"}, {"进价", 0.5}, {"售价", 0.8}, {"数量", 48.0}});
    fRptKuCun stockReport(main);
    fTongJi sheet(300, main);  // 入库统计单
    sheet.dtpTimeStart->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    sheet.dtpEnd->setDateTime(QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
    sheet.cmdFind->click();
    ASSERT_TRUE(sheet.cmdPreview->isEnabled());
    fPView& view = listTable(QStringLiteral("入库资料"));
    view.Lvw->topLevelItem(0)->setSelected(true);
    const auto receipt = [](bool preview) {
        TblPrint p;
        p.iPrintMode = pmRuKu1;
        DocSnapshot doc;
        doc.header = {{QStringLiteral("txtDanHao"), QStringLiteral("RK001")}};
        doc.lines.push_back({QStringLiteral("1"), QStringLiteral("1101"), QStringLiteral("阿莫西林")});
        p.oGrd = doc;
        if (preview) p.doSetup();
        else p.doPrint();
    };

    // Every modal window is named as it comes up. In a preview the button
    // named by `press` is pressed once; a print dialog is confirmed when it
    // comes from a preview's 打印 and cancelled otherwise (the setups); the
    // preview is closed afterwards.
    QStringList modals;
    QString press;
    QSet<QWidget*> pressed;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!m) return;
        if (auto* d = qobject_cast<QPrintDialog*>(m)) {
            modals << QStringLiteral("QPrintDialog");
            press == QStringLiteral("打印") ? d->accept() : d->reject();
            return;
        }
        if (pressed.contains(m)) return m->reject();
        pressed.insert(m);
        if (auto* p = dynamic_cast<ReportPreview*>(m)) {
            modals << QStringLiteral("ReportPreview");
            QTimer::singleShot(0, p, [p] { p->action(QStringLiteral("打印"))->trigger(); });
        } else if (auto* f = qobject_cast<fPrint*>(m)) {
            modals << QStringLiteral("fPrint");
            QPushButton* b = press == QStringLiteral("打印") ? f->cmdPrint : f->cmdSetup;
            QTimer::singleShot(0, b, [b] { b->click(); });
        } else {
            modals << m->metaObject()->className();
            m->reject();
        }
    });
    hand.start(20);

    enum Kind { Preview, Print, Setup };
    struct Entry {
        const char* name;
        Kind kind;
        const char* window;  // the preview shown
        std::function<void()> run;
        const char* press = "打印";
    };
    const Entry entries[] = {
        {"stock report", Preview, "ReportPreview", [&] { stockReport.cmdRptKuCun->click(); }},
        {"分类统计", Preview, "ReportPreview", [&] { stockReport.cmdFenLei->click(); }},
        {"statistics sheet", Preview, "fPrint", [&] { sheet.cmdPreview->click(); }},
        {"document", Preview, "fPrint", [&] { receipt(true); }},
        {"list 预览", Preview, "ReportPreview", [&] { view.cmdPrV->click(); }},
        {"list 所选", Preview, "ReportPreview", [&] { view.cmdSet->click(); }},
        {"list 打印", Print, "", [&] { view.cmdPrint->click(); }},
        {"document printed", Print, "", [&] { receipt(false); }},
        {"statistics sheet printed", Print, "", [&] { sheet.cmdPrint->click(); }},
        {"print setup", Setup, "", [&] { main->run(QStringLiteral("mnuSysPrintSetup")); }, ""},
        {"the preview's 设置", Setup, "fPrint", [&] { receipt(true); }, "设置"},
    };
    int n = 0;
    for (const bool granted : {false, true}) {
        becomeOperatorWithout(QStringLiteral("op%1").arg(++n), granted ? QStringList() : QStringList{kPrintRight});
        for (const Entry& e : entries) {
            SCOPED_TRACE(std::string(e.name) + (granted ? " with the right" : " without the right"));
            pdf.setOutputFileName(out.file(QStringLiteral("%1-%2.pdf").arg(granted).arg(e.name)));
            modals.clear();
            pressed.clear();
            press = QString::fromUtf8(e.press);
            prompts.clear();
            e.run();
            QTest::qWait(50);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            QStringList expected;
            if (*e.window) expected << QString::fromUtf8(e.window);  // shown either way
            // The report preview's 打印 and the setups ask for the printer first.
            if (granted && (e.kind == Setup || expected == QStringList{"ReportPreview"}))
                expected << QStringLiteral("QPrintDialog");
            EXPECT_EQ(modals, expected);
            EXPECT_EQ(QFile::exists(pdf.outputFileName()), granted && e.kind != Setup);
            if (granted) {
                EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
            } else {
                EXPECT_EQ(prompts.messages(), QStringList{refusal(kPrintRight)});
                EXPECT_EQ(prompts.beeps(), 1);
            }
        }
    }
    hand.stop();
    setCurrentPrinterSource({});
}

}  // namespace
