#pragma once
// The print preview and page setup window 单据打印: the first page of the
// document drawn at a reduced scale on a white paper box with the printer
// page's proportions; the top and left page origin, the preview ratio and
// pre-printed mode of the layout; printing all pages and the printer setup,
// both for an operator holding 打印操作 (looking asks no right).
// Closing the window stores the layout's settings.
#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace jxc {

// Up-down arrows bound to a read-only text box: each click steps the number
// in the box within the range, then reports the new number.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int min, int max, int step, QWidget* parent);
    int value() const { return value_; }
    void setValue(int v);  // shows v in the box (no signal)
    void stepBy(int steps);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
signals:
    void changed(int value);

private:
    QLineEdit* buddy_;
    QToolButton *up_, *down_;
    int min_, max_, step_, value_ = 0;
};

class fPrint : public QDialog {
    Q_OBJECT
public:
    explicit fPrint(QWidget* parent = nullptr);

    // Fits the paper box to the current printer's page, works out the preview
    // zoom, centres the box and repaints.
    void ResizePaper();
    // Writes the layout's five settings.
    void SaveSet();

    QGroupBox* frame = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label1 = nullptr;
    QLineEdit *txtTop = nullptr, *txtLeft = nullptr, *txtBi = nullptr;
    UpDown *UpDown3 = nullptr, *UpDown4 = nullptr, *UpdBi = nullptr;
    QCheckBox *cekTaoDa = nullptr, *cekSale = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdSetup = nullptr;
    QWidget* Picture1 = nullptr;  // the grey desk
    QWidget* picP = nullptr;      // the paper box

    // What the last drawing of the paper box failed with ("" when it drew).
    QString lastDrawError() const { return drawError_; }
    // Draws the paper box's contents (area hint and first page) with a painter
    // on it; the paint event calls it.
    void paintPaper(class QPainter& painter);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void centrePaper();
    void printAll();
    void printerSetup();
    QString drawError_;
    bool saved_ = false;
};

}  // namespace jxc
