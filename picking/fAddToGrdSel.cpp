/*
 * Lets the user choose one stock batch and a quantity, then hands both back through the caller's
 * own controls. run() prepares the filled list and shows the dialog modally. Confirming takes two
 * passes through ok(): the first checks the selected batch and moves to the quantity box, the
 * second repeats the checks and writes the results. The tag "T" on txtKC marks the second stage,
 * and selecting a row clears it. Leaving without a choice empties txtCtl instead.
 */
#include "picking/fAddToGrdSel.h"

#include "common/CutCellTips.h"
#include "common/ColumnFit.h"
#include "common/FormScale.h"
#include "data/DocGrid.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/StockLedger.h"
#include "data/Validators.h"
#include "picking/GoodsSearch.h"
#include "picking/PickTarget.h"
#include "platform/Prompter.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <charconv>

namespace jxc {

std::function<void(fAddToGrdSel&)> fAddToGrdSel::testDriver;
std::function<bool()> fAddToGrdSel::hookRetailMode;

namespace {

// Columns of the batch list (row text 编号, then the sub-items).
enum Col { kCode = 0, kQty = 3, kUnit = 4, kBatch = 5, kPurchase = 8, kSalePrice = 9, kRetail = 11, kPacking = 13 };

// Values of iOpration with rules of their own: 8 refuses a batch already in the grid and sets no
// upper limit, 11 can take the retail price and also hands back the packing.
constexpr int kStockTake = 8;
constexpr int kSale = 11;

// The list's number format (LvwFill), also used for the prices handed back.
const QString kListedNumber = QStringLiteral("0.00##");

// The shortest decimal text of a single-precision number.
QString singleText(float v) {
    // Without a precision to_chars gives the shortest text that reads back as the same float, so
    // 0.1f becomes 0.1. It writes no terminating zero, hence the explicit length.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

double looseQuantity(const QString& code, const QString& unit, double qty) {
    QString loose;
    return ToSanLiang(code, unit, qty, loose);
}

}  // namespace

fAddToGrdSel::fAddToGrdSel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAddToGrdSel"));
    setWindowTitle(QStringLiteral("库存货品--上下箭头选中要销售的货品批次后回车确认；取消返回按Esc"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    const auto make = [this](auto* w, const char* name) {
        w->setParent(this);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    lblHint = make(new QLabel(QStringLiteral("提示：入库时录错的货号、效期、产地等，请在“库存”→“库存货品资料”窗口中更正。")),
                   "lblHint");
    Lvw = make(new QTreeWidget, "Lvw");
    Lvw->setRootIsDecorated(false);
    tipCutCells(Lvw);  // a text cut short with "…" shows whole in its tooltip
    Lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* icon = make(new QLabel, "imgTuiHuo");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lbltuihuoTip = make(new QLabel, "lbltuihuoTip");
    lbltuihuoTip->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    lblTip = make(new QLabel, "lblTip");
    txtKC = make(new QLineEdit, "txtKC");
    txtKC->setFont(QFont(QStringLiteral("宋体"), 12, QFont::Bold));
    installNumKeyFilter(txtKC);
    lblDanWei = make(new QLabel, "lblDanWei");
    QFont unitFont(QStringLiteral("宋体"));
    unitFont.setPointSizeF(10.5);
    unitFont.setBold(true);
    lblDanWei->setFont(unitFont);
    cmdOk = make(new QPushButton(QStringLiteral("确定(&O)")), "cmdOk");
    cmdCancel = make(new QPushButton(QStringLiteral("取消(&C)")), "cmdCancel");
    // Places controls by objectName, so it has to follow their creation; a name without a widget
    // is skipped.
    for (const LayoutItem& it : layoutTable())
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(it.name)))
            w->setGeometry(rectFromTwips(it.left, it.top, it.width, it.height));
    resize(twipsToPixels(11595), twipsToPixels(4950));
    for (QWidget* w : {static_cast<QWidget*>(Lvw), static_cast<QWidget*>(txtKC)}) w->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &fAddToGrdSel::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &fAddToGrdSel::cancel);
    // selectRow() may itself set the current item and so come back here once; the second entry
    // finds the item already current and stops.
    connect(Lvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) selectRow(Lvw->indexOfTopLevelItem(item));
    });
}

std::vector<LayoutItem> fAddToGrdSel::layoutTable() {
    return {
        {"lblHint", 120, 60, 11300, 300},      {"Lvw", 120, 420, 11300, 3300},
        {"imgTuiHuo", 120, 3800, 300, 300},    {"lbltuihuoTip", 480, 3800, 10900, 300},
        {"lblTip", 120, 4320, 4400, 300},      {"txtKC", 4560, 4260, 1800, 420},
        // The unit, in its larger bold font, as high as the quantity box beside it.
        {"lblDanWei", 6420, 4260, 1300, 420},  {"cmdOk", 7900, 4250, 1500, 440},
        {"cmdCancel", 9700, 4250, 1500, 440},
    };
}

