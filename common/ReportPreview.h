#pragma once
// The print preview of a report: its first page shows at once, later pages
// are laid out as they are viewed and the rest in the background, and the
// page count is filled in when it is known. From the preview the report is
// printed (for an operator holding 打印操作), and (when this computer may)
// the page turned or set up; a changed page is laid out anew.
#include "common/ReportPages.h"

#include <QDialog>
#include <QPageLayout>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;

namespace jxc {

class ReportPreview : public QDialog {
public:
    using LayOut = std::function<std::unique_ptr<ReportPages>(const QPageLayout&)>;
    using Print = std::function<void(QPrinter&)>;
    ReportPreview(QPrinter& printer, LayOut layOut, Print print, bool setupAllowed, const QString& title,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    int currentPage() const { return page_; }
    // The page count, or 0 while the pages are still being laid out.
    int pageCount() const;
    // Shows a page (from 0), laying out the pages before it as needed.
    void showPage(int page);
    // The shown page as drawn.
    QImage shownImage() const;
    QAction* action(const QString& text) const;
    // What went wrong printing from the preview, if anything.
    std::exception_ptr failure() const { return failure_; }

private:
    void relayOut();
    void layOutSome();
    void render();
    void updateState();
    void zoomBy(double factor);
    void turn(QPageLayout::Orientation orientation);
    void setUpPage();
    void print();

    QPrinter& printer_;
    LayOut layOut_;
    Print print_;
    std::unique_ptr<ReportPages> pages_;
    int page_ = 0;
    double zoom_ = 1.0;
    QTimer background_;
    QLabel* paper_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<QAction*> actions_;
    std::exception_ptr failure_;
};

}  // namespace jxc
