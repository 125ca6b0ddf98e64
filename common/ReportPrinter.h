#pragma once
// The report component behind the print adapters: a table (or one record as
// name and value pairs) under a title, with the column captions repeated on
// every page, the summary items under the last row of a table or document
// grid (not under a record or a list view, which print as they are), and a
// footer with the operator, the page number and the date. Each column is as
// wide as its content within the page's printable width; a number, a code or
// a batch number is never broken, long texts wrap between whole words, and a
// table too wide for the page is set in a smaller font or, when no page
// settings are kept for its title, across the page. It prints on the printer
// the print setup chose (a print queue or a PDF file) or shows a print
// preview first. Page settings (orientation, paper and margins) are kept per
// title in the table PrintSetup.
#include "common/ListExport.h"
#include "common/ReportLayout.h"
#include "common/ReportPages.h"
#include "data/ReportCell.h"

#include <QPageLayout>
#include <QPointer>
#include <QTreeWidget>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace jxc {

class Recordset;

// Layout kinds.
namespace ReportKind {
enum : int { Grid = 1, Table = 4, Record = 5 };
}

// The operations the print adapters call, in the order of the component's
// interface. Failures throw (std::runtime_error or DbError).
class ReportComponent {
public:
    virtual ~ReportComponent() = default;
    virtual void setListView(QTreeWidget* list) = 0;
    virtual void setPreview(bool preview) = 0;
    virtual void setLayoutKind(int kind) = 0;
    virtual void setDocumentStyle(bool on) = 0;
    virtual void setSetupAllowed(bool allowed) = 0;
    virtual void setSummaryValues(const QVariantMap& values) = 0;
    virtual void setSummaryCaptions(const QStringList& captions) = 0;
    virtual void setOperatorName(const QString& name) = 0;
    // Reads the page settings kept for the title (`found` tells whether there
    // were any); in preview mode shows the preview, and afterwards keeps the
    // settings the operator changed there when autoSave is set.
    virtual void openWithSettings(bool autoSave, Recordset* printSetup, const QString& title, bool& found) = 0;
    // Takes a table of captions and cells (row after row) to lay out; false
    // when there is nothing to print.
    virtual bool buildTable(const QStringList& captions, ReportCells cells) = 0;
    // The same from the list view given by setListView.
    virtual bool buildFromListView() = 0;
    virtual void setTitle(const QString& title) = 0;
    // Prints the laid-out report `copies` times on the current printer.
    virtual void printOut(int copies) = 0;
};

class ReportPrinter : public ReportComponent {
public:
    ReportPrinter();
    ~ReportPrinter() override;

    void setListView(QTreeWidget* list) override { list_ = list; }
    void setPreview(bool preview) override { preview_ = preview; }
    void setLayoutKind(int kind) override {
        kind_ = kind;
        measured_.reset();
    }
    void setDocumentStyle(bool on) override { documentStyle_ = on; }
    void setSetupAllowed(bool allowed) override { setupAllowed_ = allowed; }
    void setSummaryValues(const QVariantMap& values) override { summaryValues_ = values; }
    void setSummaryCaptions(const QStringList& captions) override { summaryCaptions_ = captions; }
    void setOperatorName(const QString& name) override { operator_ = name; }
    void openWithSettings(bool autoSave, Recordset* printSetup, const QString& title, bool& found) override;
    bool buildTable(const QStringList& captions, ReportCells cells) override;
    bool buildFromListView() override;
    void setTitle(const QString& title) override { title_ = title; }
    void printOut(int copies) override;

    // Page settings in force.
    const QPageLayout& pageLayout() const { return layout_; }
    void setPageLayout(const QPageLayout& layout) { layout_ = layout; }
    // The pages on a page layout, none of them laid out yet.
    std::unique_ptr<ReportPages> pagesOn(const QPageLayout& page) const;
    // Draws every page onto a printer; returns the number of pages drawn.
    // `progress` (pages done, page count) is asked before each page; false
    // cancels the print, which is then taken back.
    using Progress = std::function<bool(int done, int total)>;
    int render(QPrinter* printer, const Progress& progress = {}) const;
    // Prints on the printer; a long report shows its progress in a window
    // whose 取消 stops it.
    void printWithProgress(QPrinter& printer) const;

    // Keeps and reads the page settings of a title in PrintSetup (layout
    // Name, Value).
    static bool loadPageLayout(Recordset& printSetup, const QString& title, QPageLayout& layout);
    static void savePageLayout(Recordset& printSetup, const QString& title, const QPageLayout& layout);

private:
    bool setTable(const QStringList& captions, ReportCells cells);
    const MeasuredTable& measured() const;
    TableFit fitOn(double pageWidth) const;
    // The page layout given, or turned when the table reads better so.
    QPageLayout fittingPageLayout(const QPageLayout& page) const;
    void showPreview();
    QString summaryValueText(const QString& caption) const;

    QPointer<QTreeWidget> list_;
    bool preview_ = false;
    int kind_ = ReportKind::Grid;
    bool documentStyle_ = false;
    bool setupAllowed_ = true;
    QVariantMap summaryValues_;
    QStringList summaryCaptions_;
    QString operator_;
    QString title_;
    QPageLayout layout_;

    QStringList captions_;
    ReportCells cells_;  // row after row, captions_.size() a row
    mutable std::unique_ptr<MeasuredTable> measured_;
    bool fromTable_ = true;  // laid out by buildTable, not from a list view
};

}  // namespace jxc
