/*
 * Fills a tree with browsable data and lists the rows behind the node clicked last. LoadNodes
 * builds the tree through addNode, which stores a key and an optional tag on the item; NodeClick
 * picks a query by key first and by tag second, opens it into rsView, and doFill copies rsView
 * into the list. A click on a category also uses rsView to add the next tree level. The splitter's
 * position drives the layout: SizeControls places tree, grip, list and picture from it. A guarded
 * pointer tracks the one window that toggleDataView creates, shows or closes.
 */
#include "reports/fView.h"

#include "common/ChildActivation.h"
#include "common/ColumnFit.h"
#include "common/FormScale.h"
#include "common/ListRegistry.h"
#include "common/fmenu.h"
#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Validators.h"
#include "platform/Clock.h"
#include "platform/Twips.h"
#include "reports/ReportQueries.h"
#include "reports/ReportWidgets.h"

#include <QApplication>
#include <algorithm>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTreeWidget>

namespace jxc {

using namespace reports;

namespace {

// Item data roles: the key identifies the node, the tag picks what a click does, and the icon
// number is kept because a QIcon cannot give it back.
constexpr int kKey = Qt::UserRole, kTag = Qt::UserRole + 1, kIcon = Qt::UserRole + 2;
// The window's own size, in twips: the narrow strip of the tree, as high as
// the picture; wider where the tree's names need it.
constexpr int kOwnWidth = 2000, kOwnHeight = 8235;
// The splitter grip's width and the picture's own left edge, in twips.
constexpr int kGripWidth = 150, kPictureLeft = 2100;
// The fore colour that marks a category node whose children are loaded (&HFF0001).
const QColor kLoaded(0x01, 0x00, 0xFF);
const QString kGoodsHint = QStringLiteral("双击货品,在货品名录窗口中显示货品详细资料！");

// Numbers run from 1 to 7; the clamp keeps others inside the table, so 0 gives the first icon and
// 9 the last.
QIcon iconNumber(int n) {
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_ComputerIcon, QStyle::SP_DirIcon,        QStyle::SP_DriveHDIcon,
        QStyle::SP_DirOpenIcon,  QStyle::SP_FileIcon,       QStyle::SP_DriveNetIcon,
        QStyle::SP_FileDialogDetailedView};
    return QApplication::style()->standardIcon(icons[std::clamp(n, 1, 7) - 1]);
}

// The size is raised to at least 1 by 1, since a painter cannot draw on a null pixmap.
QPixmap pictureOf(QSize size) {
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x2b, 0x5d, 0x8c));
    g.setColorAt(1, QColor(0xd8, 0xe6, 0xf2));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("资料视图"));
    return pm;
}

// Twips of a widget's geometry.
int tw(int pixels) { return pixelsToTwips(pixels); }
int px(double twips) { return twipsToPixels(twips); }

// Reads the names of the views afresh at each call. LoadNodes makes nodes of them, and NodeClick
// asks again before opening one, so a view dropped in between is not queried.
QStringList savedQueries() {
    QStringList names;
    if (!g_db) return names;
    Statement st = g_db->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"));
    while (st.next()) names << st.value(0).toString();
    return names;
}

}  // namespace

