/*
 * Runs one repair of the data file without any input and shows its course. The first show event
 * queues runRepair(), which passes this window as observer to the repair function in the jxc
 * namespace. That function reports back through showObject() and showProgress(), which repaint at
 * once because the event loop is held up meanwhile. The result is then reported and the dialog
 * accepted.
 */
#include "shell/sRepair.h"

#include "data/Globals.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace jxc {

sRepair::sRepair(QWidget* owner) : QDialog(owner) {
    // No buttons on the caption bar: the window closes itself when done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(defaultCaption());
    LblTip = new QLabel(QStringLiteral("正在核实数据结构:"), this);
    LblTip->setObjectName(QStringLiteral("LblTip"));
    LblTip->setGeometry(rectFromTwips(240, 240, 4800, 255));
    LblDbObj = new QLabel(this);
    LblDbObj->setObjectName(QStringLiteral("LblDbObj"));
    LblDbObj->setGeometry(rectFromTwips(240, 600, 4800, 255));
    Prb = new QProgressBar(this);
    Prb->setObjectName(QStringLiteral("Prb"));
    Prb->setGeometry(rectFromTwips(240, 1000, 4800, 300));
    Prb->setRange(0, 100);
    Prb->hide();
    setFixedSize(twipsToPixels(5280), twipsToPixels(1600));
}

void sRepair::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    // The zero timer lets showEvent() return first. A direct call would hold up the showing of the
    // window until the repair was over.
    QTimer::singleShot(0, this, &sRepair::runRepair);
}

// The jxc:: is needed: inside the class the plain name finds this member, which hides the free
// function.
RepairResult sRepair::DoRepairDb(const QString& sRepairPath) { return jxc::DoRepairDb(sRepairPath, this); }

void sRepair::runRepair() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LblTip->setText(QStringLiteral("正在核实当前数据结构:..."));
    // A copy, so that the report names the file that was repaired even if sDataPath changes
    // meanwhile.
    const QString path = sDataPath;
    const RepairResult result = DoRepairDb(path);
    // Restored before the report, so that its messages do not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    reportRepair(result, path);
    accept();
}

void sRepair::showObject(const QString& name) {
    LblDbObj->setText(name);
    LblDbObj->repaint();
}

void sRepair::showProgress(int percent) {
    Prb->setValue(percent);
    // The bar stays hidden until the first percentage arrives.
    if (!Prb->isVisible()) Prb->show();
    Prb->repaint();
}

}  // namespace jxc
