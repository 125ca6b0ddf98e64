/*
 * Copies a list widget into a plain table of captions and cell texts, then writes that table as
 * CSV or as an Excel workbook. FileListExporter drives the path: it settles the file name, reads
 * the list with readListView and lets the file extension choose the writer. Password columns are
 * dropped while reading, so neither writer sees them. Failures travel as std::runtime_error up to
 * the caller. createListExporter hands out this exporter unless a factory has been set.
 */
#include "common/ListExport.h"

#include "data/Fillers.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTreeWidget>
#include <stdexcept>

#if __has_include(<xlsxwriter.h>)
#include <xlsxwriter.h>
// Set at build time when the library's header is found; it decides which body of writeXlsx is
// built and what xlsxAvailable answers.
#define JXC_HAVE_XLSXWRITER 1
#endif

namespace jxc {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A cell that a spreadsheet would run as a formula (=, +, -, @ at the start
// and not a number) gets the usual leading apostrophe, so that it shows as
// the text it is.
QString csvText(const QString& text) {
    if (text.isEmpty()) return text;
    const QChar c = text.front();
    if (c != u'=' && c != u'+' && c != u'-' && c != u'@') return text;
    bool number = false;
    text.toDouble(&number);
    // "-12.5" parses as a number and stays bare, while "=A1+1" becomes "'=A1+1". A lone "-" is no
    // number, so it gets the apostrophe too.
    return number ? text : u'\'' + text;
}

QString csvField(const QString& raw) {
    const QString text = csvText(raw);
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled before the outer pair is added; the other way round would double
    // the outer pair as well. The text a"b,c becomes "a""b,c".
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A temporary file beside the target, so that a failed export leaves an
// existing file as it was.
QString tempPathBeside(const QString& path) { return path + QStringLiteral(".part"); }

void replaceWith(const QString& temp, const QString& path) {
    // QFile::rename does not overwrite, so the old file has to go first. If it can't be removed,
    // the temporary file is deleted and the old one stays in place.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(temp);
        fail(QStringLiteral("无法替换文件“%1”，它可能正被其他程序使用。").arg(QDir::toNativeSeparators(path)));
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        fail(QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(path)));
    }
}

#ifdef JXC_HAVE_XLSXWRITER
// A cell of a numeric column written as a number: a plain decimal of at
// most 15 digits.
bool isPlainNumber(const QString& text) {
    // Leading zeros fail the pattern, so a code such as "007" stays text and keeps its zeros.
    // "0.5" and "-120" pass; "+5", "1e3" and "1,200" do not.
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,6})?$"));
    return re.match(text).hasMatch();
}

// Column width in characters: a Chinese character takes two.
double displayWidth(const QString& text) {
    double w = 0;
    // Counts UTF-16 units from 0x2E80 upwards as two: "单号A" gives 2 + 2 + 1 = 5.
    for (QChar c : text)
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

QString sheetNameOf(const QString& title) {
    QString name = title;
    // Excel allows at most 31 characters in a sheet name and none of these signs. "A/B" becomes
    // "A_B"; a name left empty or starting with an apostrophe falls back to "Sheet1".
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    name.replace(bad, QStringLiteral("_"));
    name = name.trimmed().left(31);
    return name.isEmpty() || name.startsWith(u'\'') ? QStringLiteral("Sheet1") : name;
}
#endif

}  // namespace

bool isSecretColumn(const QString& caption) {
    return caption.trimmed().compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

ListTable readListView(const QTreeWidget& list) {
    ListTable table;
    // List column numbers that survive the PWD test. Captions, numeric flags and the cells of each
    // row all follow this order, so an index into one fits the others even after a column was left
    // out.
    std::vector<int> kept;
    const QTreeWidgetItem* header = list.headerItem();
    for (int c = 0; c < list.columnCount(); ++c) {
        const QString caption = header ? header->text(c) : QString();
        if (isSecretColumn(caption))
            continue;
        kept.push_back(c);
        table.captions << caption;
        table.numeric.push_back(header && header->data(c, kNumericColumnRole).toBool());
    }
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list.topLevelItem(r);
        QStringList cells;
        for (int c : kept)
            cells << item->text(c);
        table.rows.push_back(cells);
    }
    return table;
}

