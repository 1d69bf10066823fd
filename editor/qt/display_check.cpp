/*
 * Checks before start-up that a display is named. While the application starts, it replaces Qt's
 * message handler so that a fatal message prints the display that could not be opened and exits
 * with status 1. CatchDisplayFailure keeps the previous handler and DisplayOpened puts it back.
 */
#include "editor/qt/display_check.h"
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool EnvironmentSet(const char* Name)
{
    const char* Value = std::getenv(Name);
    // An unset variable and an empty one count the same.
    return Value && *Value;
}

QtMessageHandler QtHandler = nullptr;

// While the application starts, a fatal error is Qt finding no window system.
void StartingHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Type != QtFatalMsg) {
        // Non-fatal messages go on to the handler that was installed before.
        QtHandler(Type, Context, Message);
        return;
    }
    // DISPLAY is preferred and WAYLAND_DISPLAY used when it is empty, with any chosen platform
    // appended. DISPLAY ":0" with QT_QPA_PLATFORM "xcb" gives ":0 (QT_QPA_PLATFORM=xcb)".
    std::string Display = EnvironmentSet("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (Display.empty() && EnvironmentSet("WAYLAND_DISPLAY"))
        Display = std::getenv("WAYLAND_DISPLAY");
    if (EnvironmentSet("QT_QPA_PLATFORM"))
        Display += std::string(Display.empty() ? "" : " ") + "(QT_QPA_PLATFORM=" + std::getenv("QT_QPA_PLATFORM") + ")";
    std::fprintf(stderr, "Vantorel: cannot open the display %s\n", Display.c_str());
    // std::_Exit ends the process without running atexit handlers or destructors.
    std::_Exit(1);
}

}  // namespace

bool DisplayNamed()
{
    if (EnvironmentSet("QT_QPA_PLATFORM") || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY"))
        return true;
    std::fprintf(stderr, "Vantorel: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
    return false;
}

void CatchDisplayFailure() { QtHandler = qInstallMessageHandler(StartingHandler); }

void DisplayOpened()
{
    if (QtHandler)
        qInstallMessageHandler(QtHandler);
    QtHandler = nullptr;
}
