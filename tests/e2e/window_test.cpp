/*
 * Drives the SDL platform's window against the X server held by a TXvfb and checks what reaches
 * the screen and what comes back. It covers pixels, X error handling, activation, expose, xdotool
 * input, move drags and CPU use while waiting. The fixture checks that the server runs and clears
 * the global application and key state. It then installs an SDL platform, opens a 640x480 window
 * and pumps 200 ms so the window is mapped before the test body runs. TearDown undoes this in
 * reverse order. Tests that need a handler in place before SDL or the window exists build the same
 * sequence by hand.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/core/window.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_window.h"
#include "tests/e2e/xvfb.h"
#include <SDL_syswm.h>

namespace {

// The whole screen, through a file of this process's own.
bool TakeScreenshot(const std::string& Display, TScreenshot& Shot) {
    // The process id in the name keeps test processes that run at once from sharing a file, e.g.
    // pid 4242 gives /tmp/mirvo-e2e-4242.ppm.
    return TakeScreenshot(Display, "/tmp/mirvo-e2e-" + std::to_string(getpid()) + ".ppm", Shot);
}

// Only the 5 ms sleeps count toward Ms, so the real time spent can be longer; with a Done that is
// always false this is a plain timed pump of Ms/5 rounds, e.g. 200 ms is 40 rounds.
bool PumpUntil(const std::function<bool()>& Done, int32_t Ms) {
    for (int32_t Spent = 0; Spent < Ms; Spent += 5) {
        Application().ProcessMessages();
        if (Done()) return true;
        Application().Sleep(5);
    }
    return false;
}

// Each channel carries one byte of the position, e.g. (300, 100) gives 0x2C, 0x64 and 0x148 & 0xFF
// = 0x48, so 0x48642C.
uint32_t Pattern(int32_t X, int32_t Y) { return uint32_t(X & 0xFF) | uint32_t(Y & 0xFF) << 8 | uint32_t((X ^ Y) & 0xFF) << 16; }

// Counts surface pixels whose screenshot pixel, offset by the window's position, differs; 0 means
// the whole client area shows the front buffer.
size_t Mismatches(const TScreenshot& Shot, const TWindow& W, const TFrontBuffer& C) {
    const TPoint At = W.Position();
    size_t Bad = 0;
    for (int32_t Y = 0; Y < C.SurfaceHeight(); ++Y)
        for (int32_t X = 0; X < C.SurfaceWidth(); ++X)
            if (Shot.At(At.X + X, At.Y + Y) != C.PixelAt(X, Y)) ++Bad;
    return Bad;
}

struct WindowOnXvfb : ::testing::Test {
    TXvfb Server;
    std::unique_ptr<TSdlPlatform> Sdl;
    std::unique_ptr<TWindow> Window;

    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body and reports why the server did not start.
        ASSERT_TRUE(Server.Running()) << Server.Error;
        // Handlers and key states left by an earlier test would otherwise leak into this one.
        Application().Reset();
        KeyTable().Clear();
        Sdl = std::make_unique<TSdlPlatform>();
        SetPlatform(Sdl.get());
        Window = Sdl->CreateWindow("mirvo e2e", 640, 480);
        // Lets the events of mapping the window be handled before the test looks at position or
        // input.
        PumpUntil([] { return false; }, 200);
    }
    void TearDown() override {
        // The window goes while its platform is still installed, and the platform is unset before
        // the SDL object is freed, so no pointer to it remains.
        Window.reset();
        SetPlatform(nullptr);
        Sdl.reset();
        Application().Reset();
    }
    void Xdotool(std::vector<std::string> Args) {
        Args.insert(Args.begin(), "xdotool");
        // A fatal failure here returns only from this helper, so the test body goes on after it.
        ASSERT_EQ(RunProgram(Args), 0);
    }
    // X= and Y= of what xdotool tells with --shell.
    static TPoint ShellPoint(std::vector<std::string> Args) {
        Args.insert(Args.begin(), "xdotool");
        const std::string Shell = ProgramOutput(Args);
        const size_t X = Shell.find("X="), Y = Shell.find("Y=");
        if (X == std::string::npos || Y == std::string::npos) return {-9999, -9999};
        // For text such as "X=292\nY=244", stoi reads the digits after each key up to the line
        // end; either key missing gives (-9999, -9999).
        return {std::stoi(Shell.substr(X + 2)), std::stoi(Shell.substr(Y + 2))};
    }
};

TEST_F(WindowOnXvfb, FrontBufferIsOnTheScreen) {
    TFrontBuffer& C = Window->Canvas();
    for (int32_t Y = 0; Y < 480; ++Y) {
        uint8_t* Row = C.SurfaceRow(Y);
        for (int32_t X = 0; X < 640; ++X) {
            const uint32_t P = Pattern(X, Y);
            // Three bytes per pixel: the pattern's low byte goes first, so PixelAt must read them
            // back into the same packed value for Mismatches to be 0.
            Row[X * 3] = uint8_t(P);
            Row[X * 3 + 1] = uint8_t(P >> 8);
            Row[X * 3 + 2] = uint8_t(P >> 16);
        }
    }
    C.SurfaceChanged({0, 0, 640, 480});
    Application().ProcessMessages();
    TScreenshot Shot;
    ASSERT_TRUE(TakeScreenshot(Server.Display, Shot));
    ASSERT_EQ(Shot.Width, 1024);
    // 192 is (1024 - 640) / 2: the new window is expected centred on the 1024-wide screen.
    EXPECT_EQ(Window->Position(), (TPoint{192, 144}));
    EXPECT_EQ(Mismatches(Shot, *Window, C), 0u);

    // A write shows at the next sleep, without pumping.
    for (int32_t Y = 100; Y < 120; ++Y)
        for (int32_t X = 300 * 3; X < 340 * 3; ++X) C.SurfaceRow(Y)[X] = 0xFF;
    // The rectangle is left, top, right, bottom, exclusive: pixel columns 300..339 and rows
    // 100..119, which are byte columns 900..1019 written above.
    C.SurfaceChanged({300, 100, 340, 120});
    // Sleep alone must put the change on the screen; no ProcessMessages runs between the write and
    // the screenshot.
    Application().Sleep(1);
    ASSERT_TRUE(TakeScreenshot(Server.Display, Shot));
    // Pixel (310, 110) of the window lies in the block just written, and all three bytes at 0xFF
    // give 0xFFFFFF.
    EXPECT_EQ(Shot.At(192 + 310, 144 + 110), 0xFFFFFFu);
    EXPECT_EQ(Mismatches(Shot, *Window, C), 0u);
}

// Xlib handlers are plain functions with no user data, so the count lives in a global.
int XErrors = 0;
int CountXErrors(::Display*, XErrorEvent*) {
    ++XErrors;
    return 0;
}

// An X request about a window that is gone, as when the window manager drops a frame
// while the game's window is hidden and torn down, leaves the program running. While the
// window shows, such an error, as any other, goes to the handler that was there before
// SDL's, which SDL hands it on to: a counting one here, Xlib's own (the end) in the game.
TEST(WindowXErrors, AnErrorAboutAGoneWindowIsPassedOverOnceTheWindowIsHidden) {
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    Application().Reset();
    // Before is put back at the end so later tests do not count into XErrors.
    const XErrorHandler Before = XSetErrorHandler(CountXErrors);
    auto Sdl = std::make_unique<TSdlPlatform>();
    SetPlatform(Sdl.get());
    auto Window = Sdl->CreateWindow("mirvo e2e", 640, 480);
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<TSdlWindow&>(*Window).Handle(), &Info));
    ::Display* D = Info.info.x11.display;
    // Destroying the window and then asking about it makes a request on a gone window; XSync waits
    // for the reply, so the error has reached the handlers before the lambda returns.
    const auto AskAboutAGoneWindow = [D] {
        const ::Window Gone = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 8, 8, 0, 0, 0);
        XDestroyWindow(D, Gone);
        int X = 0, Y = 0;
        ::Window Child = 0;
        XTranslateCoordinates(D, Gone, DefaultRootWindow(D), 0, 0, &X, &Y, &Child);
        XSync(D, 0);
    };

    AskAboutAGoneWindow();
    EXPECT_EQ(XErrors, 1);

    // From here the same error must not be counted, and handling it must not move the window.
    Window->Hide();
    AskAboutAGoneWindow();
    Application().ProcessMessages();
    EXPECT_EQ(XErrors, 1);
    EXPECT_EQ(Window->Position(), (TPoint{192, 144}));
    // Any other error still goes on.
    XFree(XGetAtomName(D, 0x7FFFFFF));
    // The atom request above fails with an error that is not about a gone window; XSync delivers
    // it, so the count goes to 2.
    XSync(D, 0);
    EXPECT_EQ(XErrors, 2);

    Window.reset();
    SetPlatform(nullptr);
    Sdl.reset();
    // Restored only after SDL is gone, so the handler chain SDL held stays intact while it runs.
    XSetErrorHandler(Before);
}

TEST(WindowActivation, ANewWindowIsActivated) {
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    Application().Reset();
    auto Sdl = std::make_unique<TSdlPlatform>();
    SetPlatform(Sdl.get());
    int Activations = 0;
    // Set before the window exists so the activation that comes with mapping it is not missed.
    Application().OnActivate = [&] { ++Activations; };
    auto Window = Sdl->CreateWindow("mirvo e2e", 640, 480);
    EXPECT_TRUE(PumpUntil([&] { return Activations > 0; }, 3000));
    Window.reset();
    SetPlatform(nullptr);
    Sdl.reset();
    Application().Reset();
}

TEST_F(WindowOnXvfb, ExposeRepaintsThroughThePaintHandler) {
    int Paints = 0;
    Window->OnPaint = [&] { ++Paints; };
    SDL_Event E{};
    E.type = SDL_WINDOWEVENT;
    E.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The window's SDL id lets dispatch route the pushed event to this window.
    E.window.windowID = static_cast<TSdlWindow&>(*Window).Id();
    SDL_PushEvent(&E);
    EXPECT_TRUE(PumpUntil([&] { return Paints > 0; }, 2000));
    // The pump stops at the first paint, so 1 checks that one expose paints once.
    EXPECT_EQ(Paints, 1);
}

TEST_F(WindowOnXvfb, KeysAndClicksFromXdotoolReachTheWindow) {
    std::vector<uint16_t> Downs;
    Window->OnKeyDown = [&](uint16_t Key, TShiftState) { Downs.push_back(Key); };
    TShiftState ClickShift = 0;
    TPoint ClickAt{-1, -1};
    Window->OnMouseDown = [&](TMouseButton, TShiftState S, int32_t X, int32_t Y) {
        ClickShift = S;
        ClickAt = {X, Y};
    };
    // With the window at (192, 144), screen (292, 244) is the window's (100, 100), where the click
    // is expected.
    Xdotool({"mousemove", "292", "244"});
    PumpUntil([] { return false; }, 100);

    Xdotool({"keydown", "z"});
    // The letter z shows in the key table as the upper-case 'Z'.
    EXPECT_TRUE(PumpUntil([] { return KeyTable().IsDown('Z'); }, 5000));
    Xdotool({"keyup", "z"});
    EXPECT_TRUE(PumpUntil([] { return !KeyTable().IsDown('Z'); }, 5000));

    Xdotool({"keydown", "Left"});
    EXPECT_TRUE(PumpUntil([] { return KeyTable().IsDown(VK_LEFT); }, 5000));
    Xdotool({"keyup", "Left"});
    Xdotool({"keydown", "shift"});
    EXPECT_TRUE(PumpUntil([] { return KeyTable().IsDown(VK_SHIFT); }, 5000));
    Xdotool({"keyup", "shift"});
    EXPECT_TRUE(PumpUntil([] { return !KeyTable().IsDown(VK_SHIFT); }, 5000));
    // Only key downs are recorded; each key must have given exactly one.
    EXPECT_EQ(Downs, (std::vector<uint16_t>{'Z', VK_LEFT, VK_SHIFT}));

    Xdotool({"click", "1"});
    EXPECT_TRUE(PumpUntil([&] { return ClickAt.X >= 0; }, 5000));
    EXPECT_EQ(ClickAt, (TPoint{100, 100}));
    EXPECT_TRUE(ClickShift & ssLeft);
}

TEST_F(WindowOnXvfb, MoveDragFollowsTheMouseUntilTheButtonIsReleased) {
    int Ups = 0;
    Window->OnMouseUp = [&](TMouseButton, TShiftState, int32_t, int32_t) { ++Ups; };
    bool Dragging = false;
    Window->OnMouseMove = [&](TShiftState S, int32_t X, int32_t Y) {
        // The press is at window x 100; the move to screen 322 gives x 130, past 120, so the drag
        // grabs (130, 100).
        if ((S & ssLeft) && !Dragging && X > 120) {
            Dragging = true;
            Window->BeginMoveDrag(X, Y);
        }
    };
    Xdotool({"mousemove", "292", "244"});
    Xdotool({"mousedown", "1"});
    PumpUntil([] { return false; }, 100);
    Xdotool({"mousemove", "322", "244"});
    EXPECT_TRUE(PumpUntil([&] { return Dragging; }, 3000));
    Xdotool({"mousemove", "422", "344"});
    // The grabbed point follows the mouse: 422 - 130 = 292 and 344 - 100 = 244.
    EXPECT_TRUE(PumpUntil([&] { return Window->Position() == TPoint{292, 244}; }, 3000));
    Xdotool({"mouseup", "1"});
    PumpUntil([] { return false; }, 200);
    Xdotool({"mousemove", "500", "400"});
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Window->Position(), (TPoint{292, 244}));
    // Moving after the release must not move the window, and the release during the drag never
    // reaches OnMouseUp.
    EXPECT_EQ(Ups, 0);
}

// A quick drag: the motions queue up while the program is busy, and each is relative to
// where the window was as the mouse moved. The window goes where the mouse is, the
// grabbed point under it, and stays where the mouse left it.
TEST_F(WindowOnXvfb, BurstDragKeepsTheGrabbedPointUnderTheMouse) {
    const TPoint Start = Window->Position(), Press{100, 450};
    TPoint Grab{-1, -1};
    Window->OnMouseMove = [&](TShiftState S, int32_t X, int32_t Y) {
        // Starts the drag once the mouse is more than 20 pixels left or right of the press.
        if ((S & ssLeft) && Grab.X < 0 && std::abs(X - Press.X) > 20) {
            Grab = {X, Y};
            Window->BeginMoveDrag(X, Y);
        }
    };
    Xdotool({"mousemove", std::to_string(Start.X + Press.X), std::to_string(Start.Y + Press.Y)});
    Xdotool({"mousedown", "1"});
    PumpUntil([] { return false; }, 100);
    std::vector<std::string> Burst;
    // "--" keeps xdotool from reading -8 as an option; after three moves X is 100 - 24 = 76 > 20
    // away, so the grab is (76, 450 - 24) = (76, 426), and 36 more moves follow as a burst.
    for (int N = 0; N < 39; ++N) Burst.insert(Burst.end(), {"mousemove_relative", "--", "-8", "-8"});
    Xdotool(Burst);
    // Gives the queued motions time to be handled before the button is released.
    PumpUntil([] { return false; }, 500);
    Xdotool({"mouseup", "1"});
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(Grab, (TPoint{76, 426}));

    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<TSdlWindow&>(*Window).Handle(), &Info));
    // The X server's own geometry of the window, so the check does not rest on Position().
    const TPoint At = ShellPoint({"getwindowgeometry", "--shell", std::to_string(Info.info.x11.window)});
    const TPoint Mouse = ShellPoint({"getmouselocation", "--shell"});
    EXPECT_LE(std::abs(At.X + Grab.X - Mouse.X), 1) << At.X << " " << Mouse.X;
    EXPECT_LE(std::abs(At.Y + Grab.Y - Mouse.Y), 1) << At.Y << " " << Mouse.Y;
}

// A waiting process sleeps: the idle loop and the waits use under 2 % of one core.
// The audio device is left out: its own thread runs at the pace of its driver.
TEST(WaitingOnXvfb, UsesLittleCpu) {
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    const char* Audio = std::getenv("SDL_AUDIODRIVER");
    const std::string Saved = Audio ? Audio : "";
    // The probe inherits this environment; Saved is a copy because a later setenv may invalidate
    // the pointer getenv returned.
    setenv("SDL_AUDIODRIVER", "none", 1);
    for (const char* Mode : {"idle", "wait", "input"}) EXPECT_EQ(RunProgram({IDLE_PROBE, Mode, "5", "2"}), 0) << Mode;
    if (Audio)
        setenv("SDL_AUDIODRIVER", Saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
