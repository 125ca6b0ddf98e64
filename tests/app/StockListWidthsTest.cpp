// The stock lists as a shop opens them: 库存货品资料 → 列表 → 是, and
// 货品库存表 → 库存明细, with a goods of a 20-character name, a 30-character
// 规格 and a 16-character maker in stock. Every column holds its texts
// before 名称 takes the width left over; a list too narrow for all of them
// cuts only its widest texts, which then show whole in their tooltips. On a
// screen 1920 pixels wide nothing is cut. CTest runs this on the default
// screen and on 1280 × 800 and 1920 × 1080.
#include "app/Wiring.h"
#include "common/fPView.h"
#include "data/Globals.h"
#include "masterdata/MasterWindows.h"
#include "masterdata/fCHKc.h"
#include "reports/fRptKuCun.h"
#include "shell/fMain.h"
#include "tests/app/NewUserStart.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/StockRows.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

const QString kName = QStringLiteral("头孢克肟分散片儿童型复方缓释颗粒冲剂特装");      // 20 characters
const QString kSpec = QStringLiteral("50mg*6片*2板/盒(铝塑泡罩)儿童专用型附赠小量杯包装");  // 30 characters
const QString kMaker = QStringLiteral("江澄岭海洋生物制药股份有限公司厂");                // 16 characters

// A column of the list: its caption, the width its widest text needs, and that text.
struct Need {
    QString caption, widest;
    int width = 0;
    int captionWidth = 0;
};

std::vector<Need> needs(const QTreeWidget* list) {
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const QFontMetrics cell(list->font()), head(list->header()->font());
    std::vector<Need> out;
    for (int c = 0; c < list->columnCount(); ++c) {
        Need n;
        n.caption = list->headerItem()->text(c);
        n.width = n.captionWidth = head.horizontalAdvance(n.caption) +
                                   2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QString t = list->topLevelItem(r)->text(c);
            if (cell.horizontalAdvance(t) + margins > n.width) {
                n.width = cell.horizontalAdvance(t) + margins;
                n.widest = t;
            }
        }
        out.push_back(n);
    }
    return out;
}

// The tooltip shown when pointing at the long goods' cell in a column.
QString tooltipAt(QTreeWidget* list, int column) {
    QTreeWidgetItem* item = nullptr;
    for (int r = 0; r < list->topLevelItemCount() && !item; ++r)
        if (list->topLevelItem(r)->text(2) == kName) item = list->topLevelItem(r);
    if (!item) return QStringLiteral("(no row of the long goods)");
    list->scrollToItem(item);
    const QRect cell = list->visualItemRect(item);
    const QPoint at(list->header()->sectionViewportPosition(column) + 5, cell.center().y());
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The list as it was filled: every text whole when the room holds them all
// (always at 1920 pixels); else the list fits the room unless even its
// captions overfill it, its widest texts cut to one width (a caption wider
// than that keeps its own), and each cut text of the long goods shows
// whole in its tooltip.
void expectShared(QTreeWidget* list, const QString& which) {
    SCOPED_TRACE(which.toStdString());
    ASSERT_GT(list->topLevelItemCount(), 0);
    const int room = list->viewport()->width();
    const std::vector<Need> need = needs(list);
    int needed = 0, used = 0, captions = 0;
    for (int c = 0; c < int(need.size()); ++c) {
        needed += need[size_t(c)].width;
        captions += need[size_t(c)].captionWidth;
        used += list->columnWidth(c);
    }
    if (QGuiApplication::primaryScreen()->geometry().width() >= 1920)
        EXPECT_LE(needed, room) << "the list holds every text at 1920 pixels";
    if (needed > room && captions < room) EXPECT_LE(used, room) << "no sideways scrolling";
    std::vector<int> cut;
    int cutWidth = room, wholeWidest = 0;
    for (int c = 0; c < int(need.size()); ++c) {
        const Need& n = need[size_t(c)];
        if (list->columnWidth(c) >= n.width) {
            if (n.width > n.captionWidth) wholeWidest = std::max(wholeWidest, n.width);  // held by its texts
            continue;
        }
        EXPECT_GT(needed, room) << n.caption.toStdString() << " cuts \"" << n.widest.toStdString() << "\" though all fit";
        cut.push_back(c);
        cutWidth = std::min(cutWidth, list->columnWidth(c));
        if (n.widest == kName || n.widest == kSpec || n.widest == kMaker)
            EXPECT_EQ(tooltipAt(list, c).toStdString(), n.widest.toStdString()) << n.caption.toStdString();
    }
    for (int c : cut)
        EXPECT_LE(list->columnWidth(c), std::max(cutWidth + 1, need[size_t(c)].captionWidth + 6))
            << need[size_t(c)].caption.toStdString() << " cut to another width";
    if (!cut.empty()) EXPECT_LE(wholeWidest, cutWidth + 1) << "a wider text left whole while others are cut";
}

TEST(StockListWidths, EveryColumnHoldsItsTextsBeforeNameTakesTheRest) {
    test::NewUserFiles files;
    test::ScriptedPrompter prompts;
    installProgramHooks();
    auto* main = new fMain;
    ASSERT_TRUE(test::loadAndLogIn(*main));
    test::insertRow("库房资料", {{"编号", "01"}, {"名称", "药库"}});
    const struct {
        const char *code, *batch;
        QString name, spec, maker;
    } goods[] = {{"10010002", "BY2412-0015", kName, kSpec, kMaker},
                 {"10010502", "B2402001", QStringLiteral("阿莫西林胶囊"), QStringLiteral("0.25g×24粒/盒"),
                  QStringLiteral("石药集团")}};
    for (const auto& g : goods) {
        test::insertRow("货品名录", {{"编号", g.code}, {"名称", g.name}, {"规格", g.spec}, {"生产企业", g.maker},
                                     {"整量单位", "盒"}, {"散量单位", "盒"}, {"整散比", 1.0}});
        test::addStock("01", g.code, g.batch, 1234.5,
                       {{"名称", g.name}, {"规格", g.spec}, {"生产企业", g.maker}, {"单位", "盒"},
                        {"产地", "山东淄博"}, {"进货日期", "2026-12-01 00:00:00"}, {"效期", "2028-12-31 00:00:00"},
                        {"进价", 12.345}, {"售价", 15.5}, {"零售价", 18.25}, {"批文", "国药准字H13023964"}});
    }
    QTreeWidget* list = fPView::instance().Lvw;

    main->run(QStringLiteral("mnuCHkc"));
    QApplication::processEvents();
    auto* rows = qobject_cast<fCHKc*>(masterWindow(QStringLiteral("fCHKc")));
    ASSERT_NE(rows, nullptr);
    prompts.answer(Answer::Yes);  // 以库存货值明细列表形式列表
    rows->cmdList->click();
    QApplication::processEvents();
    expectShared(list, QStringLiteral("库存货品明细表"));

    fRptKuCun* report = showRptKuCun();
    ASSERT_NE(report, nullptr);
    report->cmdKC->click();
    QApplication::processEvents();
    expectShared(list, QStringLiteral("库存明细"));
    report->close();

    prompts.answer(Answer::Yes);  // 退出系统吗
    main->close();
    delete main;
    releaseConnection();
}

}  // namespace
