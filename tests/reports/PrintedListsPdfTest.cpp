// The stock report, a list of receipt lines and a summary of 50 documents
// printed through the list and report printing into the PDF file the print
// setup chose, read back with pdftotext -layout: every row's cells stand on
// one line and every number, code and batch number is whole.
#include "common/CurrentPrinter.h"
#include "common/PrintAdapters.h"
#include "common/fPView.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "reports/fHuiZong.h"
#include "reports/fRptKuCun.h"
#include "tests/support/Fixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

const char* const kNames[] = {"阿莫西林胶囊", "复方甘草片", "葡萄糖氯化钠注射液", "头孢克肟分散片（进口）",
                              "维生素C泡腾片", "小儿氨酚黄那敏颗粒"};
const char* const kSpecs[] = {"0.25g*24粒", "100片", "250ml:12.5g", "50mg*6片*2板", "1g*10片", "6g*10袋"};
const char* const kMakers[] = {"华北制药股份有限公司", "江西制药", "四川科伦药业股份有限公司", "白云山制药总厂"};

// Receipt i of the 50: its number, goods code, batch, day and hour in March
// 2024, quantity and prices.
struct Receipt {
    explicit Receipt(int i)
        : no(QString("RK2024030%1%2").arg(1 + i % 9).arg(i, 3, 10, QChar('0'))),
          code(QString("1101%1").arg(i, 4, 10, QChar('0'))),
          batch(QString("V24%1").arg(i * 7 % 100, 2, 10, QChar('0'))),
          day(1 + i % 9), hour(8 + i % 10), qty(118 + i * 31.5), price(12.5 + i), sale(15.8 + i) {}
    QString no, code, batch;
    int day, hour;
    double qty, price, sale;
};

class PrintedListsPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        g_db = test::openCopy(dir.path());
        fill();
        g_rsKF = Recordset::open(g_db, "SELECT * FROM 库房资料", Recordset::Type::Snapshot);
        g_rsGHS = Recordset::open(g_db, "SELECT * FROM 供货单位", Recordset::Type::Snapshot);
        // The print setup chose a PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        setCurrentPrinterSource([this] { return &printer; });
        installListWindowHooks(nullptr);
        sCzyName = "王会计";
    }
    void TearDown() override {
        delete fPView::existing();
        hookShowQuery = nullptr;
        hookPrintTable = nullptr;
        setCurrentPrinterSource({});
        releaseReportComponent();
        colPrintNames.clear();
        colPrintValues.clear();
        sCzyName.clear();
        releaseConnection();
    }

    // 50 receipts of one line each, and a stock row for each line.
    void fill() {
        test::insertRow("库房资料", {{"编号", "01"}, {"名称", "总库"}});
        test::insertRow("供货单位", {{"编号", "G1"}, {"名称", "国药控股广州有限公司"}});
        for (int i = 0; i < 50; ++i) {
            const Receipt r(i);
            const QString &no = r.no, &code = r.code, &batch = r.batch;
            const QString date = QString("2024-03-0%1 %2:15:00").arg(r.day).arg(r.hour, 2, 10, QChar('0'));
            const double qty = r.qty, price = r.price, sale = r.sale;
            const QString name = QString::fromUtf8(kNames[i % 6]) + (i < 6 ? QString() : QString::number(i)), spec = QString::fromUtf8(kSpecs[i % 6]);
            test::insertRow("货品名录", {{"编号", code}, {"名称", name}, {"规格", spec}});
            test::insertRow("入库资料", {{"单号", no}, {"日期", date}, {"库房", "01"},
                                         {"供货商", "国药控股广州有限公司"}, {"行数", 1},
                                         {"进价合计", qty * price}, {"售价合计", qty * sale},
                                         {"差价合计", qty * (sale - price)}, {"采购员", "张三"},
                                         {"货品会计", "李会计"}, {"仓管员", "赵仓管"}});
            test::insertRow("入库货品", {{"单号", no}, {"编号", code}, {"名称", name}, {"规格", spec},
                                         {"单位", "盒"}, {"数量", qty}, {"进价", price}, {"售价", sale},
                                         {"进价合计", qty * price}, {"售价合计", qty * sale},
                                         {"进销差价", qty * (sale - price)}, {"效期", "2026-12-31 00:00:00"},
                                         {"产地", "广东"}, {"批文", QString("国药准字H2000%1").arg(3263 + i)},
                                         {"生产企业", QString::fromUtf8(kMakers[i % 4])}, {"包装规格", "400盒/件"},
                                         {"货号", batch}, {"Dindex", 1}});
            test::addStock("01", code, batch, qty,
                           {{"名称", name}, {"规格", spec}, {"单位", "盒"}, {"进价", price}, {"售价", sale},
                            {"进货日期", date}, {"效期", "2026-12-31 00:00:00"}});
        }
    }

    QString printedText() { return test::pdfText(printer.outputFileName()); }

    // The line of the printed text that holds every one of the texts, in order.
    static bool oneLineHolds(const QString& text, const QStringList& cells) {
        for (const QString& line : text.split('\n')) {
            qsizetype at = 0;
            bool all = true;
            for (const QString& cell : cells) {
                // A whole cell: not part of a longer run of digits, letters or signs.
                const QRegularExpression whole("(?<![\\w./-])" + QRegularExpression::escape(cell) + "(?![\\w./-])");
                const QRegularExpressionMatch m = whole.match(line, at);
                if (!m.hasMatch()) {
                    all = false;
                    break;
                }
                at = m.capturedEnd();
            }
            if (all) return true;
        }
        return false;
    }

    test::TempDir dir;
    ScopedSettingsFolder settings{dir.path()};
    test::ScriptedPrompter p;
    ScopedTestClock clock{QDateTime(QDate(2024, 3, 15), QTime(9, 0))};
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrintedListsPdf, StockReportRowsStandWhole) {
    printer.setOutputFileName(dir.file("stock.pdf"));
    // The window previews its table; here the same table goes to the printer.
    hookPrintTable = [](bool, const QStringList& captions, ReportCells cells, const QString& title, int kind) {
        PrintTable(false, captions, std::move(cells), title, kind);
    };
    fRptKuCun w;
    w.cbo->setEditText("所有库房");
    w.dtpTimeStart->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    w.dtpEnd->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    w.cmdRptKuCun->click();
    EXPECT_EQ(p.count(), 0) << p.lastText().toStdString();
    const QString text = printedText();
    ASSERT_TRUE(text.contains("货品库存表")) << text.toStdString();
    EXPECT_FALSE(text.contains("00:00:00"));
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Receipt r(i);
        const double qty = r.qty, price = r.price, sale = r.sale;
        const QString batch = "'" + r.batch + "'";
        const QString received = QString("2024/3/%1").arg(r.day);
        EXPECT_TRUE(oneLineHolds(text, {r.code, QString::fromUtf8(kNames[i % 6]).left(4), QString::number(qty, 'f', 2),
                                        batch, received, "2026/12/31", QString::number(price, 'f', 3),
                                        QString::number(sale, 'f', 3), QString::number(qty * price, 'f', 3),
                                        QString::number(qty * sale, 'f', 3)}))
            << text.toStdString();
    }
}

