#pragma once
// The text of a printed PDF file, read back with pdftotext (poppler-utils).
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace jxc::test {

// The text in layout order, pages separated by form feeds; empty when
// pdftotext is missing or fails.
inline QString pdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace jxc::test
