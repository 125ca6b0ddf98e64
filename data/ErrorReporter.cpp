#include "data/ErrorReporter.h"

#include "data/SettingKeys.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace jxc {

namespace {

QString g_appTitle;
std::function<void()> g_endRunHook;

const QString kNotStandardDatabase = QStringLiteral(
    "此数据库不是本系统标准数据库，请升级为最新的数据库。如有问题，请与技术支持商联系！");

// The fixed Chinese text of every engine number the operator can meet; any
// other number shows the error's own description. The texts marked
// `always` replace any description; the others replace only the engine's
// own wording (which may hold a Chinese table name), so that a description
// the program wrote itself (which computers use the file, which path is
// missing) still shows.
struct KnownError {
    int number;
    const char16_t* text;
    bool always = false;
};
constexpr KnownError kKnownErrors[] = {
    {err::NullValue, u"数据为空值,不完整的数据! ", true},
    {err::TooLong, u"记录内容太多!", true},
    {err::NoCurrentRecord, u"没有当前记录!", true},
    {err::Duplicate, u"重复的记录,请检查编号或名称等!", true},
    {err::NoTable, nullptr, true},  // the text of a file that is not of this system
    {err::BadName, nullptr, true},
    {err::NoField, nullptr, true},
    {err::Conversion, u"由于数据类型不同或转换错误，导致更新数据失败!", true},
    {err::Locked, u"数据文件正被其他电脑使用，请稍后再试。"},
    {err::NotDatabase, u"数据文件已损坏，请退出所有连接本系统数据库的软件，在登录窗口中选择修复数据库！"},
    {err::ReadOnly, u"数据文件或它所在的文件夹是只读的，不能写入数据。请检查文件和文件夹的权限！"},
    {err::FileNotFound, u"找不到数据文件，或没有打开它的权限。请检查数据文件的位置和权限！"},
    {err::NotAFile, u"选择的是文件夹，不是数据文件。请选择数据文件！"},
    {err::EmptyFile, u"数据文件是空文件，其中没有数据。请选择正确的数据文件，或从备份恢复！"},
    {err::DiskFull, u"磁盘空间不足，不能写入数据！"},
    {err::DiskError, u"读写数据文件时发生磁盘或网络错误，请检查磁盘和网络连接后重试！"},
};

QString messageText(const ErrInfo& e) {
    for (const KnownError& k : kKnownErrors)
        if (k.number == e.number && (k.always || e.engineWorded))
            return k.text ? QString::fromUtf16(k.text) : kNotStandardDatabase;
    return e.description;
}

}  // namespace

ErrInfo fromException(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return {db->number(), db->description(), db->engineWorded()};
    int number = runerr::InvalidCall;
    if (dynamic_cast<const std::bad_alloc*>(&e))
        number = runerr::OutOfMemory;
    else if (dynamic_cast<const std::out_of_range*>(&e))
        number = runerr::OutOfRange;
    else if (dynamic_cast<const std::overflow_error*>(&e))
        number = runerr::Overflow;
    return {number, QString::fromUtf8(e.what())};
}

namespace {

QString numberedText(const ErrInfo& e) {
    return QStringLiteral("错误号：") + QString::number(e.number) + QLatin1Char('\n') + messageText(e);
}

// Shows prompt; a failure of the report itself is said plainly. Never throws.
int showReport(const QString& prompt, bool bAsk) {
    try {
        const int answer = prompter().msgBox(prompt, bAsk ? Buttons::YesNo : Buttons::OK,
                                             Icon::Exclamation, appTitle(), 1);
        return bAsk ? answer : 0;
    } catch (const std::exception& failure) {
        // The report itself failed: say what went wrong, plainly.
        try {
            prompter().msgBox(fromException(failure).description, Buttons::OK, Icon::Critical,
                              appTitle());
        } catch (...) {
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace

int ShowErr(const ErrInfo& e, bool bAsk) {
    if (e.number == 0)
        return 0;
    return showReport(numberedText(e) + (bAsk ? QStringLiteral(" 继续吗？") : QString()), bAsk);
}

void ShowUncaught(const std::exception* e) {
    ErrInfo info{runerr::InvalidCall, QStringLiteral("程序内部错误。")};
    if (e) {
        info = fromException(*e);
        if (!dynamic_cast<const DbError*>(e)) {
            // A failure the program words itself is Chinese and is shown; a
            // library's own wording (plain ASCII, English) is not: the number
            // tells what kind of failure it was.
            const bool ownWording = std::any_of(info.description.cbegin(), info.description.cend(),
                                                [](QChar c) { return c.unicode() > 0x7f; });
            info.description = ownWording ? QStringLiteral("程序内部错误：") + info.description
                                          : QStringLiteral("程序内部错误。");
        }
    }
    showReport(numberedText(info) + QStringLiteral("\n该操作未能完成，程序继续运行。"), false);
}

int ShowErr(const DbError& e, bool bAsk) {
    return ShowErr(ErrInfo{e.number(), e.description(), e.engineWorded()}, bAsk);
}

int ShowErr(const std::exception& e, bool bAsk) {
    return ShowErr(fromException(e), bAsk);
}

void setAppTitle(const QString& title) {
    g_appTitle = title;
    setDefaultCaption(appTitle());
}

QString appTitle() {
    return g_appTitle.isEmpty() ? kAppName : g_appTitle;
}

void DbErrorQuit() {
    prompter().msgBox(QStringLiteral("系统发现上次操作异常，请退出所有连接本系统的软件，并重新启动系统，"
                                     "系统将自动修复。亦可在下次登陆系统时，在登陆窗口中点击‘∨’，"
                                     "选择压缩修复数据库，点确定后再进入系统！"),
                      Buttons::OK, Icon::None, appTitle());
    SaveSetting(kAppName, QStringLiteral("Options"), QStringLiteral("Repair"), QStringLiteral("0"));
    if (g_endRunHook)
        g_endRunHook();
}

void setEndRunHook(std::function<void()> hook) {
    g_endRunHook = std::move(hook);
}

}  // namespace jxc
