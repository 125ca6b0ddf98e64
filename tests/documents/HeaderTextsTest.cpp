// The header boxes of the document windows and the sales window hold texts
// longer than they show: a partner's name, the signatures and the remark.
// Whenever a stored document is shown (after a save, moving through the
// documents, 定位 and 取消), each box shows its text from the first
// character, though the remark was typed at its end just before. CTest runs
// this on the default screen, on 1280 × 800 and on 1920 × 1080.
#include "data/Fillers.h"
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHcgjh.h"
#include "documents/purchasing/fCHkctz.h"
#include "documents/purchasing/fCHyprk.h"
#include "documents/sales/fCHSalePX.h"
#include "documents/warehouse/WarehouseWindows.h"
#include "masterdata/DataNavigator.h"
#include "tests/documents/DocAreaFixture.h"
#include "tests/support/BoxTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest/QTest>

using namespace jxc;
using jxc::test::typeAtEnd;

namespace {

const QString kParty = QStringLiteral("青川明华制药集团安和药业有限公司第二分公司");
const QString kSigner = QStringLiteral("欧阳明华（代签：司马长风）");
const QString kRemark = QStringLiteral("本单货品随车附检验报告及冷链温度记录，到货后请当日验收并回传签收联");

// The text part of a header box: a line edit, or an editable combo's.
QLineEdit* textPart(QWidget* box) {
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

// Each box shows its text from the first character.
void expectFromStart(const QList<QWidget*>& boxes, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_FALSE(boxes.isEmpty());
    for (QWidget* w : boxes) {
        QLineEdit* box = textPart(w);
        ASSERT_NE(box, nullptr) << w->objectName().toStdString();
        test::expectShownFromStart(box, w);
    }
}

// 确定 may stop at a signature box with the operator's name in it, selected
// for confirming: the signer's long name is put in its place.
void signAgain(DocModel& m, const QString& mark) {
    for (const HeaderBox& b : m.config().header) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (b.role == HeaderRole::Signature && box && box->objectName() == b.control && box->text() != mark + kSigner)
            m.setText(b.control, mark + kSigner);
    }
}

class HeaderTextsTest : public test::DocAreaFixture {
protected:
    void SetUp() override {
        DocAreaFixture::SetUp();
        put("供货单位", {{"编号", "9"}, {"名称", kParty}, {"发生金额", 0.0}});
        put("分销客户", {{"编号", "K9"}, {"名称", kParty}, {"发生金额", 0.0}});
    }
};

// A document window, the kind of document it holds (as AllDocsFixture names
// it) and the header values its checks need besides the long texts.
struct Window {
    std::function<DocWindow*(QMdiArea*)> open;
    const char* kind;
    QVariantMap header;
};

TEST_F(HeaderTextsTest, DocumentWindowsShowHeaderTextsFromTheStart) {
    const Window windows[] = {
        {[](QMdiArea* a) { return fCHyprk::open(a); }, "receipt", {{"cboKF", "01"}}},
        {[](QMdiArea* a) { return fCHcgjh::open(a); }, "plan", {}},
        {[](QMdiArea* a) { return fCHkctz::open(a); }, "return", {{"cboKF", "01"}, {"cboLeiXing", kReturnToSupplier}}},
        {[](QMdiArea* a) { return fCHypsh::open(a); }, "loss", {{"cboKF", "01"}}},
        {[](QMdiArea* a) { return fCHypql::open(a); }, "requisition", {{"cboKF", "01"}}},
        {[](QMdiArea* a) { return fCHkctb::open(a); }, "transfer", {{"cboKF", "01"}, {"cboMuBiao", "02"}}},
        {[](QMdiArea* a) { return fCHkcpd::open(a); }, "stocktake", {{"cboKF", "01"}}},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.kind);
        const test::DocKind kind = AllDocsFixture::kind(QString::fromLatin1(win.kind));
        DocWindow* w = win.open(&area);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        DocModel& m = w->model();
        // The boxes that hold a long text: the partner, the signatures, the remark.
        QList<QWidget*> longBoxes;
        for (const HeaderBox& b : w->config().header)
            if (b.role == HeaderRole::Party || b.role == HeaderRole::Signature || b.role == HeaderRole::Remark)
                longBoxes << w->boxes.value(b.control);
        ASSERT_GE(longBoxes.size(), 4);

        // Two documents saved with 确定, the remark typed at its end last.
        QStringList numbers;
        for (const QString& mark : {QStringLiteral("甲"), QStringLiteral("乙")}) {
            w->cmdNew_Click();
            ASSERT_EQ(m.mode(), DocMode::Adding);
            for (auto it = win.header.begin(); it != win.header.end(); ++it) m.setText(it.key(), it.value().toString());
            for (const HeaderBox& b : w->config().header) {
                if (b.role == HeaderRole::Party) m.setText(b.control, kParty);
                if (b.role == HeaderRole::Signature) m.setText(b.control, mark + kSigner);
                if (b.role == HeaderRole::Remark) m.setText(b.control, mark + kRemark);
            }
            typeLine(m, 1, kind.goodLine);
            typeAtEnd(w->txtBeiZhu, QStringLiteral("特"));
            ASSERT_TRUE(w->txtBeiZhu->hasFocus());
            for (int press = 0; press < 6 && m.mode() == DocMode::Adding; ++press) {
                w->cmdNew_Click();
                signAgain(m, mark);
            }
            ASSERT_EQ(m.mode(), DocMode::Browse) << prompts.messages().join('\n').toStdString();
            ASSERT_EQ(w->txtBeiZhu->text(), mark + kRemark + QStringLiteral("特"));
            expectFromStart(longBoxes, "saved");
            numbers << m.danHao();
        }

        w->Dta->data().moveFirst();
        ASSERT_EQ(m.danHao(), numbers[0]);
        expectFromStart(longBoxes, "first");
        w->Dta->data().moveNext();
        ASSERT_EQ(m.danHao(), numbers[1]);
        expectFromStart(longBoxes, "next");
        ASSERT_TRUE(w->FindDanHao(numbers[0]));
        ASSERT_EQ(m.danHao(), numbers[0]);
        expectFromStart(longBoxes, "定位");

        w->cmdEdit_Click();
        ASSERT_EQ(m.mode(), DocMode::Editing);
        typeAtEnd(w->txtBeiZhu, QStringLiteral("改"));
        w->cmdCancel_Click();
        ASSERT_EQ(m.mode(), DocMode::Browse);
        ASSERT_EQ(w->txtBeiZhu->text(), QStringLiteral("甲") + kRemark + QStringLiteral("特"));
        expectFromStart(longBoxes, "取消");
    }
}

