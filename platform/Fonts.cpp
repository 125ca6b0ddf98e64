/*
 * Gives Qt one ordered list of CJK families as substitutes for Chinese and old Windows font names,
 * once per process, and hands out the name to ask for.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace jxc {

namespace {

// Installed CJK families in order of preference; the first one is what the
// program's setup installs.
const QStringList& cjkFamilies() {
    static const QStringList families{
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("Droid Sans Fallback"),
        QStringLiteral("AR PL UMing CN"),
    };
    return families;
}

}  // namespace

void installFontSubstitutions() {
    static bool done = false;
    if (done)
        return;
    done = true;
    static const char16_t* const names[] = {
        u"宋体", u"新宋体", u"黑体", u"楷体", u"仿宋", u"微软雅黑", u"SimSun", u"NSimSun",
        u"SimHei", u"KaiTi", u"FangSong", u"Microsoft YaHei", u"MS Sans Serif",
    };
    for (const char16_t* name : names)
        QFont::insertSubstitutions(QString::fromUtf16(name), cjkFamilies());
}

QString chineseFontFamily() {
    // Registers first, so the returned name has its substitutes even when the start-up call has
    // not run yet.
    installFontSubstitutions();
    return QStringLiteral("宋体");
}

}  // namespace jxc
