// The purchase plan, stock return, loss and requisition windows opened as a
// user opens them (offscreen), rendered to PNG and compared with their layout
// tables; the return's type box, the plan's 删除 and its warehouse question
// for the pick dialog, and a locate from the list refused while adding
// and a missing listed number told once.
#include "common/ListRegistry.h"
#include "data/Hooks.h"
#include "data/SettingKeys.h"
#include "documents/issue/FamilyDocMenus.h"
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHcgjh.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "masterdata/DataNavigator.h"
#include "picking/PickDialogs.h"
#include "picking/fAddToGrd.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "tests/documents/BatchDocFixture.h"
#include "tests/support/DragBorder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace jxc;

namespace {

// Drives the purchase plan, return, loss and requisition windows through their own handlers and
// widgets, then checks the widgets, the scripted prompts and the database. The windows are reached
// through instance(), so one left over from a test would still be there for the next; TearDown
// therefore removes whatever is open.
class FamilyWindowsTest : public test::BatchDocFixture {
protected:
    void SetUp() override {
        // The base goes first, because the lines below open a recordset on g_db and insert rows
        // through it.
        BatchDocFixture::SetUp();
        g_rsAutoNum = Recordset::openTable(g_db, "AutoNum");
        exec("INSERT INTO 供货单位 (编号, 名称) VALUES ('1', '岚溪医药')");
        // One supplier against two customers: the differing row counts let
        // ReturnTypeChoosesTheParty tell which table filled the party box.
        exec("INSERT INTO 分销客户 (编号, 名称) VALUES ('7', '某药店'), ('8', '某诊所')");
        installPickDialogs([this] { return &mainWindow; });
    }
    void TearDown() override {
        // The dialog goes before the hook and the windows. The callback given to
        // installPickDialogs captures this fixture, so neither may outlive it.
        if (fAddToGrd::instance()) delete fAddToGrd::instance();
        hookShowPickDialog = nullptr;
        for (DocWindow* w : std::initializer_list<DocWindow*>{fCHcgjh::instance(), fCHkctz::instance(),
                                                               fCHypsh::instance(), fCHypql::instance()})
            if (w) {
                // A test that stopped at a failed ASSERT can leave its window adding or editing;
                // it is put back to the browse state before it is deleted.
                w->model().setMode(DocMode::Browse);
                delete w;
            }
        // Targets registered by one test, as the locate test does, must not carry over into the
        // next.
        clearListTargets();
        BatchDocFixture::TearDown();
    }
    // Renders the window and compares it with its layout table.
    void compare(FamilyDocWindow* w) {
        // Geometry is read once the window is exposed. A failed ASSERT in this helper returns from
        // the helper alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        // JXC_SHOT_DIR keeps the pictures after the run; when it is unset they go to the test's
        // own directory. Each file takes its window's objectName.
        const QString shots = qEnvironmentVariable("JXC_SHOT_DIR", dir.path());
        EXPECT_TRUE(shot.save(QDir(shots).filePath(w->objectName() + ".png")));
        const QSize screen = w->screen()->geometry().size();
        // Layout tables are in twips for an 800 × 600 screen, and each axis has its own factor. On
        // 1024 × 768 both are 1.28, so a left of 1500 twips (100 px) is expected at 128, give or
        // take 2 px for rounding.
        const double fx = screen.width() / 800.0, fy = screen.height() / 600.0;
        for (const DocLayoutItem& it : w->layoutTable()) {
            const QString name = QString::fromLatin1(it.name);
            SCOPED_TRACE(name.toStdString());
            QWidget* c = w->findChild<QWidget*>(name);
            ASSERT_NE(c, nullptr);
            const QRect want = rectFromTwips(it.left, it.top, it.width, it.height);
            const QRect got = c->geometry();
            EXPECT_NEAR(got.x(), want.x() * fx, 2);
            EXPECT_NEAR(got.y(), want.y() * fy, 2);
            EXPECT_NEAR(got.width(), want.width() * fx, 2);
            EXPECT_NEAR(got.height(), want.height() * fy, 2);
            if (it.labelWidth > 0) {
                const QWidget* label = w->labels.value(name);
                ASSERT_TRUE(label);
                // QRect::right() is left + width − 1, the label's last pixel column, so a label
                // that ends right where its box begins passes.
                EXPECT_LE(label->geometry().right(), got.left());
            }
        }
    }
    template <typename W>
    W* openWindow() {
        // EXPECT and not ASSERT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value. A null window is passed on, so the caller has to check it before use.
        W* w = W::open(nullptr);
        EXPECT_TRUE(w);
        return w;
    }

