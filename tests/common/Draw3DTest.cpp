/*
 * Checks the frames drawn around controls at two levels: the list of strokes worked out for a
 * rectangle, and the pixels that end up on an image. A control's rectangle is given in twips and
 * becomes pixel indexes; the strokes are in twips again, 15 to a pixel, so pixel 20 becomes 300.
 * The scale set through InitFx outlasts a single call, so the fixture sets it to 15 before and
 * after each test.
 */
#include "common/Draw3D.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace jxc {
namespace {

const QColor kWhite(255, 255, 255), kShadow(128, 128, 128), kFace(192, 192, 192);

struct Effects : ::testing::Test {
    void SetUp() override { InitFx(15, 15); }
    void TearDown() override { InitFx(15, 15); }
};

// End points are in twips, while the width counts pixels, as the 4 pixel shadow in the drawing
// test shows.
FxStroke line(QColor c, int w, int x1, int y1, int x2, int y2) {
    return {FxStroke::Line, c, w, QPoint(x1, y1), QPoint(x2, y2)};
}
FxStroke box(QColor c, int w, int x1, int y1, int x2, int y2) {
    return {FxStroke::Box, c, w, QPoint(x1, y1), QPoint(x2, y2)};
}

// Order counts, because a later stroke paints over an earlier one. The size check leaves this
// helper on a mismatch, which keeps the loop from indexing past the shorter list.
void expectStrokes(const std::vector<FxStroke>& got, const std::vector<FxStroke>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].color, want[i].color) << i;
        EXPECT_EQ(got[i].width, want[i].width) << i;
        EXPECT_EQ(got[i].from, want[i].from) << i;
        EXPECT_EQ(got[i].to, want[i].to) << i;
    }
}

TEST_F(Effects, ShadowAroundAControlInTwips) {
    // Right and bottom are the last pixels inside: 300 / 15 = 20 and 3000 / 15 = 200 give 20 + 200
    // - 1 = 219. The height of 2000 twips is 133.3 pixels; the started pixel counts, so the bottom
    // is 20 + 134 - 1 = 153.
    const FxRect r = fxControlRect(QRect(300, 300, 3000, 2000), 0);
    EXPECT_EQ(r, (FxRect{20, 20, 219, 153}));
    expectStrokes(fxFrameStrokes(FxStyle::Shadow, 1, r), {
                                                              box(kWhite, 1, 300, 300, 3285, 2295),
                                                              line(kShadow, 4, 3330, 420, 3330, 2295),
                                                              line(kShadow, 4, 420, 2340, 3330, 2340),
                                                          });
    // On a 120 dpi screen (12 twips a pixel) the effects still step 15 twips.
    InitFx(12, 12);
    // The 12 is raised to 15, so the right shadow stays three steps of 15 beyond the edge at 3285.
    EXPECT_EQ(fxPixelX(), 15);
    EXPECT_EQ(fxFrameStrokes(FxStyle::Shadow, 1, r)[1].from.x(), 3285 + 45);
}

TEST_F(Effects, RingsBoxesAndUnknownStyles) {
    const FxRect r{10, 10, 20, 20};
    // Width 2 gives two rings, the second one pixel further out: 150 to 300, then 135 to 315. The
    // shadow lines end one step beyond the corner, at 315 and 330.
    expectStrokes(fxFrameStrokes(FxStyle::Raised, 2, r), {
                                                             line(kWhite, 1, 150, 150, 150, 300),
                                                             line(kWhite, 1, 150, 150, 300, 150),
                                                             line(kShadow, 1, 300, 150, 300, 315),
                                                             line(kShadow, 1, 150, 300, 315, 300),
                                                             line(kWhite, 1, 135, 135, 135, 315),
                                                             line(kWhite, 1, 135, 135, 315, 135),
                                                             line(kShadow, 1, 315, 135, 315, 330),
                                                             line(kShadow, 1, 135, 315, 330, 315),
                                                         });
    expectStrokes(fxFrameStrokes(FxStyle::Face, 3, r), {
                                                           box(kFace, 1, 150, 150, 300, 300),
                                                           box(kFace, 1, 135, 135, 315, 315),
                                                           box(kFace, 1, 120, 120, 330, 330),
                                                       });
    // Etched, width 2: f = 0, e = 1.
    expectStrokes(fxFrameStrokes(FxStyle::EtchedSunken, 2, r), {
                                                                   box(kShadow, 2, 150, 150, 345, 345),
                                                                   box(kWhite, 2, 135, 135, 330, 330),
                                                               });
    // A style number outside the known ones gives no strokes, whether above or below the range.
    EXPECT_TRUE(fxFrameStrokes(7, 1, r).empty());
    EXPECT_TRUE(fxFrameStrokes(-1, 1, r).empty());
}

TEST_F(Effects, DrawsOntoTheSurfaceAndLeavesThePainterAsItWas) {
    QImage image(320, 240, QImage::Format_RGB32);
    // This blue is none of the effect colours, so a pixel that still has it was not painted.
    const QColor back(0, 0, 200);
    image.fill(back);
    QWidget surface;
    QWidget control(&surface);
    // In pixels this is the rectangle of the twips test, 20 to 219 across and 20 to 153 down. The
    // widgets are never shown; they only supply geometry, and the painter draws on the image.
    control.setGeometry(20, 20, 200, 134);
    QWidget field(&surface);
    field.setGeometry(50, 190, 100, 20);

    QPainter p(&image);
    const QPen pen(Qt::red, 3);
    p.setPen(pen);
    p.setBrush(Qt::green);
    Draw3D(p, &control, 0, FxStyle::Shadow, 1);
    Draw3D(p, &field, 0, FxStyle::SunkenField, 1);
    // The unknown style is drawn last, so the pen, brush and pixel checks also cover a call that
    // draws nothing.
    Draw3D(p, &control, 0, 7, 1);
    EXPECT_EQ(p.pen(), pen);
    EXPECT_EQ(p.brush().color(), QColor(Qt::green));
    p.end();

    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    EXPECT_EQ(at(20, 20), kWhite);     // box corners
    EXPECT_EQ(at(219, 153), kWhite);
    EXPECT_EQ(at(100, 100), back);     // inside untouched
    // A 4 pixel line about x = 222 covers 220 to 223, so 221 is shadow and 224 is background.
    EXPECT_EQ(at(221, 100), kShadow);  // right shadow, 4 pixels wide about x = 222
    EXPECT_EQ(at(224, 100), back);
    EXPECT_EQ(at(221, 20), back);      // starts 8 pixels below the top
    EXPECT_EQ(at(100, 155), kShadow);  // bottom shadow about y = 156
    // The field spans x = 50 to 149, so its two rings lie at 49 and 48 on the left and at 150 and
    // 151 on the right.
    EXPECT_EQ(at(49, 200), QColor(Qt::black));  // sunken field: black, dark grey, light grey, white
    EXPECT_EQ(at(48, 200), kShadow);
    EXPECT_EQ(at(150, 200), kFace);
    EXPECT_EQ(at(151, 200), kWhite);
}

}  // namespace
}  // namespace jxc