// Places the parts in twips, loads the nodes, then sizes. The splitter's place depends on the
// widths of the node names and ownWidth depends on the splitter, so this order must stay.
fView::fView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fView"));
    setWindowTitle(QStringLiteral("资料视图"));
    // Closing deletes the window, which empties the pointer behind dataView(); the next
    // toggleDataView(true) then builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    // Its list is the one the list commands act on whenever it becomes the
    // operator's window, inside the main window too.
    activation_.follow(this, [this] { activated(); });
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));  // the desktop's colour
    setPalette(pal);
    setMinimumWidth(px(2000));

    tvTreeView = placeTwips(new QTreeWidget, this, QStringLiteral("tvTreeView"), 0, 45, 2070, 4050);
    tvTreeView->setHeaderHidden(true);
    tvTreeView->header()->setStretchLastSection(false);
    tvTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Lvw = placeTwips(new QTreeWidget, this, QStringLiteral("Lvw"), 1740, 120, 4000, 4000);
    Lvw->setRootIsDecorated(false);
    Lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    Lvw->hide();
    lblTip = placeTwips(new QLabel(QStringLiteral("还没有资料。")), this, QStringLiteral("lblTip"), 3240, 1800, 1395, 495);
    lblTip->setStyleSheet(QStringLiteral("color: #00C0C0; background: transparent;"));
    QFont tipFont(QStringLiteral("宋体"));
    tipFont.setPointSizeF(9.75);
    lblTip->setFont(tipFont);
    lblTip->hide();
    Img = placeTwips(new QLabel, this, QStringLiteral("Img"), 2100, 0, 9735, 8235);
    Img->setScaledContents(true);
    Img->setPixmap(pictureOf(QSize(px(9735), px(8235))));
    imgSplitter = placeTwips(new QLabel, this, QStringLiteral("imgSplitter"), 1980, 315, 150, 4000);
    imgSplitter->setCursor(Qt::SplitHCursor);
    picSplitter = new QFrame(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setStyleSheet(QStringLiteral("background: #808080; border: none;"));
    picSplitter->hide();

    // Mouse presses on list rows reach the viewport while focus events reach the list itself, so
    // both are watched.
    imgSplitter->installEventFilter(this);
    Lvw->viewport()->installEventFilter(this);
    Lvw->installEventFilter(this);
    tvTreeView->installEventFilter(this);
    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { NodeClick(n); });
    connect(Lvw, &QTreeWidget::itemDoubleClicked, this, [this] { Lvw_DblClick(); });
    Lvw->header()->setSectionsClickable(true);
    // The column is stored before the menu opens, because popup returns at once and the menu's
    // commands run later.
    connect(Lvw->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        hdrActive = column;
        fmenu::instance().mnuColValue->popup(QCursor::pos());
    });

    LoadNodes();
    // The splitter starts where the tree shows every name it shows whole.
    imgSplitter->move(std::max(imgSplitter->x(), treeWidthForNodes(tvTreeView)), imgSplitter->y());
    resize(ownWidth(), px(kOwnHeight));
    dohelp(0);
}

// With the splitter at 1980 twips the grip ends at 2130, which wins over 2000; dragged to 500 it
// ends at 650 and 2000 wins.
int fView::ownWidth() const { return std::max(px(kOwnWidth), imgSplitter->x() + px(kGripWidth)); }

int fView::pictureLeft() const { return std::max(px(kPictureLeft), imgSplitter->x() + px(kGripWidth)); }

// Reporting from the destructor covers a close by the operator, by toggleDataView and by the
// parent's destruction alike.
fView::~fView() {
    if (reportHost().dataViewClosed) reportHost().dataViewClosed();
}

// ---- Nodes

QString fView::keyOf(const QTreeWidgetItem* n) { return n ? n->data(0, kKey).toString() : QString(); }
QVariant fView::tagOf(const QTreeWidgetItem* n) { return n ? n->data(0, kTag) : QVariant(); }
int fView::iconOf(const QTreeWidgetItem* n) { return n ? n->data(0, kIcon).toInt() : 0; }
// The text colour is the flag itself, so recolouring a category node elsewhere would change
// whether its children get loaded.
bool fView::isLoaded(const QTreeWidgetItem* n) { return n && n->foreground(0).color() == kLoaded; }

// One key space serves the whole tree: the first node to take a key keeps it, and a later attempt
// returns null. A null parent makes a top-level node. An invalid tag is not stored, so tagOf gives
// a null value for it.
QTreeWidgetItem* fView::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int icon,
                                const QVariant& tag) {
    if (keys_.contains(key)) return nullptr;  // a key already in the tree gets no node
    auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvTreeView);
    n->setText(0, text);
    n->setData(0, kKey, key);
    n->setData(0, kIcon, icon);
    if (tag.isValid()) n->setData(0, kTag, tag);
    n->setIcon(0, iconNumber(icon));
    keys_.insert(key, n);
    return n;
}

