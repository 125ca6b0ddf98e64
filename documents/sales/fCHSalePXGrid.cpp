// The sales grid while a sale is typed: the three floating editors over the
// current cell, the row marker, the walks by the arrow keys and by Enter,
// the look-up from stock, the batch picker on a double-click and the row
// menu on the right button.
#include "common/fmenu.h"
#include "data/Fillers.h"
#include "data/GridCheck.h"
#include "data/Validators.h"
#include "documents/sales/SaleTableModel.h"
#include "documents/sales/fCHSalePX.h"
#include "masterdata/BatchPicker.h"
#include "picking/fAddToGrdSale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace jxc {

void fCHSalePX::setTopRow(int row) {
    const QModelIndex i = table_->index(row - 1, 0);
    if (i.isValid()) mfG->scrollTo(i, QAbstractItemView::PositionAtTop);
}

QString fCHSalePX::memberText(const QString& name) const {
    if (name == QLatin1String("cek")) return cek->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (name == QLatin1String("cboKeHu")) return cboKeHu->currentText();
    return {};
}

void fCHSalePX::showLinesCell() {
    const QModelIndex i = table_->index(model.lines.row() - 1, model.lines.col());
    if (!i.isValid()) return;
    syncing_ = true;
    mfG->setCurrentIndex(i);
    syncing_ = false;
}

void fCHSalePX::syncCurrent() {
    if (syncing_) return;
    showLinesCell();
    EnterCell();
}

// The grid takes the focus before a focused editor is hidden. Otherwise Qt
// hands the focus on from the hidden editor through the grid view, which
// takes that for Tab and moves the current cell one column to the right.
void fCHSalePX::parkFocus() {
    const QWidget* f = focusWidget();  // this window's, also while another window is active
    if (f && (f == txtBianMa || f == txtMingCheng || f == txtMoney)) mfG->setFocus(Qt::OtherFocusReason);
}

void fCHSalePX::hideEditor(QLineEdit* editor) {
    if (focusWidget() == editor) mfG->setFocus(Qt::OtherFocusReason);  // as parkFocus, for this editor
    editor->hide();
}

void fCHSalePX::CltVisible(bool bVisible) {
    if (!bVisible) parkFocus();
    txtMoney->setVisible(bVisible);
    txtBianMa->setVisible(bVisible);
    txtMingCheng->setVisible(bVisible);
}

void fCHSalePX::EnterCell() {
    if (!model.bEdit) return;
    const int r = model.lines.row(), c = model.lines.col();
    const QModelIndex index = table_->index(r - 1, c);
    if (!index.isValid()) return;
    const QRect cell = mfG->visualRect(index);
    const QRect marker = mfG->visualRect(table_->index(r - 1, 0));
    Img->setGeometry(marker);
    Img->show();
    QLineEdit* editor = c == salecol::Code   ? txtBianMa
                        : c == salecol::Name ? txtMingCheng
                        : (c == salecol::Qty || c == salecol::Price || c == salecol::Batch) ? txtMoney
                                                                                             : nullptr;
    if (!editor) return CltVisible(false);
    editor->setGeometry(cell.x(), cell.y() + (cell.height() - editor->height()) / 2, cell.width(), editor->height());
    {
        const QSignalBlocker block(editor);  // the cell already holds the text
        editor->setText(model.lines.cell(r, c));
    }
    // A number is selected as a whole, so that typing replaces it.
    if (editor == txtMoney) editor->selectAll();
    editor->show();
    editor->raise();
    editor->setFocus();
    for (QLineEdit* e : {txtBianMa, txtMingCheng, txtMoney})
        if (e != editor) e->hide();
}

void fCHSalePX::editorChanged(QLineEdit* editor) {
    const int c = model.lines.col();
    if ((editor == txtBianMa && c != salecol::Code) || (editor == txtMingCheng && c != salecol::Name)) return;
    model.lines.setCell(model.lines.row(), c, editor->text());
}

void fCHSalePX::CalcMoney() { model.CalcMoney(); }

bool fCHSalePX::FindYaoPingZiLiao(bool bAsk) { return model.FindYaoPingZiLiao(bAsk); }

