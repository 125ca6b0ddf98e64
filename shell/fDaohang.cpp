/*
 * Builds the navigation panel from one table of links and turns pointer moves and clicks into
 * highlights, status texts and main window commands. The constructor stacks the group boxes on the
 * same rectangle and fills them in table order, so a position in links_, groups_ or pics_ is also
 * the link's or group's number. Labels, boxes and pictures all report to eventFilter, which finds
 * that number and calls the matching pointAt or click method. hoveredGroup_ and hoveredLink_
 * remember the last target, so further moves over it do no work.
 */
#include "shell/fDaohang.h"

#include "data/Globals.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "shell/ShellHooks.h"
#include "shell/fMain.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace jxc {

namespace {

const QColor kGreen(0x00, 0xC0, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kDarkBlue(0x00, 0x00, 0x80);

// One row of the table. A null command stands for the restore command, which linkCommand takes
// from fMain.
struct Link {
    const char16_t* caption;
    int group;
    const char16_t* command;
    const char16_t* hint;  // empty: the link leaves the status panel alone
};

// The position here is the link's number everywhere: in links_, in the object names from lblFont0
// on and in the two constants below. A row inserted before 数据备份 would put the data path into
// another link's hint unless both constants are moved along. Within a group, this order is also
// the order on screen.
const Link kLinkTable[fDaohang::kLinks] = {
    {u"人事资料", 0, u"mnuZLRenShu", u"增加编辑人事资料"},
    {u"库房货位", 0, u"mnuZLcangKu", u"增加或编辑库房或者货位资料"},
    {u"客户资料", 0, u"mnuKeHu", u"增加或编辑客户资料"},
    {u"供货单位", 0, u"mnuZLdanwei", u"增加或编辑供货单位资料"},
    {u"货品分类", 0, u"mnuZLfenLei", u"货品分类资料"},
    {u"货品名录", 0, u"mnuZLyaoPing", u"货品名录资料"},
    {u"资料视图", 0, u"mnuZLView", u"资料视图,打开按树型列表查看数据的窗口。"},
    {u"采购计划", 1, u"mnuCHjiHua", u"打开制作采购计划单窗口"},
    {u"货品入库", 1, u"mnuCHruKu", u"打开制作货品入库单窗口"},
    {u"采购退货", 1, u"mnuCHTZ", u"打开填写货品入库退货单窗口"},
    {u"货品批销", 3, u"mnuSale1", u"打开货品批销窗口"},
    {u"销售退货", 3, u"mnuCHTZ", u"打开货品销售退货窗口"},
    {u"货品零售", 3, u"mnuSale2", u"打开货品零售方式窗口"},
    {u"货品损耗", 2, u"mnuCHsunHao", u"打开填写货品损耗单窗口"},
    {u"货品调拨", 2, u"mnuCH", u"打开填写货品调拔单窗口"},
    {u"货品盘点", 2, u"mnuKcpd", u"打开填写货品盘点单窗口。"},
    {u"操作员定义", 4, u"mnuCZY", u"增加或设定操作员权限"},
    {u"更改密码", 4, u"mnuSysID", u"更改当前操作员密码"},
    {u"数据备份", 4, u"mnuSysBeiFen", u"备份当前数据:"},  // followed by the data file's path
    {u"数据恢复", 4, nullptr, u"从其它存储器中恢复数据(请慎用该功能！)"},
    {u"月结数据", 4, u"mnuDeleteAll", u"清除所有的单据,供应商及客户的发生金额亦会被初始化为零。"},
    {u"入库统计单", 1, u"mnuTongJiRuKu", u""},
    {u"购进记录查询", 1, u"mnuZLJiLu", u""},
    {u"货品入库表", 1, u"mnuRptRuKu", u""},
    {u"销售统计单", 3, u"mnuSaleShouKuan", u""},
    {u"销售记录查询", 3, u"mnuZLJiLuSale", u""},
    {u"库存货品资料", 3, u"mnuCHkc", u""},
    {u"调拨统计单", 2, u"mnuDiaoBoTongJi", u""},
    {u"货品调拨表", 2, u"mnuRptDiaoBa", u""},
    {u"货品盘点表", 2, u"mnuRptPanDian", u""},
    {u"联机用户", 4, u"mnuNetUser", u""},
    {u"打印设置", 4, u"mnuSysPrintSetup", u""},
    {u"退出系统", 4, u"mnuSysExit", u""},
};

constexpr int kBackupLink = 18;
// Splits the table for both hints and layout: links 0 to 20 write to the status panel, while those
// from 21 on leave it alone and form the bottom rows.
constexpr int kFirstLinkWithoutHint = 21;

const char16_t* const kGroupNames[fDaohang::kGroups] = {u"基本资料", u"采购入库", u"库存管理", u"销售管理", u"系统设置"};
constexpr int kGroupTops[fDaohang::kGroups] = {690, 1665, 2580, 3480, 4395};

// Without a valid background the Window role stays as it was. A given one shows only on widgets
// that fill their own background, hence the setAutoFillBackground calls in the constructor.
void setColours(QWidget* w, const QColor& text, const QColor& background = QColor()) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    if (background.isValid())
        p.setColor(QPalette::Window, background);
    w->setPalette(p);
}

void setUnderline(QWidget* w, bool underline) {
    QFont f = w->font();
    f.setUnderline(underline);
    w->setFont(f);
}

QFont songTi(bool bold) {
    QFont f(chineseFontFamily());
    f.setPointSizeF(10.5);
    f.setBold(bold);
    return f;
}

}  // namespace

