#pragma once
// The column chooser "输出列表项" of the list window: one ticked row per field
// of the listed recordset (row i is field position i); 输出 hides the fields
// not ticked (bHideCol) and lists the first page again.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace jxc {

class Recordset;

class fToList : public QDialog {
    Q_OBJECT
public:
    // Shows the chooser modeless, owned by `owner` and centred on it; an open
    // chooser is brought forward with the fields it read when it was opened.
    static fToList* showChooser(QWidget* owner);
    static fToList* existing();
    ~fToList() override;

    // Ticks (bSel true) or clears every row.
    void DoSel(bool bSel);
    // Lists the recordset's field names, ticked when shown (bHideCol is
    // recreated, every field shown, when it is too short). False on failure.
    bool DoAddFieldName(Recordset* rs);
    // 输出: bHideCol from the ticks, then the list window lists its first page
    // again. 确定: 输出 and close.
    void CmdList_Click();
    void CmdOk_Click();

    QListWidget* Lst = nullptr;
    QPushButton *CmdList = nullptr, *CmdOk = nullptr, *cmdClear = nullptr, *cmdAllSel = nullptr,
                *CmdCanCel = nullptr;

private:
    explicit fToList(QWidget* owner);
};

}  // namespace jxc
