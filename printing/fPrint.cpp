/*
 * Shows a page on a scaled paper box and writes each change of margin, ratio or switch straight
 * into the global print state, then repaints. The constructor fills the controls from that state
 * before it connects their signals, so loading causes no writes back. ResizePaper works out zoom
 * and box size from the printer's page; paintPaper then lends the page loop a screen surface
 * through g_Prn for one paint. The settings are stored once, when the dialog ends.
 */
#include "printing/fPrint.h"

#include "common/CurrentPrinter.h"
#include "common/Draw3D.h"
#include "common/PrintAdapters.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "printing/PainterSurface.h"
#include "printing/PrintState.h"
#include "printing/TblPrint.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

namespace jxc {

namespace {

// The help text, broken after about every eight characters to fit its box.
const char16_t* const kHelp =
    u"纸张大小设置：1、打开‘控\n制面版’-‘打印机’，在\n打印机属性的设置中，纸\n张选择‘自定义’，并录入\n"
    u"实际单据尺寸(标准为:宽2\n4cm,高14cm)。注意：Wi\nn2000以上操作系统设置\n：打印机和传真窗口中，\n"
    u"点击‘文件’‘服务器属性\n’，然后创建一个新的格式\n，并录入实际单据大小保\n存后退出。2、右键点击打\n"
    u"印机，弹出菜单中选择‘打\n印首选项’或‘属性’将纸\n张设为刚刚自定义好的尺\n寸，Win200以上设为刚\n"
    u"才定义好的格式 3、上面\n标准设置中可调整边距，\n调好参数直至达到要求点\n‘关闭’退出。4、更详细\n操作参阅演示。";

// The white paper box: its painting is the window's.
class PaperBox : public QWidget {
public:
    PaperBox(fPrint* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Rules stay hard-edged while text is smoothed.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        owner_->paintPaper(p);
    }

private:
    fPrint* owner_;
};

// The grey desk under the paper, with the paper's outline and shadow.
class Desk : public QWidget {
public:
    explicit Desk(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        setPalette(pal);
    }
    // Set after construction, because the paper box needs the desk as its parent first; until then
    // the desk paints only its background.
    QWidget* paper = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!paper)
            return;
        QPainter p(this);
        // A widget can't paint outside itself, so the desk draws the paper's shadow and must be
        // updated when the box changes size.
        Draw3D(p, paper, 0, FxStyle::Shadow, 1);
    }
};

}  // namespace

// ---------------------------------------------------------------------------

UpDown::UpDown(QLineEdit* buddy, int min, int max, int step, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), step_(step) {
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        // A click on an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    const int h = buddy->height() > 0 ? buddy->height() : 17;
    resize(16, h);
    up_->setGeometry(0, 0, 16, h / 2);
    // The lower button takes the remainder, so an odd height loses no pixel: 17 gives 8 and 9.
    down_->setGeometry(0, h / 2, 16, h - h / 2);
}

// Doesn't clamp: a loaded value outside the range stays until the next step brings it back, as 120
// with a maximum of 100 becomes 100.
void UpDown::setValue(int v) {
    value_ = v;
    buddy_->setText(QString::number(v));
}

void UpDown::stepBy(int steps) {
    // At the end of the range the clamped number equals the old one and no signal goes out. With
    // step 5 and maximum 300, 298 goes up to 300, and a further click does nothing.
    const int v = std::clamp(value_ + steps * step_, min_, max_);
    if (v == value_)
        return;
    setValue(v);
    emit changed(v);
}

// ---------------------------------------------------------------------------