void fCHSalePX::moveTo(int row, int col) {
    model.lines.setRow(row);
    model.lines.setCol(col);
}

void fCHSalePX::addRowAndMove() { GrdAddRow(model.lines.mfG()); }

QPushButton* fCHSalePX::defaultButton() const {
    QPushButton* b = editDefault_ ? cmdEdit : cmdNew;
    return b->isEnabled() ? b : nullptr;
}

bool fCHSalePX::CheckKey() {
    SaleLines& l = model.lines;
    const int r = l.row();
    if (l.cell(r, salecol::Name).isEmpty()) return true;
    if (l.cell(r, salecol::Code).isEmpty() && widgetTag(txtMingCheng) == QLatin1String("T")) {
        gridDoubleClick();
        return false;
    }
    if (Val(l.cell(r, salecol::Qty)) == 0) {
        l.setCol(salecol::Qty);
        return false;
    }
    l.setCol(salecol::Name);
    if (r == l.rows() - 1) l.setRows(l.rows() + 1);
    l.setRow(r + 1);
    l.setCostRow(r + 1);
    return false;
}

void fCHSalePX::gridDoubleClick() {
    SaleLines& l = model.lines;
    const int r = l.row();
    const QString name = l.cell(r, salecol::Name);
    if (name.isEmpty()) {
        l.setCol(salecol::Name);
        return;
    }
    const bool editing = model.bEdit;
    runBatchPicker(this, name, cboKF->currentText(), editing, [this, r](const PickedBatch& b) {
        SaleLines& lines = model.lines;
        lines.setCell(r, salecol::Code, b.code);
        lines.setCell(r, salecol::Name, b.name);
        lines.setCell(r, salecol::Spec, b.spec);
        lines.setCell(r, salecol::Batch, b.batch);
        txtMingCheng->setText(b.name);
        txtMingCheng->setCursorPosition(b.name.size());
        FindYaoPingZiLiao(true);
    });
    if (editing) EnterCell();  // back to the current cell's editor
}

void fCHSalePX::openPickDialog() {
    frmActive = this;
    setActiveDocument(this);
    fAddToGrdSale::openFor(this, cboKF->currentText());
    // Closed (Esc or its lines written): the window is active again, with the
    // focus on the grid's current cell.
    activateWindow();
    if (model.bEdit)
        EnterCell();
    else
        mfG->setFocus(Qt::OtherFocusReason);
}

// Key handling of the three editors; true when the key is taken.
bool fCHSalePX::editorKey(QLineEdit* e, QKeyEvent* k) {
    SaleLines& l = model.lines;
    const int r = l.row(), c = l.col();
    const bool mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool atStart = e->cursorPosition() == 0, atEnd = e->cursorPosition() == e->text().size();
    switch (k->key()) {
    case Qt::Key_Left:
        if (!mod && !atStart) return false;
        if (e == txtBianMa) {
            if (r > 1) moveTo(r - 1, salecol::Batch);
        } else if (e == txtMingCheng) {
            l.setCol(salecol::Code);
        } else {
            l.setCol(c == salecol::Qty ? salecol::Code : c == salecol::Price ? salecol::Qty : salecol::Price);
        }
        return true;
    case Qt::Key_Right:
        if (!mod && !atEnd) return false;
        if (e != txtMoney) {
            l.setCol(salecol::Qty);
        } else if (c == salecol::Batch) {
            if (!l.cell(r, salecol::Batch).isEmpty()) FindYaoPingZiLiao(true);
            addRowAndMove();
            l.setCol(salecol::Code);
        } else {
            l.setCol(c == salecol::Qty ? salecol::Price : salecol::Batch);
        }
        return true;
    case Qt::Key_Up:
        if (r > 1) l.setRow(r - 1);
        return true;
    case Qt::Key_Down:
        addRowAndMove();
        return true;
    case Qt::Key_Escape:
        if (e == txtMingCheng) hideEditor(txtMingCheng);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QPushButton* b = defaultButton()) {
            b->click();
            return true;
        }
        if (e == txtBianMa) {
            if (c == salecol::Code) l.setCell(r, c, e->text());
            hideEditor(e);
            FindYaoPingZiLiao(true);
        } else if (e == txtMingCheng) {
            if (c == salecol::Name) l.setCell(r, c, e->text());
            hideEditor(e);
            gridDoubleClick();
        } else if (c == salecol::Batch) {
            FindYaoPingZiLiao(true);
        }
        return true;
    default: break;
    }
    if (k->matches(QKeySequence::SelectAll)) return false;  // Ctrl+A selects the whole text
    const QString t = k->text();
    if (t.isEmpty()) return false;
    if (e != txtMoney && t == QLatin1String("+")) {
        hideEditor(e);
        openPickDialog();
        return true;
    }
    return false;
}

