/*
 * Derives the initial letters of a text from the characters' positions in code page 936. A
 * character becomes a signed code, the code is searched among the ascending first codes of
 * kSyllables, and the first letter of the syllable found joins the result. GetPyCode takes the
 * last two steps from a table of ready initials for the 65536 code units of the basic plane, which
 * its first call fills by running the same lookup over all of them. The tables are built on first
 * use and then kept, so the functions can be called in any order.
 */
#include "data/PinYin.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>
#include <vector>

namespace jxc {

namespace {

// One run of neighbouring codes that share a syllable. Only the start is stored; the run ends just
// before the next row's firstCode, so "a" at -20319 covers -20319 and -20318 because "ai" begins
// at -20317. The names are plain ASCII, with "v" standing for ü as in "lv" and "nv".
struct Syllable {
    const char* name;
    int firstCode;
};

// Ascending first codes, one row per syllable of the level-1 characters.
// Three rows deliberately differ from the plain first code of their run:
// there is no "pou" (剖 falls under po), "su" starts at 嗽 and "yu" at 淤
// (迂 falls under you); no initial letter changes by it.
constexpr Syllable kSyllables[] = {
    {"a", -20319}, {"ai", -20317}, {"an", -20304}, {"ang", -20295}, {"ao", -20292}, {"ba", -20283},
    {"bai", -20265}, {"ban", -20257}, {"bang", -20242}, {"bao", -20230}, {"bei", -20051}, {"ben", -20036},
    {"beng", -20032}, {"bi", -20026}, {"bian", -20002}, {"biao", -19990}, {"bie", -19986}, {"bin", -19982},
    {"bing", -19976}, {"bo", -19805}, {"bu", -19784}, {"ca", -19775}, {"cai", -19774}, {"can", -19763},
    {"cang", -19756}, {"cao", -19751}, {"ce", -19746}, {"ceng", -19741}, {"cha", -19739}, {"chai", -19728},
    {"chan", -19725}, {"chang", -19715}, {"chao", -19540}, {"che", -19531}, {"chen", -19525},
    {"cheng", -19515}, {"chi", -19500}, {"chong", -19484}, {"chou", -19479}, {"chu", -19467},
    {"chuai", -19289}, {"chuan", -19288}, {"chuang", -19281}, {"chui", -19275}, {"chun", -19270},
    {"chuo", -19263}, {"ci", -19261}, {"cong", -19249}, {"cou", -19243}, {"cu", -19242}, {"cuan", -19238},
    {"cui", -19235}, {"cun", -19227}, {"cuo", -19224}, {"da", -19218}, {"dai", -19212}, {"dan", -19038},
    {"dang", -19023}, {"dao", -19018}, {"de", -19006}, {"deng", -19003}, {"di", -18996}, {"dian", -18977},
    {"diao", -18961}, {"die", -18952}, {"ding", -18783}, {"diu", -18774}, {"dong", -18773}, {"dou", -18763},
    {"du", -18756}, {"duan", -18741}, {"dui", -18735}, {"dun", -18731}, {"duo", -18722}, {"e", -18710},
    {"en", -18697}, {"er", -18696}, {"fa", -18526}, {"fan", -18518}, {"fang", -18501}, {"fei", -18490},
    {"fen", -18478}, {"feng", -18463}, {"fo", -18448}, {"fou", -18447}, {"fu", -18446}, {"ga", -18239},
    {"gai", -18237}, {"gan", -18231}, {"gang", -18220}, {"gao", -18211}, {"ge", -18201}, {"gei", -18184},
    {"gen", -18183}, {"geng", -18181}, {"gong", -18012}, {"gou", -17997}, {"gu", -17988}, {"gua", -17970},
    {"guai", -17964}, {"guan", -17961}, {"guang", -17950}, {"gui", -17947}, {"gun", -17931}, {"guo", -17928},
    {"ha", -17922}, {"hai", -17759}, {"han", -17752}, {"hang", -17733}, {"hao", -17730}, {"he", -17721},
    {"hei", -17703}, {"hen", -17701}, {"heng", -17697}, {"hong", -17692}, {"hou", -17683}, {"hu", -17676},
    {"hua", -17496}, {"huai", -17487}, {"huan", -17482}, {"huang", -17468}, {"hui", -17454}, {"hun", -17433},
    {"huo", -17427}, {"ji", -17417}, {"jia", -17202}, {"jian", -17185}, {"jiang", -16983}, {"jiao", -16970},
    {"jie", -16942}, {"jin", -16915}, {"jing", -16733}, {"jiong", -16708}, {"jiu", -16706}, {"ju", -16689},
    {"juan", -16664}, {"jue", -16657}, {"jun", -16647}, {"ka", -16474}, {"kai", -16470}, {"kan", -16465},
    {"kang", -16459}, {"kao", -16452}, {"ke", -16448}, {"ken", -16433}, {"keng", -16429}, {"kong", -16427},
    {"kou", -16423}, {"ku", -16419}, {"kua", -16412}, {"kuai", -16407}, {"kuan", -16403}, {"kuang", -16401},
    {"kui", -16393}, {"kun", -16220}, {"kuo", -16216}, {"la", -16212}, {"lai", -16205}, {"lan", -16202},
    {"lang", -16187}, {"lao", -16180}, {"le", -16171}, {"lei", -16169}, {"leng", -16158}, {"li", -16155},
    {"lia", -15959}, {"lian", -15958}, {"liang", -15944}, {"liao", -15933}, {"lie", -15920}, {"lin", -15915},
    {"ling", -15903}, {"liu", -15889}, {"long", -15878}, {"lou", -15707}, {"lu", -15701}, {"lv", -15681},
    {"luan", -15667}, {"lue", -15661}, {"lun", -15659}, {"luo", -15652}, {"ma", -15640}, {"mai", -15631},
    {"man", -15625}, {"mang", -15454}, {"mao", -15448}, {"me", -15436}, {"mei", -15435}, {"men", -15419},
    {"meng", -15416}, {"mi", -15408}, {"mian", -15394}, {"miao", -15385}, {"mie", -15377}, {"min", -15375},
    {"ming", -15369}, {"miu", -15363}, {"mo", -15362}, {"mou", -15183}, {"mu", -15180}, {"na", -15165},
    {"nai", -15158}, {"nan", -15153}, {"nang", -15150}, {"nao", -15149}, {"ne", -15144}, {"nei", -15143},
    {"nen", -15141}, {"neng", -15140}, {"ni", -15139}, {"nian", -15128}, {"niang", -15121}, {"niao", -15119},
    {"nie", -15117}, {"nin", -15110}, {"ning", -15109}, {"niu", -14941}, {"nong", -14937}, {"nu", -14933},
    {"nv", -14930}, {"nuan", -14929}, {"nue", -14928}, {"nuo", -14926}, {"o", -14922}, {"ou", -14921},
    {"pa", -14914}, {"pai", -14908}, {"pan", -14902}, {"pang", -14894}, {"pao", -14889}, {"pei", -14882},
    {"pen", -14873}, {"peng", -14871}, {"pi", -14857}, {"pian", -14678}, {"piao", -14674}, {"pie", -14670},
    {"pin", -14668}, {"ping", -14663}, {"po", -14654}, {"pu", -14645}, {"qi", -14630}, {"qia", -14594},
    {"qian", -14429}, {"qiang", -14407}, {"qiao", -14399}, {"qie", -14384}, {"qin", -14379}, {"qing", -14368},
    {"qiong", -14355}, {"qiu", -14353}, {"qu", -14345}, {"quan", -14170}, {"que", -14159}, {"qun", -14151},
    {"ran", -14149}, {"rang", -14145}, {"rao", -14140}, {"re", -14137}, {"ren", -14135}, {"reng", -14125},
    {"ri", -14123}, {"rong", -14122}, {"rou", -14112}, {"ru", -14109}, {"ruan", -14099}, {"rui", -14097},
    {"run", -14094}, {"ruo", -14092}, {"sa", -14090}, {"sai", -14087}, {"san", -14083}, {"sang", -13917},
    {"sao", -13914}, {"se", -13910}, {"sen", -13907}, {"seng", -13906}, {"sha", -13905}, {"shai", -13896},
    {"shan", -13894}, {"shang", -13878}, {"shao", -13870}, {"she", -13859}, {"shen", -13847},
    {"sheng", -13831}, {"shi", -13658}, {"shou", -13611}, {"shu", -13601}, {"shua", -13406}, {"shuai", -13404},
    {"shuan", -13400}, {"shuang", -13398}, {"shui", -13395}, {"shun", -13391}, {"shuo", -13387},
    {"si", -13383}, {"song", -13367}, {"sou", -13359}, {"su", -13356}, {"suan", -13343}, {"sui", -13340},
    {"sun", -13329}, {"suo", -13326}, {"ta", -13318}, {"tai", -13147}, {"tan", -13138}, {"tang", -13120},
    {"tao", -13107}, {"te", -13096}, {"teng", -13095}, {"ti", -13091}, {"tian", -13076}, {"tiao", -13068},
    {"tie", -13063}, {"ting", -13060}, {"tong", -12888}, {"tou", -12875}, {"tu", -12871}, {"tuan", -12860},
    {"tui", -12858}, {"tun", -12852}, {"tuo", -12849}, {"wa", -12838}, {"wai", -12831}, {"wan", -12829},
    {"wang", -12812}, {"wei", -12802}, {"wen", -12607}, {"weng", -12597}, {"wo", -12594}, {"wu", -12585},
    {"xi", -12556}, {"xia", -12359}, {"xian", -12346}, {"xiang", -12320}, {"xiao", -12300}, {"xie", -12120},
    {"xin", -12099}, {"xing", -12089}, {"xiong", -12074}, {"xiu", -12067}, {"xu", -12058}, {"xuan", -12039},
    {"xue", -11867}, {"xun", -11861}, {"ya", -11847}, {"yan", -11831}, {"yang", -11798}, {"yao", -11781},
    {"ye", -11604}, {"yi", -11589}, {"yin", -11536}, {"ying", -11358}, {"yo", -11340}, {"yong", -11339},
    {"you", -11324}, {"yu", -11303}, {"yuan", -11097}, {"yue", -11077}, {"yun", -11067}, {"za", -11055},
    {"zai", -11052}, {"zan", -11045}, {"zang", -11041}, {"zao", -11038}, {"ze", -11024}, {"zei", -11020},
    {"zen", -11019}, {"zeng", -11018}, {"zha", -11014}, {"zhai", -10838}, {"zhan", -10832}, {"zhang", -10815},
    {"zhao", -10800}, {"zhe", -10790}, {"zhen", -10780}, {"zheng", -10764}, {"zhi", -10587}, {"zhong", -10544},
    {"zhou", -10533}, {"zhu", -10519}, {"zhua", -10331}, {"zhuai", -10329}, {"zhuan", -10328},
    {"zhuang", -10322}, {"zhui", -10315}, {"zhun", -10309}, {"zhuo", -10307}, {"zi", -10296}, {"zong", -10281},
    {"zou", -10274}, {"zu", -10270}, {"zuan", -10262}, {"zui", -10260}, {"zun", -10256}, {"zuo", -10254},
};

// Equal to the firstCode of the first row in kSyllables and must stay so: this is what guarantees
// that a code inside the range finds a row.
constexpr int kFirstLevel1 = -20319;  // 0xB0A1 啊
// The last row, "zuo", has no following row to end its run. Without this bound every higher code,
// single bytes from 160 up included, would be read as "zuo".
constexpr int kLastLevel1 = -10247;   // 0xD7F9 座

// Null until InitPinYin has run; afterwards it points to a static table that is neither replaced
// nor freed.
const std::vector<Syllable>* g_table = nullptr;

// The code-page-936 code of every character of the basic plane, made once
// with one converter: opening a converter for each character cost far more
// than the rest of the work. A converter that met an unmappable character
// keeps its error flag, so a fresh one takes over after each.
const std::vector<qint16>& basicPlaneCodes() {
    static const std::vector<qint16> codes = [] {
        // Every entry starts as 63, the code of "?", so the loop can simply skip whatever has no
        // usable code: surrogates, unmappable characters and output of an unexpected length.
        std::vector<qint16> out(0x10000, qint16('?'));
        auto encoder = std::make_unique<QStringEncoder>("GBK");
        for (int u = 0; u < 0x10000; ++u) {
            // The converter also keeps state between calls, so half of a surrogate pair could
            // spill over into the character encoded next.
            if (u >= 0xD800 && u < 0xE000) continue;  // a lone surrogate is no character
            const QChar c(static_cast<char16_t>(u));
            const QByteArray bytes = encoder->encode(QStringView(&c, 1));
            if (encoder->hasError()) {
                encoder = std::make_unique<QStringEncoder>("GBK");
                continue;
            }
            if (bytes.isEmpty() || bytes.size() > 2) continue;
            const auto lead = static_cast<unsigned char>(bytes[0]);
            // Subtracting 65536 gives a double-byte code its signed 16-bit value: 啊 is B0 A1, so
            // 176 * 256 + 161 - 65536 = -20319. Lead bytes start at 0x81, which makes all
            // double-byte codes negative and keeps them apart from single bytes, which stay at 0
            // to 255.
            out[size_t(u)] = bytes.size() == 1 ? qint16(lead)
                                               : qint16(lead * 256 + static_cast<unsigned char>(bytes[1]) - 65536);
        }
        return out;
    }();
    return codes;
}

// The initial GetPyCode takes from each character of the basic plane (0 for
// none), made once from GbkCode and GetPinYin.
const std::vector<char16_t>& basicPlaneInitials() {
    // Filling this table calls GetPinYin, which needs only the syllable table and never comes back
    // here. It has to stay that way: a static local whose initialisation re-enters itself is
    // undefined behaviour.
    static const std::vector<char16_t> initials = [] {
        std::vector<char16_t> out(0x10000, 0);
        const std::vector<qint16>& codes = basicPlaneCodes();
        for (size_t u = 0; u < out.size(); ++u) {
            const QString syllable = GetPinYin(codes[u]);
            // Zero can stand for "no initial" because the null character itself has code 0, for
            // which GetPinYin answers with an empty text. An unmappable character has code 63 and
            // therefore gets "?" as its initial, not zero.
            if (!syllable.isEmpty()) out[u] = syllable.at(0).unicode();
        }
        return out;
    }();
    return initials;
}

}  // namespace

// GetPinYin calls this itself, so an earlier call from outside merely moves the small cost of the
// copy forward.
void InitPinYin() {
    if (g_table) return;
    static const std::vector<Syllable> table(std::begin(kSyllables), std::end(kSyllables));
    g_table = &table;
}

// Expects exactly one character, as one code unit or as a surrogate pair. A single unit is
// answered from the prepared table; only other lengths pay for a converter of their own. Code page
// 936 has nothing outside the basic plane, so a pair ends as 63, and an empty view does too.
int GbkCode(QStringView character) {
    if (character.size() == 1) return basicPlaneCodes()[character.at(0).unicode()];
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder.encode(character);
    if (encoder.hasError() || bytes.isEmpty() || bytes.size() > 2) return '?';
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1) return lead;
    const auto trail = static_cast<unsigned char>(bytes[1]);
    return lead * 256 + trail - 65536;
}