fPrint::fPrint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fPrint"));
    setWindowTitle(QStringLiteral("单据打印"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(true);
    resize(twipsToPixels(11880), twipsToPixels(8595));
    // The window's controls were laid out for a 9-point font.
    QFont small = font();
    small.setPointSize(9);
    setFont(small);

    frame = placeTwips(new QGroupBox(QStringLiteral("标准设置")), this, QStringLiteral("Frame1"), 0, 60, 1932, 2772);
    const auto label = [this](const QString& name, const QString& text, int x, int y) {
        auto* l = placeTwips(new QLabel(text), frame, name, x, y, 960, 252);
        // The installed Chinese font is wider than the one the window was
        // drawn for: a smaller size keeps the label clear of its box.
        QFont f = l->font();
        f.setPointSizeF(7.5);
        l->setFont(f);
        return l;
    };
    const auto box = [this](const QString& name, const QString& text, int x, int y, int w, int h) {
        auto* e = placeTwips(new QLineEdit(text), frame, name, x, y, w, h);
        e->setReadOnly(true);
        return e;
    };
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("上边距(mm):"), 120, 300);
    txtTop = box(QStringLiteral("txtTop"), QStringLiteral("5"), 1080, 300, 372, 252);
    // Made after its text box has been placed, because the arrows take their height from it.
    UpDown3 = new UpDown(txtTop, -100, 100, 1, frame);
    UpDown3->setObjectName(QStringLiteral("UpDown3"));
    UpDown3->move(twipsToPixels(1440), twipsToPixels(300));
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("左边距(mm):"), 120, 960);
    txtLeft = box(QStringLiteral("txtLeft"), QStringLiteral("5"), 1080, 960, 372, 252);
    UpDown4 = new UpDown(txtLeft, -100, 100, 1, frame);
    UpDown4->setObjectName(QStringLiteral("UpDown4"));
    UpDown4->move(twipsToPixels(1440), twipsToPixels(960));
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("比例:(%)"), 120, 1440);
    txtBi = box(QStringLiteral("txtBi"), QStringLiteral("100"), 1080, 1500, 372, 264);
    UpdBi = new UpDown(txtBi, 10, 300, 5, frame);
    UpdBi->setObjectName(QStringLiteral("UpdBi"));
    UpdBi->move(twipsToPixels(1440), twipsToPixels(1500));
    cekTaoDa = placeTwips(new QCheckBox(QStringLiteral("套打资料")), frame, QStringLiteral("cekTaoDa"), 180, 1980, 1500, 300);
    cekSale = placeTwips(new QCheckBox(QStringLiteral("取消附加信息")), frame, QStringLiteral("cekSale"), 180, 2400, 1600, 300);
    cekSale->setEnabled(false);

    Text1 = placeTwips(new QPlainTextEdit(QString::fromUtf16(kHelp)), this, QStringLiteral("Text1"), 60, 2940, 1875, 3855);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The help text brings its own line breaks; wrapping would break its lines a second time.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    {
        QFont f = Text1->font();
        f.setPointSizeF(7.5);
        Text1->setFont(f);
    }
    {
        QPalette pal = Text1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        Text1->setPalette(pal);
    }
    cmdPrint = placeTwips(new QPushButton(QStringLiteral("打印 &P")), this, QStringLiteral("cmdPrint"), 225, 7080, 1320, 390);
    cmdSetup = placeTwips(new QPushButton(QStringLiteral("设置 &S")), this, QStringLiteral("cmdSetup"), 225, 7770, 1320, 390);
    // Buttons in a dialog are auto-default otherwise, and Enter could start a print.
    cmdPrint->setAutoDefault(false);
    cmdSetup->setAutoDefault(false);

    auto* desk = placeTwips(new Desk(nullptr), this, QStringLiteral("Picture1"), 2040, 60, 9510, 8250);
    Picture1 = desk;
    picP = new PaperBox(this, Picture1);
    picP->setObjectName(QStringLiteral("picP"));
    picP->setToolTip(QStringLiteral(
        "请自定义实际纸张尺寸，如果打印内容与表格分开，则设置的纸张太小或上边距及左边距太多。"));
    desk->paper = picP;

    // Load: the state's settings into the boxes.
    UpDown3->setValue(int(std::lround(g_sngTop)));
    txtTop->setText(measureText(g_sngTop));
    UpDown4->setValue(int(std::lround(g_sngLeft)));
    txtLeft->setText(measureText(g_sngLeft));
    // The state holds the ratio as a fraction and the box shows per cent: 0.8 loads as 80, and a
    // click up stores 0.85.
    UpdBi->setValue(int(std::lround(g_sngBi * 100)));
    txtBi->setText(measureText(g_sngBi * 100));
    cekSale->setChecked(g_bSale);
    cekTaoDa->setChecked(g_bTaoDa);

    connect(UpDown3, &UpDown::changed, this, [this](int v) {
        g_sngTop = float(v);
        ResizePaper();
    });
    connect(UpDown4, &UpDown::changed, this, [this](int v) {
        g_sngLeft = float(v);
        ResizePaper();
    });
    connect(UpdBi, &UpDown::changed, this, [this](int v) {
        g_sngBi = float(v) / 100;
        ResizePaper();
    });
    // The switches change what is drawn but not the page size, so a repaint is enough.
    connect(cekTaoDa, &QCheckBox::toggled, this, [this](bool on) {
        g_bTaoDa = on;
        picP->update();
    });
    connect(cekSale, &QCheckBox::toggled, this, [this](bool on) {
        g_bSale = on;
        picP->update();
    });
    connect(cmdPrint, &QPushButton::clicked, this, &fPrint::printAll);
    connect(cmdSetup, &QPushButton::clicked, this, &fPrint::printerSetup);

    ResizePaper();
}

