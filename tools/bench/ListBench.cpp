#include "tools/bench/ListBench.h"

#include "common/fPView.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace jxc::bench {

namespace {

constexpr int kPage = 100;

// The peak resident memory of the process since the last reset, in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the peak over at the memory in use now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The first 100 rows read by hand, every column as text; with a list, their
// texts put into it as hand-written code would: one item per row, added in
// one go.
int pageByHand(const QString& sql, int columns, QTreeWidget* list, const QStringList& captions) {
    if (list) {
        list->clear();
        list->setColumnCount(columns);
        list->setHeaderLabels(captions);
    }
    RawStatement st(g_db->handle(), sql);
    QList<QTreeWidgetItem*> items;
    int n = 0;
    while (n < kPage && st.step()) {
        if (list) {
            QStringList texts;
            texts.reserve(columns);
            for (int i = 0; i < columns; ++i) texts << st.columnText(i);
            items << new QTreeWidgetItem(texts);
        } else {
            for (int i = 0; i < columns; ++i) st.columnText(i);
        }
        ++n;
    }
    if (list) list->addTopLevelItems(items);
    return n;
}

// The list window's first page of a whole table, listed as 明细 lists it
// (ShowQuery into the list window), beside the same 100 rows read by hand
// and put into a list, and beside the bare read of those rows.
std::vector<ResultRow> listCase(const BenchPlan& plan, const QString& name, const QString& table) {
    const QString sql = QStringLiteral("SELECT * FROM ") + Database::quoteId(table);
    const int total = g_db->scalar(QStringLiteral("SELECT count(*) FROM ") + Database::quoteId(table)).toInt();
    QStringList captions;
    for (const FieldInfo& f : g_db->fields(table)) captions << f.name;
    const int columns = int(captions.size());

    installListWindowHooks(nullptr);
    QTreeWidget byHandList;  // shown like the list window, the same size
    byHandList.resize(fPView::instance().Lvw->size());
    byHandList.show();
    // The main window's progress bar, which the list window moves while a page fills.
    QWidget statusArea;
    auto* statusLayout = new QVBoxLayout(&statusArea);
    auto* progressBar = new QProgressBar(&statusArea);
    progressBar->setTextVisible(false);
    progressBar->hide();
    statusLayout->addWidget(progressBar);
    statusLayout->addWidget(new QLabel(QStringLiteral("就绪"), &statusArea));
    statusArea.resize(300, 60);
    statusArea.show();
    hookMainProgressBar = [progressBar] { return progressBar; };

    int listed = 0, filledByHand = 0, readByHand = 0;
    bool counted = false;
    double peak = 0;
    const Side routine{resetPeak,
                       [&] { ShowQuery(sql, name); },
                       [&] {
                           peak = std::max(peak, peakMegabytes());
                           fPView& view = fPView::instance();
                           listed = view.Lvw->topLevelItemCount();
                           Recordset* rs = view.rFill();
                           if (rs && view.pager().nextEnabled()) {
                               rs->moveLast();  // the whole result is still there
                               counted = rs->recordCount() == total;
                           }
                       }};
    const Side fill{nullptr, [&] { filledByHand = pageByHand(sql, columns, &byHandList, captions); }};
    const Side bare{nullptr, [&] { readByHand = pageByHand(sql, columns, nullptr, captions); }};
    std::vector<ResultRow> rows =
        measureEach(name, QString(), 1, plan.rounds, routine, {fill, bare});
    const bool same = listed == kPage && filledByHand == kPage && readByHand == kPage && counted;
    const QString check = (same ? QStringLiteral("ok") : QStringLiteral("rows differ"))
                          + QStringLiteral(", peak %1 MB").arg(peak, 0, 'f', 0);
    rows[0].iterations = QStringLiteral("%1 rows; B: read+fill").arg(total);
    rows[1].iterations = QStringLiteral("%1 rows; B: bare read").arg(total);
    for (ResultRow& r : rows) r.check = check;
    fPView::instance().close();
    hookMainProgressBar = nullptr;
    return rows;
}

}  // namespace

void appendListBenchmarks(const BenchPlan& plan, std::vector<ResultRow>& rows) {
    const auto wanted = [&](const char* name) {
        return plan.only.isEmpty() || plan.only.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    const auto add = [&](const std::vector<ResultRow>& more) { rows.insert(rows.end(), more.begin(), more.end()); };
    if (wanted("ListReceiptLines")) add(listCase(plan, QStringLiteral("ListReceiptLines"), QStringLiteral("入库货品")));
    if (wanted("ListStockRows")) add(listCase(plan, QStringLiteral("ListStockRows"), QStringLiteral("FCKC")));
}

}  // namespace jxc::bench
