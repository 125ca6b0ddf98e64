#pragma once
// The document pages on the recording backend: a data file with goods and a
// middle category, settings in a temporary folder, the print state at origin
// (0, 0), zoom 1 and ten lines per page. Positions are millimetres.
#include "data/Globals.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "printing/Layouts.h"
#include "printing/Primitives.h"
#include "tests/support/Fixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace jxc::test {

class DocPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<ScopedSettingsFolder>(dir.file("settings"));
        g_db = openCopy(dir.path());
        sCzyName = "张三";
        g_db->execute("INSERT INTO Prod_Type (编号, Dept_No, 名称) VALUES ('1', 'A', '抗生素类药品')");
        g_db->execute("INSERT INTO 货品名录 (编号, 名称, 整量单位, 散量单位, 整散比, 生产企业, 批文) VALUES "
                      "('A1000001', '阿莫西林', '盒', '支', 10, '岚溪制药厂有限责任公司第一分厂', '国药准字H12345678'),"
                      "('A1000002', '维生素C', '瓶', '瓶', 1, NULL, '短号')");
        g_Prn = &out;
        g_sngZoom = 1;
        g_sngLeft = 0;
        g_sngTop = 0;
        g_sngPage = 0;
        g_bTaoDa = false;
    }
    void TearDown() override {
        g_Prn = nullptr;
        g_Grd = nullptr;
        g_bTaoDa = false;
        releaseConnection();
        sCzyName.clear();
    }

    // Prints the snapshot with a layout code on the recording surface.
    void print(int code, const DocSnapshot& doc) {
        out.clear();
        g_Grd = &doc;
        DoPrintDan(code);
        pages_.clear();
        for (int n = 1; n <= out.pageCount(); ++n) pages_.push_back(out.page(n));
    }
    // The first text item equal to `text` on page n (nullptr when none).
    const PrintItem* on(int page, const QString& text) const {
        if (page < 1 || page > int(pages_.size())) return nullptr;
        for (const PrintItem& i : pages_[size_t(page - 1)])
            if (i.kind == PrintItem::Text && i.text == text) return &i;
        return nullptr;
    }
    // Where a text ends, in mm (its left edge plus its width in its font).
    static double rightEdge(const PrintItem& i) { return i.x + measureTwips(i.font, i.text) / kTwipsPerMM; }
    static double middle(const PrintItem& i) { return i.x + measureTwips(i.font, i.text) / kTwipsPerMM / 2; }

    TempDir dir;
    std::unique_ptr<ScopedSettingsFolder> settings;
    RecordingSurface out;
    std::vector<std::vector<PrintItem>> pages_;
};

// A line of a twelve-column document grid (column 0 the line number).
inline QStringList gridLine(const QStringList& cells1to11) { return QStringList{QString()} + cells1to11; }

}  // namespace jxc::test