void fPrint::ResizePaper() {
    const QPrinter& printer = currentPrinter();
    const QRectF page = printer.pageLayout().fullRect(QPageLayout::Point);
    // A page without a size leaves the zoom and the box as they were, and the division below never
    // meets a zero width.
    if (page.width() > 0 && page.height() > 0) {
        // Page in twips (20 to the point); the box two thirds of it in screen
        // twips, the whole page: the preview shows all the printer prints.
        const double pageW = page.width() * 20, pageH = page.height() * 20;
        const double boxW = pageW / 1.5, boxH = pageH / 1.5;
        // The ratio scales the drawing, not the box. An A4 page 595 points wide is 11900 twips and
        // its box about 7933, so the zoom is 0.667 at 100% and 0.333 at 50%.
        g_sngZoom = float(boxW / pageW * g_sngBi);
        picP->resize(std::max(1, twipsToPixels(boxW)), std::max(1, twipsToPixels(boxH)));
    }
    centrePaper();
    picP->update();
    Picture1->update();
}

void fPrint::centrePaper() {
    // A box larger than the desk would get a negative offset; it is held at 0 instead, so its top
    // left corner stays in view and the excess is cut off at the right and bottom.
    const int top = std::max(0, (Picture1->height() - picP->height()) / 2);
    const int left = std::max(0, (Picture1->width() - picP->width()) / 2);
    picP->move(left, top);
}

void fPrint::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The desk doesn't exist until late in the constructor.
    if (!Picture1)
        return;
    const QRect inner = rect();
    // The desk starts 2040 twips from the left and 60 from the top, so 2100 and 200 leave margins
    // of 60 at the right and 140 at the bottom. The paper keeps its size, which depends on the
    // printer's page and not on the window.
    Picture1->resize(std::max(1, inner.width() - twipsToPixels(2100)), std::max(1, inner.height() - twipsToPixels(200)));
    centrePaper();
}

void fPrint::paintPaper(QPainter& painter) {
    const QPrinter& printer = currentPrinter();
    ScreenSurface paper(painter, printer.isValid() ? &printer : nullptr);
    // Area hint in light grey at fixed places, whatever the zoom.
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    // Drawn before the shift and the clip below, so the hint is placed from the box's corner and
    // not from the printable area.
    paper.setFont(PrintFont{28});
    paper.printText(2500, 1800, QStringLiteral("打印区域"));
    paper.setFont(PrintFont{14});
    paper.printText(600, 2500, QStringLiteral("(若100%比例时内容超出区域，请增大自定义纸张尺寸！)"));
    painter.setPen(palette().color(QPalette::WindowText));
    paper.setFont(PrintFont{});

    // The printer draws from the corner of its printable area and no further
    // than its edges; the paper box shows the page the same way.
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    // Twenty twips to the point and 15 to the pixel: at zoom 0.667 a point is about 0.89 pixel, so
    // a printable area starting at 18 points moves the drawing by 16 pixels. The clip is set after
    // the shift and therefore starts at 0, 0.
    const double screenPerPoint = 20.0 * g_sngZoom / 15;
    painter.translate(printable.left() * screenPerPoint, printable.top() * screenPerPoint);
    painter.setClipRect(QRectF(0, 0, printable.width() * screenPerPoint, printable.height() * screenPerPoint));

    g_Prn = &paper;
    drawError_.clear();
    // Qt doesn't support exceptions passing through its event handling, so a failure of the page
    // loop has to be caught within the paint.
    try {
        runPageLoop(g_iPrintMode);
    } catch (const std::exception& e) {
        // The drawing ends here; the window stays usable. The reason is shown
        // on the paper rather than in a box, so no repaint follows from it.
        g_sngPage = 0;
        drawError_ = QString::fromUtf8(e.what());
        painter.setPen(Qt::red);
        paper.setFont(PrintFont{10});
        paper.printText(300, 300, QStringLiteral("预览未能画完：") + drawError_);
    }
    // The surface lives only for this call, so the pointer is dropped after a finished and a
    // failed drawing alike.
    g_Prn = nullptr;
}

// printAllPages prints at zoom 1 and puts the old zoom back, so the preview's scale survives the
// print.
void fPrint::printAll() { printAllPages(); }

void fPrint::printerSetup() {
    try {
        if (!mayPrint())
            return;
        // The dialog works on the shared printer object itself, so accepted choices also hold for
        // the printing that follows. The paper may have changed, hence the new fit.
        QPrintDialog dialog(&currentPrinter(), this);
        dialog.setWindowTitle(QStringLiteral("打印设置"));
        if (dialog.exec() == QDialog::Accepted)
            ResizePaper();
    } catch (...) {
    }
}

void fPrint::SaveSet() {
    SavePrintSet();
}

void fPrint::closeEvent(QCloseEvent* e) {
    // The base class rejects a visible dialog here, which leads to done, so the title bar's close
    // button stores the settings too.
    QDialog::closeEvent(e);
}

void fPrint::done(int r) {
    if (!saved_) {
        // Set before the attempt, so a failed save is not repeated; its error is dropped and the
        // window still closes.
        saved_ = true;
        try {
            SaveSet();
        } catch (...) {
        }
    }
    QDialog::done(r);
}

}  // namespace jxc
