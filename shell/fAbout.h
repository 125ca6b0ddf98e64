#pragma once
// The about box: the program's title as a shadowed heading, its icon and its
// version. A click on the background closes it.
#include <QDialog>

class QLabel;

namespace jxc {

class fAbout : public QDialog {
    Q_OBJECT
public:
    explicit fAbout(QWidget* parent = nullptr);

    // The greeting sound; returns at once.
    void PlaySound();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;  // default text colour, in front
    QLabel* Label2 = nullptr;  // blue shadow
    QLabel* Label3 = nullptr;  // green shadow
    QLabel* lblVer = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace jxc
