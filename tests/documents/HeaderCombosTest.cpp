// The editable combo boxes of the document headers worked by keys: a text
// typed (or the proposed warehouse) and then Enter, which presses 确定. A
// code that begins an item is completed to it while typing, and 确定 reduces
// the chosen item to its code (a warehouse) or its name (a partner); any
// other text stays as typed and is never added to the list.
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/issue/IssueWindows.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "picking/fAddToGrd.h"
#include "tests/documents/DocAreaFixture.h"
#include "tests/support/Keys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

using namespace jxc;
using jxc::test::press;
using jxc::test::type;

namespace {

class HeaderCombosTest : public test::DocAreaFixture {
protected:
    void SetUp() override {
        DocAreaFixture::SetUp();
        put("分销客户", {{"编号", "3"}, {"名称", "客户丙"}, {"发生金额", 0.0}});  // a code the box takes
    }
};

struct Case {
    const char* box;
    QString typed;   // empty: the box's proposal is kept
    QString shown;   // the box's text after Enter
};

// In a new document: the box focus, the text typed, Enter.
void expectKeptOnEnter(QComboBox* box, const Case& c, const std::function<void()>& startNew,
                       const std::function<void()>& cancel) {
    SCOPED_TRACE(std::string(c.box) + " '" + c.typed.toStdString() + "'");
    const int items = box->count();
    startNew();
    box->setFocus();
    box->lineEdit()->selectAll();  // what is typed replaces what the box shows
    type(c.typed);
    press(Qt::Key_Return);
    EXPECT_EQ(box->currentText(), c.shown);
    EXPECT_EQ(box->count(), items);
    cancel();
}

TEST_F(HeaderCombosTest, EnterKeepsTheTextOfEveryHeaderCombo) {
    const Case warehouse[] = {{"cboKF", "", "01"}, {"cboKF", "02", "02"}, {"cboKF", "9", "9"}};
    struct Window {
        std::function<DocWindow*(QMdiArea*)> open;
        std::vector<Case> cases;
    };
    std::vector<Case> receipt(std::begin(warehouse), std::end(warehouse));
    receipt.insert(receipt.end(), {{"cboGHS", "2", "供应商乙"}, {"cboGHS", "9", "9"}});
    std::vector<Case> stockReturn(std::begin(warehouse), std::end(warehouse));
    stockReturn.insert(stockReturn.end(), {{"cboGYS", "1", "供应商甲"}, {"cboGYS", "9", "9"}});
    std::vector<Case> transfer(std::begin(warehouse), std::end(warehouse));
    transfer.insert(transfer.end(), {{"cboMuBiao", "02", "02"}, {"cboMuBiao", "9", "9"}});
    const std::vector<Case> issue(std::begin(warehouse), std::end(warehouse));
    const Window windows[] = {
        {[](QMdiArea* a) { return fCHyprk::open(a); }, receipt},
        {[](QMdiArea* a) { return fCHkctz::open(a); }, stockReturn},
        {[](QMdiArea* a) { return fCHypsh::open(a); }, issue},
        {[](QMdiArea* a) { return fCHypql::open(a); }, issue},
        {[](QMdiArea* a) { return fCHkctb::open(a); }, transfer},
        {[](QMdiArea* a) { return fCHkcpd::open(a); }, issue},
    };
    for (const Window& win : windows) {
        DocWindow* w = win.open(&area);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        for (const Case& c : win.cases) {
            auto* box = qobject_cast<QComboBox*>(w->boxes.value(QLatin1String(c.box)));
            ASSERT_NE(box, nullptr) << c.box;
            w->activateWindow();
            expectKeptOnEnter(
                box, c,
                [w] {
                    w->cmdNew_Click();
                    // The return's partner list follows its type.
                    if (w->boxes.contains("cboLeiXing")) w->model().setText("cboLeiXing", kReturnToSupplier);
                },
                [w] {
                    if (fAddToGrd::instance()) fAddToGrd::instance()->hide();
                    w->cmdCancel_Click();
                });
        }
    }
}

TEST_F(HeaderCombosTest, EnterKeepsTheTextOfTheSalesHeaderCombos) {
    fCHSalePX w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const Case cases[] = {{"cboKF", "", "01"},         {"cboKF", "02", "02"},        {"cboKF", "9", "9"},
                          {"cboKeHu", "3", "客户丙"}, {"cboKeHu", "9", "9"}};
    for (const Case& c : cases) {
        auto* box = w.findChild<QComboBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        // 确定 stops at an empty box before it looks at the lines.
        expectKeptOnEnter(
            box, c,
            [&w, box] {
                w.cmdNew->click();
                if (box == w.cboKeHu) w.cboKF->setEditText({});
            },
            [&w] { w.cmdCancel->click(); });
    }
    w.close();
}

}  // namespace
