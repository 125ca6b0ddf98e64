// The date box of the documents: the empty-date marker shows as an empty
// box, keys typed into it or a click start from today, and every other date (one
// before the marker too) shows and stays as it is.
#include "common/DateBox.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace jxc;

namespace {

// An ordinary valid date serves as the marker, so the cases below also try dates close to it, such
// as 2000-01-02, which must stay visible.
const QDate kMarker(2000, 1, 1);

// The window owns both children through Qt's parent link, so the raw pointers need no delete. It
// must be declared first, because the initialisers of the two pointers use its address. The second
// widget accepts focus and so gives Tab somewhere to go.
struct BoxOnScreen {
    QWidget window;
    DateBox* box = new DateBox(&window);
    QWidget* after = new QWidget(&window);
    BoxOnScreen() {
        box->setDisplayFormat("yyyy-MM-dd");
        box->setEmptyDate(kMarker);
        after->setFocusPolicy(Qt::StrongFocus);
        after->move(0, 40);
        window.show();
        box->setFocus();
    }
};

TEST(DateBoxTest, TheMarkerShowsEmptyAndOtherDatesShowAsTheyAre) {
    BoxOnScreen s;
    // Keyboard focus takes effect only in an active window, so the checks wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    EXPECT_EQ(s.box->date(), kMarker) << "a new box holds the marker";
    EXPECT_EQ(s.box->text(), "");
    const struct {
        QDate date;
        const char* shown;
    } cases[] = {{QDate(2024, 4, 5), "2024-04-05"}, {QDate(1999, 5, 5), "1999-05-05"}, {kMarker, ""},
                 {QDate(2000, 1, 2), "2000-01-02"}};
    // One box runs through the cases in turn, so the marker is set over a shown date and a date
    // over the marker.
    for (const auto& c : cases) {
        s.box->setDate(c.date);
        EXPECT_EQ(s.box->date(), c.date) << c.shown;
        EXPECT_EQ(s.box->text(), c.shown);
    }
    s.box->setDate(kMarker);
    QTest::keyClick(s.box, Qt::Key_Tab);  // passing through keeps the marker
    EXPECT_EQ(s.box->date(), kMarker);
    EXPECT_EQ(s.box->text(), "");
}

TEST(DateBoxTest, KeysOrAClickInTheEmptyBoxStartFromToday) {
    // Fixes today at 2026-12-17, so the expected dates don't depend on the day the test runs.
    ScopedTestClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
    const struct {
        const char* what;
        std::function<void(DateBox*)> keys;
        QDate want;
    } cases[] = {
        {"a year, then month and day typed", [](DateBox* b) { QTest::keyClicks(b, "20250305"); }, QDate(2025, 3, 5)},
        {"Up", [](DateBox* b) { QTest::keyClick(b, Qt::Key_Up); }, QDate(2026, 12, 17)},
        {"Up twice: the year steps from today's", [](DateBox* b) {
             // The first press only fills in 2026-12-17; the second steps the year to 2027.
             QTest::keyClick(b, Qt::Key_Up);
             QTest::keyClick(b, Qt::Key_Up);
         }, QDate(2027, 12, 17)},
        {"a click", [](DateBox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, b->height() / 2)); },
         QDate(2026, 12, 17)},
        {"a letter or a dash changes nothing", [](DateBox* b) { QTest::keyClicks(b, "a-"); }, kMarker},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh box for each case starts from the marker again, with nothing left over from
        // earlier keys.
        BoxOnScreen s;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
        c.keys(s.box);
        EXPECT_EQ(s.box->date(), c.want);
        // The ISO form matches the box's yyyy-MM-dd display format; the marker is expected as
        // empty text instead.
        EXPECT_EQ(s.box->text(), c.want == kMarker ? QString() : c.want.toString(Qt::ISODate));
    }
}

}  // namespace
