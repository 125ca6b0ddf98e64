/*
 * Builds the stock return window and lets its type box govern which partners can be chosen. The
 * constructor swaps the template's type control for a two-item combo box, binds the model's header
 * field to it and picks up pointers to the other boxes. A change of type, whether by the user or
 * by the model through TypeField, runs cboLeiXing_Change, which relabels the party box and refills
 * it while the model is in edit mode. The open window is held in g_return, which open and instance
 * both use.
 */
#include "documents/purchasing/fCHkctz.h"

#include "data/Fillers.h"
#include "data/Globals.h"
#include "data/Validators.h"
#include "documents/issue/IssueWindows.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "platform/Recordset.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

const QString fCHkctz::kTypeHint = QStringLiteral("类型为‘入库退货’则库存减少，‘销售退货’则库存增加。");

namespace {

QPointer<DocWindow> g_return;

// The type box as a header field: one of its items, or blank (no item).
class TypeField : public WidgetField {
public:
    explicit TypeField(QComboBox* c) : WidgetField(c), c_(c) {}
    // findText gives -1 for a text that is neither item, and index -1 leaves the box blank.
    void setText(const QString& t) override { c_->setCurrentIndex(c_->findText(t)); }

private:
    QComboBox* c_;
};

}  // namespace

std::vector<DocLayoutItem> fCHkctz::layout() {
    std::vector<DocLayoutItem> items = {
        {"lblTitle2", 4000, 120, 4400, 500},
        {"dtpDate", 600, 720, 1500, 300, 500},  // as wide as the receipt's: the whole date shows
        {"txtDanHao", 2500, 720, 1900, 300, 500},
        {"cboKF", 4900, 720, 1100, 300, 500},
        {"cboLeiXing", 6500, 720, 1300, 300, 500},
        {"cboGYS", 8500, 720, 1900, 300, 700},
        {"txtYaoPingKaiJi", 900, 1100, 1300, 300, 880},
        {"txtCangGuanYuan", 3050, 1100, 1300, 300, 760},
        {"txtQingLingRen", 5400, 1100, 1200, 300, 1000},
        {"txtBeiZhu", 7400, 1100, 3000, 300, 700},
    };
    appendBody(items, 1500, 10330, 5800, 12000, 9000, 10560);
    return items;
}

fCHkctz::fCHkctz(QWidget* parent) : FamilyDocWindow(std::make_unique<fCHkctzModel>(), layout(), parent) {
    // The type box takes a value only from its two items: typing is not possible.
    delete boxes.value(QStringLiteral("cboLeiXing"));
    cboLeiXing = new QComboBox(this);
    cboLeiXing->setObjectName(QStringLiteral("cboLeiXing"));
    cboLeiXing->addItems({kReturnToSupplier, kReturnFromCustomer});
    cboLeiXing->setCurrentIndex(-1);
    cboLeiXing->setToolTip(kTypeHint);
    // This replaces the map entry of the box deleted above; otherwise a look-up by name would
    // still lead to the deleted control.
    boxes.insert(QStringLiteral("cboLeiXing"), cboLeiXing);
    typeField_ = std::make_unique<TypeField>(cboLeiXing);
    model_->bindField(QStringLiteral("cboLeiXing"), typeField_.get());
    // Connected after the items and the blank index are set, because both can change the text and
    // the handler uses lblGYS and cboGYS, which are null until the lines below.
    connect(cboLeiXing, &QComboBox::currentTextChanged, this, [this] { cboLeiXing_Change(); });

    cboGYS = partyBox;
    lblGYS = labels.value(QStringLiteral("cboGYS"));
    lblGYS->setObjectName(QStringLiteral("lblGYS"));
    txtYaoPingKaiJi = lineBox("txtYaoPingKaiJi");
    txtCangGuanYuan = lineBox("txtCangGuanYuan");
    txtQingLingRen = lineBox("txtQingLingRen");
    lblHint->setText(IssueDocWindow::kHint);
    QFont hint = lblHint->font();
    hint.setPointSizeF(8);
    lblHint->setFont(hint);
}

fCHkctz* fCHkctz::instance() { return qobject_cast<fCHkctz*>(g_return.data()); }

fCHkctz* fCHkctz::open(QMdiArea* area) {
    return qobject_cast<fCHkctz*>(openDocWindow(g_return, returnConfig(), [] { return new fCHkctz; }, area));
}

QString fCHkctz::returnType() const { return cboLeiXing->currentText(); }

// A blank type takes the customer branch, the same split as saveDirection in the model.
void fCHkctz::cboLeiXing_Change() {
    const bool toSupplier = cboLeiXing->currentText() == kReturnToSupplier;
    lblGYS->setText(toSupplier ? QStringLiteral("供货商") : QStringLiteral("客户"));
    // Outside edit mode only the label follows the type, so showing a stored return does not wipe
    // its party.
    if (!model_->bEdit) return;
    cboGYS->clear();
    cboGYS->setEditText({});
    Recordset* partners = toSupplier ? g_rsGHS.get() : g_rsKeHu.get();
    if (partners) BanHaoCboFill(cboGYS, *partners);
    // Index and edit text are both reset after filling, so no partner is preselected and none of
    // the former type remains.
    cboGYS->setCurrentIndex(-1);
    cboGYS->setEditText({});
}

void fCHkctz::SetPrintInfo() {
    setPrintNames(QStringLiteral("监督人"), QStringLiteral("txtQingLingRen"), QStringLiteral("调整库房"));
}

}  // namespace jxc
