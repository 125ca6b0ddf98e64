#pragma once
// Calls from the shared routines up to windows of higher layers. The layer
// that owns the window installs the hook at start-up; until then a call does
// nothing (and returns false where it returns a result).
#include "data/ReportCell.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class QProgressBar;

namespace jxc {

class Recordset;

// Opens the pick dialog of a document kind (0 and 10 the shared one,
// 1 the stock-take one, 2 the receipt one) for an empty grid.
extern std::function<void(int iKind)> hookShowPickDialog;
// Lists an opened read-only result in the list window under a title
// (ShowQuery): the list window takes the recordset over as the one it lists,
// sets its title, fills itself and shows and focuses itself. bHideCol is
// already sized and cleared. The window's rName is left as it was.
extern std::function<void(std::unique_ptr<Recordset> rs, const QString& title)> hookShowQuery;
// Prints (preview false) or previews a report table: column captions, the
// cells row after row (captions.size() per row), the title and the layout
// kind (4 the report table; 0 counts as 1). The summary items printed under
// the table are colPrintNames/colPrintValues of data/Globals.h as they stand.
extern std::function<void(bool preview, const QStringList& captions, ReportCells cells, const QString& title,
                          int layoutKind)>
    hookPrintTable;
// The shell's rights check (CheckRight): true when the current operator
// holds the right; a refusal has told the operator which right is missing.
extern std::function<bool(const QString& right)> hookCheckRight;
// The right every output to a printer or a file needs; a preview that only
// shows needs none.
inline const QString kPrintRight = QStringLiteral("打印操作");
// Asks hookCheckRight; the lower layers ask every right through this one
// call. Without an installed check every right holds: only the lower layers'
// own tests and the tools run without it, and they have no operators; the
// program installs the check before its first window opens.
bool operatorHasRight(const QString& right);

// The main window's progress bar (Prb), or null while there is none.
extern std::function<QProgressBar*()> hookMainProgressBar;

// Ends the program at once, without the main window's shutdown steps (the
// operator chose to quit at the start-up date warning of OpenDataBase). The
// shell may install its own; with none installed OpenDataBase asks every
// event loop to quit (QCoreApplication::exit(0)) and returns false. Tests
// install one that only records the call.
extern std::function<void()> hookEndProgramNow;

}  // namespace jxc
