// The stock report's actions of the UI benchmark: the stock table of every
// warehouse to its first preview page, the stock value by category to its
// preview, and printing the whole stock table under its progress window.
#include "tools/bench/ui/UiBench.h"

#include "common/CurrentPrinter.h"
#include "common/PrintAdapters.h"
#include "common/ReportPreview.h"
#include "common/ReportPrinter.h"
#include "data/Globals.h"
#include "reports/StockReport.h"
#include "reports/fRptKuCun.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace jxc::bench {

namespace {

// The window with every stock row: all warehouses, a period that holds them all.
std::unique_ptr<fRptKuCun> stockReportWindow() {
    auto w = std::make_unique<fRptKuCun>();
    w->cbo->setCurrentIndex(w->cbo->findText(QStringLiteral("所有库房")));
    w->dtpTimeStart->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    w->dtpEnd->setDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    w->show();
    return w;
}

// A button of the window pressed; the preview it opens is closed as soon as
// it shows its first page.
UiAction previewAction(const QString& name, QPushButton* fRptKuCun::*button) {
    auto w = std::make_shared<std::unique_ptr<fRptKuCun>>();
    return UiAction{name, [w] { *w = stockReportWindow(); },
                    [w, button] {
                        bool shown = false;
                        QTimer::singleShot(0, [&shown] {
                            if (auto* d = dynamic_cast<ReportPreview*>(QApplication::activeModalWidget())) {
                                shown = !d->shownImage().isNull();
                                d->reject();
                            }
                        });
                        ((**w).*button)->click();
                        if (!shown) std::fprintf(stderr, "%s: no preview shown\n", "jxcuibench");
                    },
                    [w] {
                        w->reset();
                        releaseReportComponent();
                    }};
}

}  // namespace

std::vector<UiAction> previewActions(SilentPrompter&) {
    std::vector<UiAction> actions;
    actions.push_back(previewAction(QStringLiteral("库存报表(所有库房) 至首页预览"), &fRptKuCun::cmdRptKuCun));
    actions.push_back(previewAction(QStringLiteral("库存货值分类统计 至预览"), &fRptKuCun::cmdFenLei));

    // Every page of the stock table into a PDF file, under the progress window.
    struct Print {
        std::unique_ptr<ReportPrinter> report;
        std::unique_ptr<QPrinter> printer;
    };
    auto p = std::make_shared<Print>();
    actions.push_back(UiAction{
        QStringLiteral("库存报表 打印全部页(进度窗口)"),
        [p] {
            const reports::StockConditions all{QStringLiteral("所有库房"), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                               QDateTime(QDate(2030, 1, 1), QTime(0, 0)), false};
            std::optional<reports::PrintedTable> t =
                reports::stockTable(*g_db, all, [](const std::exception&) { return false; });
            p->report = std::make_unique<ReportPrinter>();
            p->report->setLayoutKind(ReportKind::Table);
            p->report->setTitle(QStringLiteral("货品库存表"));
            p->report->setSummaryCaptions(t->footerNames);
            p->report->setSummaryValues(t->footerValues);
            p->report->buildTable(t->captions, std::move(t->cells));
            p->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->printer->setOutputFormat(QPrinter::PdfFormat);
            p->printer->setOutputFileName(QDir::temp().filePath(QStringLiteral("jxcuibench-stock.pdf")));
        },
        [p] { p->report->printWithProgress(*p->printer); },
        [p] {
            QFile::remove(p->printer->outputFileName());
            *p = Print{};
        }});
    return actions;
}

}  // namespace jxc::bench