    // Handed to the pick dialogs by the callback in SetUp. As a member it lives until after
    // TearDown, which deletes the dialog first.
    QWidget mainWindow;
};

TEST_F(FamilyWindowsTest, EachWindowOpensRendersAndMatchesItsLayoutTable) {
    struct Case {
        std::function<FamilyDocWindow*()> open;
        // An empty warehouseLabel stands for a window that has no cboKF at all, as the check below
        // reads it.
        QString caption, title, warehouseLabel, thirdLabel;
        int liveDelete;  // the delete command live in the browse state
    } cases[] = {
        {[this] { return openWindow<fCHcgjh>(); }, "采购计划", " 采 购 计 划 单 ", "", "采购员:", int(DocCommand::Delete)},
        {[this] { return openWindow<fCHkctz>(); }, "库存退货", " 库 存 退 货 单 ", "库房", "监督(退货):",
         int(DocCommand::ChongXiao)},
        {[this] { return openWindow<fCHypsh>(); }, "货品损耗", " 货 品 报 损 单 ", "损耗库房", "审 核:",
         int(DocCommand::ChongXiao)},
        {[this] { return openWindow<fCHypql>(); }, "货品请领", " 货 品 请 领 单 ", "请领库房", "请领人:",
         int(DocCommand::ChongXiao)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        FamilyDocWindow* w = c.open();
        ASSERT_TRUE(w);
        // A stored document, so that the browse state has rows.
        w->cmdNew_Click();
        EXPECT_EQ(w->dtpDate->text(), "") << "a new document's date box is empty";
        // Set for every kind alike, the plan included, although its case expects no warehouse box.
        w->model().setText("cboKF", "01");
        // The type comes before the party, because choosing a new type empties the party box.
        w->model().setText("cboLeiXing", kReturnFromCustomer);
        if (w->partyBox) w->partyBox->setEditText("某药店");
        typeLine(w->model(), 1, "A1000001", "支", "1", "B1");
        // 确定 stops once at each signature box, then saves.
        for (int press = 0; press < 4 && w->model().mode() == DocMode::Adding; ++press) w->cmdNew_Click();
        // The loop above is bounded at four presses, so a window that keeps refusing ends here
        // with its prompts shown instead of hanging the run.
        ASSERT_EQ(w->model().mode(), DocMode::Browse) << p.messages().join('\n').toStdString();
        // No name was typed in this test; the box was filled in on the way to the save.
        EXPECT_EQ(w->model().text("txtYaoPingKaiJi"), "admin");
        EXPECT_EQ(w->dtpDate->date(), today()) << "an untouched date is saved as today";
        EXPECT_EQ(w->dtpDate->text(), today().toString(Qt::ISODate));
        // Reads the first row of the header table, which has to be the document just saved. The
        // date is stored with a midnight time part, which the box does not show.
        EXPECT_EQ(g_db->scalar("SELECT 日期 FROM " + w->model().config().headerTable).toString(),
                  today().toString(Qt::ISODate) + " 00:00:00");
        w->show();
        compare(w);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->lblTitle[0]->text(), c.title);
        EXPECT_EQ(w->cboKF ? w->labels.value("cboKF")->text() : QString(), c.warehouseLabel);
        bool third = false;
        // Looked up by its text, since the cases do not say which control the label belongs to.
        for (QLabel* l : w->labels) third = third || l->text() == c.thirdLabel;
        EXPECT_TRUE(third);
        EXPECT_TRUE(w->cmd[size_t(c.liveDelete)]->isEnabled());
        // Exactly one of the two commands may be live: where Delete is, ChongXiao must be dead,
        // and the other way round.
        const int dead = c.liveDelete == int(DocCommand::Delete) ? int(DocCommand::ChongXiao) : int(DocCommand::Delete);
        EXPECT_FALSE(w->cmd[size_t(dead)]->isEnabled());
        EXPECT_EQ(w->model().danHao(), w->Dta->recordset()->text("单号")) << "the stored document is shown";
        w->close();
    }
}

// 新增 clears the grid, which takes the saved widths again: 规格 saved at
// 2400 design twips (160 px on the 800 × 600 screen) comes back from a drag,
// scaled for this screen, and a column saved at 30 twips is hidden.
TEST_F(FamilyWindowsTest, AClearedGridTakesBackTheSavedWidths) {
    fCHypsh* w = openWindow<fCHypsh>();
    ASSERT_TRUE(w);
    w->show();
    auto columnOf = [w](const QString& caption) {
        // Starts at column 1, which leaves 0 free to mean "not found"; the ASSERT_GT checks below
        // rely on that. Spaces are dropped because captions may be spaced out.
        for (int c = 1; c < w->grid()->cols(); ++c)
            if (w->grid()->textMatrix(0, c).remove(' ') == caption) return c;
        return 0;
    };
    const int spec = columnOf("规格"), sum = columnOf("售价合计");
    ASSERT_GT(spec, 0);
    ASSERT_GT(sum, 0);
    // Written after the window was opened, so the widths can reach the grid only if 新增 reads the
    // settings again.
    SaveSetting(kAppName, "SunHao", QString("Col%1").arg(spec), "2400");
    SaveSetting(kAppName, "SunHao", QString("Col%1").arg(sum), "30");
    // Stands for the drag: 40 px is far from the expected width, so a grid that kept it would
    // fail.
    w->mfG->setColumnWidth(spec, 40);
    w->cmdNew_Click();
    ASSERT_EQ(w->model().mode(), DocMode::Adding);
    const double fx = w->screen()->geometry().width() / 800.0;
    // 2400 twips at 15 to the pixel is 160 px; on a screen 1024 wide that becomes 204.8, and the
    // tolerance covers rounding to whole pixels.
    EXPECT_NEAR(w->mfG->columnWidth(spec), 160 * fx, 1.5);
    EXPECT_TRUE(w->mfG->isColumnHidden(sum) || w->mfG->columnWidth(sum) == 0);
}

// A document saved while its grid is scrolled to the right, and a new one,
// show the grid from its first column (序号, 编码). A last column the
// operator made 2000 design twips wide keeps the grid wider than its view.
TEST_F(FamilyWindowsTest, ASavedOrNewDocumentShowsItsFirstColumn) {
    fCHypsh* w = openWindow<fCHypsh>();
    ASSERT_TRUE(w);
    w->show();
    const int last = w->grid()->cols() - 1;
    // 30000 twips is 2000 px at 15 to the pixel, wider than the whole 800 px design screen, so
    // there is something to scroll.
    SaveSetting(kAppName, "SunHao", QString("Col%1").arg(last), "30000");
    QScrollBar* across = w->mfG->horizontalScrollBar();
    const auto scrolledRight = [&] {
        across->setValue(across->maximum());
        // Without this check a grid that cannot scroll would pass the tests for 0 below without
        // proving anything.
        ASSERT_GT(across->value(), 0) << "the grid is as wide as its view";
    };
    w->cmdNew_Click();
    w->model().setText("cboKF", "01");
    typeLine(w->model(), 1, "A1000001", "支", "1", "B1");
    scrolledRight();
    for (int press = 0; press < 4 && w->model().mode() == DocMode::Adding; ++press) w->cmdNew_Click();
    ASSERT_EQ(w->model().mode(), DocMode::Browse) << p.messages().join('\n').toStdString();
    EXPECT_EQ(across->value(), 0) << "saved";
    EXPECT_EQ(w->mfG->columnViewportPosition(0), 0);
    // The save has already brought the grid back to 0, so it is scrolled again to make 新增 do its
    // own reset.
    scrolledRight();
    w->cmdNew_Click();
    EXPECT_EQ(across->value(), 0) << "new";
    w->cmdCancel_Click();
}

// A border dragged while a line is typed: the column takes the width, the
// current cell stays, and the name editor sits over its cell's new place.
TEST_F(FamilyWindowsTest, ADragWhileTypingKeepsTheCellAndItsEditor) {
    fCHypsh* w = openWindow<fCHypsh>();
    ASSERT_TRUE(w);
    w->show();
    w->cmdNew_Click();
    w->mfG->setCurrentCell(1, 2);
    ASSERT_TRUE(w->txtMingCheng->isVisible());
    // Column 1 lies left of the edited cell in column 2, so widening it by 40 px moves that cell
    // without resizing it, and the editor has to follow.
    const int wider = w->mfG->columnWidth(1) + 40;
    test::dragBorder(w->mfG, 1, wider);
    EXPECT_EQ(w->mfG->columnWidth(1), wider);
    EXPECT_EQ(w->grid()->row(), 1);
    EXPECT_EQ(w->grid()->col(), 2);
    ASSERT_TRUE(w->txtMingCheng->isVisible());
    const QRect cell = w->mfG->visualRect(w->mfG->model()->index(1, 2));
    // visualRect is in viewport coordinates while the editor is placed in the window, so the
    // corner is mapped to the window before comparing.
    EXPECT_EQ(w->txtMingCheng->x(), w->mfG->viewport()->mapTo(w, cell.topLeft()).x());
    w->cmdCancel_Click();
}

TEST_F(FamilyWindowsTest, ReturnTypeChoosesTheParty) {
    fCHkctz* w = openWindow<fCHkctz>();
    w->show();
    EXPECT_EQ(w->cboGYS->count(), 0) << "the party list is not filled at load";
    EXPECT_EQ(w->cboLeiXing->toolTip(), "类型为‘入库退货’则库存减少，‘销售退货’则库存增加。");
    EXPECT_FALSE(w->cboLeiXing->isEditable()) << "typed characters change nothing";
    w->cmdNew_Click();
    w->cboLeiXing->setCurrentText(kReturnToSupplier);
    EXPECT_EQ(w->lblGYS->text(), "供货商");
    EXPECT_EQ(w->cboGYS->count(), 1);
    EXPECT_EQ(w->cboGYS->itemText(0), "1—岚溪医药");
    // Fills the party, so that the empty text after the next change of type means something.
    w->cboGYS->setEditText("岚溪医药");
    w->cboLeiXing->setCurrentText(kReturnFromCustomer);
    EXPECT_EQ(w->lblGYS->text(), "客户");
    EXPECT_EQ(w->cboGYS->count(), 2);
    EXPECT_EQ(w->cboGYS->currentText(), "") << "a new type empties the party";

    // Saved, then edited: the type box is disabled and keeps the stored type.
    w->cboKF->setEditText("01");
    w->cboGYS->setEditText("某药店");
    typeLine(w->model(), 1, "A1000001", "盒", "1", "B1");
    // Saved through the model directly, which skips the stops 确定 makes at the signature boxes.
    ASSERT_TRUE(w->model().SaveDoc(false));
    w->cmdAll_Click();
    w->cmdEdit_Click();
    EXPECT_FALSE(w->cboLeiXing->isEnabled());
    EXPECT_TRUE(w->cboGYS->isEnabled());
    EXPECT_EQ(w->cboLeiXing->currentText(), kReturnFromCustomer);
    w->model().setMode(DocMode::Browse);
}

TEST_F(FamilyWindowsTest, PlanDeleteAsksWithNoAsDefaultAndDeletesHeaderAndLines) {
    fCHcgjh* w = openWindow<fCHcgjh>();
    w->cmdNew_Click();
    typeLine(w->model(), 1, "A1000001", {}, "2");
    ASSERT_TRUE(w->model().SaveDoc(false));
    const QString no = w->model().danHao();
    w->cmdAll_Click();
    ASSERT_TRUE(w->cmd[size_t(DocCommand::Delete)]->isEnabled());
    p.clear();
    // Answers are queued before the click, because the question is asked and answered inside the
    // handler.
    p.answer(Answer::No);
    w->cmdDelete_Click();
    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.last().text, "删除该单将不会影响现有库存数。是否真的删除 '\"" + no + "'");
    EXPECT_EQ(p.last().defaultButton, 2);
    EXPECT_EQ(p.last().icon, Icon::Exclamation);
    // After No the header must still be there; it is also the table's only row, so the counts of 0
    // further down speak for this document.
    EXPECT_EQ(count("采购计划"), 1);
    p.answer(Answer::Yes);
    w->cmdDelete_Click();
    EXPECT_EQ(count("采购计划"), 0);
    EXPECT_EQ(count("采购货品"), 0);
    EXPECT_TRUE(w->cmd[size_t(DocCommand::New)]->isEnabled());
    EXPECT_FALSE(w->cmd[size_t(DocCommand::Delete)]->isEnabled()) << "nothing left to delete";
}

