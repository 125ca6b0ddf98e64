// jxcbench [--data FILE] [--rounds N] [--calls N] [--only NAME,...] [--generate-only]
//
// Times the shared data routines on a large data file, each beside the same
// work written by hand on the engine, and prints one table. FILE is reused
// when it exists and generated (a few minutes) when it does not; the default
// is jxcbench.dat in the temporary folder. Settings are kept in a temporary
// folder, so the run leaves the user's settings alone.
#include "platform/Clock.h"
#include "platform/Translation.h"
#include "tools/bench/BackupBench.h"
#include "tools/bench/BenchCases.h"
#include "tools/bench/DataGenerator.h"

#include "data/Globals.h"
#include "platform/DbError.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: jxcbench [--data FILE] [--rounds N] [--calls N] [--only NAME,...] [--generate-only]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The list window's cases fill a real list; without a display it is drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Started as the program starts.
    jxc::pinLocalTimeZone();
    jxc::useChineseLocale();
    QApplication app(argc, argv);
    jxc::bench::BenchPlan plan;
    plan.dataFile = QDir::temp().filePath(QStringLiteral("jxcbench.dat"));
    bool generateOnly = false;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == jxc::bench::kBackupWriterOption) return jxc::bench::runBackupWriter(args[2]);
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--data" && hasValue) plan.dataFile = args[++i];
        else if (a == "--rounds" && hasValue) plan.rounds = std::max(1, args[++i].toInt());
        else if (a == "--calls" && hasValue) plan.stockCalls = std::max(1, args[++i].toInt());
        else if (a == "--only" && hasValue) plan.only = args[++i].split(',', Qt::SkipEmptyParts);
        else if (a == "--generate-only") generateOnly = true;
        else return usage();
    }

    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "jxcbench: no temporary folder for the settings\n");
        return 1;
    }
    jxc::setSettingsFolder(settings.path());
    jxc::bench::SilentPrompter silent;
    jxc::setPrompter(&silent);
    jxc::bench::installSqlCounters();

    try {
        if (QFileInfo::exists(plan.dataFile)) {
            std::printf("data file: %s (reused)\n", qPrintable(plan.dataFile));
        } else {
            std::printf("data file: %s (generating...)\n", qPrintable(plan.dataFile));
            std::fflush(stdout);
            const double s = jxc::bench::timeIt([&] { jxc::bench::generateBenchData(plan.dataFile); }).wall;
            std::printf("generated in %.1f s, %.0f MB\n", s, QFileInfo(plan.dataFile).size() / 1e6);
        }
        if (generateOnly) return 0;
        std::printf("rounds: %d (median shown), one warm-up round each side\n\n", plan.rounds);
        std::fflush(stdout);
        const auto rows = jxc::bench::runBenchmarks(plan);
        jxc::bench::printTable(rows);
        if (!silent.messages.isEmpty())
            std::printf("\nmessages the routines showed: %lld, first: %s\n", qlonglong(silent.messages.size()),
                        qPrintable(silent.messages.first()));
    } catch (const jxc::DbError& e) {
        std::fprintf(stderr, "jxcbench: %s (%d)\n", qPrintable(e.description()), e.number());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jxcbench: %s\n", e.what());
        return 1;
    }
    jxc::releaseConnection();
    jxc::setPrompter(nullptr);
    return 0;
}
