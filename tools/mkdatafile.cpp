// mkdatafile <path>: makes the delivered, empty data file (schema, the System
// and AutoNum rows, the administrator) encrypted with the first database
// password. It never overwrites an existing file.
#include "data/Schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the settings store needs an application object
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mkdatafile <path>\n");
        return 2;
    }
    const QString path = args[1];
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "mkdatafile: %s exists; not overwritten\n", qPrintable(path));
        return 1;
    }
    try {
        jxc::createDeliveredFile(path);
    } catch (const jxc::DbError& e) {
        std::fprintf(stderr, "mkdatafile: %s (%d)\n", qPrintable(e.description()), e.number());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdatafile: %s\n", e.what());
        return 1;
    }
    std::printf("created %s\n", qPrintable(path));
    return 0;
}