// Builds the branches in a fixed order, which decides who keeps a key that occurs twice. Scrolling
// to the last child added is what expands a branch; one that got no child stays closed.
void fView::LoadNodes() {
    const auto visible = [this](QTreeWidgetItem* n) {
        if (n) tvTreeView->scrollToItem(n);  // expands its parents
    };
    QTreeWidgetItem* root = addNode(nullptr, QStringLiteral("澄岭通用进销存系统"), QStringLiteral("货品管理系统"), 1,
                                    QStringLiteral("devadezu"));
    // With no warehouse the tree is the root alone.
    if (!g_rsKF || g_rsKF->recordCount() == 0) return;

    QTreeWidgetItem* basic = addNode(root, QStringLiteral("基本资料"), QStringLiteral("基本资料"), 2);
    QTreeWidgetItem* last = nullptr;
    // These nodes have no tag; NodeClick knows them by their key.
    for (const auto& [key, text] : {std::pair{"SR", "人事资料"}, {"YK", "库房资料"}, {"JL", "计量单位"},
                                    {"ML", "分类货品名录"}, {"GH", "供应商资料"}})
        if (auto* n = addNode(basic, QString::fromUtf8(key), QString::fromUtf8(text), 5)) last = n;
    visible(last);

    QTreeWidgetItem* yf = addNode(root, QStringLiteral("YF"), QStringLiteral("FCKC"), 3);
    last = nullptr;
    try {
        // This moves the cursor of the shared warehouse recordset and leaves it past the last row.
        // The name becomes the key and 编号 the visible text, which is what NodeClick later passes
        // to warehouseStockQuery.
        for (g_rsKF->moveFirst(); !g_rsKF->eof(); g_rsKF->moveNext())
            if (auto* n = addNode(yf, g_rsKF->text(QStringLiteral("名称")), g_rsKF->text(QStringLiteral("编号")), 5,
                                  QStringLiteral("KC")))
                last = n;
    } catch (...) {
    }
    visible(last);

    QTreeWidgetItem* reportsNode = addNode(root, QStringLiteral("药库报表"), QStringLiteral("货品报表"), 4);
    last = nullptr;
    for (const auto& [key, text] : {std::pair{"JQ", "紧缺货品"}, {"FY", "超额货品"}, {"RK", "入库货品"},
                                    {"TB", "调拨货品"}, {"QL", "请领货品"}, {"SH", "损耗货品"}})
        if (auto* n = addNode(reportsNode, QString::fromUtf8(key), QString::fromUtf8(text), 5)) last = n;
    visible(last);

    QTreeWidgetItem* tables = addNode(root, QStringLiteral("所有表"), QStringLiteral("基本数据"), 6);
    last = nullptr;
    try {
        // Table nodes show the exact table name, because NodeClick opens the table by the node's
        // text.
        for (const QString& t : g_db ? g_db->tableNames() : QStringList())
            if (!IsLetter(t))
                if (auto* n = addNode(tables, t, t, 5, QStringLiteral("T"))) last = n;
    } catch (...) {
    }
    visible(last);

    QTreeWidgetItem* queries = addNode(root, QStringLiteral("查询报表"), QStringLiteral("查询报表"), 7);
    try {
        for (const QString& q : savedQueries()) addNode(queries, q, q, 5, QStringLiteral("Q"));
    } catch (...) {
    }
    // Tagged like a saved query, but NodeClick matches its key first and runs expiredQuery. If a
    // view of this name exists, its node already holds the key, and a click on it does the same.
    visible(addNode(queries, QStringLiteral("过期货品"), QStringLiteral("过期货品"), 5, QStringLiteral("Q")));
    if (root) {
        root->setExpanded(true);
        // Selecting the root from code emits no itemClicked, so no query runs while the window is
        // built.
        tvTreeView->setCurrentItem(root);
    }
}

// ---- Results

bool fView::open(const QString& sql, const QVariantList& params) {
    try {
        if (!g_db) return false;
        // rsView is assigned after the open has succeeded, so a throw leaves the old recordset in
        // place. The values travel in params, apart from the SQL text.
        rsView = Recordset::open(g_db, sql, Recordset::Type::Snapshot, params);
        return true;
    } catch (...) {
        return false;  // the previous result stays
    }
}

// A table with a PWD field is read through a list of its other fields, so that column stays out of
// the result: fields A, PWD and B give a SELECT of A and B. The name test ignores case. A table
// without such a field is read whole.
bool fView::openTable(const QString& table) {
    // Only a table the database lists is opened; its name is quoted, never pasted.
    if (!g_db || !g_db->hasTable(table)) return false;
    QStringList cols;
    bool hidden = false;
    for (const FieldInfo& f : g_db->fields(table)) {
        if (f.name.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0) hidden = true;
        else cols << Database::quoteId(f.name);
    }
    if (!hidden) return open(wholeTableQuery(table).sql);
    return open(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                + Database::quoteId(table));
}

