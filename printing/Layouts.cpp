/*
 * Keeps the table of layout codes and two registries that map a code to the function drawing it.
 * The registrar objects fill the registries while the program starts; later lookups only read
 * them. Codes from kFirstSheetCode belong in loops() and lower ones in pages(), but the
 * registering functions don't check the range.
 */
#include "printing/Layouts.h"

#include <map>

namespace jxc {

namespace {

// The map is built on the first call, so a registrar in another source file can use it before this
// file's own static objects exist.
std::map<int, PageRoutine>& pages() {
    static std::map<int, PageRoutine> m;
    return m;
}

std::map<int, SheetLoop>& loops() {
    static std::map<int, SheetLoop> m;
    return m;
}

}  // namespace

const std::vector<LayoutInfo>& layoutTable() {
    static const std::vector<LayoutInfo> table{
        {pmRuKu1, "pmRuKu1", u"货品入库单(标准)"},
        {pmRuKu2, "pmRuKu2", u"货品入库单(格式2)"},
        {pmSale1, "pmSale1", u"货品销售单(标准)"},
        {pmSale2, "pmSale2", u"货品销售单(格式2)"},
        {pmLinShu, "pmLinShu", u"零售单"},
        {pmZhongZi, "pmZhongZi", u"种子销售票"},
        {pmDiaoBo1, "pmDiaoBo1", u"库存调拨单"},
        {pmDiaoBo2, "pmDiaoBo2", u"库存调拨单(格式2)"},
        {pmCaiGou1, "pmCaiGou1", u"采购计划单"},
        {pmCaiGou2, "pmCaiGou2", u"采购计划单(格式2)"},
        {pmQingLing1, "pmQingLing1", u"货品请领单"},
        {pmQingLing2, "pmQingLing2", u"货品请领单(格式2)"},
        {pmSunHao1, "pmSunHao1", u"货品损耗单"},
        {pmSunHao2, "pmSunHao2", u"货品损耗单(格式2)"},
        {pmPanDian1, "pmPanDian1", u"库存盘点单"},
        {pmPanDian2, "pmPanDian2", u"库存盘点单(格式2)"},
        {pmTuiHuo, "pmTuiHuo", u"库存退货单"},
        {pmSaleTongJi, "pmSaleTongJi", u"销售统计单"},
        {pmRuKuTongJi, "pmRuKuTongJi", u"入库统计单"},
        {pmDiaoBoTongJi, "pmDiaoBoTongJi", u"调拨统计单"},
    };
    return table;
}

// The pointer leads into the static table: it stays valid while the program runs and must not be
// deleted.
const LayoutInfo* layoutInfo(int code) {
    for (const LayoutInfo& l : layoutTable())
        if (l.code == code)
            return &l;
    return nullptr;
}

void registerPageRoutine(int code, PageRoutine routine) {
    // Assigning replaces an earlier entry. The language doesn't fix the start-up order between
    // source files, so a code is best registered in one place.
    pages()[code] = routine;
}

void registerSheetLoop(int code, SheetLoop loop) {
    loops()[code] = loop;
}

PageRoutine pageRoutine(int code) {
    // find, unlike [], adds no empty entry for an unknown code.
    const auto it = pages().find(code);
    return it == pages().end() ? nullptr : it->second;
}

SheetLoop sheetLoop(int code) {
    const auto it = loops().find(code);
    return it == loops().end() ? nullptr : it->second;
}

bool layoutDraws(int code) {
    if (code >= kFirstSheetCode)
        return sheetLoop(code) != nullptr;
    const PageRoutine r = pageRoutine(code);
    return r != nullptr && r != &EmptyPage;
}

void EmptyPage(int) {}

// The second layouts of the transfer, requisition, loss and stock-take draw
// nothing; the purchase plan's second layout has no routine at all.
JXC_PRINT_PAGE(pmDiaoBo2, EmptyPage);
JXC_PRINT_PAGE(pmQingLing2, EmptyPage);
JXC_PRINT_PAGE(pmSunHao2, EmptyPage);
JXC_PRINT_PAGE(pmPanDian2, EmptyPage);

}  // namespace jxc
