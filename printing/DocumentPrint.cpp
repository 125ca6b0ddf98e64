/*
 * Routes a print or preview request by the stored layout choice: 0 goes to the generic grid print,
 * anything else becomes a layout code and a snapshot handed to TblPrint. Reading the setting,
 * copying the grid and printing share one try block, so a standard exception from any of them ends
 * in ShowErr.
 */
#include "printing/DocumentPrint.h"

#include "common/PrintAdapters.h"
#include "data/DocGrid.h"
#include "data/ErrorReporter.h"
#include "data/SettingKeys.h"
#include "printing/DocSnapshot.h"
#include "printing/TblPrint.h"

#include <QDate>

namespace jxc {

double layoutChoice(const QString& section) {
    return settingNumber(section, QStringLiteral("GeShi"), SettingReader::Window);
}

int layoutCodeOf(const DocumentPrintSpec& spec, double choice) {
    // With code1 10, code2 11 and codeOther 0, choice 2 gives 11 and choice 1.5 gives 0.
    return choice == 1 ? spec.code1 : choice == 2 ? spec.code2 : choice == 0 ? 0 : spec.codeOther;
}

void printDocument(const DocumentPrintSpec& spec, bool preview, const DocGrid& grid, const QVariantMap& header,
                   const std::function<void()>& setPrintInfo) {
    try {
        const double choice = layoutChoice(spec.section);
        if (choice == 0) {
            // Runs before PrintDanJu, which doesn't get the print names and values as arguments.
            if (setPrintInfo)
                setPrintInfo();
            const QVariant date = header.value(QStringLiteral("dtpDate"));
            const QString dateText = date.typeId() == QMetaType::QDate ? date.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                                        : date.toString();
            PrintDanJu(header.value(QStringLiteral("txtDanHao")).toString(), dateText, QString(), preview, grid,
                       spec.title, 0);
            return;
        }
        TblPrint p;
        p.iPrintMode = layoutCodeOf(spec, choice);
        p.oGrd = DocSnapshot::fromGrid(grid, header);
        p.oGrd->kind = spec.title;
        if (preview)
            p.doSetup();
        else
            p.doPrint();
    } catch (const std::exception& e) {
        ShowErr(e, false);
    }
}

}  // namespace jxc