void fCHSalePX::editorReleased(QLineEdit* e) {
    if (!model.bEdit || !e->isVisible()) return;
    const int c = model.lines.col();
    // While typing the look-up fills a line it finds and asks nothing: the
    // question on a miss comes when the cell is left or Enter is pressed.
    if (e == txtBianMa || (e == txtMoney && c == salecol::Batch))
        FindYaoPingZiLiao(false);
    else if (e == txtMoney)
        CalcMoney();
}

bool fCHSalePX::eventFilter(QObject* watched, QEvent* ev) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    const bool isEditor = editor && (editor == txtBianMa || editor == txtMingCheng || editor == txtMoney);
    if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (isEditor) {
            editorKeyDown_ = k->key();
            return editorKey(editor, k);
        }
        if (watched == cboKF || watched == cboKeHu) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return false;
        }
    } else if (ev->type() == QEvent::FocusOut && (watched == cboKF || watched == cboKeHu)) {
        // The warehouse keeps its code, the customer its name.
        CboSplit(static_cast<QComboBox*>(watched), watched == cboKeHu);
    } else if (ev->type() == QEvent::KeyRelease && isEditor) {
        // Only a key pressed in the editors: the release of the key that
        // closed a message box starts no new look-up (and no new box).
        const int key = static_cast<QKeyEvent*>(ev)->key();
        if (key != editorKeyDown_) return QDialog::eventFilter(watched, ev);
        editorKeyDown_ = 0;
        editorReleased(editor);
    } else if (isEditor && ev->type() == QEvent::FocusIn && editor == txtMingCheng) {
        setWidgetTag(txtMingCheng, QStringLiteral("T"));
    } else if (isEditor && ev->type() == QEvent::FocusOut) {
        if (editor == txtMingCheng) setWidgetTag(txtMingCheng, QString());
        // Another window taking the activation (a message box, a pick
        // dialog) does not leave the cell.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(ev)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) {
            editorKeyDown_ = 0;
            return QDialog::eventFilter(watched, ev);
        }
        const int r = model.lines.row();
        // Leaving a code or a batch with both filled looks the batch up (and
        // asks on a miss); a code typed before its batch stays.
        if (model.bEdit && (editor == txtBianMa || (editor == txtMoney && model.lines.col() == salecol::Batch)) &&
            !model.lines.cell(r, salecol::Code).isEmpty() && !model.lines.cell(r, salecol::Batch).isEmpty())
            FindYaoPingZiLiao(true);
    } else if (ev->type() == QEvent::MouseButtonDblClick && isEditor) {
        if (!model.lines.cell(model.lines.row(), salecol::Name).isEmpty()) {
            gridDoubleClick();
        } else {
            hideEditor(txtBianMa);
            openPickDialog();
        }
        return true;
    } else if (ev->type() == QEvent::MouseButtonDblClick && watched == mfG->viewport()) {
        gridDoubleClick();
        return true;
    } else if (ev->type() == QEvent::MouseButtonPress && watched == mfG->viewport()) {
        auto* m = static_cast<QMouseEvent*>(ev);
        const QModelIndex i = mfG->indexAt(m->position().toPoint());
        if (i.isValid()) {
            syncing_ = true;
            mfG->setCurrentIndex(i);
            moveTo(i.row() + 1, i.column());
            syncing_ = false;
        }
        if (m->button() == Qt::RightButton && model.bEdit) {
            frmActive = this;
            setActiveDocument(this);
            fmenu::instance().popGridMenu(model.lines.row(), m->globalPosition().toPoint());
        }
        EnterCell();
        return true;
    }
    return QDialog::eventFilter(watched, ev);
}

}  // namespace jxc
