// The program jxc: the splash window starts the main window, whose load runs
// the login; the program ends when the main window closes.
#include "app/Wiring.h"
#include "data/GuardedApplication.h"
#include "platform/ActivationReturn.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Translation.h"
#include "shell/ShellHooks.h"
#include "shell/fSplash.h"

int main(int argc, char** argv) {
    jxc::pinLocalTimeZone();
    jxc::useChineseLocale();
    jxc::GuardedApplication app(argc, argv);  // no exception leaves an event handler
    jxc::nameTheProgram();
    jxc::installChineseTranslation(app);
    jxc::installFontSubstitutions();
    jxc::installProgramHooks();
    jxc::returnActivationAfterDialogs();
    jxc::fSplash::start();
    return app.exec();
}