fDaohang::fDaohang(fMain* main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("fDaohang"));
    setWindowTitle(QStringLiteral("导航视图"));
    setFixedSize(twipsToPixels(8745), twipsToPixels(5880));

    auto* backdrop = new QWidget(this);
    backdrop->setObjectName(QStringLiteral("Picture1"));
    // 7485 × 6000 twips, ending at the window's inner bottom edge (5880 twips).
    backdrop->setGeometry(rectFromTwips(1200, 120, 7485, 5880 - 120));
    backdrop->setAutoFillBackground(true);
    setColours(backdrop, Qt::black, kGreen);

    for (int i = 0; i < kGroups; ++i) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("pic%1").arg(i));
        box->setGeometry(rectFromTwips(1635, 450, 6675, 5360));
        box->setAutoFillBackground(true);
        box->setPalette(QPalette(palette().color(QPalette::Base)));
        // Without tracking, Qt sends moves only while a button is held down, and eventFilter would
        // never notice plain hovering.
        box->setMouseTracking(true);
        box->installEventFilter(this);
        pics_ << box;

        auto* label = new QLabel(QStringLiteral("\n") + QString::fromUtf16(kGroupNames[i]), this);
        label->setObjectName(QStringLiteral("lblClick%1").arg(i));
        label->setGeometry(rectFromTwips(105, kGroupTops[i], 1200, 600));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setFont(songTi(true));
        label->setAutoFillBackground(true);
        setColours(label, kDarkBlue, Qt::white);
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        groups_ << label;
    }
    // In the design the first group is the marked one.
    setColours(groups_[0], kRed, kGreen);
    setUnderline(groups_[0], true);

    // Pictures: small icons beside the basic-data links, one large picture per other group.
    images_ << nullptr;
    const QString glyphs[] = {QStringLiteral("购"), QStringLiteral("库"), QStringLiteral("销"), QStringLiteral("设")};
    const QColor colours[] = {QColor(0x20, 0x60, 0xC0), QColor(0xD0, 0x70, 0x00), QColor(0x00, 0x90, 0x00),
                              QColor(0x80, 0x40, 0xA0)};
    for (int i = 1; i < kGroups; ++i) {
        auto* img = new QLabel(pics_[i]);
        img->setObjectName(QStringLiteral("Img%1").arg(i));
        img->setGeometry(24, 24, 150, 150);
        img->setPixmap(glyphPicture(glyphs[i - 1], 128, colours[i - 1]));
        img->setAlignment(Qt::AlignCenter);
        img->setMouseTracking(true);
        img->installEventFilter(this);
        images_ << img;
        auto* lines = new QFrame(pics_[i]);
        lines->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        lines->setGeometry(16, 258, pics_[i]->width() - 32, 8);
        auto* line2 = new QFrame(pics_[i]);
        line2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        line2->setGeometry(16, 264, pics_[i]->width() - 32, 8);
    }

    // Links: in their group's box; the basic-data ones in a column beside
    // their icons, elsewhere a column beside the picture and a bottom row.
    int column[kGroups] = {}, bottom[kGroups] = {};
    // column and bottom count the links already placed in each group, so a group's rows can lie
    // scattered through the table and still be packed without gaps.
    for (int j = 0; j < kLinks; ++j) {
        const Link& def = kLinkTable[j];
        QWidget* box = pics_[def.group];
        auto* link = new QLabel(QString::fromUtf16(def.caption), box);
        link->setObjectName(QStringLiteral("lblFont%1").arg(j));
        link->setFont(songTi(false));
        setUnderline(link, def.group != 0);
        setColours(link, kDarkBlue);
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
        link->adjustSize();
        if (def.group == 0) {
            // Rows are 46 pixels apart: the third link gets y = 24 + 2 * 46 = 116. Its text is
            // then centred on the 32 pixel icon, so a label 20 high starts at 122.
            const int y = 24 + column[0]++ * 46;
            auto* icon = new QLabel(box);
            icon->setObjectName(QStringLiteral("ImgZiLiao%1").arg(icons_.size()));
            icon->setGeometry(90, y, 32, 32);
            icon->setPixmap(glyphPicture(QStringLiteral("资"), 32, kGreen));
            icon->setMouseTracking(true);
            icon->installEventFilter(this);
            icons_ << icon;
            link->move(136, y + (32 - link->height()) / 2);
        } else if (j < kFirstLinkWithoutHint) {
            // Group 4 has five links in its column, the others three. At 56 pixels its fifth would
            // start at 34 + 4 * 56 = 258, right on the dividing lines; at 44 it starts at 210.
            const int step = def.group == 4 ? 44 : 56;
            link->move(220, 34 + column[def.group]++ * step);
        } else {
            // Below the dividing lines at 258 and 264; three links land at x = 24, 164 and 304.
            link->move(24 + bottom[def.group]++ * 140, 286);
        }
        links_ << link;
    }
    // The boxes cover one another and the last one created lies on top, so the first group has to
    // be raised to match its marked label.
    pics_[0]->raise();
}

