#include "data/ErrorReporter.h"

#include "data/SettingKeys.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"

#include <new>
#include <stdexcept>

namespace jxc {

namespace {

QString g_appTitle;
std::function<void()> g_endRunHook;

const QString kNotStandardDatabase = QStringLiteral(
    "此数据库不是本系统标准数据库，请升级为最新的数据库。如有问题，请与技术支持商联系！");

// The fixed text of an engine number the operator should not see worded by
// the engine; else the error's own description.
QString messageText(const ErrInfo& e) {
    switch (e.number) {
    case err::NullValue: return QStringLiteral("数据为空值,不完整的数据! ");
    case err::TooLong: return QStringLiteral("记录内容太多!");
    case err::NoCurrentRecord: return QStringLiteral("没有当前记录!");
    case err::Duplicate: return QStringLiteral("重复的记录,请检查编号或名称等!");
    case err::NoTable:
    case err::BadName:
    case err::NoField: return kNotStandardDatabase;
    case err::Conversion: return QStringLiteral("由于数据类型不同或转换错误，导致更新数据失败!");
    default: return e.description;
    }
}

}  // namespace

ErrInfo fromException(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return {db->number(), db->description()};
    int number = runerr::InvalidCall;
    if (dynamic_cast<const std::bad_alloc*>(&e))
        number = runerr::OutOfMemory;
    else if (dynamic_cast<const std::out_of_range*>(&e))
        number = runerr::OutOfRange;
    else if (dynamic_cast<const std::overflow_error*>(&e))
        number = runerr::Overflow;
    return {number, QString::fromUtf8(e.what())};
}

int ShowErr(const ErrInfo& e, bool bAsk) {
    if (e.number == 0)
        return 0;
    try {
        QString prompt = QStringLiteral("错误号：") + QString::number(e.number) + QLatin1Char('\n')
                         + messageText(e);
        if (bAsk)
            prompt += QStringLiteral(" 继续吗？");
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

int ShowErr(const DbError& e, bool bAsk) {
    return ShowErr(ErrInfo{e.number(), e.description()}, bAsk);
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
