#pragma once
// The texts and the rows per page of the printed statistics sheets, one
// settings section per sheet, as the settings dialog writes them and the
// sheet pages read them.
#include <QString>
#include <QStringList>

namespace jxc::reports {

// The six sections of the settings dialog's tabs, in tab order, and their captions.
const QStringList& sheetSections();
const QStringList& sheetTabCaptions();
// The section a printed sheet reads its texts from (200, 300, 400).
QString sheetSection(int code);

// The five texts of a section as the dialog edits them.
struct SheetTexts {
    QString title, title2, shuoMing2, shuoMing3, geShi;
};
// With the dialog's defaults for missing keys.
SheetTexts readDialogTexts(const QString& section);
void writeDialogTexts(const QString& section, const SheetTexts& t);
// With the printed page's defaults for missing keys (the title by sheet).
SheetTexts readPageTexts(int code);

// Rows per page: the number the text begins with, to the nearest whole
// number (a half to the even one); 1 when that is 0 or less.
int rowsPerPage(const QString& geShi);
// Rows per page of every sheet: GeShi of the sales sheet's section.
int sheetRowsPerPage();

}  // namespace jxc::reports
