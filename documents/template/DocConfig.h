#pragma once
// What a stock-document window is made of, as data.
//
// How a further document is made (the plan, return, requisition, loss,
// transfer and stock-take windows stand on this the way the receipt does):
//  1. A DocConfig: header and line tables, number prefix (the day counter is
//     named after the header table), the grid's columns with their line
//     fields, editors and display forms, the header boxes (number, date,
//     warehouse, party, three signatures, remark and any extra box), the
//     grid kind for CheckGrid, the print and column-width sections and the
//     texts of the twelve commands. See receiptConfig() in
//     documents/purchasing/fCHyprkModel.cpp.
//  2. A DocModel subclass with the document's own steps, overriding only
//     what differs from the template:
//       - lookUpGoods / FindYaoPingZiLiao   filling a line from the catalogue
//       - checkChain                        the header part of CheckEnabled
//       - beforeTransaction                 questions asked before a save
//       - postLines                         line rows and their effects
//       - takeOffStored                     undoing a stored document's effects
//                                           (edit and reversal read it back
//                                           from the file, never from the grid)
//     Line rows are written by the template from the column table; a step
//     that has no effects (the plan) overrides nothing but the look-up.
//  3. A DocWindow subclass (documents/template/DocWindow.h) that builds the
//     header boxes at their twips positions, binds them to the model's
//     header fields and wires the floating editors' column table; it is
//     registered with its menu item, the list window and FindDanHao.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

namespace jxc {

// The twelve commands, in their order in the button column.
enum class DocCommand : int {
    New, Cancel, Edit, Delete, ChongXiao, FindBanHao, Find, All, List, PrintSet, Print, Preview,
};
inline constexpr int kDocCommandCount = 12;

// The floating editor that serves a grid column.
enum class CellEditor { None, Code, Name, Text, Unit, Number };

// How a stored line field is written from its cell and shown again.
enum class CellForm {
    Text,      // text as it stands
    Quantity,  // a number, shown in plain decimal form (10, 2.5)
    Price,     // a number, shown "0.000"
    Money,     // a number, shown "0.00"
    Expiry,    // a date (ExpiryDate forms), shown "yyyy-MM-dd"
};

struct DocColumn {
    QString caption;                 // grid header
    QString field;                   // line-table field; empty: not stored
    CellEditor editor = CellEditor::None;
    CellForm form = CellForm::Text;
};

// What a header box holds. A config lists its boxes in ControlsEnabled order.
enum class HeaderRole {
    Number,     // 单号
    Date,       // 日期 (2000-01-01 marks an empty date)
    Warehouse,  // the warehouse code
    Party,      // supplier, customer, ... (a code-name combo reduced to a name)
    Signature,  // confirm-once box while adding
    Remark,     // 备注: kept by ClearForm
    Extra,      // any other box of the window (the return's type combo)
};

struct HeaderBox {
    QString control;     // member and object name (txtDanHao, cboKF, ...)
    QString field;       // header-table field; empty: not stored
    QString label;       // label text beside the box
    HeaderRole role = HeaderRole::Extra;
    bool required = false;           // CheckEmpty in CheckEnabled (in list order)
    bool defaultOperator = false;    // Signature: ConfirmOnce proposes the operator's name
    bool clearedByClearForm = true;  // false: ClearForm leaves it (the return's party)
    bool lockedInEdit = false;       // disabled again while editing (the return's type)
};

// A header box and a grid column in one call (configuration tables).
inline HeaderBox headerBox(const char16_t* control, const char16_t* field, const char16_t* label, HeaderRole role,
                           bool required = false, bool defaultOperator = false) {
    HeaderBox b;
    b.control = QString::fromUtf16(control);
    b.field = QString::fromUtf16(field);
    b.label = QString::fromUtf16(label);
    b.role = role;
    b.required = required;
    b.defaultOperator = defaultOperator;
    return b;
}
inline DocColumn docColumn(const char16_t* caption, const char16_t* field, CellEditor editor, CellForm form) {
    return DocColumn{QString::fromUtf16(caption), QString::fromUtf16(field), editor, form};
}

struct DocCommandText {
    QString caption;
    QString tooltip;
};

struct DocConfig {
    // Identity.
    QString windowClass;   // fCHyprk
    QString caption;       // 货品入库 (the window caption tells the document kind)
    QString title;         // " 货 品 入 库 单 "
    QSize sizeTwips;       // restored size
    QString right;         // the operator right that opens it (入库单)

    // Tables and numbering.
    QString headerTable;   // 入库资料 (also the day counter's name)
    QString lineTable;     // 入库货品
    QString prefix;        // RK
    QString counterField() const { return headerTable; }

    // Header boxes.
    QList<HeaderBox> header;

    // Grid.
    QString gridTag;       // section of the saved column widths (RuKu)
    int gridKind = 0;      // CheckGrid kind
    bool gridWarehouse = true;  // CheckGrid receives the warehouse code
    QString formatString;  // header line and alignments
    QList<DocColumn> columns;
    int colUnit = 4;       // the unit column (ToSanLiang, the unit combo)
    int colQty = 5;        // quantity
    int colInPrice = 6;    // purchase price
    int colOutPrice = 7;   // sale price
    // Price columns per the line's unit beyond 进价 and 售价 (the receipt's
    // 售价2 and 零售价): choosing the other unit converts them all.
    QList<int> extraUnitPrices;
    int colBatch = -1;     // 货号, -1 none
    bool nameLookUpOnlyToCode = false;  // the name editor looks up only when left for the code column

    // Commands.
    std::array<DocCommandText, kDocCommandCount> commands;
    bool reversal = true;          // 冲销 is live (receipt, return); false: 删除 is (plan)
    QString reversalQuestion = QStringLiteral("冲销该单将使该单产生数据无效,是否冲销该单?");
    QString reversalFailText;      // a stored batch is gone
    int reversalFailIcon = 48;     // Icon::Exclamation
    // The line fields takeOffStored reads back from the stored lines (an
    // edit and a reversal read only these); empty: every field.
    QStringList takeOffLineFields;
    QString listTitle;             // 列表: the header table's title
    QString detailTitle;           // 明细: 入库货品明细表
    bool listLoaded = false;       // 列表 lists the loaded cursor (plan) instead of the whole table

    // Display.
    QString incompleteNotice;      // line count differs from 行数; empty: no check
    // A shown document's grid: true, the larger of iGridRows and the lines,
    // plus one free row; false (plan), only the rows its lines need beyond
    // the cleared grid.
    bool freeRowBelowLines = true;
    // Header fields of the line count and of the three totals (purchase value,
    // sale value, difference), and the form a stored document's totals show in.
    QString rowCountField = QStringLiteral("行数");
    std::array<QString, 3> totalFields = {QStringLiteral("进价合计"), QStringLiteral("售价合计"),
                                          QStringLiteral("差价合计")};
    QString storedTotalsFormat = QStringLiteral("0.00");

    // Printing.
    QString printSection;          // PrintRuKuDan
    QString printTitle;            // 货品入库单 (layout 0)
    int layoutCode1 = 0;           // TblPrint codes of layouts 1 and 2; 0 none
    int layoutCode2 = 0;

    // Look-ups by control name.
    const HeaderBox* box(HeaderRole role) const;
    const HeaderBox* boxByControl(const QString& control) const;
    int columnOfField(const QString& field) const;
    // Every unit-price column of a line, each once.
    QList<int> unitPriceColumns() const;
};

// The template's default captions and the receipt's tooltips; a config
// copies them and changes what its window says differently.
std::array<DocCommandText, kDocCommandCount> defaultCommandTexts();

}  // namespace jxc
