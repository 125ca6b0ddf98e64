/*
 * Shows a borderless window in the middle of the primary screen and starts the program from it. A
 * timer counts ten ticks of 100 ms, about a second, and then calls loadMain once; this creates the
 * main window and passes it the splash, which load() closes before the login. The picture is
 * painted in code, mostly from fractions of the window's size.
 */
#include "shell/fSplash.h"

#include "data/ErrorReporter.h"
#include "data/SettingKeys.h"
#include "platform/Fonts.h"
#include "shell/ShellHooks.h"
#include "shell/fMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace jxc {

namespace {

constexpr int kDesignWidth = 6315, kDesignHeight = 4110;  // twips

// A text drawn three times, slightly offset: green and blue behind, black in front.
void drawShadowed(QPainter& p, const QRect& box, int flags, const QString& text) {
    // Later colours cover earlier ones, so black has to be drawn last.
    p.setPen(QColor(0x00, 0xC0, 0x00));
    p.drawText(box.translated(3, 2), flags, text);
    p.setPen(QColor(0x00, 0x00, 0xFF));
    p.drawText(box.translated(2, 1), flags, text);
    p.setPen(Qt::black);
    p.drawText(box, flags, text);
}

}  // namespace

fSplash::fSplash(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    lblVer = new QLabel(this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    // Every step of the load goes on after a failure of the one before.
    try {
        lblVer->setText(QStringLiteral("2006.04 Ver:") + programVersion());
    } catch (...) {
    }
    try {
        setAppTitle(settingText(QStringLiteral("System"), QStringLiteral("Title"), SettingReader::Start));
    } catch (...) {
    }
    // An inch has 1440 twips: 96 dpi gives 15 and a window of 421 by 274 pixels, 120 dpi gives 12
    // and 390 by 314. qMax() avoids a division by zero.
    const double twipsPerPixel = 1440.0 / qMax(1, logicalDpiX());
    const QSize twips = sizeInTwips(twipsPerPixel);
    setFixedSize(qRound(twips.width() / twipsPerPixel), qRound(twips.height() / twipsPerPixel));
    // Sized to its text first, because its place is counted back from the lower right corner.
    lblVer->adjustSize();
    lblVer->move(width() - lblVer->width() - 12, height() - lblVer->height() - 10);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    loadMain = [](fSplash& splash) {
        auto* main = new fMain;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->load(&splash);
    };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &fSplash::tick);
    Timer1->start();
}

// The splash deletes itself on closing, so the returned pointer is good only until then.
fSplash* fSplash::start() {
    auto* splash = new fSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->raise();
    return splash;
}

QSize fSplash::sizeInTwips(double twipsPerPixel) {
    if (twipsPerPixel == 15)
        return {6315, 4110};
    if (twipsPerPixel == 12)
        return {4680, 3768};
    // Any other scale takes the design size; 144 dpi, for example, gives 10 twips per pixel.
    return {kDesignWidth, kDesignHeight};
}

void fSplash::tick() {
    ++ticks_;
    if (ticks_ < 10)
        return;
    // Stopped before loadMain, since the login runs an event loop of its own in which ticks would
    // go on arriving.
    Timer1->stop();
    if (mainLoaded_)
        return;
    mainLoaded_ = true;
    if (loadMain)
        loadMain(*this);
    close();  // normally the main window's load has closed it already
}

void fSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int w = width(), h = height();

    // The picture: a green band on the left and a thin rule under the name.
    QLinearGradient band(0, 0, w * 0.28, 0);
    band.setColorAt(0, QColor(0xD8, 0xF0, 0xD8));
    band.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, 0, int(w * 0.28), h), band);
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
    p.drawLine(int(w * 0.27), int(h * 0.66), w - 16, int(h * 0.66));
    p.setPen(QPen(Qt::darkGray, 1));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk to keep
    // the right and lower edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The brand, one character above the other with an empty line between.
    QFont brand(QStringLiteral("黑体"));
    // A height of 274 pixels gives 46-pixel characters; 12 is the least.
    brand.setPixelSize(qMax(12, int(h * 0.17)));
    brand.setBold(true);
    p.setFont(brand);
    drawShadowed(p, QRect(int(w * 0.04), int(h * 0.08), int(w * 0.2), int(h * 0.8)), Qt::AlignHCenter | Qt::AlignTop,
                 QStringLiteral("澄\n\n岭"));

    QFont line(chineseFontFamily());
    line.setPixelSize(qMax(10, int(h * 0.085)));
    line.setBold(true);
    p.setFont(line);
    drawShadowed(p, QRect(int(w * 0.28), int(h * 0.42), int(w * 0.7), int(h * 0.2)), Qt::AlignLeft | Qt::AlignBottom,
                 QStringLiteral("通 用 进 销 存 系 统"));
}

}  // namespace jxc
