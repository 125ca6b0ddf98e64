/*
 * Fills a new data file with invented goods, stock and receipts. Generator runs its stages in a
 * fixed order because the later ones draw on what the earlier ones leave in goods_, stock_ and
 * suppliers_. The random choices come from one engine with a constant seed, so adding, removing or
 * moving a single draw changes the data that follows it. generateBenchData puts the stages in one
 * transaction and deletes the file when something fails after its creation.
 */
#include "tools/bench/DataGenerator.h"

#include "data/PinYin.h"
#include "data/Schema.h"
#include "data/Secrets.h"
#include "platform/Database.h"
#include "tools/bench/BenchSupport.h"

#include <QDate>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace jxc::bench {

namespace {

// Common characters of goods names (most of them GB2312 level 1, a few level 2).
const QString kNameChars = QStringLiteral(
    "阿莫西林头孢克洛氨苄青霉素红罗星诺氟沙左氧甲硝唑替硫酸庆大维生复方甘草板蓝根感冒灵清热解毒"
    "银翘牛黄上丸六味地益母参芪归脾补中气当川芎白芍茯苓山药枸杞菊花金银连翘黄芩柴胡葛桂枝麻"
    "杏仁桔梗陈皮半夏生姜大枣蜂蜜钙铁锌硒鱼肝油葡萄糖盐水碘伏酒精棉签纱布创可贴口罩体温计血压"
    "安宫止咳化痰平喘通便消食健胃养心宁神明目护肝舒筋活络跌打风湿骨痛贴膏洗液漱乳霜凝胶婴儿"
    "氯雷他定西替利嗪布洛芬对乙酰基酚阿司匹林肠溶二甲双胍格列卡托普利硝苯缓释奥美拉唑铝镁"
    "蒙脱石益生菌双歧杆乳酸罗红霉阿奇克拉环丙妥因呋喃");

const QStringList kForms = {"片",     "胶囊", "颗粒", "口服液", "注射液", "软膏", "滴眼液", "丸",   "糖浆",
                            "分散片", "缓释片", "肠溶片", "喷雾剂", "贴",   "散",   "酊",     "栓", "合剂"};
const QStringList kLatinTails = {"C", "B1", "B6", "E", " 100mg", " 0.25g", "(新)", "（OTC）", " 10ml"};
const QStringList kDeptNames = {"西药", "中成药", "保健品", "医疗器械", "日化用品", "食品饮料", "计生用品"};
const QStringList kTypeNames = {"处方", "非处方", "外用"};
const QStringList kSeekNames = {"抗感染", "心脑血管", "消化系统", "呼吸系统"};
const QStringList kPlaces = {"北京", "上海", "广州", "江苏", "浙江", "山东", "四川", "湖北", "吉林", "河南"};
const QStringList kMakers = {"华康制药有限公司", "百草堂药业", "长风医药集团", "瑞丰生物科技", "同心药厂",
                             "九州药业股份有限公司", "天和制药", "海洋生物制品厂"};
const QStringList kWarehouses = {"总仓", "一号库", "二号库", "门市部", "冷藏库", "退货库", "中药库"};
const QStringList kPeople = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄涛"};
const int kRatios[] = {24, 12, 20, 48, 10, 36, 100};

// A prepared INSERT bound straight through the engine's API: the generator
// writes over a million rows, and the layer's value conversions would
// dominate its time.
class Insert : public RawStatement {
public:
    // The order of fields is the order in which values must be bound. sql is static since it runs
    // before the base class exists.
    Insert(Database& db, const QString& table, const QStringList& fields)
        : RawStatement(db.handle(), sql(table, fields)) {}

private:
    static QString sql(const QString& table, const QStringList& fields) {
        QStringList names, marks;
        for (const QString& f : fields) {
            names << Database::quoteId(f);
            marks << QStringLiteral("?");
        }
        // Fields a and b give two names and VALUES (?,?). The combined arg call replaces all
        // markers in one pass, so a percent sign in a name is not taken for one.
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Database::quoteId(table), names.join(','), marks.join(','));
    }
};

// One catalogue row kept in memory for stock and receipts to copy from. cost and price are per
// loose unit, and ratio is the number of loose units in a whole one.
struct Goods {
    QString code, name, spec, whole, loose, category, packing, place, maker, approval;
    double ratio = 1, cost = 0, price = 0;
    bool noBatch = false;
    std::vector<int> stockRows;  // indexes into the stock rows of the goods
};