TEST_F(HeaderTextsTest, SalesWindowShowsHeaderTextsFromTheStart) {
    const test::DocKind kind = AllDocsFixture::kind(QStringLiteral("sale"));
    fCHSalePX w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QList<QWidget*> longBoxes = {w.cboKeHu, w.txtYaoPingKaiJi, w.txtCangGuanYuan, w.txtQingLingRen,
                                       w.txtBeiZhu};
    QStringList numbers;
    for (const QString& mark : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        w.cmdNew->click();
        ASSERT_TRUE(w.model.bEdit);
        w.model.setText("cboKF", "01");
        w.model.setText("cboKeHu", kParty);
        for (const char* box : {"txtYaoPingKaiJi", "txtCangGuanYuan", "txtQingLingRen"})
            w.model.setText(box, mark + kSigner);
        w.model.setText("txtBeiZhu", mark + kRemark);
        typeLine(w.model, 1, kind.goodLine);
        typeAtEnd(w.txtBeiZhu, QStringLiteral("特"));
        prompts.answer(Answer::No);  // 打印销售单吗？
        for (int press = 0; press < 6 && w.model.bEdit; ++press) {
            w.cmdNew->click();
            signAgain(w.model, mark);
        }
        ASSERT_FALSE(w.model.bEdit) << prompts.messages().join('\n').toStdString();
        ASSERT_EQ(prompts.lastText(), "成功保存单据，打印销售单吗？");
        ASSERT_EQ(w.txtBeiZhu->text(), mark + kRemark + QStringLiteral("特"));
        expectFromStart(longBoxes, "saved");
        numbers << w.model.danHao();
    }

    w.Dta->data().moveFirst();
    ASSERT_EQ(w.txtDanHao->text(), numbers[0]);
    expectFromStart(longBoxes, "first");
    w.Dta->data().moveNext();
    ASSERT_EQ(w.txtDanHao->text(), numbers[1]);
    expectFromStart(longBoxes, "next");
    ASSERT_TRUE(FindDanHao(DocWindowRef{w.Dta->data(), w.model.bEdit, [&w] { w.DoSplash(); }}, numbers[0]));
    ASSERT_EQ(w.txtDanHao->text(), numbers[0]);
    expectFromStart(longBoxes, "定位");

    // A new sale typed and given up: the stored one is shown again.
    w.cmdNew->click();
    ASSERT_TRUE(w.model.bEdit);
    typeAtEnd(w.txtBeiZhu, kRemark);
    w.cmdCancel->click();
    ASSERT_FALSE(w.model.bEdit);
    ASSERT_EQ(w.txtDanHao->text(), numbers[0]);
    expectFromStart(longBoxes, "取消");
    w.close();
}

// A partner's name in a header box: shown from its start, and whole in the
// box's tooltip when the box cuts it; a name the box shows whole leaves the
// box's own tooltip. The receipt's supplier box cuts the name at
// 1280 × 800 by one character.
TEST_F(HeaderTextsTest, PartyNamesTheBoxCutsShowWholeInItsTooltip) {
    const QString cutByOne = QStringLiteral("华东医药股份有限公司杭州分公司");
    fCHSalePX sale;
    sale.show();
    const QList<QComboBox*> boxes = {fCHyprk::open(&area)->cboGHS, fCHkctz::open(&area)->cboGYS, sale.cboKeHu};
    for (QComboBox* box : boxes) {
        SCOPED_TRACE(box->window()->objectName().toStdString() + " " + box->objectName().toStdString());
        QLineEdit* text = box->lineEdit();
        for (const QString& name : {kParty, cutByOne, QStringLiteral("供应商甲")}) {
            SCOPED_TRACE(name.toStdString());
            box->setEditText(name);
            // Whether the box cuts it, as the operator sees it: with the caret
            // at the end the first character has scrolled away.
            text->end(false);
            box->grab();
            const QPoint leftEdge(text->contentsRect().left() + 3, text->height() / 2);
            const bool cut = text->cursorPositionAt(leftEdge) > 0;
            if (name == kParty) EXPECT_TRUE(cut);
            if (name == cutByOne && box->objectName() == "cboGHS" && box->screen()->size() == QSize(1280, 800))
                EXPECT_TRUE(cut);
            text->setCursorPosition(0);
            box->grab();
            EXPECT_EQ(text->cursorPositionAt(leftEdge), 0);  // shown from its start

            QToolTip::hideText();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            const QPoint at = text->rect().center();
            QHelpEvent help(QEvent::ToolTip, at, text->mapToGlobal(at));
            QApplication::sendEvent(text, &help);
            const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            EXPECT_EQ(tip, cut ? name : box->toolTip());
        }
    }
    sale.close();
}

}  // namespace