QString fDaohang::linkCommand(int link) {
    if (link < 0 || link >= kLinks)
        return {};
    const char16_t* command = kLinkTable[link].command;
    return command ? QString::fromUtf16(command) : fMain::kRestoreCommand;
}

QString fDaohang::linkHint(int link) {
    if (link < 0 || link >= kLinks)
        return {};
    QString hint = QString::fromUtf16(kLinkTable[link].hint);
    if (link == kBackupLink)
        hint += sDataPath;
    return hint;
}

int fDaohang::linkGroup(int link) { return link >= 0 && link < kLinks ? kLinkTable[link].group : -1; }

void fDaohang::setLinkLook(QLabel* link, const QColor& colour, bool underline) {
    setColours(link, colour);
    setUnderline(link, underline);
}

// Hovering alone switches the visible box. Only the colours change here; the underline stays with
// the group clicked last.
void fDaohang::pointAtGroup(int group) {
    if (group == hoveredGroup_ || group < 0 || group >= kGroups)
        return;
    for (int i = 0; i < kGroups; ++i) {
        if (i == group)
            setColours(groups_[i], kRed, kGreen);
        else
            setColours(groups_[i], kDarkBlue, Qt::white);
    }
    pics_[group]->raise();
    hoveredGroup_ = group;
}

// Moves the underline and the green background but neither raises a box nor touches hoveredGroup_;
// the move that brought the pointer here has already shown the box.
void fDaohang::clickGroup(int group) {
    if (group < 0 || group >= kGroups)
        return;
    for (int i = 0; i < kGroups; ++i) {
        QPalette p = groups_[i]->palette();
        p.setColor(QPalette::Window, i == group ? kGreen : QColor(Qt::white));
        groups_[i]->setPalette(p);
        setUnderline(groups_[i], i == group);
    }
}

// Every other link is reset, not just the previous one, so at most one stays red and underlined.
void fDaohang::pointAtLink(int link) {
    if (link == hoveredLink_ || link < 0 || link >= kLinks)
        return;
    for (int j = 0; j < kLinks; ++j)
        if (j != link)
            setLinkLook(links_[j], kDarkBlue, false);
    setLinkLook(links_[link], kRed, true);
    hoveredLink_ = link;
    if (link < kFirstLinkWithoutHint && pnlStatus)
        pnlStatus->setText(linkHint(link));
}

void fDaohang::pointAtPicture() {
    for (QLabel* link : links_)
        setLinkLook(link, kDarkBlue, false);
    // Forgets the link, otherwise coming back to the same one would be taken for a repeated move
    // and it would stay unmarked.
    hoveredLink_ = -1;
    if (pnlStatus)
        pnlStatus->setText(QStringLiteral("就绪"));
}

void fDaohang::clickLink(int link) {
    if (main_ && link >= 0 && link < kLinks)
        main_->run(linkCommand(link));
}

bool fDaohang::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // Gives the position of the watched object in a list, or -1. images_ holds a null for group 0,
    // which equals no watched object, so its positions still agree with the group numbers.
    const auto indexIn = [watched](const auto& list) {
        for (int i = 0; i < int(list.size()); ++i)
            if (static_cast<QObject*>(list[i]) == watched)
                return i;
        return -1;
    };
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it. The
    // rectangle test therefore lets the user cancel a click by dragging off the label.
    const bool click = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                       static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
    if (const int j = indexIn(links_); j >= 0) {
        if (type == QEvent::MouseMove)
            pointAtLink(j);
        else if (click)
            clickLink(j);
        // The event must end here: a move passed on to the box behind the link would reach
        // pointAtPicture and wipe out the highlight just set.
        return true;
    }
    if (const int i = indexIn(groups_); i >= 0) {
        if (type == QEvent::MouseMove)
            pointAtGroup(i);
        else if (click)
            clickGroup(i);
        return true;
    }
    // Empty box space and the large pictures clear the highlight. The small icons are in neither
    // list, so crossing one leaves the marked link and the status text as they are.
    if (type == QEvent::MouseMove && (indexIn(pics_) >= 0 || indexIn(images_) >= 0))
        pointAtPicture();
    return type == QEvent::MouseMove;  // the small icons keep their moves to themselves
}

}  // namespace jxc
