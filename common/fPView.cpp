#include "common/fPView.h"

#include "common/ChildActivation.h"
#include "common/ColumnFit.h"
#include "common/CommandButton.h"
#include "common/FormScale.h"
#include "common/ListAppearance.h"
#include "common/ListExport.h"
#include "common/ListRegistry.h"
#include "common/PrintAdapters.h"
#include "common/WindowKeys.h"
#include "common/fToList.h"
#include "common/fmenu.h"
#include "data/ErrorReporter.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Hooks.h"
#include "platform/DataControl.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/Value.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>
#include <optional>

namespace jxc {

namespace {

QPointer<fPView>& theWindow() {
    static QPointer<fPView> window;
    return window;
}

QPointer<QMdiArea>& theArea() {
    static QPointer<QMdiArea> area;
    return area;
}

template <typename F>
void guarded(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

// The hourglass for the time of a scope.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The value's ordinary text form: numbers without fixed decimals, dates in the
// short date form (with the time when there is one).
QString plainText(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return Format(v.toDouble(), QString());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return shortDateText(dt.date());
        return shortDateText(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("H:mm:ss"));
    }
    case QMetaType::QDate: return shortDateText(v.toDate());
    default: return v.toString();
    }
}

// A value read as True or False; `readable` is false for text that is neither.
bool truth(const QVariant& v, bool& readable) {
    readable = true;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        readable = ToFlag(s, false) || !ToFlag(s, true);
        return ToFlag(s, false);
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    readable = ok;
    return ok && d != 0;
}

// The main window's progress bar while a page fills.
class PageProgress {
public:
    explicit PageProgress(int pageSize) {
        guarded([&] {
            bar_ = hookMainProgressBar ? hookMainProgressBar() : nullptr;
            if (!bar_)
                return;
            bar_->setVisible(true);
            step_ = float(bar_->maximum()) / float(std::max(pageSize, 1));
            shown_ = bar_->value();
        });
    }
    ~PageProgress() {
        if (bar_)
            bar_->setVisible(false);
    }
    // The bar moves in tenths: each move costs it a repaint, which for a
    // page of a hundred rows cost more than reading them.
    void rowDone(int i) {
        if (!bar_)
            return;
        const int value = std::clamp(int(std::lround(double(step_ * float(i)))), bar_->minimum(), bar_->maximum());
        if (value != bar_->maximum() && qint64(std::abs(value - shown_)) * 10 < qint64(bar_->maximum()) - bar_->minimum())
            return;
        shown_ = value;
        bar_->setValue(value);
    }

private:
    QPointer<QProgressBar> bar_;
    float step_ = 0;
    int shown_ = 0;
};

bool hidden(int field) { return field < int(bHideCol.size()) && bHideCol[size_t(field)]; }

// VB's rounding of a number to a whole one: halves to the even neighbour.
long long roundHalfEven(double v) {
    const double r = std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
    return std::isfinite(r) ? static_cast<long long>(std::clamp(r, -1e15, 1e15)) : 0;
}

// Twips of the design.
constexpr int kListTop = 375;
constexpr int kButtonTop = 5760;
constexpr int kButtonHeight = 375;
struct ButtonPlace {
    int left;
    int width;
};
constexpr ButtonPlace kButtons[] = {{75, 780}, {912, 1050}, {2028, 1215}, {3300, 1020}, {4380, 975},
                                    {5412, 915}, {6384, 975}, {7416, 1000}, {8472, 1100}};

}  // namespace

// ---------------------------------------------------------------------------
// Display rules