TEST_F(PrintedListsPdf, ListOfReceiptLinesAndSummaryPrintFromTheListWindow) {
    // The list window's 打印 on a list of receipt lines.
    printer.setOutputFileName(dir.file("lines.pdf"));
    ShowQuery("SELECT * FROM 入库货品 ORDER BY 单号", "入库货品");
    fPView* view = fPView::existing();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Lvw->topLevelItemCount(), 50);
    view->cmdPrint->click();
    EXPECT_EQ(p.count(), 0) << p.lastText().toStdString();
    QString text = printedText();
    ASSERT_TRUE(text.contains("入库货品")) << text.toStdString();
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Receipt r(i);
        // The line's cells in column order; long texts may wrap after their
        // first characters, so the name and the approval number by their start.
        const QStringList cells{r.no, r.code, QString::fromUtf8(kNames[i % 6]).left(2), QString::fromUtf8(kSpecs[i % 6]),
                                QString::number(r.qty), QString::number(r.price, 'f', 2),
                                QString::number(r.qty * r.price, 'f', 2), "2026/12/31", "国药", r.batch};
        EXPECT_TRUE(oneLineHolds(text, cells)) << cells.join(' ').toStdString() << "\n" << text.toStdString();
        // The approval number's code is never broken.
        EXPECT_TRUE(oneLineHolds(text, {QString("H2000%1").arg(3263 + i)}));
    }

    // A summary of 50 receipts, listed by the summary dialog and printed from the list.
    printer.setOutputFileName(dir.file("summary.pdf"));
    fHuiZong d(2);
    d.cbo->setEditText("所有库房");
    d.cboOptions->setEditText("所有供应商");
    d.dtpTimeStart->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    d.dtpEnd->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    d.cmdOk->click();
    view = fPView::existing();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Lvw->topLevelItemCount(), 50);
    view->cmdPrint->click();
    EXPECT_EQ(p.count(), 0) << p.lastText().toStdString();
    text = printedText();
    ASSERT_TRUE(text.contains("入库资料汇总表")) << text.toStdString();
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const Receipt r(i);
        // The header's cells in column order: the date as yyyy/M/d and its time
        // without a leading zero; the difference is 3.30 a box (15.8 + i − (12.5 + i)).
        const QStringList cells{r.no, QString("2024/3/%1").arg(r.day), QString("%1:15:00").arg(r.hour), "01",
                                "国药控股广州有限公司", "1", QString::number(r.qty * r.price, 'f', 2),
                                QString::number(r.qty * r.sale, 'f', 2), QString::number(r.qty * 3.3, 'f', 2),
                                "张三", "李会计", "赵仓管"};
        EXPECT_TRUE(oneLineHolds(text, cells)) << cells.join(' ').toStdString() << "\n" << text.toStdString();
    }
}

}  // namespace
