#include "common/TextsFromStart.h"

#include <QAbstractSpinBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace jxc {

namespace {

// The box cannot show its whole text at once.
bool textIsCut(const QLineEdit* box) {
    if (box->text().isEmpty()) return false;
    // The room a line edit gives its text: its contents beside the style's
    // frame and the text margins, less two pixels at each side.
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->contentsRect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    const QRect contents =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).marginsRemoved(box->textMargins());
    constexpr int kSideMargin = 2;
    constexpr int kCursorWidth = 1;
    return box->fontMetrics().horizontalAdvance(box->text()) + kCursorWidth > contents.width() - 2 * kSideMargin;
}

// Shows the whole text of a box that cuts it, when the mouse rests on it.
class CutTextTipper : public QObject {
public:
    explicit CutTextTipper(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("CutTextTipper")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        // A password is never shown.
        if (!box || box->echoMode() != QLineEdit::Normal || !textIsCut(box)) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), box->text(), box, box->rect());
        return true;
    }
};

CutTextTipper* tipperOf(QWidget* form) {
    auto* tipper = form->findChild<CutTextTipper*>(QStringLiteral("CutTextTipper"), Qt::FindDirectChildrenOnly);
    return tipper ? tipper : new CutTextTipper(form);
}

}  // namespace

void showTextsFromStart(QWidget* form) {
    const QWidget* window = form->window();
    CutTextTipper* tipper = tipperOf(form);
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        if (box->window() != window || qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
        box->installEventFilter(tipper);  // once: installing it again changes nothing
        if (!box->hasFocus()) box->setCursorPosition(0);
    }
}

}  // namespace jxc