void fView::doFill() {
    if (!rsView) return;
    // The column flags belong to the result shown before, so they are cleared and sized for the
    // new one.
    bHideCol.assign(size_t(rsView->fieldCount()) + 1, false);
    LvwFill(*rsView, Lvw);
    fitListColumns(Lvw, nullptr, LongTexts::Shared);
    dohelp(Lvw->topLevelItemCount() > 0 ? 1 : 2);
}

// An unknown mode changes nothing. Mode 0 moves the picture first, since the splitter may have
// been dragged since it last showed.
void fView::dohelp(int mode) {
    if (mode == 0) {
        Lvw->hide();
        lblTip->hide();
        Img->move(pictureLeft(), 0);
        Img->show();
    } else if (mode == 1) {
        Lvw->show();
        lblTip->hide();
        Img->hide();
    } else if (mode == 2) {
        lblTip->show();
        Img->hide();
        Lvw->hide();
    }
}

// ---- Clicks

void fView::loadCategoryChildren(QTreeWidgetItem* n, const QString& keyPrefix, int keyLength, int icon,
                                 const QString& tag) {
    // Turns the rows of rsView into child nodes once per category. The number is appended to the
    // prefix and padded on the right with zeros up to keyLength: prefix K1, number 2 and length 3
    // give K12; prefix K12, number 3 and length 5 give K1230. The node is marked as loaded even
    // when no row came, so later clicks refill the list and leave the tree alone.
    if (isLoaded(n) || !rsView) return;
    QTreeWidgetItem* last = nullptr;
    try {
        for (rsView->moveFirst(); !rsView->eof(); rsView->moveNext()) {
            QString key = keyPrefix + rsView->text(QStringLiteral("编号"));
            while (key.size() < keyLength) key += QLatin1Char('0');
            if (auto* child = addNode(n, key, rsView->text(QStringLiteral("名称")), icon, tag)) last = child;
        }
    } catch (...) {
    }
    if (last) tvTreeView->scrollToItem(last);
    n->setForeground(0, kLoaded);
}

