#pragma once
// The receipt fixture with what every other document kind needs as well:
// stock rows of goods 1101 (盒 of 24 粒) in both warehouses, a customer,
// and one model of each document kind with a line that passes its checks.
#include "documents/issue/BatchDocModel.h"
#include "documents/issue/IssueConfigs.h"
#include "documents/purchasing/fCHcgjhModel.h"
#include "documents/purchasing/fCHkctzModel.h"
#include "documents/sales/SaleModel.h"
#include "documents/warehouse/fCHkcpdModel.h"
#include "documents/warehouse/fCHkctbModel.h"
#include "tests/documents/DocFixture.h"
#include "tests/support/StockRows.h"

#include <functional>
#include <memory>

namespace jxc::test {

// A document kind: its model with a new document whose header passes, the
// cells of a line that passes (column → text), and its check of 确定.
struct DocKind {
    const char* name;
    std::function<std::unique_ptr<DocModel>()> make;
    std::vector<std::pair<int, QString>> goodLine;
    bool sale = false;
};

class AllDocsFixture : public DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        g_rsKeHu = Recordset::openTable(g_db, "分销客户");
        g_rsKeHu->setIndex("名称");
        put("分销客户", {{"编号", "K1"}, {"名称", "客户甲"}, {"发生金额", 0.0}});
        const QVariantMap row = {{"名称", "阿莫西林"}, {"单位", "粒"}, {"进价", 0.5}, {"售价", 0.7}, {"零售价", 0.8},
                                 {"效期", "2027-12-01 00:00:00"}};
        addStock("01", "1101", "B1", 1000, row);
        addStock("01", "1101", "B2", 1000, row);
        addStock("02", "1101", "B1", 0, row);
    }

    // A new document of model M (made from args) with the header boxes given.
    template <typename M, typename... Args>
    static std::function<std::unique_ptr<DocModel>()> maker(const QVariantMap& boxes, Args... args) {
        return [=] {
            std::unique_ptr<DocModel> m = std::make_unique<M>(args...);
            m->StartNew();
            for (auto it = boxes.begin(); it != boxes.end(); ++it) m->setText(it.key(), it.value().toString());
            return m;
        };
    }

    static std::vector<DocKind> kinds() {
        const std::vector<std::pair<int, QString>> issueLine = {{1, "1101"}, {2, "阿莫西林"}, {4, "粒"},  {5, "2"},
                                                                {6, "0.5"},  {7, "0.7"},      {11, "B1"}};
        return {
            {"receipt", maker<fCHyprkModel>({{"cboGHS", "供应商甲"}}),
             {{rk::Code, "1101"}, {rk::Name, "阿莫西林"}, {rk::Unit, "粒"}, {rk::Qty, "2"}, {rk::InPrice, "0.5"},
              {rk::OutPrice, "0.7"}, {rk::Batch, "B1"}, {rk::Expiry, "2027-12"}}},
            {"plan", maker<DocModel>({}, planConfig()),
             {{1, "1101"}, {2, "阿莫西林"}, {4, "粒"}, {5, "2"}, {6, "0.5"}, {7, "0.7"}}},
            {"return", maker<fCHkctzModel>({{"cboLeiXing", kReturnToSupplier}, {"cboGYS", "供应商甲"}}), issueLine},
            {"loss", maker<BatchDocModel>({}, lossConfig()), issueLine},
            {"requisition", maker<BatchDocModel>({}, requisitionConfig()), issueLine},
            {"transfer", maker<fCHkctbModel>({{"cboMuBiao", "02"}}), issueLine},
            {"stocktake", maker<fCHkcpdModel>({}),
             {{pdcol::Code, "1101"}, {pdcol::Name, "阿莫西林"}, {pdcol::Unit, "粒"}, {pdcol::Before, "1000"},
              {pdcol::After, "998"}, {pdcol::InPrice, "0.5"}, {pdcol::Batch, "B1"}}},
            {"sale", maker<SaleModel>({{"cboKeHu", "客户甲"}}),
             {{salecol::Code, "1101"}, {salecol::Name, "阿莫西林"}, {salecol::Unit, "粒"}, {salecol::Qty, "2"},
              {salecol::Price, "0.7"}, {salecol::Batch, "B1"}, {salecol::Expiry, "2027-12-01"}},
             true},
        };
    }
    static DocKind kind(const QString& name) {
        for (const DocKind& k : kinds())
            if (name == k.name) return k;
        return {};
    }

    static void typeLine(DocModel& m, int row, const std::vector<std::pair<int, QString>>& cells) {
        for (const auto& [c, t] : cells) m.grid().setTextMatrix(row, c, t);
    }
    // A document of the kind with two lines that pass, of batches B1 and B2.
    static std::unique_ptr<DocModel> twoLines(const DocKind& kind) {
        auto m = kind.make();
        typeLine(*m, 1, kind.goodLine);
        typeLine(*m, 2, kind.goodLine);
        if (m->config().colBatch > 0) m->grid().setTextMatrix(2, m->config().colBatch, "B2");
        return m;
    }
    // 确定's checks, pressed until they pass (a press may only confirm one
    // more signature box, silently) or stop with a message.
    bool check(DocModel& m, const DocKind& kind) {
        for (int press = 0; press < 6; ++press) {
            const int before = prompts.count();
            if (kind.sale ? static_cast<SaleModel&>(m).CheckSale() : m.CheckEnabled()) return true;
            if (prompts.count() > before) return false;
        }
        return false;
    }
};

}  // namespace jxc::test