namespace {

// The display rule of a column, decided from its field: the first that applies.
enum class CellRule { Sex, Flag, Secret, Plain, Price, Number };

CellRule cellRule(const FieldInfo& f, bool firstShown) {
    // The first shown cell is plain, a password still masked.
    if (firstShown)
        return isSecretColumn(f.name) ? CellRule::Secret : CellRule::Plain;
    if (f.name == u"性别")
        return CellRule::Sex;
    if (f.type == FieldType::Boolean)
        return CellRule::Flag;
    if (isSecretColumn(f.name))
        return CellRule::Secret;
    if (f.name == u"行数" || f.name.endsWith(u"数量"))
        return CellRule::Plain;
    if (f.name.endsWith(u"单价"))
        return CellRule::Price;
    return CellRule::Number;
}

QString cellText(const QVariant& v, CellRule rule, FieldType type) {
    if (v.isNull() || !v.isValid())
        return {};
    bool numeric = false;
    switch (rule) {
    case CellRule::Sex: {
        bool readable = true;
        const bool female = truth(v, readable);
        if (!readable)
            return v.toString();  // a sex kept as text shows as kept
        return female ? QStringLiteral("女") : QStringLiteral("男");
    }
    case CellRule::Flag: {
        bool readable = true;
        return truth(v, readable) ? QStringLiteral("是") : QStringLiteral("否");
    }
    case CellRule::Secret: return QStringLiteral("隐藏");
    case CellRule::Plain: break;
    case CellRule::Price: {
        const double d = v.toDouble(&numeric);
        if (numeric)
            return Format(d, QStringLiteral("0.000"));
        break;
    }
    case CellRule::Number:
        if (isFloatingValue(type, v)) {
            const double d = v.toDouble(&numeric);
            if (numeric)
                return Format(d, QStringLiteral("0.00"));
        }
        break;
    }
    return plainText(v);
}

}  // namespace

QString listCellText(const QVariant& v, const FieldInfo& f) { return cellText(v, cellRule(f, false), f.type); }

QString listItemText(const QVariant& v, const FieldInfo& f) { return cellText(v, cellRule(f, true), f.type); }

namespace {

// A shown column of a page: its field and how its cells are turned into text,
// decided once for the page.
struct PageColumn {
    PageColumn(int i, const FieldInfo& f, bool firstShown)
        : field(i), type(f.type), rule(cellRule(f, firstShown)),
          plainDates(type == FieldType::Date
                     && (rule == CellRule::Plain || rule == CellRule::Price || rule == CellRule::Number)) {}
    int field;
    FieldType type;
    CellRule rule;
    bool plainDates;  // a date column whose rule shows the plain date
};

// The commonest cells (texts, amounts, quantities, dates) are made straight
// from the stored value; the rest go through the value read from it.
QString pageCellText(const QVariant& stored, const PageColumn& c) {
    const bool plainOrNumber = c.rule == CellRule::Plain || c.rule == CellRule::Number;
    switch (stored.typeId()) {
    case QMetaType::QString:
        if (c.type == FieldType::Text && plainOrNumber)
            return stored.toString();
        if (c.plainDates)
            if (std::optional<QString> text = storedDateText(stored))
                return *std::move(text);
        break;
    case QMetaType::Double:
        if (c.type == FieldType::Double && plainOrNumber)
            return Format(stored.toDouble(), c.rule == CellRule::Number ? QStringLiteral("0.00") : QString());
        break;
    default: break;
    }
    return cellText(fromStored(stored, c.type), c.rule, c.type);
}

}  // namespace

// ---------------------------------------------------------------------------
// Paging

void ListPager::setPageSize(int rows) { pageSize_ = std::clamp(rows, 1, kMaxPageSize); }

void ListPager::buildHeaders(Recordset& rs) {
    list_->clear();
    clearListSort(list_);
    QStringList captions;
    std::vector<FieldType> types;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (!hidden(i)) {
            captions << rs.field(i).name;
            types.push_back(rs.field(i).type);
        }
    list_->setColumnCount(int(captions.size()));
    list_->setHeaderLabels(captions);
    markNumericColumns(list_, types);
    applyLvwView(list_, lvwView(list_));
}

void ListPager::start(Recordset& rs) {
    buildHeaders(rs);
    rs.moveFirst();
    next(rs);
}

void ListPager::next(Recordset& rs) {
    list_->clear();
    const std::exception_ptr failure = fillPage(rs);
    if (rs.absolutePosition() - pageRows_ != 0)
        previousEnabled_ = true;
    if (failure)
        std::rethrow_exception(failure);
}

void ListPager::previous(Recordset& rs) {
    const int start = rs.absolutePosition() - pageRows_ - pageSize_;
    if (start < 0) {
        previousEnabled_ = false;
        return;
    }
    list_->clear();
    rs.setAbsolutePosition(start);
    if (const std::exception_ptr failure = fillPage(rs))
        std::rethrow_exception(failure);
}