void writeCsv(const QString& path, const ListTable& table) {
    // QSaveFile writes to a temporary file and puts it in place of the target at commit. When fail
    // throws before that, the destructor discards the temporary file and the target is untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray out("\xEF\xBB\xBF");
    const auto line = [&out](const QStringList& cells) {
        QStringList fields;
        for (const QString& c : cells)
            fields << csvField(c);
        out += fields.join(u',').toUtf8() + "\r\n";
    };
    line(table.captions);
    for (const QStringList& row : table.rows)
        line(row);
    if (file.write(out) != out.size() || !file.commit())
        fail(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

bool xlsxAvailable() {
#ifdef JXC_HAVE_XLSXWRITER
    return true;
#else
    return false;
#endif
}

void writeXlsx(const QString& path, const QString& sheetName, const ListTable& table) {
#ifdef JXC_HAVE_XLSXWRITER
    const QString temp = tempPathBeside(path);
    // Clears away a temporary file that an interrupted export may have left.
    QFile::remove(temp);
    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb)
        fail(QStringLiteral("无法创建文件“%1”。").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetNameOf(sheetName).toUtf8().constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Widths begin at 4 characters and grow with the longest text plus 2, so a caption "单号" asks
    // for 4 + 2 = 6. The columns are set after all cells are written, because only then is the
    // longest text known.
    std::vector<double> widths(size_t(table.captions.size()), 4);
    const auto write = [&](int r, int c, const QString& text, lxw_format* fmt) {
        if (c < int(widths.size()))
            widths[size_t(c)] = std::max(widths[size_t(c)], displayWidth(text) + 2);
        const bool numericColumn = c < int(table.numeric.size()) && table.numeric[size_t(c)];
        // Captions come with the bold format and data cells with nullptr, so a caption made of
        // digits is still written as text in a numeric column.
        if (fmt == nullptr && numericColumn && isPlainNumber(text))
            worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), text.toDouble(), nullptr);
        else
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), fmt);
    };
    for (int c = 0; c < table.captions.size(); ++c)
        write(0, c, table.captions[c], bold);
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].size(); ++c)
            write(int(r) + 1, c, table.rows[r][c], nullptr);
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 60.0), nullptr);
    // The library writes the file here and frees the workbook, also when it reports an error, so
    // wb, ws and bold must not be used afterwards. The target is replaced only after a successful
    // close.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp);
        fail(QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(rc))));
    }
    replaceWith(temp, path);
#else
    Q_UNUSED(sheetName);
    Q_UNUSED(table);
    fail(QStringLiteral("本程序不能写 Excel 文件“%1”，请选择 CSV 格式。").arg(QDir::toNativeSeparators(path)));
#endif
}

QString exportFileBaseName(const QString& title) {
    QString name = title.trimmed();
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // Slashes would otherwise be taken as folders when the name is joined to the proposed folder:
    // "A/B:1" becomes "A_B_1".
    name.replace(bad, QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("列表") : name;
}

void FileListExporter::exportList(const QString& folder, const QString& title, int& result) {
    // Stays 0 when the operator cancels or a writer throws; it becomes 1 only after the file is
    // written.
    result = 0;
    if (!list_)
        fail(QStringLiteral("没有要导出的列表。"));
    QString path = file_;
    if (path.isEmpty()) {
        const QString proposed = QDir(folder).filePath(exportFileBaseName(title) + (xlsxAvailable() ? ".xlsx" : ".csv"));
        const QString filter = xlsxAvailable()
                                   ? QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)")
                                   : QStringLiteral("CSV 文件 (*.csv)");
        path = prompter().saveFileName(QStringLiteral("导出到文件"), proposed, filter);
        if (path.isEmpty())
            return;
    }
    const ListTable table = readListView(*list_);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) {
        writeCsv(path, table);
    } else {
        // An unknown ending is kept and the right one added: "list.v2" becomes "list.v2.xlsx", or
        // "list.v2.csv" when workbooks can't be written.
        if (suffix != QLatin1String("xlsx"))
            path += xlsxAvailable() ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
        if (path.endsWith(QLatin1String(".csv")))
            writeCsv(path, table);
        else
            writeXlsx(path, title, table);
    }
    result = 1;
}

namespace {

ListExportFactory& exportFactory() {
    static ListExportFactory factory;
    return factory;
}

}  // namespace

void setListExportFactory(ListExportFactory factory) { exportFactory() = std::move(factory); }

std::unique_ptr<ListExportComponent> createListExporter() {
    if (exportFactory())
        return exportFactory()();
    return std::make_unique<FileListExporter>();
}

}  // namespace jxc