QString GetPinYin(int code) {
    InitPinYin();
    if (code > 0 && code < 160) {
        // ASCII comes back unchanged, case included, which is why digits, spaces and Latin letters
        // of a goods name survive in its initials.
        if (code < 128) return QString(QChar(code));
        // Code page 936's single byte 0x80 (€); the other bytes up to 159 have no character.
        QStringDecoder decoder("GBK");
        const char byte = static_cast<char>(code);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        return decoder.hasError() ? QString() : s;
    }
    // Code 0 and the single bytes from 160 up leave here as well, since they lie above the
    // negative upper bound.
    if (code < kFirstLevel1 || code > kLastLevel1) return {};
    const std::vector<Syllable>& table = *g_table;
    // Searching from the end makes the first hit the last row at or below the code. For -20300 the
    // row "ang" (-20295) is still too high and "an" (-20304) matches; a search from the front
    // would stop at "a" for every code.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->firstCode <= code) return QString::fromLatin1(it->name);
    return {};
}

// The first call is the expensive one, as it builds the code and initial tables for the whole
// basic plane; later calls cost one lookup per character. Each character adds at most one code
// unit, so the result is never longer than the text.
QString GetPyCode(const QString& text) {
    const std::vector<char16_t>& initials = basicPlaneInitials();
    QString result;
    for (int i = 0; i < text.size();) {
        // A character outside the basic plane is one character of two code units.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            const QString syllable = GetPinYin(GbkCode(QStringView(text).mid(i, 2)));
            // Pairs are outside the prepared table and take the full route through GbkCode and
            // GetPinYin. Their code is 63, so a pair adds a single "?".
            if (!syllable.isEmpty()) result += syllable.at(0);
        } else if (const char16_t initial = initials[text.at(i).unicode()]) {
            result += QChar(initial);
        }
        // Stepping over both halves matters: the low surrogate alone would be looked up next and
        // add a second "?".
        i += pair ? 2 : 1;
    }
    return result;
}

}  // namespace jxc
