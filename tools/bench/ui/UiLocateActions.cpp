/*
 * Builds the timed actions that open four windows, search or filter in them, and enter one retail
 * line. Each builder asks the data file for a row to look for, then adds actions whose before,
 * body and after steps reach the same window through a shared holder or the window's own instance.
 * The bodies press the real buttons, with the answers prepared in the prompter, a timer or a hook,
 * and the search, filter and sale bodies check the outcome. The database must be open before
 * locateActions is called, and the prompter must outlive the actions, which keep references to it.
 */
#include "tools/bench/BenchSupport.h"
#include "tools/bench/ui/UiBench.h"

#include "common/fFind.h"
#include "data/Globals.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/sales/fCHSalePX.h"
#include "masterdata/fCHKc.h"
#include "masterdata/fZLMingLu.h"
#include "picking/fAddToGrdSale.h"
#include "picking/fAddToGrdSel.h"
#include "platform/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

namespace jxc::bench {

namespace {

QString scalarText(const QString& sql) { return g_db->scalar(sql).toString(); }

// Called inside the timed bodies, so that a search that found nothing cannot pass for a fast one.
// The exception ends in main, which prints it and returns 1, so the remaining actions are not
// timed.
void expect(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("unexpected result: ") + what);
}

// An empty string stands for no current row: no recordset, or a position before the first or past
// the last row. A search that ran off the end thus fails the comparison with a non-empty code.
QString current(Recordset* rs, const QString& field) { return rs && !rs->eof() && !rs->bof() ? rs->text(field) : QString(); }

// 定位 as the operator uses it: the text answered in the input box, the
// button pressed.
void locate(SilentPrompter& prompts, QPushButton* button, const QString& text) {
    // Set before the click, because click() runs the button's handler before it returns and the
    // input box is answered from there. Clearing it keeps a later question from getting this text.
    prompts.input = text;
    button->click();
    prompts.input.clear();
}

// A window made before the clock starts and closed after it stops.
template <typename W>
struct Held {
    // Null while no window is open. Several actions hold the same Held through a shared_ptr, so it
    // outlives the function that made it.
    std::unique_ptr<W> w;
    void open() {
        w = std::make_unique<W>();
        w->show();
        // Lets the pending show and paint events run now: they count where open() is the timed
        // body, and are out of the way where it is the before step.
        QApplication::processEvents();
    }
    void close() {
        if (w) w->close();
        w.reset();
    }
};

// The filter dialog, run while it is shown: "名称 contains text".
void filterNameContains(const QString& text) {
    // A zero timer fires when an event loop next runs, here the dialog's own, so this must be
    // called before the click that shows the dialog. The text is captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, [text] {
        fFind& f = fFind::instance();
        const auto items = f.ListFindItem->findItems(QStringLiteral("名称"), Qt::MatchExactly);
        if (items.isEmpty()) {
            // Without the field there is nothing to query; closing the dialog lets the waiting
            // click return.
            f.close();
            return;
        }
        f.ListFindItem->setCurrentItem(items.first());
        f.OptCenter->setChecked(true);
        f.TxtTiaoJianZhi->setText(text);
        f.addCondition();
        f.runQuery();
    });
}

void stockRowsActions(SilentPrompter& prompts, std::vector<UiAction>& out) {
    auto held = std::make_shared<Held<fCHKc>>();
    // The goods code of the row shown last (the window's order is 进货日期, 数量),
    // and a part of a name, for the two searches of 定位.
    const QString code =
        scalarText(QStringLiteral("SELECT \"编号\" FROM \"FCKC\" ORDER BY \"进货日期\" DESC, \"数量\" DESC, rowid DESC LIMIT 1"));
    // substr counts from 1, so this takes characters 2 to 4: ABCDE gives BCD, which a search on
    // the start of the name would miss.
    const QString namePart = scalarText(QStringLiteral("SELECT substr(\"名称\", 2, 3) FROM \"FCKC\" ORDER BY rowid DESC LIMIT 1"));
    const auto open = [held] { held->open(); };
    const auto close = [held] { held->close(); };
    // Opening is the timed body here; the actions below do it in the untimed before step, each run
    // on a fresh window with no filter or position left over.
    out.push_back({QStringLiteral("库存货品资料 open"), nullptr, open, close});
    out.push_back({QStringLiteral("库存货品资料 全部"), open, [held] { held->w->cmdAll_Click(); }, close});
    out.push_back({QStringLiteral("库存货品资料 过滤 (名称 contains)"), open,
                   [held, namePart] {
                       filterNameContains(namePart);
                       held->w->cmdFind->click();
                       expect(held->w->findCaption() == QStringLiteral("查询结果:"), "stock rows filter");
                   },
                   close});
    out.push_back({QStringLiteral("库存货品资料 定位 by goods code"), open,
                   [held, code, &prompts] {
                       locate(prompts, held->w->cmdFindBanHao, code);
                       expect(current(held->w->recordset(), QStringLiteral("编号")) == code, "stock rows locate by code");
                   },
                   close});
    out.push_back({QStringLiteral("库存货品资料 定位 by part of a name"), open,
                   [held, namePart, &prompts] {
                       locate(prompts, held->w->cmdFindBanHao, namePart);
                       // Other names may hold the same part, so the row found need only contain
                       // it, not be the row it was taken from.
                       expect(current(held->w->recordset(), QStringLiteral("名称")).contains(namePart),
                              "stock rows locate by name");
                   },
                   close});
}

