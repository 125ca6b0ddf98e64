/*
 * Opens the batch picker fCHKc over a sales window, either returning at once or, in
 * runBatchPicker, waiting in a local event loop until the picker has been destroyed.
 */
#include "masterdata/BatchPicker.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>

namespace jxc {

fCHKc* openBatchPicker(QWidget* salesWindow, const QString& name, const QString& sKF, bool bSaleEditing,
                       BatchWriteBack writeBack) {
    auto* w = new fCHKc(salesWindow);
    // runBatchPicker depends on this: its loop ends on the destroyed signal, so a picker that was
    // merely hidden on closing would keep it waiting.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->LoadData(false, name, sKF);
    w->lblTip->setText(fCHKc::kPickerTip);
    w->bReturnKc = bSaleEditing;
    w->setPicker(std::move(writeBack));
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void runBatchPicker(QWidget* salesWindow, const QString& name, const QString& sKF, bool bSaleEditing,
                    BatchWriteBack writeBack) {
    QPointer<fCHKc> w = openBatchPicker(salesWindow, name, sKF, bSaleEditing, std::move(writeBack));
    if (!w) return;
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (salesWindow) salesWindow->activateWindow();
}

}  // namespace jxc
