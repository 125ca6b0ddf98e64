#pragma once
// The data control of the master-data windows as a widget: a bar with the
// buttons first, previous, next and last around the status caption, driving a
// DataControl. Disabling the bar disables its buttons, so the cursor cannot
// leave a record that is being added or edited.
#include "platform/DataControl.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace jxc {

class DataNavigator : public QFrame {
    Q_OBJECT
public:
    explicit DataNavigator(QWidget* parent = nullptr);

    DataControl& data() { return *data_; }
    const DataControl& data() const { return *data_; }
    Recordset* recordset() const { return data_->recordset(); }

    QString caption() const { return data_->caption(); }
    void setCaption(const QString& caption) { data_->setCaption(caption); }

    QToolButton* cmdFirst;
    QToolButton* cmdPrevious;
    QToolButton* cmdNext;
    QToolButton* cmdLast;
    QLabel* lblCaption;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();
    DataControl* data_;
};

}  // namespace jxc
