/*
 * Builds a bar of four arrow buttons around a caption label and wires it to a DataControl that it
 * owns. A click goes straight to the matching move slot, and the text to show comes back through
 * captionChanged, so the bar keeps no record position of its own. The layout is computed by hand,
 * once at construction and again on each resize.
 */
#include "masterdata/DataNavigator.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace jxc {

namespace {

// A navigation arrow: a filled triangle pointing left or right, with a bar
// at its tip for the first and last buttons.
QIcon arrowIcon(bool pointsLeft, bool withBar) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // With pointsLeft the triangle is (3,6), (9,2), (9,10) and the bar covers x 1 to 2.5, just
    // beyond the tip; pointing right mirrors this.
    const qreal tip = pointsLeft ? 3 : 9, base = pointsLeft ? 9 : 3;
    QPainterPath path;
    path.moveTo(tip, 6);
    path.lineTo(base, 2);
    path.lineTo(base, 10);
    path.closeSubpath();
    p.drawPath(path);
    if (withBar) p.fillRect(QRectF(pointsLeft ? 1 : 9.5, 2, 1.5, 8), Qt::black);
    return QIcon(pm);
}

QToolButton* navButton(QWidget* parent, const char* name, bool pointsLeft, bool withBar) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(arrowIcon(pointsLeft, withBar));
    // Taking no focus, a click on an arrow leaves the keyboard in the box where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}

}  // namespace

DataNavigator::DataNavigator(QWidget* parent) : QFrame(parent), data_(new DataControl(this)) {
    setObjectName(QStringLiteral("dta"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    cmdFirst = navButton(this, "cmdFirst", true, true);
    cmdPrevious = navButton(this, "cmdPrevious", true, false);
    cmdNext = navButton(this, "cmdNext", false, false);
    cmdLast = navButton(this, "cmdLast", false, true);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    lblCaption->setAutoFillBackground(true);
    lblCaption->setBackgroundRole(QPalette::Base);

    connect(cmdFirst, &QToolButton::clicked, data_, &DataControl::moveFirst);
    connect(cmdPrevious, &QToolButton::clicked, data_, &DataControl::movePrevious);
    connect(cmdNext, &QToolButton::clicked, data_, &DataControl::moveNext);
    connect(cmdLast, &QToolButton::clicked, data_, &DataControl::moveLast);
    connect(data_, &DataControl::captionChanged, lblCaption, &QLabel::setText);
    placeButtons();
}

void DataNavigator::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeButtons();
}

void DataNavigator::placeButtons() {
    const QRect r = contentsRect();
    const int side = std::max(8, r.height());
    cmdFirst->setGeometry(r.left(), r.top(), side, side);
    cmdPrevious->setGeometry(r.left() + side, r.top(), side, side);
    // QRect::right() is left + width - 1, hence the + 1. With left 0, width 200 and side 20,
    // cmdLast starts at 180, cmdNext at 160, and the caption fills 40 to 160.
    cmdLast->setGeometry(r.right() + 1 - side, r.top(), side, side);
    cmdNext->setGeometry(r.right() + 1 - 2 * side, r.top(), side, side);
    lblCaption->setGeometry(r.left() + 2 * side, r.top(), std::max(0, r.width() - 4 * side), r.height());
    lblCaption->setIndent(3);
}

}  // namespace jxc
