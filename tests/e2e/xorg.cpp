/*
 * Starts a real Xorg server with the dummy video driver, from a generated config in a temp folder
 * of this process, and adds further dummy outputs through xrandr. TOpenbox then starts a window
 * manager on it, and two helpers read the monitor layout and the current screen size back from
 * xrandr. TXorg reports an absent program or driver in Missing and a failed start in Error. Its
 * destructor stops the server and removes the folder. TOpenbox counts as started once its startup
 * command has created a mark file.
 */
#include "tests/e2e/xorg.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include "tests/e2e/xvfb.h"

namespace {

namespace fs = std::filesystem;

// No input devices: xdotool's keys and clicks come through the XTEST extension.
constexpr const char* Config = R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
    Modeline "640x480" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768" "800x600" "640x480"
    EndSubSection
EndSection
Section "ServerLayout"
    Identifier "layout"
    Screen "screen"
EndSection
)";

// The first executable of the known paths; an empty string when neither is.
std::string FindXorg() {
    for (const char* Path : {"/usr/lib/xorg/Xorg", "/usr/bin/Xorg"})
        if (access(Path, X_OK) == 0) return Path;
    return {};
}

} // namespace

TXorg::TXorg(int32_t Monitors) {
    const std::string Xorg = FindXorg();
    if (Xorg.empty()) {
        Missing = "no Xorg server installed (xserver-xorg-core)";
        return;
    }
    if (!fs::exists("/usr/lib/xorg/modules/drivers/dummy_drv.so")) {
        Missing = "no dummy video driver installed (xserver-xorg-video-dummy)";
        return;
    }
    Folder = fs::temp_directory_path() / ("mirvo-xorg-" + std::to_string(getpid()));
    // An empty directory is passed as the snippet directory below, so only the config written here
    // is used.
    fs::create_directories(Folder + "/conf.d");
    std::ofstream(Folder + "/xorg.conf") << Config;
    // -noreset keeps the server from resetting when its last client disconnects between tests.
    Pid = StartXServer({Xorg, "-config", Folder + "/xorg.conf", "-configdir", Folder + "/conf.d", "-logfile",
                        Folder + "/Xorg.log", "-noreset", "-nolisten", "tcp", "-sharevts", "-novtswitch"},
                       Display, Error, true);
    if (Pid <= 0) {
        // The server's log in the folder usually tells why it failed.
        Error += " (see " + Folder + "/Xorg.log)";
        return;
    }
    // The driver's other outputs are connected once they have a mode and are probed.
    for (int32_t N = 1; N < Monitors; ++N) {
        const std::string Output = "DUMMY" + std::to_string(N);
        ProgramOutput({"xrandr", "--query"});
        for (const char* Mode : {"1024x768", "800x600", "640x480"})
            RunProgram({"xrandr", "--addmode", Output, Mode});
        ProgramOutput({"xrandr", "--query"});
        // A failure is recorded but the other outputs are still tried; Error keeps only the last.
        if (RunProgram({"xrandr", "--output", Output, "--mode", "800x600", "--right-of",
                        "DUMMY" + std::to_string(N - 1)}) != 0)
            Error = "cannot show " + Output;
        ProgramOutput({"xrandr", "--query"});
    }
}

TXorg::~TXorg() {
    StopXServer(Pid);
    // The folder is removed only when a server was started.
    if (Pid > 0) fs::remove_all(Folder);
}

TOpenbox::TOpenbox(const std::string& Folder) {
    if (access("/usr/bin/openbox", X_OK) != 0) {
        Missing = "no openbox installed";
        return;
    }
    const std::string Mark = Folder + "/openbox-started";
    // openbox runs the startup command once it is up, and the command creates Mark.
    Pid = StartProgram({"/usr/bin/openbox", "--sm-disable", "--startup", "touch " + Mark});
    // Waits at most 100 rounds of 100 ms, 10 s, and stops early if the start failed.
    for (int N = 0; N < 100 && Pid > 0 && !fs::exists(Mark); ++N) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Pid <= 0 || !fs::exists(Mark)) {
        Error = "openbox did not start";
        StopProgram(Pid);
        // -1 keeps the destructor's StopProgram from acting on a stopped process.
        Pid = -1;
    }
}

TOpenbox::~TOpenbox() { StopProgram(Pid); }

// From a line such as "DUMMY1 connected 800x600+1024+0 ..." it takes the output and its geometry,
// skipping a "primary" word; disconnected outputs and those without a '+' position are left out,
// e.g. "DUMMY0 1024x768+0+0, DUMMY1 800x600+1024+0".
std::string MonitorLayout(const std::string& Display) {
    std::istringstream Lines(ProgramOutput({"xrandr", "-display", Display, "--current"}));
    std::string Line, Layout;
    while (std::getline(Lines, Line)) {
        std::istringstream Words(Line);
        std::string Output, State, Place;
        Words >> Output >> State >> Place;
        if (State != "connected") continue;
        if (Place == "primary") Words >> Place;
        if (Place.find('+') == std::string::npos) continue;
        Layout += (Layout.empty() ? "" : ", ") + Output + " " + Place;
    }
    return Layout;
}

std::string CurrentScreenMode(const std::string& Display) {
    const std::string Text = ProgramOutput({"xrandr", "-display", Display, "--current"});
    const size_t At = Text.find(" current ");
    if (At == std::string::npos) return {};
    // 9 is the length of " current "; from "current 1024 x 768, maximum" the text up to the comma,
    // without spaces, gives "1024x768", and an empty string when the word is absent.
    const size_t Begin = At + 9, End = Text.find(',', Begin);
    std::string Mode = Text.substr(Begin, End == std::string::npos ? std::string::npos : End - Begin);
    std::erase(Mode, ' ');
    return Mode;
}