void fView::NodeClick(QTreeWidgetItem* n) {
    if (!n) return;
    // Without a checkRight callback the click goes on.
    if (reportHost().checkRight && !reportHost().checkRight(QStringLiteral("资料查看"))) return;
    // Override cursors stack, so each one set needs its restore; the catch around the queries lets
    // control reach it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Lvw->setProperty("Tag", n->text(0));
    Lvw->setToolTip(QString());
    // Cleared for every node and set again by the goods branches below; Lvw_DblClick does nothing
    // while it is empty.
    treeTag.clear();

    const QString key = keyOf(n);
    const QString tag = tagOf(n).toString();
    static const QHash<QString, QString> tablesByKey = {
        {"SR", "Users"},       {"YK", "库房资料"},   {"JL", "计量单位"},  {"GH", "供货单位"},
        {"RK", "入库货品"},    {"TB", "调拨货品"},   {"QL", "请领货品"}, {"SH", "损耗货品"}};
    // The argument is evaluated first, so the query opens before doFill runs. The bool is ignored:
    // when opening fails, the previous result is listed again.
    const auto show = [this](bool) { doFill(); };
    try {
        // Keys are tested before tags, so a table or saved query that bears the long name gets the
        // limit query rather than its own rows.
        if (key == QStringLiteral("货号货品数量大于上限货品") || key == QStringLiteral("FY")) {
            show(open(aboveLimitQuery().sql));
        } else if (key == QStringLiteral("货号货品数量小于下限货品") || key == QStringLiteral("JQ")) {
            show(open(belowLimitQuery().sql));
        } else if (key == QStringLiteral("过期货品")) {
            const SqlQuery q = expiredQuery(today());
            show(open(q.sql, q.params));
        } else if (tablesByKey.contains(key)) {
            show(openTable(tablesByKey.value(key)));
        } else if (key == QStringLiteral("ML")) {
            // One result serves twice: its rows become the child nodes on the first click and fill
            // the list on each click.
            if (openTable(QStringLiteral("Prod_Dept")))
                loadCategoryChildren(n, QStringLiteral("K"), 0, 4, QStringLiteral("货品大类"));
            doFill();
        } else if (tag == QStringLiteral("T")) {
            show(openTable(n->text(0)));
        } else if (tag == QStringLiteral("货品大类")) {
            // Category keys are K plus the numbers of the levels: K1 is a top category, K12 a
            // middle one under it, K1203 a small one under that. Cutting them at fixed places
            // needs one character each for the upper two numbers.
            const SqlQuery q = middleCategoryQuery(key.mid(1));
            if (open(q.sql, q.params)) loadCategoryChildren(n, key.left(2), 3, 4, QStringLiteral("货品小类"));
            doFill();
        } else if (tag == QStringLiteral("货品小类")) {
            // For K12 under K1 this gives daLei 1 and zhongLei 2. The children take the prefix K12
            // and are filled up to five characters.
            const QString daLei = keyOf(n->parent()).mid(1), zhongLei = key.mid(2);
            const SqlQuery q = smallCategoryQuery(daLei, zhongLei);
            if (open(q.sql, q.params)) loadCategoryChildren(n, key.left(3), 5, 5, QStringLiteral("小类列表"));
            doFill();
            // A middle category without small ones lists its goods directly: 1 and 2 give the
            // goods prefix 1200.
            if (rsView && rsView->recordCount() == 0) {
                const SqlQuery goods = goodsByPrefixQuery(daLei + zhongLei + QStringLiteral("00"));
                show(open(goods.sql, goods.params));
                treeTag = QStringLiteral("货品资料");
                Lvw->setToolTip(kGoodsHint);
            }
        } else if (tag == QStringLiteral("小类列表")) {
            const QTreeWidgetItem* zhong = n->parent();
            // Joins each level's own part: K1 gives 1, K12 gives 2 and K1203 gives 03, so the
            // goods prefix is 1203. keyOf accepts null, so a missing ancestor adds an empty part.
            const QString prefix = keyOf(zhong ? zhong->parent() : nullptr).mid(1) + keyOf(zhong).mid(2) + key.mid(3);
            const SqlQuery goods = goodsByPrefixQuery(prefix);
            show(open(goods.sql, goods.params));
            treeTag = QStringLiteral("货品资料");
            Lvw->setToolTip(kGoodsHint);
        } else if (tag == QStringLiteral("Q")) {
            // Only a saved query the database lists, by its quoted name.
            if (savedQueries().contains(n->text(0))) show(open(wholeTableQuery(n->text(0)).sql));
            else doFill();
        } else if (tag == QStringLiteral("KC")) {
            const SqlQuery q = warehouseStockQuery(n->text(0));
            show(open(q.sql, q.params));
        } else {
            // The root and the branch headings match no key or tag above and bring the picture
            // back.
            dohelp(0);
        }
    } catch (...) {
    }
    QApplication::restoreOverrideCursor();
}

void fView::Lvw_DblClick() {
    try {
        // Rows react in goods lists alone, where treeTag is set; the first column's text is what
        // identifies the row to openListTarget.
        if (treeTag.isEmpty()) return;
        const QTreeWidgetItem* row = Lvw->currentItem();
        if (!row) return;
        openListTarget(kGoodsTable, kGoodsListHint, row->text(0));
    } catch (...) {
    }
}

void fView::activated() {
    try {
        // lvwActive is shared with other code, so it is set anew on activation, on focus and
        // before the context menu. A table name known to the recordset replaces the node text as
        // the list's Tag; otherwise that text stays.
        lvwActive = Lvw;
        if (rsView && !rsView->tableName().isEmpty()) Lvw->setProperty("Tag", rsView->tableName());
    } catch (...) {
    }
}

// ---- Layout and splitter

