#pragma once
// A report component that only records what the print adapters asked of it:
// "list", "preview" or "print", "title <title>" and "out" for the printed
// job, and the captions and cell texts of a table.
#include "common/ReportPrinter.h"

#include <QStringList>
#include <memory>

namespace jxc::test {

struct PrintTrace {
    QStringList calls;
    QStringList captions;
    QStringList cells;  // their texts
};

class TraceComponent : public ReportComponent {
public:
    explicit TraceComponent(std::shared_ptr<PrintTrace> t) : t_(std::move(t)) {}
    void setListView(QTreeWidget*) override { t_->calls << "list"; }
    void setPreview(bool p) override { t_->calls << (p ? "preview" : "print"); }
    void setLayoutKind(int) override {}
    void setDocumentStyle(bool) override {}
    void setSetupAllowed(bool) override {}
    void setSummaryValues(const QVariantMap&) override {}
    void setSummaryCaptions(const QStringList&) override {}
    void setOperatorName(const QString&) override {}
    void openWithSettings(bool, Recordset*, const QString&, bool& found) override { found = false; }
    bool buildTable(const QStringList& captions, ReportCells cells) override {
        t_->captions = captions;
        t_->cells.clear();
        for (const ReportCell& c : cells) t_->cells << c.text;
        return true;
    }
    bool buildFromListView() override { return true; }
    void setTitle(const QString& title) override { t_->calls << "title " + title; }
    void printOut(int) override { t_->calls << "out"; }

private:
    std::shared_ptr<PrintTrace> t_;
};

}  // namespace jxc::test