QString fAddToGrdSel::cell(int column) const { return itmCur ? itmCur->text(column) : QString(); }

double fAddToGrdSel::price(int column) const {
    if (!itmCur) return 0;
    const QVariant kept = itmCur->data(column, Qt::UserRole);
    return kept.isValid() ? kept.toDouble() : Val(itmCur->text(column));
}

// Matches record and row by position, so rs must hold the records in the order of the list. A null
// price stores nothing, and price() then falls back to the cell text.
void fAddToGrdSel::keepPrices(Recordset& rs) {
    if (Lvw->topLevelItemCount() == 0) return;
    rs.moveFirst();
    for (int i = 0; i < Lvw->topLevelItemCount() && !rs.eof(); ++i, rs.moveNext()) {
        QTreeWidgetItem* item = Lvw->topLevelItem(i);
        for (const auto& [column, field] : {std::pair{kPurchase, u"进价"}, {kSalePrice, u"售价"}, {kRetail, u"零售价"}}) {
            const QVariant v = rs.value(QString::fromUtf16(field));
            if (!v.isNull()) item->setData(column, Qt::UserRole, v.toDouble());
        }
    }
}

bool fAddToGrdSel::quantityStage() const { return widgetTag(txtKC) == QStringLiteral("T"); }

// Makes row r the current batch; an index outside the list does nothing. Clearing the tag at the
// end sends ok() through its first pass again, so the user is asked for the quantity of the new
// batch.
void fAddToGrdSel::selectRow(int r) {
    QTreeWidgetItem* item = Lvw->topLevelItem(r);
    if (!item) return;
    const auto paint = [this](QTreeWidgetItem* it, bool on) {
        for (int c = 0; c < Lvw->columnCount(); ++c) {
            QFont f = it->font(c);
            f.setBold(on);
            it->setFont(c, f);
            it->setForeground(c, on ? QBrush(QColor(0, 0, 255)) : Lvw->palette().brush(QPalette::Text));
        }
    };
    if (itmCur && itmCur != item) paint(itmCur, false);
    paint(item, true);
    itmCur = item;
    if (Lvw->currentItem() != item) Lvw->setCurrentItem(item);
    setWidgetTag(txtKC, QString());
}

void fAddToGrdSel::activated() {
    setWidgetTag(txtKC, QString());
    if (Lvw->topLevelItemCount() > 0 && !itmCur) selectRow(0);
    lblTip->setText(iOpration == kStockTake ? QStringLiteral("录入所选货号货品实际库存或退货的数量：")
                                            : QStringLiteral("录入所选货号货品实际出库的数量："));
}

// Adds up, in loose units, what the grid already holds of this batch. A line counts when both
// batch and code (column 1) agree. The unit is read from the column left of the quantity, as in
// the sales grid with unit 5 and quantity 6.
double fAddToGrdSel::CheckSameValue() {
    if (!itmCur || !mfG) return 0;
    try {
        const QString code = cell(kCode), batch = cell(kBatch);
        double sum = 0;
        for (int r = 1; r < mfG->rows(); ++r) {
            if (mfG->textMatrix(r, iPiHaoIndex) != batch || mfG->textMatrix(r, 1) != code) continue;
            sum += looseQuantity(mfG->textMatrix(r, 1), mfG->textMatrix(r, iValueIndex - 1),
                                 Val(mfG->textMatrix(r, iValueIndex)));
        }
        return sum;
    } catch (...) {
        return 0;
    }
}

