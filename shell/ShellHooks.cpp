/*
 * Supplies what the shell shares: the drawn program icon, the application's name and version, and
 * the function variables through which outside routines are reached. nameTheProgram draws pixmaps,
 * so the QApplication must exist before it is called.
 */
#include "shell/ShellHooks.h"

#include "data/Globals.h"
#include "data/SettingKeys.h"
#include "platform/Fonts.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QUrl>

namespace jxc {

QString programVersion() {
    return QStringLiteral("2.2.0");
}

QPixmap glyphPicture(const QString& glyph, int size, const QColor& colour) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4 percent margin keeps the outline inside the picture: at size 128 it is 5.12 pixels,
    // while the 3.2 pixel pen reaches only 1.6 beyond the box.
    const QRectF box(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour.darker(115));
    QPainterPath rounded;
    rounded.addRoundedRect(box, size * 0.18, size * 0.18);
    p.fillPath(rounded, shade);
    p.setPen(QPen(colour.darker(150), qMax(1.0, size / 40.0)));
    p.drawPath(rounded);
    QFont font(chineseFontFamily());
    font.setPixelSize(qMax(8, int(size * 0.62)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, glyph);
    return picture;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(glyphPicture(QStringLiteral("澄"), size, QColor(0x00, 0xA0, 0x00)));
    return icon;
}

void nameTheProgram() {
    QApplication::setApplicationName(QStringLiteral("jxc"));
    QApplication::setApplicationVersion(programVersion());
    QApplication::setWindowIcon(programIcon());
    setDefaultCaption(kAppName);
}

// The hooks without an initialiser start empty, and calling an empty std::function throws
// std::bad_function_call, so a caller must test them first.
std::function<void(fMain&)> hookShowLogin;
std::function<void()> hookUnloadSalesWindow;
std::function<void()> hookRemoveOnlineUser = removeOnlineUserRow;
std::function<void()> hookUnloadPickDialogs;
std::function<void()> hookExitBackup;

std::function<bool(const QString&, const QStringList&)> hookStartProgram =
    [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); };
std::function<bool(const QUrl&)> hookOpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

void removeOnlineUserRow() {
    if (!g_db || !g_db->isOpen())
        return;
    auto rs = Recordset::open(g_db, QStringLiteral("SELECT * FROM NetUser"), Recordset::Type::Dynaset);
    const QString name = sCzyName;
    // deleteCurrent relies on findFirst having moved to the match. Further rows with the same name
    // stay.
    if (rs->findFirst([&name](const Recordset& r) {
            return r.text(QStringLiteral("UserName")).compare(name, Qt::CaseInsensitive) == 0;
        }))
        rs->deleteCurrent();
}

}  // namespace jxc
