#pragma once
// What the sales window's two modes change, apart from its widgets: which
// controls show, where the hint line sits, the printed layout; and the
// retail change and the exit password.
#include "printing/DocumentPrint.h"

#include <QString>

namespace jxc {

// The controls a mode shows and the hint line's place.
struct SaleModeView {
    bool showTotal;       // 金额合计: with lblChuKuSum
    bool showTendered;    // 交来: with txtJiaoLai
    bool showChange;      // 找赎: with txtZhaoShu
    int tipBelowTwips;    // lblTip's top below the bottom of the background panel
    const char* defaultUnit;  // the pick dialog's unit: 整量单位 or 散量单位
};
SaleModeView saleModeView(bool retail);

// The print settings section of a mode: PrintSaleDan (wholesale) or PrintLinShu.
QString salePrintSection(bool retail);
// How a mode prints: its print section, the grid print's title, and the
// layout codes: wholesale 1 → 10, 2 → 11, others nothing (0); retail 2 → 21,
// others 20. Choice 0 is the user-defined layout.
DocumentPrintSpec salePrintSpec(bool retail, const QString& title);
// The layout code of the stored setting of the mode (default "1"):
// kUserLayout for choice 0, else the code as above.
inline constexpr int kUserLayout = -1;
int saleLayoutCode(bool retail);

// 找赎 for the tendered text and the total caption: Val(交来) − Val(合计) in
// the general number form, red when it is not above 0.
struct SaleChange {
    QString text;
    bool red;
};
SaleChange saleChange(const QString& tendered, const QString& total);

// Whether the sales window may close: yes when Options/cekExitSaleMode is
// on (or unreadable); otherwise when the typed password matches the
// operator's stored one (an empty password needs no typing). The input box
// hides what is typed; an empty answer refuses; a wrong one asks again.
bool saleExitAllowed();
inline const QString kExitPasswordPrompt = QStringLiteral("请输入退出销售模式密码！");

}  // namespace jxc