bool ListPager::all(Recordset& rs) {
    // A result read as it is used counts only the rows read so far: reading
    // one row past the limit tells whether there are more, without reading
    // the rest. The cursor goes back where it stood.
    const bool wasBof = rs.bof(), wasEof = rs.eof();
    const int pos = rs.absolutePosition();
    rs.setAbsolutePosition(kAllRowsLimit);
    const bool tooMany = !rs.eof();
    rs.setAbsolutePosition(wasBof ? -1 : wasEof ? rs.recordCount() : pos);
    if (tooMany) {
        prompter().msgBox(QStringLiteral("列表内容太多"), Buttons::OK, Icon::Exclamation);
        return false;
    }
    const int rows = rs.recordCount();
    if (rows == 0)
        return false;
    pageSize_ = rows;
    rs.moveFirst();
    next(rs);
    return true;
}

void ListPager::clear() {
    list_->clear();
    list_->setColumnCount(0);
    nextEnabled_ = previousEnabled_ = false;
}

std::exception_ptr ListPager::fillPage(Recordset& rs) {
    pageRows_ = 0;
    if (rs.recordCount() == 0) {
        nextEnabled_ = false;
        return nullptr;
    }
    if (rs.bof() || rs.eof())
        rs.moveFirst();
    std::vector<PageColumn> shown;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (!hidden(i))
            shown.emplace_back(i, rs.field(i), shown.empty());
    // The goods hint keys the rows by the second field (the goods code).
    const int keyField = list_->toolTip() == kGoodsListHint ? 1 : 0;
    const bool keyed = keyField < rs.fieldCount() && !isSecretColumn(rs.field(keyField).name);
    const FieldType keyType = keyed ? rs.field(keyField).type : FieldType::Other;

    // Each row's cells are read once from the row as stored and only the
    // shown ones are converted; the items go into the list in one go.
    PageProgress progress(pageSize_);
    QList<QTreeWidgetItem*> items;
    const auto showItems = [&] {
        const bool updates = list_->updatesEnabled();
        list_->setUpdatesEnabled(false);
        list_->addTopLevelItems(items);
        reapplyListSort(list_);
        list_->setUpdatesEnabled(updates);
    };
    bool reachedEnd = false;
    try {
        for (int i = 1; i <= pageSize_; ++i) {
            if (!shown.empty()) {
                const QVariantList* stored = nullptr;
                guarded([&] { stored = &rs.storedValues(); });
                QStringList texts;
                texts.reserve(qsizetype(shown.size()));
                for (const PageColumn& c : shown) {
                    QString text;
                    if (stored)
                        guarded([&] { text = pageCellText(stored->value(c.field), c); });
                    texts << std::move(text);
                }
                auto* item = new QTreeWidgetItem(texts);
                if (keyed && stored)
                    guarded([&] { item->setData(0, Qt::UserRole, plainText(fromStored(stored->value(keyField), keyType))); });
                items << item;
            }
            rs.moveNext();
            progress.rowDone(i);
            ++pageRows_;
            if (rs.eof()) {
                rs.moveLast();
                --pageRows_;
                reachedEnd = true;
                break;
            }
        }
    } catch (...) {
        // A result that fails part-way ends at the last row it could read
        // (the cursor stays on it, as at the end): the rows read are shown,
        // and the caller reports the failure once the page is in order.
        nextEnabled_ = false;
        showItems();
        return std::current_exception();
    }
    nextEnabled_ = !reachedEnd;
    showItems();
    return nullptr;
}

// ---------------------------------------------------------------------------
// The window