TEST_F(FamilyWindowsTest, PlanPickDialogAsksForTheWarehouse) {
    fCHcgjh* w = openWindow<fCHcgjh>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->cmdNew_Click();
    w->mfG->setCurrentCell(1, 1);
    ASSERT_TRUE(w->txtBianMa->isVisible());
    // Queued before the key press: the plus key in the code box raises the warehouse question and
    // opens the dialog within the one keyClick.
    p.answerText("02");
    QTest::keyClick(w->txtBianMa, Qt::Key_Plus);
    EXPECT_EQ(p.last().kind, test::ScriptedPrompter::Kind::Input);
    EXPECT_EQ(p.last().text, "输入在哪个库房检索货品的库存数:");
    ASSERT_TRUE(fAddToGrd::instance());
    EXPECT_EQ(fAddToGrd::instance()->sKF, "02");
    fAddToGrd::hideDialog();
    w->model().setMode(DocMode::Browse);
}

TEST_F(FamilyWindowsTest, LocatingFromTheListWhileAddingIsRefused) {
    installPlanReturnAndIssueWindows([] { return nullptr; }, {});
    fCHypsh* w = openWindow<fCHypsh>();
    w->cmdNew_Click();
    w->model().setText("cboKF", "01");
    typeLine(w->model(), 1, "A1000001", "支", "1", "B1");
    ASSERT_TRUE(w->model().SaveDoc(false));
    const QString stored = w->model().danHao();
    w->cmdAll_Click();
    w->cmdNew_Click();
    // Quantity 3 and batch B2 differ from the stored line's 1 and B1, so the cell check below
    // shows which document is in the grid.
    typeLine(w->model(), 1, "A1000001", "支", "3", "B2");
    const QString typing = w->model().danHao();
    p.clear();
    // True although the locate is refused: the result says that a target took the request, not
    // that the document was found. The unknown number below returns true as well.
    EXPECT_TRUE(openListTarget("库存损耗", kDocumentListHint, stored));
    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.last().text, FamilyDocWindow::kLocateRefused);
    EXPECT_EQ(w->model().mode(), DocMode::Adding);
    EXPECT_EQ(w->model().danHao(), typing) << "the typed document stays";
    EXPECT_EQ(w->model().cell(1, 5), "3");
    // In the browse state the same double-click locates the document.
    w->cmdCancel_Click();
    p.clear();
    EXPECT_TRUE(openListTarget("库存损耗", kDocumentListHint, stored));
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(w->model().danHao(), stored);
    // A number the window does not find: the list window's warning alone,
    // not the locate button's as well; the document shown stays.
    EXPECT_TRUE(openListTarget("库存损耗", kDocumentListHint, "SH999"));
    // Comparing the whole list makes a second warning fail too. The prompts were cleared before
    // the successful locate, which added none, so this one comes from the unknown number.
    EXPECT_EQ(p.messages(), QStringList{"没有找到单号'SH999'"});
    EXPECT_EQ(w->model().danHao(), stored);
}

}  // namespace
