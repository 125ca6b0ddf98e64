#pragma once
// Printing from a document window: 打印 and 预览 by the layout choice GeShi
// of the document's print section. Choice 0 sends the grid to the generic
// grid print with the window's print names; choices 1 and 2 print the
// document's fixed layouts through TblPrint.
#include <QString>
#include <QVariantMap>
#include <functional>

namespace jxc {

class DocGrid;

struct DocumentPrintSpec {
    QString section;  // the document's print section, e.g. "PrintRuKuDan"
    QString title;    // the generic grid print's title, e.g. "货品入库单"
    int code1 = 0;    // layout code of choice 1 (0: none)
    int code2 = 0;    // layout code of choice 2 (0: none)
    int codeOther = 0;  // layout code of any other choice but 0 (0: none)
};

// The layout choice: the leading number of GeShi as it stands (1 when it was
// never set). It is not cut to a whole number: a hand-edited "1.5" is no
// choice of layout 1.
double layoutChoice(const QString& section);
// The layout code of a choice: code1 for exactly 1, code2 for exactly 2, 0
// for 0, codeOther for any other number.
int layoutCodeOf(const DocumentPrintSpec& spec, double choice);

// Prints (preview false) or previews the document a window shows. header
// holds the window's header values by control name ("txtDanHao", "dtpDate",
// ...); setPrintInfo fills colPrintNames and colPrintValues for choice 0.
// A failure is reported through ShowErr; a choice that prints nothing is
// told to the user.
void printDocument(const DocumentPrintSpec& spec, bool preview, const DocGrid& grid, const QVariantMap& header,
                   const std::function<void()>& setPrintInfo = {});

}  // namespace jxc