void catalogueActions(SilentPrompter& prompts, std::vector<UiAction>& out) {
    auto held = std::make_shared<Held<fZLMingLu>>();
    // Looked up once while the actions are built, so the query is in no timing and every run
    // searches for the same code.
    const QString code = scalarText(QStringLiteral("SELECT \"编号\" FROM \"货品名录\" ORDER BY rowid DESC LIMIT 1"));
    out.push_back({QStringLiteral("货品名录 open"), nullptr, [held] { held->open(); }, [held] { held->close(); }});
    out.push_back({QStringLiteral("货品名录 定位 by code"), [held] { held->open(); },
                   [held, code, &prompts] {
                       locate(prompts, held->w->cmdFindBanHao, code);
                       expect(current(held->w->recordset(), QStringLiteral("编号")) == code, "catalogue locate");
                   },
                   [held] { held->close(); }});
}

void receiptActions(SilentPrompter& prompts, std::vector<UiAction>& out) {
    // The receipt with the latest date; rowid decides between equal dates, so the choice is
    // repeatable.
    const QString number =
        scalarText(QStringLiteral("SELECT \"单号\" FROM \"入库资料\" ORDER BY \"日期\" DESC, rowid DESC LIMIT 1"));
    const auto close = [] { delete fCHyprk::instance(); };
    out.push_back({QStringLiteral("入库 window open"), nullptr, [] { fCHyprk::open(nullptr); }, close});
    out.push_back({QStringLiteral("入库 window 定位 by number"), [] { fCHyprk::open(nullptr); },
                   [number, &prompts] {
                       // Fetched anew in each run, since the after step of the previous run
                       // deleted the window.
                       fCHyprk* w = fCHyprk::instance();
                       locate(prompts, w->cmd[size_t(DocCommand::FindBanHao)], number);
                       expect(current(w->Dta->data().recordset(), QStringLiteral("单号")) == number, "receipt locate");
                   },
                   close});
}

void salesActions(SilentPrompter& prompts, std::vector<UiAction>& out) {
    auto held = std::make_shared<Held<fCHSalePX>>();
    const QString number =
        scalarText(QStringLiteral("SELECT \"单号\" FROM \"货品销售\" ORDER BY \"日期\" DESC, rowid DESC LIMIT 1"));
    out.push_back({QStringLiteral("销售 window open"), nullptr, [held] { held->open(); }, [held] { held->close(); }});
    out.push_back({QStringLiteral("销售 window 定位 by number"), [held] { held->open(); },
                   [held, number, &prompts] {
                       locate(prompts, held->w->cmdFindBanHao, number);
                       expect(current(held->w->Dta->data().recordset(), QStringLiteral("单号")) == number,
                              "sales locate");
                   },
                   [held] { held->close(); }});

    // A retail line: the goods code typed into the pick dialog, its unit and
    // quantity, the batch chosen in the batch chooser, the price confirmed.
    struct Line {
        QString kf, code, batch;
    };
    auto line = std::make_shared<Line>();
    {
        // More than 5 in stock leaves room for the quantity of 1 entered below. If no row
        // qualifies, the three texts stay empty.
        Statement st = g_db->prepare(QStringLiteral(
            "SELECT \"库房\", \"编号\", \"货号\" FROM \"FCKC\" WHERE \"数量\" > 5 ORDER BY rowid DESC LIMIT 1"));
        if (st.next()) *line = {st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
    }
    out.push_back({QStringLiteral("销售 retail line (pick dialog, batch chooser)"),
                   [held, line] {
                       // The warehouse is given twice: as the default before the window is made,
                       // and in its box once cmdNew has been pressed.
                       sDefaultKF = line->kf;
                       held->open();
                       held->w->setRetail(true);
                       held->w->cmdNew->click();
                       held->w->cboKF->setEditText(line->kf);
                       const QString batch = line->batch;
                       // The hook is static and outlives this step, so it holds its own copy of
                       // the batch. It is installed here, untimed, for the chooser that comes up
                       // during the body.
                       fAddToGrdSel::testDriver = [batch](fAddToGrdSel& s) {
                           for (int i = 0; i < s.Lvw->topLevelItemCount(); ++i)
                               if (s.Lvw->topLevelItem(i)->text(5) == batch) s.selectRow(i);
                           // ok() is needed twice: first for the selected row, then for the
                           // quantity put into txtKC.
                           s.ok();
                           s.txtKC->setText(QStringLiteral("1"));
                           s.ok();
                       };
                   },
                   [held, line] {
                       // The dialog is made, driven and destroyed inside the body, so its set-up
                       // and teardown are part of the time.
                       fAddToGrdSale d(held->w.get());
                       setActiveDocument(held->w.get());
                       d.activated();
                       d.setInput(line->code);
                       d.keyEnter();  // to the unit
                       d.txtValue->setText(QStringLiteral("1"));
                       d.keyEnter();  // the batch
                       d.keyEnter();  // the price confirmed
                       d.keyEnter();  // the line
                       d.keyEscape();
                       // The before step started a new document, so the line is expected in row 1,
                       // with its code in column 1.
                       expect(held->w->model.lines.cell(1, 1) == line->code, "sale line written");
                   },
                   [held] {
                       // Reset first, so that no later chooser is driven with this batch. The
                       // document is then cancelled rather than saved before its window closes.
                       fAddToGrdSel::testDriver = nullptr;
                       held->w->cmdCancel->click();
                       held->close();
                   }});
}

}  // namespace

// The order of these calls is the order of the printed rows, as main's run() walks the vector from
// the front. The look-up queries run at once, but no window opens until an action is run.
std::vector<UiAction> locateActions(SilentPrompter& prompts) {
    std::vector<UiAction> out;
    stockRowsActions(prompts, out);
    catalogueActions(prompts, out);
    receiptActions(prompts, out);
    salesActions(prompts, out);
    return out;
}

}  // namespace jxc::bench
