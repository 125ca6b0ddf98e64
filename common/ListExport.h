#pragma once
// Lists exported to files: a spreadsheet (.xlsx) or comma-separated text
// (.csv, UTF-8 with a byte-order mark so that spreadsheet programs read the
// Chinese right). The PWD column is never exported (nor printed).
#include <QPointer>
#include <QTreeWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>


namespace jxc {

// A list's column captions and its rows of cell texts, without PWD columns.
// `numeric` marks the columns whose field holds numbers (read from the
// list's header, see markNumericColumns in data/Fillers.h): only their cells
// go to a spreadsheet as numbers, every other cell as text.
struct ListTable {
    QStringList captions;
    std::vector<QStringList> rows;
    std::vector<bool> numeric;
};

// True for the password column, whatever its letter case and blanks around it.
bool isSecretColumn(const QString& caption);
// The captions of the list's columns and the texts of its rows in list order,
// leaving out every PWD column.
ListTable readListView(const QTreeWidget& list);

// Writes the table to a file, replacing it only once the new file is whole.
// Failures throw std::runtime_error with a Chinese message.
void writeCsv(const QString& path, const ListTable& table);
void writeXlsx(const QString& path, const QString& sheetName, const ListTable& table);
bool xlsxAvailable();

// The export component the list commands use: the list to export, the file
// (an empty text asks the operator for one), then the export itself.
class ListExportComponent {
public:
    virtual ~ListExportComponent() = default;
    virtual void setExportList(QTreeWidget* list) = 0;
    virtual void setExportText(const QString& file) = 0;
    // Exports the list; `result` becomes 1 when a file was written, 0 when
    // the operator cancelled. Failures throw.
    virtual void exportList(const QString& folder, const QString& title, int& result) = 0;
};

// Asks for the file in a save dialog that proposes the folder and the title
// as the file name; the extension chooses the format (.csv, else .xlsx).
class FileListExporter : public ListExportComponent {
public:
    void setExportList(QTreeWidget* list) override { list_ = list; }
    void setExportText(const QString& file) override { file_ = file; }
    void exportList(const QString& folder, const QString& title, int& result) override;

private:
    QPointer<QTreeWidget> list_;
    QString file_;
};

// The file name proposed for a title: characters a file name can't hold
// become "_"; an empty title gives "列表".
QString exportFileBaseName(const QString& title);

// Makes the component OutList creates for each export; tests replace it.
// An empty function restores FileListExporter.
using ListExportFactory = std::function<std::unique_ptr<ListExportComponent>()>;
void setListExportFactory(ListExportFactory factory);
std::unique_ptr<ListExportComponent> createListExporter();

}  // namespace jxc