fPView& fPView::instance() {
    if (!theWindow()) {
        auto* w = new fPView;
        if (QMdiArea* area = theArea()) {
            QMdiSubWindow* sub = addChildWindow(area, w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // Shown maximised; restored, at its own size scaled by the screen.
            setRestoredSize(w, scaledByScreen(w, w->size()));
            placeChildWindow(w);
            sub->hide();
        } else {
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        theWindow() = w;
    }
    return *theWindow();
}

fPView* fPView::existing() { return theWindow(); }

fPView::fPView(QWidget* parent) : QWidget(parent), Lvw(new QTreeWidget(this)), pager_(Lvw) {
    setObjectName(QStringLiteral("fPView"));
    setWindowTitle(QStringLiteral("列表查看"));
    // Its list is the one the list commands act on whenever it becomes the
    // operator's window, inside the main window too.
    activation_.follow(this, [this] { activated(); });
    resize(twipsToPixels(9700), twipsToPixels(6400));

    LblBackColor = new QLabel(this);
    LblBackColor->setObjectName(QStringLiteral("LblBackColor"));
    LblBackColor->setFrameShape(QFrame::Box);
    LblBackColor->lower();

    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    // An embossed heading: (0) a white highlight up and left of (1), the dark
    // blue text drawn over it.
    const QPoint titlePlaces[] = {{276, 60}, {288, 72}};
    const QColor titleColours[] = {Qt::white, QColor(0x00, 0x00, 0x80)};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QStringLiteral("列表一览"), this);
        label->setObjectName(QStringLiteral("LblTitle"));
        label->setProperty("Index", i);
        label->setFont(titleFont);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, titleColours[i]);
        label->setPalette(pal);
        label->move(twipsToPixels(titlePlaces[i].x()), twipsToPixels(titlePlaces[i].y()));
        LblTitle[size_t(i)] = label;
    }

    Label1 = new QLabel(QStringLiteral("您可在列表中点击右键可弹出菜单进行功能选择。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setRootIsDecorated(false);
    Lvw->setUniformRowHeights(true);
    Lvw->setAllColumnsShowFocus(true);
    Lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    Lvw->setColumnCount(0);
    Lvw->header()->setSectionsClickable(true);
    Lvw->header()->setSortIndicatorShown(false);
    Lvw->viewport()->installEventFilter(this);
    Lvw->installEventFilter(this);  // Enter on a row
    keepEnterKey(Lvw);
    connect(Lvw->header(), &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });
    connect(Lvw, &QTreeWidget::itemDoubleClicked, this, [this] { Lvw_DblClick(); });

    const struct {
        QPushButton** button;
        const char* name;
        QString caption;
        QString tip;
    } buttons[] = {
        {&cmdPrV, "cmdPrV", QStringLiteral("预览 &V"), {}},
        {&cmdPrint, "cmdPrint", QStringLiteral("打印 &P"), {}},
        {&cmdSet, "cmdSet", QStringLiteral("所选 &S"), QStringLiteral("预览所选项")},
        {&CmdToOut, "CmdToOut", QStringLiteral("导出 &O"), QStringLiteral("导出到文件")},
        {&cmdNext, "cmdNext", QStringLiteral("下一页 &N"), {}},
        {&cmdPre, "cmdPre", QStringLiteral("上一页 &O"), {}},
        {&cmdAll, "cmdAll", QStringLiteral("全部 &A"), {}},
        {&cmdListCount, "cmdListCount", QStringLiteral("行数 &R"), {}},
        {&cmdListCol, "cmdListCol", QStringLiteral("列表项 &L"), {}},
    };
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = commandButton(this, b.name, b.caption, b.tip);
        button->setGeometry(rectFromTwips(kButtons[i].left, kButtonTop, kButtons[i].width, kButtonHeight));
        *b.button = button;
        ++i;
    }
    cmdNext->setEnabled(false);
    cmdPre->setEnabled(false);
    // Inside the main window its own Alt keys (打印 &P, 所选 &S, 列表项 &L, ...)
    // go to its buttons, not to the menu titles that carry the same letters.
    claimWindowKeys(this);

    connect(cmdPrV, &QPushButton::clicked, this, [this] { PrintLvw(true, Lvw, listTag(Lvw)); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintLvw(false, Lvw, listTag(Lvw)); });
    connect(cmdSet, &QPushButton::clicked, this, [this] { DoSelPrint(true); });
    connect(CmdToOut, &QPushButton::clicked, this, [this] { CmdToOut_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdPre, &QPushButton::clicked, this, [this] { cmdPre_Click(); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { cmdAll_Click(); });
    connect(cmdListCount, &QPushButton::clicked, this, [this] { cmdListCount_Click(); });
    connect(cmdListCol, &QPushButton::clicked, this, [this] { cmdListCol_Click(); });
}

fPView::~fPView() {
    if (lvwActive == Lvw)
        lvwActive = nullptr;
    if (counted_)
        --iOpenForms;
}

void fPView::setStitle(const QString& newTitle) {
    for (QLabel* label : LblTitle) {
        label->setText(newTitle);
        label->adjustSize();
    }
    sListTitle = newTitle;
    Lvw->setProperty("Tag", newTitle);
    showAndFocus();
}

Recordset* fPView::rFill() const {
    switch (source_) {
    case Source::Table:
    case Source::Query: return owned_.get();
    case Source::Caller: return callerDta_ && callerDta_->recordset() == callerRs_ ? callerRs_ : nullptr;
    case Source::None: break;
    }
    return nullptr;
}

void fPView::openTable() {
    if (!g_db || !g_db->isOpen())
        throw DbError(err::InvalidObject, QStringLiteral("对象无效或不再被设置。"));
    g_db->fields(rName);  // 3078 for a name the data file does not know
    owned_ = Recordset::open(g_db, QStringLiteral("SELECT * FROM ") + Database::quoteId(rName),
                             Recordset::Type::Snapshot);
    source_ = Source::Table;
    callerDta_ = nullptr;
    callerRs_ = nullptr;
}

void fPView::doFill(bool bR, DataControl* dta) {
    try {
        if (bR) {
            if (!dta || !dta->recordset())
                return;
            owned_.reset();
            callerDta_ = dta;
            callerRs_ = dta->recordset();
            source_ = Source::Caller;
        } else {
            openTable();
        }
        list(rFill());
    } catch (...) {
    }
}

void fPView::doFill(std::unique_ptr<Recordset> result) {
    if (!result)
        return;
    owned_ = std::move(result);
    source_ = Source::Query;
    callerDta_ = nullptr;
    callerRs_ = nullptr;
    try {
        list(owned_.get());
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
    showAndFocus();
}

// Lists a recordset from its first row with every column shown.
void fPView::list(Recordset* rs) {
    if (!rs)
        return;
    if (rs->recordCount() == 0) {
        pager_.clear();
        syncButtons();
        return;
    }
    bHideCol.assign(size_t(rs->fieldCount()) + 1, false);
    fillPage();
    showAndFocus();
    fitListColumns(Lvw, nullptr, LongTexts::Shared);  // at the size it is shown at
}

// Runs a paging step on the listed recordset. The caller's recordset (doFill
// with bR true) is put back where the caller had it afterwards, so that the
// caller's window never works on a record other than the one it shows; paging
// waits while the caller has an edit pending on it.
void fPView::page(const std::function<void(Recordset&)>& step) {
    Recordset* rs = rFill();
    if (rs && source_ != Source::Caller) {
        // A result that fails part-way is reported once; it then ends at the
        // last row it could read.
        try {
            step(*rs);
        } catch (const std::exception& e) {
            ShowErr(e, false);
        }
    } else if (rs && rs->editMode() == Recordset::EditMode::None) {
        const bool onRow = !rs->bof() && !rs->eof();
        const bool atEnd = rs->eof();
        Recordset::Bookmark mark = 0;
        guarded([&] {
            if (onRow)
                mark = rs->bookmark();
            if (pagerPos_ >= 0)
                rs->setAbsolutePosition(pagerPos_);
            step(*rs);
        });
        guarded([&] {
            pagerPos_ = rs->absolutePosition();
            if (onRow)
                rs->setBookmark(mark);
            else
                rs->setAbsolutePosition(atEnd ? rs->recordCount() : -1);
        });
    }
    syncButtons();
}

void fPView::doListFill() {
    fillPage();
    fitListColumns(Lvw, nullptr, LongTexts::Shared);
}

void fPView::fillPage() {
    WaitCursor wait;
    pagerPos_ = -1;
    page([this](Recordset& rs) { pager_.start(rs); });
}

void fPView::cmdNext_Click() {
    page([this](Recordset& rs) { pager_.next(rs); });
}

void fPView::cmdPre_Click() {
    page([this](Recordset& rs) { pager_.previous(rs); });
}

void fPView::cmdAll_Click() {
    page([this](Recordset& rs) { pager_.all(rs); });
}

void fPView::cmdListCount_Click() {
    const QString answer = prompter().inputBox(QStringLiteral("请输入列表数目:"), QString(),
                                               QString::number(pager_.pageSize()));
    const long long rows = roundHalfEven(Val(answer));
    if (rows <= 1)
        return;
    pager_.setPageSize(int(std::min<long long>(rows, ListPager::kMaxPageSize)));
    try {
        if (source_ == Source::Query && owned_) {
            owned_->requery();  // a query result has no table to reopen: run it again
        } else {
            openTable();
        }
        list(rFill());
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

void fPView::refresh() {
    if (source_ == Source::Query && owned_) {
        guarded([&] {
            owned_->requery();
            list(owned_.get());
        });
        return;
    }
    doFill(false);
}

void fPView::cmdListCol_Click() {
    sListFrom = QStringLiteral("fPView");
    fToList::showChooser(window());
}

void fPView::CmdToOut_Click() {
    guarded([&] {
        std::unique_ptr<ListExportComponent> exporter = createListExporter();
        if (!exporter)
            return;
        exporter->setExportList(Lvw);
        exporter->setExportText(QString());
        int result = 0;
        exporter->exportList(programFolder(), sListTitle, result);
    });
}

void fPView::DoSelPrint(bool bShow) {
    QStringList captions;
    const QTreeWidgetItem* header = Lvw->headerItem();
    for (int c = 0; c < Lvw->columnCount(); ++c)
        captions << header->text(c);
    ReportCells cells;
    for (int r = 0; r < Lvw->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = Lvw->topLevelItem(r);
        if (!item->isSelected())
            continue;
        for (int c = 0; c < Lvw->columnCount(); ++c)
            cells.push_back(textCell(item->text(c)));
    }
    PrintTable(bShow, captions, std::move(cells), sListTitle, 1);
}

void fPView::Lvw_DblClick() {
    const QList<QTreeWidgetItem*> selected = Lvw->selectedItems();
    QTreeWidgetItem* item = Lvw->currentItem();
    if (!item || !item->isSelected())
        item = selected.isEmpty() ? nullptr : selected.first();
    if (!item)
        return;
    // A query result has no table of its own to go back to.
    if (source_ == Source::Query)
        return;
    guarded([&] { openListTarget(rName, Lvw->toolTip(), item->data(0, Qt::UserRole).toString()); });
}

void fPView::showAndFocus() {
    if (!counted_) {
        ++iOpenForms;
        counted_ = true;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->showMaximized();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        show();
        activateWindow();
    }
    Lvw->setFocus();
    activated();
}

void fPView::syncButtons() {
    cmdNext->setEnabled(pager_.nextEnabled());
    cmdPre->setEnabled(pager_.previousEnabled());
}

void fPView::activated() { lvwActive = Lvw; }

void fPView::headerClicked(int column) {
    hdrActive = column;
    lvwActive = Lvw;
    fmenu::instance().mnuColValue->popup(QCursor::pos());
}

bool fPView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Lvw && e->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(e);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (enter && !(ke->modifiers() & ~Qt::KeypadModifier)) {
            Lvw_DblClick();  // Enter on a row opens what a double-click opens
            return true;
        }
    }
    if (watched == Lvw->viewport() && e->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            lvwActive = Lvw;
            fmenu& menus = fmenu::instance();
            menus.mnuRrush->setEnabled(true);
            menus.MnuPopMenu->popup(me->globalPosition().toPoint());
        }
    }
    return QWidget::eventFilter(watched, e);
}

void fPView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    guarded([&] {
        const int w = width();
        const int h = height();
        LblBackColor->setGeometry(0, 0, w, h);
        const int top = twipsToPixels(kListTop);
        const int buttonHeight = cmdPrint->height();
        const int listHeight = std::max(0, h - top - buttonHeight - twipsToPixels(200));
        Lvw->setGeometry(0, top, w, listHeight);
        const int buttonTop = top + listHeight + twipsToPixels(100);
        for (QPushButton* b : {cmdPrV, cmdPrint, cmdSet, CmdToOut, cmdNext, cmdPre, cmdAll, cmdListCount, cmdListCol})
            b->move(b->x(), buttonTop);
        Label1->adjustSize();
        Label1->move(std::max(0, w - Label1->width() - twipsToPixels(120)), twipsToPixels(120));
    });
}

void setListWindowArea(QMdiArea* area) { theArea() = area; }

void installListWindowHooks(QMdiArea* area) {
    setListWindowArea(area);
    hookShowQuery = [](std::unique_ptr<Recordset> rs, const QString& title) {
        fPView& view = fPView::instance();
        view.setStitle(title);
        view.doFill(std::move(rs));
    };
}

}  // namespace jxc
