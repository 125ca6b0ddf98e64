/*
 * Ties menu item names to the query windows they open: the record windows by kind, the stock
 * report, the summaries by number and the statistics sheets by layout code.
 */
#include "reports/ReportMenu.h"

#include "reports/fHuiZong.h"
#include "reports/fJiLu.h"
#include "reports/fRptKuCun.h"
#include "reports/fTongJi.h"

namespace jxc::reports {

const std::vector<ReportMenuItem>& reportMenuItems() {
    // Built on the first call and kept, so the returned reference stays valid. The numbers are the
    // keys of summaryKind() and sheetWindowDef(), and change only together with them.
    static const std::vector<ReportMenuItem> items = {
        {"mnuZLJiLu", [] { showJiLu(RecordKind::Receipts); }},
        {"mnuZLJiLuSale", [] { showJiLu(RecordKind::Sales); }},
        {"mnuRptKuCun", [] { showRptKuCun(); }},
        {"mnuRptCaiGou", [] { showHuiZong(1); }},
        {"mnuRptRuKu", [] { showHuiZong(2); }},
        {"mnuRptQingLing", [] { showHuiZong(3); }},
        {"mnuRptSunHao", [] { showHuiZong(4); }},
        {"mnuRptDiaoBa", [] { showHuiZong(5); }},
        {"mnuRptPanDian", [] { showHuiZong(6); }},
        {"mnuRptFenXiao", [] { showHuiZong(7); }},
        {"mnuTongJiRuKu", [] { showTongJi(300); }},
        {"mnuDiaoBoTongJi", [] { showTongJi(400); }},
        {"mnuSaleShouKuan", [] { showTongJi(200); }},
    };
    return items;
}

}  // namespace jxc::reports
