#pragma once
// The start-up window: borderless, on top of all windows, showing the
// product name and version for about one second, after which it loads the
// main window (whose load runs the whole start-up, the login included).
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace jxc {

class fSplash : public QWidget {
    Q_OBJECT
public:
    explicit fSplash(QWidget* parent = nullptr);

    // Creates the splash window (deleted when it closes) and shows it.
    static fSplash* start();

    // The window's size in twips for a screen of so many twips per pixel.
    static QSize sizeInTwips(double twipsPerPixel);

    // Loads the main window; run by the tenth tick. Tests replace it.
    std::function<void(fSplash& splash)> loadMain;

    // One tick of Timer1: the tenth loads the main window, then closes this window.
    void tick();
    int ticks() const { return ticks_; }

    QLabel* lblVer = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint16 ticks_ = 0;
    bool mainLoaded_ = false;
};

}  // namespace jxc
