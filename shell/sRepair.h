#pragma once
// The repair window: shown modally by the login, it repairs and checks the
// data file as soon as it is activated, walks the file's structure while
// showing each object's name, reports the real result and closes.
#include "shell/Maintenance.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace jxc {

class sRepair : public QDialog, private RepairObserver {
    Q_OBJECT
public:
    explicit sRepair(QWidget* owner = nullptr);

    // Repairs and checks sRepairPath, showing the walk in this window.
    RepairResult DoRepairDb(const QString& sRepairPath);
    // What the activation does: repair sDataPath, report, close.
    void runRepair();

    QLabel* LblTip = nullptr;
    QLabel* LblDbObj = nullptr;
    QProgressBar* Prb = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showObject(const QString& name) override;
    void showProgress(int percent) override;

    bool started_ = false;
};

}  // namespace jxc
