#include "common/FormScale.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace jxc {
namespace {

// A 400 × 300 window with a label, a frame holding a button-like label, a
// timer and a menu; every control's font is 9 points.
struct Window {
    QWidget w;
    QLabel* label;
    QFrame* frame;
    QLabel* inner;
    QMenu* menu;
    Window() {
        QFont f = w.font();
        f.setPointSizeF(9);
        w.setFont(f);
        w.resize(400, 300);
        label = new QLabel(QStringLiteral("名称"), &w);
        label->setGeometry(15, 30, 150, 20);
        frame = new QFrame(&w);
        frame->setGeometry(100, 100, 200, 100);
        inner = new QLabel(QStringLiteral("规格"), frame);
        inner->setGeometry(10, 20, 50, 25);
        new QTimer(&w);
        menu = new QMenu(&w);
        menu->setGeometry(0, 0, 80, 60);
    }
};

TEST(FormScale, GrowsWindowControlsAndFontsByTheScreenFactors) {
    {
        Window win;
        ResizeForm(&win.w, QSize(1024, 768));  // 1.28 both ways
        EXPECT_EQ(win.w.size(), QSize(512, 384));
        EXPECT_EQ(win.label->geometry(), QRect(19, 38, 192, 26));
        EXPECT_NEAR(win.label->font().pointSizeF(), 11.52, 1e-4);
        // A control inside a frame scales once, relative to the frame.
        EXPECT_EQ(win.inner->geometry(), QRect(13, 26, 64, 32));
        EXPECT_NEAR(win.inner->font().pointSizeF(), 11.52, 1e-4);
        // The window's own font and the menu stay.
        EXPECT_DOUBLE_EQ(win.w.font().pointSizeF(), 9);
        EXPECT_EQ(win.menu->geometry().size(), QSize(80, 60));
    }
    {
        Window win;
        ResizeForm(&win.w, QSize(1280, 1024));  // 1.6 across, 1.7067 down
        EXPECT_EQ(win.w.size(), QSize(640, 512));
        EXPECT_EQ(win.label->geometry(), QRect(24, 51, 240, 34));
        EXPECT_NEAR(win.label->font().pointSizeF(), 14.4, 1e-4);
    }
    {
        Window win;
        ResizeForm(&win.w, QSize(800, 600));
        EXPECT_EQ(win.w.size(), QSize(400, 300));
        EXPECT_EQ(win.label->geometry(), QRect(15, 30, 150, 20));
        EXPECT_DOUBLE_EQ(win.label->font().pointSizeF(), 9);
    }
}

TEST(FormScale, InitFormPlacesTheWindowAt100Twips) {
    Window win;
    win.w.move(300, 200);
    InitForm(&win.w);
    EXPECT_EQ(win.w.pos(), QPoint(7, 7));
    EXPECT_FALSE(IsWinNT());
}

// A window in an MDI area is scaled to the area (where it is shown
// maximised), not to the whole screen; an input box keeps room for its font
// when the screen is wider than high.
TEST(FormScale, AWindowInAnMdiAreaFillsTheAreaAndBoxesHoldTheirFont) {
    QMdiArea area;
    area.resize(1000, 450);
    area.show();
    Window win;
    auto* box = new QLineEdit(&win.w);
    box->setGeometry(20, 200, 100, 19);
    area.addSubWindow(&win.w);
    const QSize shown = area.viewport()->size();
    ResizeForm(&win.w);
    EXPECT_EQ(win.w.size(), QSize(std::lround(400 * shown.width() / 800.0), std::lround(300 * shown.height() / 600.0)));
    EXPECT_NEAR(win.label->font().pointSizeF(), 9 * shown.width() / 800.0, 1e-3);

    Window wide;
    auto* wideBox = new QLineEdit(&wide.w);
    wideBox->setGeometry(20, 200, 100, 19);
    ResizeForm(&wide.w, QSize(1920, 900));  // 2.4 across, 1.5 down
    EXPECT_EQ(wideBox->width(), 240);
    EXPECT_GE(wideBox->height(), QFontMetrics(wideBox->font()).height() + 2);
    EXPECT_GT(wideBox->height(), 29);  // more than 19 × 1.5
}

TEST(FormScale, AWrappedTextThatWouldBeCutTakesASmallerFont) {
    QWidget w;
    auto* hint = new QLabel(QString(40, QChar(0x63D0)), &w);  // 40 wide characters
    hint->setWordWrap(true);
    hint->setGeometry(0, 0, 200, 60);
    QFont f = hint->font();
    f.setPointSizeF(12);
    hint->setFont(f);
    auto* fits = new QLabel(QStringLiteral("提示"), &w);
    fits->setWordWrap(true);
    fits->setGeometry(0, 100, 200, 60);
    fits->setFont(f);
    fitWrappedText(hint);
    fitWrappedText(fits);
    EXPECT_LT(hint->font().pointSizeF(), 12);
    EXPECT_GE(hint->font().pointSizeF(), 7.2);
    EXPECT_LE(QFontMetrics(hint->font()).boundingRect(hint->contentsRect(), Qt::TextWordWrap, hint->text()).height(), 60);
    EXPECT_DOUBLE_EQ(fits->font().pointSizeF(), 12);
}

}  // namespace
}  // namespace jxc
