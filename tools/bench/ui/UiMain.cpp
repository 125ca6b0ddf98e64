// jxcuibench [--small] [--data FILE] [--runs N] [--only TEXT,...] [--generate-only]
//
// Drives the windows off screen on a large data file and prints, for each
// action, the median and the worst of its runs (default 3) in milliseconds.
// FILE is reused when it exists and generated (several minutes) when it does
// not: by default jxcuibench.dat in the temporary folder, or with --small
// jxcuibench-small.dat, made with every count divided by ten. Settings are
// kept in a temporary folder. Built with the rest, never run by the tests.
#include "platform/Clock.h"
#include "platform/Translation.h"
#include "tools/bench/BenchSupport.h"
#include "tools/bench/ui/UiBench.h"
#include "tools/bench/ui/UiData.h"

#include "app/Wiring.h"
#include "data/Globals.h"
#include "data/OpenDatabase.h"
#include "platform/DbError.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace jxc;
using namespace jxc::bench;

namespace {

int usage() {
    std::fprintf(stderr, "usage: jxcuibench [--small] [--data FILE] [--runs N] [--only TEXT,...] [--generate-only]\n");
    return 2;
}

// Wall-clock median and worst, and the median processor time of the GUI
// thread (far less disturbed by a busy machine); the messages an action's
// windows showed are listed under it.
void run(const std::vector<UiAction>& actions, int runs, const QStringList& only, SilentPrompter& prompts) {
    std::printf("%-48s %10s %10s %10s\n", "action", "median ms", "worst ms", "cpu ms");
    for (const UiAction& a : actions) {
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& o) {
                return a.name.contains(o, Qt::CaseInsensitive);
            }))
            continue;
        std::vector<double> wall, cpu;
        const qsizetype shownBefore = prompts.messages.size();
        for (int i = 0; i < runs; ++i) {
            if (a.before) a.before();
            QApplication::processEvents();
            const Elapsed e = timeIt(a.body);
            wall.push_back(e.wall * 1000.0);
            cpu.push_back(e.cpu * 1000.0);
            if (a.after) a.after();
            QApplication::processEvents();
        }
        std::printf("%-48s %10.1f %10.1f %10.1f\n", qPrintable(a.name), median(wall),
                    *std::max_element(wall.begin(), wall.end()), median(cpu));
        QStringList shown;
        for (qsizetype m = shownBefore; m < prompts.messages.size(); ++m) shown << prompts.messages[m].simplified();
        shown.removeDuplicates();
        for (const QString& m : shown)
            std::printf("    shown (%lld in all): %s\n", qlonglong(prompts.messages.size() - shownBefore), qPrintable(m));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Started as the program starts.
    jxc::pinLocalTimeZone();
    jxc::useChineseLocale();
    QApplication app(argc, argv);
    installProgramHooks();
    bool small = false, generateOnly = false;
    QString file;
    int runs = 3;
    QStringList only;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--small") small = true;
        else if (a == "--data" && hasValue) file = args[++i];
        else if (a == "--runs" && hasValue) runs = std::max(1, args[++i].toInt());
        else if (a == "--only" && hasValue) only = args[++i].split(',', Qt::SkipEmptyParts);
        else if (a == "--generate-only") generateOnly = true;
        else return usage();
    }
    if (file.isEmpty())
        file = QDir::temp().filePath(small ? QStringLiteral("jxcuibench-small.dat") : QStringLiteral("jxcuibench.dat"));

    QTemporaryDir settings;
    if (!settings.isValid()) return 1;
    setSettingsFolder(settings.path());
    SilentPrompter silent;
    setPrompter(&silent);
    try {
        if (QFileInfo::exists(file)) {
            std::printf("data file: %s (reused)\n", qPrintable(file));
        } else {
            std::printf("data file: %s (generating...)\n", qPrintable(file));
            std::fflush(stdout);
            const double s = timeIt([&] { generateUiBenchData(file, small ? smallUiDataSizes() : UiDataSizes{}); }).wall;
            std::printf("generated in %.1f s, %.0f MB\n", s, QFileInfo(file).size() / 1e6);
        }
        if (generateOnly) return 0;
        sDataPath = file;
        if (!OpenDataBase()) throw std::runtime_error("OpenDataBase failed on the data file");
        sCzyName = QStringLiteral("admin");
        std::printf("runs: %d\n\n", runs);
        std::vector<UiAction> actions = locateActions(silent);
        for (UiAction& a : previewActions(silent)) actions.push_back(std::move(a));
        run(actions, runs, only, silent);
    } catch (const DbError& e) {
        std::fprintf(stderr, "jxcuibench: %s (%d)\n", qPrintable(e.description()), e.number());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jxcuibench: %s\n", e.what());
        return 1;
    }
    releaseConnection();
    setPrompter(nullptr);
    return 0;
}
