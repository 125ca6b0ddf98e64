#include "shell/fAbout.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "shell/ShellHooks.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

namespace jxc {

namespace {

constexpr int kWidth = 7110;  // twips
constexpr int kBorder = 60;   // twips kept clear at the right edge

QLabel* titleLabel(QWidget* parent, const char* name, const QColor& colour, int left, int top) {
    auto* label = new QLabel(QStringLiteral("澄岭通用进销存系统"), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(chineseFontFamily());
    font.setPointSizeF(14.25);
    font.setBold(true);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }
    // 6000 twips wide, but never past the window's right edge.
    label->setGeometry(rectFromTwips(left, top, std::min(6000, kWidth - kBorder - left), 390));
    return label;
}

}  // namespace

fAbout::fAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("关于澄岭通用进销存系统"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(4620));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    PlaySound();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rectFromTwips(255, 330, 720, 720));
    Image1->setPixmap(programIcon().pixmap(Image1->size()));

    // The heading three times, slightly offset: green and blue behind, the
    // default colour in front.
    Label3 = titleLabel(this, "Label3", QColor(0x00, 0xC0, 0x00), 1260, 315);
    Label2 = titleLabel(this, "Label2", QColor(0x00, 0x00, 0xFF), 1245, 315);
    Label1 = titleLabel(this, "Label1", QColor(), 1215, 330);

    lblVer = new QLabel(QStringLiteral("版本: 1.0"), this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setGeometry(rectFromTwips(1275, 900, 3285, 240));
    lblVer->setText(QStringLiteral("版本:") + programVersion());
}

void fAbout::PlaySound() {
    QApplication::beep();
}

void fAbout::mousePressEvent(QMouseEvent* event) {
    // Only the background closes the box; the heading, icon and version do not.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        accept();
    else
        QDialog::mousePressEvent(event);
}

}  // namespace jxc