void fAddToGrdSel::ok() {
    if (!itmCur) return;
    try {
        const QString code = cell(kCode);
        const float already = float(CheckSameValue());
        // In loose units: 5 wholes of 10 in stock with 20 already entered leave 30, so typing 4
        // wholes (40) is too much.
        const float remaining = float(looseQuantity(code, cell(kUnit), Val(cell(kQty)))) - already;
        if (iOpration == kStockTake && already != 0) {
            prompter().msgBox(QStringLiteral("表格中已有该货号货品！"), Buttons::OK, Icon::Critical);
            return;
        }
        bool retype = false;
        // Loose units per unit shown: quantities and the batch's prices (per
        // loose unit) are brought to the caller's unit with it.
        const double ratio = looseQuantity(code, lblDanWei->text(), 1.0);
        // Single precision absorbs tiny errors of double arithmetic: 3 * 0.1 is slightly more than
        // 0.3 as a double but equal to it as a float, so it does not count as exceeding the stock.
        const float typed = float(ratio * Val(txtKC->text()));
        if (iOpration != kStockTake && typed > remaining) {
            const int a = prompter().msgBox(QStringLiteral("该货号货品本次已录入：") + singleText(already) +
                                                QStringLiteral("，剩余库存数不足！按确定重新选择货品,取消则重新输入库存数！"),
                                            Buttons::OKCancel, Icon::Exclamation);
            // OK returns to the list. Cancel sets retype, which sends even a second pass back to
            // the quantity box.
            if (a == Answer::OK) {
                Lvw->setFocus();
                return;
            }
            retype = true;
        }
        if (doc && doc->caption() == QStringLiteral("库存退货")) {
            lbltuihuoTip->clear();
            if (doc->memberText(QStringLiteral("cboLeiXing")) == QStringLiteral("销售退货")) {
                const QString customer = doc->memberText(QStringLiteral("cboGYS"));
                Statement st = g_db->prepare(QStringLiteral(
                    "SELECT h.\"客户\", h.\"日期\", l.\"数量\", l.\"单位\" FROM \"销售货品\" AS l "
                    "JOIN \"货品销售\" AS h ON h.\"单号\" = l.\"单号\" "
                    "WHERE h.\"客户\" = ? AND l.\"编号\" = ? AND l.\"货号\" = ?"));
                st.bindAll({customer, code, cell(kBatch)});
                // Without an earlier sale of this batch to the same customer, ok() stops here. The
                // statement is reset first so it is not left open while the message waits.
                if (!st.next()) {
                    st.reset();
                    prompter().msgBox(QStringLiteral("此货品在销售资料里没有找到，请检查此货品是否出售过给‘") + customer +
                                          QStringLiteral("’"),
                                      Buttons::OK, Icon::Exclamation);
                    return;
                }
                const QDate day = fromDbDateTime(st.value(1).toString()).date();
                const QString qty = st.value(2).isNull() ? QString() : plainNumber(st.value(2).toDouble());
                lbltuihuoTip->setText(QStringLiteral("提示:") + st.value(0).toString() + QStringLiteral(" 于 ") +
                                      shortDateText(day) + QStringLiteral("日购此货品共") + qty +
                                      st.value(3).toString() + '!');
                st.reset();
            }
        }
        if (!quantityStage() || retype) {
            setWidgetTag(txtKC, QStringLiteral("T"));
            txtKC->selectAll();
            txtKC->setFocus();
            return;
        }
        if (txtCtl) {
            txtCtl->setText(txtKC->text());
            txtCtl->setToolTip(cell(kBatch));
        }
        // Calling an empty std::function throws, and the catch below would end the confirmation,
        // so the hook is tested first.
        const bool retail = iOpration == kSale && hookRetailMode && hookRetailMode();
        // The figures stay unrounded, while the boxes get at most four decimals.
        jingJiaFigure = price(kPurchase) * ratio;
        shuJiaFigure = price(retail ? kRetail : kSalePrice) * ratio;
        if (txtJingJia) txtJingJia->setText(Format(jingJiaFigure, kListedNumber));
        if (txtShuJia) txtShuJia->setText(Format(shuJiaFigure, kListedNumber));
        if (iOpration == kSale && lblZhengSanBi) setWidgetTag(lblZhengSanBi, cell(kPacking));
        done_ = true;
        accept();
    } catch (...) {
        // Any other failure ends 确定; the window stays in its stage.
    }
}

void fAddToGrdSel::cancel() {
    if (txtCtl) txtCtl->clear();
    done_ = true;
    // Calls the base directly: the override does nothing once done_ is set, so the window would
    // stay open.
    QDialog::reject();
}

// The title bar's close button arrives here through QDialog, so it too clears txtCtl.
void fAddToGrdSel::reject() {
    if (!done_) cancel();
}

bool fAddToGrdSel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ok();
            // Consuming the key matters: QLineEdit lets Enter pass on to its parent, so
            // keyPressEvent() would run ok() a second time and skip the quantity stage.
            return true;
        }
        if (k == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void fAddToGrdSel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ok();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The list must be filled and iOpration set beforehand, since activated() selects the first row
// and words the prompt from them.
void fAddToGrdSel::run() {
    ResizeForm(this);
    activated();
    // Every batch readable whole, the current one in bold too.
    QFont current = Lvw->font();
    current.setBold(true);
    fitListColumns(Lvw, &current);
    if (testDriver) {
        testDriver(*this);
        if (!done_) cancel();
        return;
    }
    exec();
}

}  // namespace jxc
