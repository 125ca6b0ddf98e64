/*
 * Adapts an open document window to the PickTarget interface, so that picking code can read and
 * fill it without knowing its kind. The only state is the bound pointer; calls are forwarded to
 * the document and show its condition at that moment. bind must therefore supply a document before
 * any other method is used.
 */
#pragma once
// The active document window (frmActive) as a pick target: every member of
// the active-document contract mapped onto PickTarget.
#include "data/DocGrid.h"
#include "data/Globals.h"
#include "picking/PickTarget.h"

namespace jxc {

class ActiveDocumentTarget : public PickTarget {
public:
    // Keeps a plain pointer and takes no ownership, so the document has to outlive its use here or
    // be replaced by another bind.
    void bind(ActiveDocument* doc) { doc_ = doc; }
    QWidget* window() const override { return doc_->widget(); }
    QString caption() const override { return doc_->caption(); }
    // The plan window has no warehouse box.
    bool hasWarehouse() const override { return caption() != QStringLiteral("采购计划"); }
    QString warehouse() const override { return doc_->warehouse(); }
    bool hasEditFlag() const override { return true; }
    bool editFlag() const override { return doc_->isEditing(); }
    void setEditFlag(bool on) override { doc_->setEditing(on); }
    void hideCellEditors() override { doc_->CltVisible(false); }
    DocGrid* grid() override { return doc_->grid(); }
    DocGrid* secondGrid() override { return doc_->secondGrid(); }
    void setTopRow(int row) override {
        // A document without a grid is left alone.
        if (DocGrid* g = doc_->grid()) g->setTopRow(row);
    }
    bool findGoods(const QString& field, const QString& text) override { return doc_->FindYaoPingZiLiao(field, text); }
    void totals() override { doc_->CeckMoney(); }
    void keepExactPrice(int r, int c, double exact) override { doc_->keepExactPrice(r, c, exact); }
    // Only these two control names are mapped; any other name gives an empty string.
    QString memberText(const QString& name) const override {
        if (name == QStringLiteral("cboLeiXing")) return doc_->returnType();
        if (name == QStringLiteral("cboGYS")) return doc_->partyText();
        return {};
    }

private:
    ActiveDocument* doc_ = nullptr;
};

}  // namespace jxc