void fView::SizeControls(double& x) {
    // x is a reference, so the caller gets the raised value back.
    if (x < 200) x = 200;
    const int inner = tw(height());
    // Each step catches its own errors, so that the later ones still run.
    const auto step = [](auto f) {
        try {
            f();
        } catch (...) {
        }
    };
    step([&] { tvTreeView->resize(px(x), tvTreeView->height()); });
    step([&] { imgSplitter->move(px(x), imgSplitter->y()); });
    step([&] {
        // The list starts 40 twips right of x and ends 100 short of the window's edge: with a
        // width of 9000 and x at 2000 it starts at 2040 and is 6860 wide. A negative width leaves
        // its geometry as it was.
        const int w = tw(width()) - (int(x) + 140);
        if (w >= 0) Lvw->setGeometry(px(x + 40), 0, px(w), Lvw->height());
    });
    // The tree's height comes first, because the grip copies its top and height.
    step([&] {
        // The tree starts 45 twips down: it ends at the window's bottom, not past it.
        tvTreeView->resize(tvTreeView->width(), std::max(0, px(inner) - tvTreeView->y()));
        Lvw->resize(Lvw->width(), px(inner));
        // The grip is 150 twips wide, cut at the window's right edge.
        imgSplitter->setGeometry(imgSplitter->x(), tvTreeView->y(),
                                 std::clamp(width() - imgSplitter->x(), 0, px(150)), tvTreeView->height());
    });
    // Follows the splitter's move because pictureLeft reads its position. Dragging the splitter
    // back to the left does not bring the picture back; dohelp(0) does.
    step([&] {
        // Right of the tree the picture fills the rest; no room, no picture.
        // It never covers the tree: a wider tree moves it right.
        Img->move(std::max(Img->x(), pictureLeft()), 0);
        Img->resize(std::max(0, width() - Img->x()), height());
    });
}

// mouseX counts from the grip's left edge, and the grip stays put during the drag, so the sum is
// the place in the window. The bar is held 500 twips from the sides: in a window 9000 wide, 8700
// becomes 8500 and 100 becomes 500.
void fView::moveSplitterBar(int mouseX) {
    const int pos = tw(imgSplitter->x() + mouseX);
    const int maxPos = tw(width()) - 500;
    picSplitter->move(px(pos < 500 ? 500 : pos > maxPos ? maxPos : pos), picSplitter->y());
}

// During a drag just the grey bar moves; the layout follows once, on release, from the place the
// bar reached. Events still go on to the base class, so watching them does not swallow them.
bool fView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == imgSplitter) {
        if (e->type() == QEvent::MouseButtonPress) {
            picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y(), std::max(1, imgSplitter->width() - px(20)),
                                     std::max(1, imgSplitter->height() - px(20)));
            picSplitter->show();
            picSplitter->raise();
            bMoving = true;
        } else if (e->type() == QEvent::MouseMove && bMoving) {
            moveSplitterBar(int(static_cast<QMouseEvent*>(e)->position().x()));
        } else if (e->type() == QEvent::MouseButtonRelease) {
            double x = tw(picSplitter->x());
            SizeControls(x);
            picSplitter->hide();
            bMoving = false;
        }
    } else if (watched == Lvw->viewport() && e->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            // The list menus act on lvwActive, so this list must be set before the menu opens.
            activated();
            fmenu& menu = fmenu::instance();
            menu.mnuRrush->setEnabled(false);
            menu.MnuPopMenu->popup(QCursor::pos());
        }
    } else if (e->type() == QEvent::FocusIn) {
        activated();
    }
    return QWidget::eventFilter(watched, e);
}

void fView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The tree keeps its width when the window changes size; the list and the picture take up the
    // difference.
    double x = tw(imgSplitter->x());
    SizeControls(x);
}

void fView::openAtOwnSize() {
    // Its own size, within the MDI area it opens in; among maximised windows
    // it opens maximised like them and keeps that size for 还原.
    setRestoredSize(this, QSize(ownWidth(), px(kOwnHeight)));
    // The frame exists once the host has put the view into its area, so toggleDataView calls this
    // after showing the view.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) placeChildWindow(this);
    else resize(restoredSize(this));
}

// ---- The one data view

namespace {
// A QPointer turns null when the closed window is deleted, so nothing has to reset it.
QPointer<fView>& theView() {
    static QPointer<fView> view;
    return view;
}
}  // namespace

fView* dataView() { return theView().data(); }

void toggleDataView(bool on) {
    QPointer<fView>& view = theView();
    if (!on) {
        if (!view) return;
        // Shown in the main window's MDI area, the frame around it closes.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget())) frame->close();
        else view->close();
        return;
    }
    // Noted before the view is created: a view that is already open keeps the size the operator
    // gave it.
    const bool opening = !view;
    if (!view) view = new fView;
    if (reportHost().showChild) reportHost().showChild(view);
    else view->show();
    if (opening) view->openAtOwnSize();
}

}  // namespace jxc