struct StockRow {
    int warehouse = 0;
    QString batch;
    QDate expiry;
};

QString storedDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
double cents(double v) { return std::round(v * 100.0) / 100.0; }

class Generator {
public:
    Generator(Database& db, const DataSizes& sizes) : db_(db), sizes_(sizes), rng_(20060401) {}

    void run() {
        InitPinYin();
        categories();
        warehousesAndPartners();
        goods();
        stock();
        receipts();
    }

private:
    // Both bounds are inclusive, so pick(3) gives 0, 1 or 2; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    const QString& any(const QStringList& list) { return list[pick(int(list.size()))]; }
    QString warehouseCode(int i) const { return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

    void categories() {
        Insert dept(db_, "Prod_Dept", {"编号", "名称"});
        Insert type(db_, "Prod_Type", {"编号", "Dept_No", "名称"});
        Insert seek(db_, "Prod_Seek", {"编号", "Dept_No", "Prod_Type", "名称"});
        // Goods use the first six top categories; the seventh has none, as a shop's new category would.
        for (int d = 0; d < int(kDeptNames.size()); ++d) {
            const QString dc = QString(QChar('A' + d));
            dept.text(dc).text(kDeptNames[d]).run();
            // Three types of four entries each: goods divides its slot by the same 3 and 4, so
            // these loops and that arithmetic must change together.
            for (int t = 0; t < 3; ++t) {
                const QString tc = QString::number(t + 1);
                type.text(tc).text(dc).text(kDeptNames[d] + kTypeNames[t]).run();
                for (int s = 0; s < 4; ++s)
                    seek.text(QStringLiteral("0%1").arg(s + 1)).text(dc).text(tc).text(kSeekNames[s]).run();
            }
        }
    }

    void warehousesAndPartners() {
        Insert kf(db_, "库房资料", {"编号", "名称", "位置"});
        for (int i = 0; i < sizes_.warehouses; ++i)
            kf.text(warehouseCode(i)).text(i < kWarehouses.size() ? kWarehouses[i] : QStringLiteral("库房%1").arg(i + 1))
                .text(any(kPlaces))
                .run();
        Insert unit(db_, "计量单位", {"名称"});
        for (const char* u : {"箱", "瓶", "盒", "支", "袋"}) unit.text(QString::fromUtf8(u)).run();
        Insert supplier(db_, "供货单位", {"编号", "名称", "电话", "联系人", "发生金额"});
        for (int i = 0; i < 50; ++i) {
            // Place and maker pairs repeat after 40 suppliers, so the number at the end keeps the
            // names distinct: supplier 41 has the place and maker of supplier 1.
            const QString name = kPlaces[i % kPlaces.size()] + kMakers[i % kMakers.size()].left(2)
                                 + QStringLiteral("医药公司%1").arg(i + 1);
            suppliers_ << name;
            supplier.text(QStringLiteral("G%1").arg(i + 1, 3, 10, QLatin1Char('0'))).text(name)
                .text(QStringLiteral("0%1").arg(10000000 + pick(89999999))).text(any(kPeople)).number(0).run();
        }
    }

    // Draws again until the name is new, so the possible names must well outnumber the goods. Two
    // to four characters are followed by a form and, one time in ten, a tail.
    QString uniqueName(QSet<QString>& used) {
        for (;;) {
            QString name;
            const int chars = 2 + pick(3);
            for (int i = 0; i < chars; ++i) name += kNameChars.at(pick(int(kNameChars.size())));
            name += any(kForms);
            if (pick(10) == 0) name += any(kLatinTails);
            if (!used.contains(name)) {
                used.insert(name);
                return name;
            }
        }
    }

    void goods() {
        Insert yp(db_, "货品名录", {"编号", "名称", "拼音码", "规格", "整量单位", "散量单位", "整散比", "中包装",
                                    "批文", "包装规格", "产地", "生产企业", "上限", "下限", "无货号", "进价", "售价",
                                    "售价2", "零售价"});
        QSet<QString> used;
        goods_.resize(size_t(sizes_.goods));
        const int filledSlots = int(kDeptNames.size() - 1) * 3 * 4;  // categories that hold goods
        for (int g = 0; g < sizes_.goods; ++g) {
            Goods& x = goods_[size_t(g)];
            const int slot = g % filledSlots;
            // Goods go round the slots in turn. For g = 100 the slot is 28, so d = 2, t = 1 and s
            // = 0; with 100 / 72 + 1 = 2 as the running number the code is C2010002.
            const int d = slot / 12, t = (slot / 4) % 3, s = slot % 4;
            x.code = QStringLiteral("%1%2%3%4")
                         .arg(QChar('A' + d))
                         .arg(t + 1)
                         .arg(s + 1, 2, 10, QLatin1Char('0'))
                         .arg(g / filledSlots + 1, 4, 10, QLatin1Char('0'));
            x.name = uniqueName(used);
            x.category = kDeptNames[d] + kTypeNames[t];
            x.ratio = kRatios[pick(int(std::size(kRatios)))];
            x.whole = QStringLiteral("箱");
            x.loose = QStringLiteral("瓶");
            x.spec = QStringLiteral("%1g*%2").arg(0.05 * (1 + pick(20)), 0, 'f', 2).arg(int(x.ratio));
            x.packing = QStringLiteral("1*%1").arg(int(x.ratio));
            x.place = any(kPlaces);
            x.maker = any(kMakers);
            x.approval = QStringLiteral("国药准字H%1").arg(20000000 + pick(9999999));
            x.cost = cents(between(0.5, 120.0));
            x.price = cents(x.cost * between(1.1, 1.45));
            x.noBatch = pick(20) == 0;
            // The calls follow the field list above one by one; swapping two would store values in
            // the wrong columns without an error here.
            yp.text(x.code).text(x.name).text(GetPyCode(x.name)).text(x.spec).text(x.whole).text(x.loose)
                .number(x.ratio).number(1 + pick(10)).text(x.approval).text(x.packing).text(x.place).text(x.maker)
                .number(1000 + pick(5000)).number(pick(50)).integer(x.noBatch ? 1 : 0).number(x.cost)
                .number(x.price).number(cents(x.price * 0.95)).number(cents(x.price * 1.2))
                .run();
        }
    }

    void stock() {
        Insert kc(db_, "FCKC", {"Index", "库房", "编号", "条码", "名称", "规格", "产地", "单位", "数量", "进价",
                                "售价", "售价2", "零售价", "货号", "效期", "批文", "生产企业", "分类", "包装规格",
                                "进货日期"});
        const QDate first(2021, 1, 1);
        for (Goods& x : goods_) {
            for (int j = 0; j < sizes_.stockRowsPerGoods; ++j) {
                StockRow row;
                // Goods without batch numbers keep one row per warehouse, under the blank batch.
                row.warehouse = x.noBatch ? j % sizes_.warehouses : pick(sizes_.warehouses);
                const QDate received = first.addDays(pick(sizes_.receiptDays));
                // The received date and the row's number make the batch: 5 March 2021 and j = 1
                // give 210305-2. The number keeps two batches of one goods item apart when their
                // dates coincide.
                row.batch = x.noBatch ? QStringLiteral(" ")
                                      : received.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-%1").arg(j + 1);
                row.expiry = received.addMonths(18 + pick(24));
                const QString kf = warehouseCode(row.warehouse);
                // The Index value joins warehouse, goods code and batch. For goods without batch
                // numbers only the warehouse varies, so the values stay distinct as long as
                // stockRowsPerGoods does not exceed warehouses; the default 5 of each uses every
                // warehouse once. The text Null is stored as a word, not as SQL NULL.
                kc.text(kf + x.code + row.batch).text(kf).text(x.code).text(QStringLiteral("Null")).text(x.name)
                    .text(x.spec).text(x.place).text(x.loose).number(pick(500)).number(x.cost).number(x.price)
                    .number(cents(x.price * 0.95)).number(cents(x.price * 1.2)).text(row.batch)
                    .text(storedDate(row.expiry)).text(x.approval).text(x.maker).text(x.category).text(x.packing)
                    .text(storedDate(received))
                    .run();
                // Taken before push_back, so the size is the index the row is about to get. An
                // index stays valid while stock_ grows; a pointer would not.
                x.stockRows.push_back(int(stock_.size()));
                stock_.push_back(row);
            }
        }
    }

    void receipts() {
        Insert head(db_, "入库资料", {"单号", "日期", "库房", "供货商", "行数", "进价合计", "售价合计", "差价合计",
                                      "采购员", "货品会计", "仓管员", "备注"});
        Insert line(db_, "入库货品", {"单号", "编号", "名称", "规格", "单位", "数量", "进价", "售价", "售价2",
                                      "零售价", "进价合计", "售价合计", "进销差价", "效期", "产地", "批文",
                                      "生产企业", "分类", "包装规格", "货号", "Dindex"});
        const QDate first(2021, 1, 1);
        QDate day;
        int ofDay = 0;
        for (int r = 0; r < sizes_.receipts; ++r) {
            // Multiplying first spreads the receipts evenly, and qint64 gives the product room
            // beyond int. With the defaults r = 250 gives 273750 / 100000 = 2, so 2021-01-03.
            // Dates never go backwards, which the daily count below relies on.
            const QDate d = first.addDays(qint64(r) * sizes_.receiptDays / sizes_.receipts);
            // day starts invalid, so the first receipt gets 0. With the defaults the first 92
            // receipts share a day and are numbered 0 to 91.
            ofDay = d == day ? ofDay + 1 : 0;
            day = d;
            const QString number = QStringLiteral("RK") + d.toString(QStringLiteral("yyyyMMdd")) + QString::number(ofDay);
            // The lines are made first for the header's totals; the header is stored before them,
            // since the lines refer to it.
            struct Line {
                // These pointers hold because goods_ and stock_ no longer grow once receipts runs.
                const Goods* goods;
                const StockRow* batch;
                bool whole;
                double qty, unitCost, unitPrice, cost, sale;
            };
            std::vector<Line> lines;
            double cost = 0, sale = 0;
            for (int i = 0; i < sizes_.linesPerReceipt; ++i) {
                Line l;
                l.goods = &goods_[size_t(pick(sizes_.goods))];
                // The batch belongs to the chosen goods item, which needs at least one stock row
                // here, since pick(0) has no valid range.
                l.batch = &stock_[size_t(l.goods->stockRows[size_t(pick(int(l.goods->stockRows.size())))])];
                l.whole = pick(3) == 0;
                // Converts prices per loose unit to the unit of the line: at a cost of 2.50 and
                // ratio 24 a whole unit costs 60.00, and 3 of them 180.00.
                const double factor = l.whole ? l.goods->ratio : 1.0;
                l.qty = 1 + pick(l.whole ? 10 : 60);
                l.unitCost = cents(l.goods->cost * factor);
                l.unitPrice = cents(l.goods->price * factor);
                l.cost = cents(l.qty * l.unitCost);
                l.sale = cents(l.qty * l.unitPrice);
                // Adds the rounded line amounts, so the header's totals match the sum of its
                // stored lines.
                cost += l.cost;
                sale += l.sale;
                lines.push_back(l);
            }
            head.text(number).text(storedDate(d)).text(warehouseCode(pick(sizes_.warehouses))).text(any(suppliers_))
                .integer(sizes_.linesPerReceipt).number(cents(cost)).number(cents(sale)).number(cents(sale - cost))
                .text(any(kPeople)).text(any(kPeople)).text(any(kPeople)).text(QString())
                .run();
            for (int i = 0; i < int(lines.size()); ++i) {
                const Line& l = lines[size_t(i)];
                const Goods& x = *l.goods;
                line.text(number).text(x.code).text(x.name).text(x.spec).text(l.whole ? x.whole : x.loose)
                    .number(l.qty).number(l.unitCost).number(l.unitPrice).number(cents(l.unitPrice * 0.95))
                    .number(cents(l.unitPrice * 1.2)).number(l.cost).number(l.sale).number(cents(l.sale - l.cost))
                    .text(storedDate(l.batch->expiry)).text(x.place).text(x.approval).text(x.maker).text(x.category)
                    .text(x.packing).text(l.batch->batch).integer(i + 1)
                    .run();
            }
            if ((r + 1) % 10000 == 0) {
                std::fprintf(stderr, "  %d / %d receipts\n", r + 1, sizes_.receipts);
            }
        }
    }

    Database& db_;
    DataSizes sizes_;
    std::mt19937 rng_;
    std::vector<Goods> goods_;
    std::vector<StockRow> stock_;
    QStringList suppliers_;
};

}  // namespace

void generateBenchData(const QString& path, const DataSizes& sizes) {
    // Kept outside the try: when the file already exists and this throws, the handler must not
    // delete it.
    createDeliveredFile(path);
    try {
        auto db = Database::open(path, dbPassword1());
        // A large page cache keeps the index updates of a million lines in memory.
        db->execScript(QStringLiteral("PRAGMA cache_size = -524288;"));
        db->beginTrans();
        try {
            Generator(*db, sizes).run();
            db->commitTrans();
        } catch (...) {
            // Rolls back while the connection is open, then passes the error on to the outer
            // handler, which deletes the file.
            db->rollback();
            throw;
        }
        db->close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

}  // namespace jxc::bench
