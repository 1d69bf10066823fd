#include "platform/sdl/sdl_platform.h"
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include "platform/core/application.h"
#include "platform/core/audio_device.h"
#include "platform/core/cursor_image.h"
#include "platform/core/keys.h"
#include "platform/core/message_box.h"
#include "platform/core/monotonic_clock.h"
#include "platform/core/resources.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/message_box_sdl.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/x11_lost_display.h"
#include "platform/sdl/x11_screen_mode.h"
#include "platform/sdl/x11_window.h"

namespace {

bool EnvironmentSet(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value && *Value;
}

// Left to itself SDL falls back to a window nobody sees; a driver named in
// SDL_VIDEODRIVER is the user's choice.
void RequireDisplay() {
    if (EnvironmentSet("SDL_VIDEODRIVER") || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY")) return;
    throw std::runtime_error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
}

// The display that the environment names and SDL could not reach.
std::string NamedDisplay() {
    if (EnvironmentSet("WAYLAND_DISPLAY") && !EnvironmentSet("DISPLAY")) return std::getenv("WAYLAND_DISPLAY");
    return EnvironmentSet("DISPLAY") ? std::getenv("DISPLAY") : "";
}

// A video driver that shows nothing.
bool UnseenDriver() {
    const std::string Driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return Driver == "offscreen" || Driver == "dummy";
}

} // namespace

TSdlPlatform::TSdlPlatform() {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surface goes straight to the X server: only the dirty rectangles
    // travel, and nothing waits for the vertical blank.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A switched display stays switched until the game restores it, also while
    // another window has the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would catch only SIGINT and SIGTERM; the game catches all the ending signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    RequireDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error("cannot open the display " + NamedDisplay() + ": " + SDL_GetError());
    if (UnseenDriver() && !EnvironmentSet("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the display " + NamedDisplay());
    }
    SDL_StopTextInput();
    KeyTable().SetCapsLock((SDL_GetModState() & KMOD_CAPS) != 0);
    SetDisplayModes(&Display);
    SetAudioDevice(std::make_unique<TSdlAudioDevice>());
    EndOnLostDisplay();
    QuitSignals.emplace();
}

TSdlPlatform::~TSdlPlatform() {
    SetAudioDevice(nullptr);
    SetDisplayModes(nullptr);
    for (auto& [Number, C] : Cursors) SDL_FreeCursor(C);
    QuitSignals.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint64_t TSdlPlatform::Milliseconds() { return MillisecondsSinceStart(); }

void TSdlPlatform::Sleep(uint32_t Ms) { SleepMilliseconds(Ms); }

void TSdlPlatform::PollEvents() {
    SDL_Event E;
    while (SDL_PollEvent(&E)) Translate(E);
}

bool TSdlPlatform::WaitEvents(int64_t TimeoutMs) {
    if (TimeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, int(TimeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : TimeoutMs));
    return true;
}

std::unique_ptr<TWindow> TSdlPlatform::CreateWindow(const std::string& Caption, int32_t ClientWidth,
                                                    int32_t ClientHeight) {
    return std::make_unique<TSdlWindow>(this, Caption, ClientWidth, ClientHeight);
}

// The game's monitor: SDL knows of the modes it set itself; the X server also of those
// set by others. Before the window, and off X11, SDL's first display, the primary.
TRect TSdlPlatform::Monitor() {
    TRect Bounds;
    if (Display.Window() && X11MonitorOfWindow(Display.Window(), Bounds)) return Bounds;
    SDL_DisplayMode Mode{};
    SDL_Rect At{};
    if (SDL_GetCurrentDisplayMode(0, &Mode) != 0 || SDL_GetDisplayBounds(0, &At) != 0) return {0, 0, 0, 0};
    return {At.x, At.y, At.x + Mode.w, At.y + Mode.h};
}

TPoint TSdlPlatform::ScreenSize() {
    const TRect M = Monitor();
    return {M.Right - M.Left, M.Bottom - M.Top};
}

TPoint TSdlPlatform::ScreenOrigin() {
    const TRect M = Monitor();
    return {M.Left, M.Top};
}

void TSdlPlatform::SetCursorPos(int32_t X, int32_t Y) { SDL_WarpMouseGlobal(X, Y); }

// The text goes to stderr too; with no display it is all there is. Should our own box
// find no font, SDL's box shows what it can.
void TSdlPlatform::ShowMessageBox(const std::string& Title, const std::string& Text) {
    WriteMessageToStderr(Title, Text);
    if (UnseenDriver()) return;
    SDL_Window* Parent = Windows.empty() ? nullptr : Windows.begin()->second->Handle();
    if (ShowSdlMessageBox(Title, Text, Parent)) return;
    std::string Lines;
    for (const std::string& Line : MessageLines(Text)) Lines += (Lines.empty() ? "" : "\n") + Line;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Title.c_str(), Lines.c_str(), Parent);
}

void TSdlPlatform::WindowOpened(TSdlWindow* W) {
    if (Windows.empty()) {
        Display.SetWindow(W->Handle());
        if (WatchX11Screen(W->Handle())) {
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
            LastScreen = Monitor();
        }
    }
    Windows[W->Id()] = W;
}

void TSdlPlatform::WindowClosed(TSdlWindow* W) {
    Windows.erase(W->Id());
    if (Display.Window() == W->Handle()) Display.SetWindow(nullptr);
    if (Dragged == W) Dragged = nullptr;
}

// The motions and the release queued before the drag began went to the window's
// handlers: the window goes to the mouse at once, and where the button is up already
// the drag ends there.
void TSdlPlatform::BeginMoveDrag(TSdlWindow* W, int32_t X, int32_t Y) {
    Dragged = W;
    DragGrab = {X, Y};
    if (!FollowMouse()) EndMoveDrag();
}

// The point grabbed goes where the mouse is now. A motion's own position is relative
// to where the window was as the mouse moved, which queued motions would count again.
// On X11 the server is asked: SDL's global state may be older than the motion.
bool TSdlPlatform::FollowMouse() {
    TPoint At;
    bool LeftDown = false;
    if (!X11Pointer(Dragged->Handle(), At, LeftDown)) {
        const uint32_t Pressed = SDL_GetGlobalMouseState(&At.X, &At.Y);
        LeftDown = (Pressed & SDL_BUTTON_LMASK) != 0;
    }
    Dragged->MoveTo(At.X - DragGrab.X, At.Y - DragGrab.Y);
    return LeftDown;
}

void TSdlPlatform::EndMoveDrag() {
    Buttons &= TShiftState(~ssLeft);
    Dragged = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
}

// While a window is dragged, motion moves it and the release ends the drag;
// neither reaches the window's handlers.
bool TSdlPlatform::DragMove(const SDL_Event& E) {
    if (!Dragged) return false;
    if (E.type == SDL_MOUSEMOTION) {
        FollowMouse();
        return true;
    }
    if (E.type == SDL_MOUSEBUTTONUP && E.button.button == SDL_BUTTON_LEFT) {
        FollowMouse();
        EndMoveDrag();
        return true;
    }
    return false;
}

TShiftState TSdlPlatform::ShiftState(uint16_t Mod) const {
    TShiftState S = Buttons;
    if (Mod & KMOD_SHIFT) S |= ssShift;
    if (Mod & KMOD_CTRL) S |= ssCtrl;
    if (Mod & KMOD_ALT) S |= ssAlt;
    return S;
}

void TSdlPlatform::QueueTo(uint32_t WindowId, const TInputEvent& Event) {
    auto It = Windows.find(WindowId);
    if (It != Windows.end()) {
        Application().QueueInput(It->second, Event);
    } else if (!Windows.empty()) {
        Application().QueueInput(Windows.begin()->second, Event);
    }
}

void TSdlPlatform::Translate(const SDL_Event& E) {
    if (DragMove(E)) return;
    TInputEvent Ev;
    switch (E.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const TMappedKey K = VirtualKeyFromSdl(E.key.keysym);
        if (!K.Key) return;
        Ev.Kind = E.type == SDL_KEYDOWN ? TInputEvent::ieKeyDown : TInputEvent::ieKeyUp;
        Ev.Key = K.Key;
        Ev.TableKey = K.TableKey;
        Ev.CapsLock = (E.key.keysym.mod & KMOD_CAPS) != 0;
        Ev.Shift = ShiftState(E.key.keysym.mod);
        QueueTo(E.key.windowID, Ev);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        static const struct {
            uint8_t SdlButton;
            TMouseButton Button;
            TShiftState Bit;
        } Map[] = {{SDL_BUTTON_LEFT, TMouseButton::mbLeft, ssLeft},
                   {SDL_BUTTON_RIGHT, TMouseButton::mbRight, ssRight},
                   {SDL_BUTTON_MIDDLE, TMouseButton::mbMiddle, ssMiddle}};
        TShiftState Bit = 0;
        for (const auto& B : Map) {
            if (B.SdlButton != E.button.button) continue;
            Ev.Button = B.Button;
            Bit = B.Bit;
        }
        if (!Bit) return;
        const bool Down = E.type == SDL_MOUSEBUTTONDOWN;
        Buttons = Down ? TShiftState(Buttons | Bit) : TShiftState(Buttons & ~Bit);
        SDL_CaptureMouse(Buttons ? SDL_TRUE : SDL_FALSE);
        Ev.Kind = Down ? TInputEvent::ieMouseDown : TInputEvent::ieMouseUp;
        Ev.Shift = ShiftState(uint16_t(SDL_GetModState()));
        if (Down && E.button.clicks % 2 == 0) Ev.Shift |= ssDouble;
        Ev.X = E.button.x;
        Ev.Y = E.button.y;
        QueueTo(E.button.windowID, Ev);
        return;
    }
    case SDL_MOUSEMOTION:
        Ev.Kind = TInputEvent::ieMouseMove;
        Ev.Shift = ShiftState(uint16_t(SDL_GetModState()));
        Ev.X = E.motion.x;
        Ev.Y = E.motion.y;
        QueueTo(E.motion.windowID, Ev);
        return;
    case SDL_WINDOWEVENT: {
        auto It = Windows.find(E.window.windowID);
        if (It == Windows.end()) return;
        switch (E.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            It->second->Canvas().MarkAllDirty();
            It->second->Invalidate();
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Ev.Kind = TInputEvent::ieActivate; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Ev.Kind = TInputEvent::ieDeactivate; break;
        case SDL_WINDOWEVENT_CLOSE: Ev.Kind = TInputEvent::ieClose; break;
        default: return;
        }
        Application().QueueInput(It->second, Ev);
        return;
    }
    case SDL_SYSWMEVENT:
        for (auto& [Id, W] : Windows) {
            bool In = false;
            if (!IsX11FocusChange(E, W->Handle(), In)) continue;
            Ev.Kind = In ? TInputEvent::ieActivate : TInputEvent::ieDeactivate;
            Application().QueueInput(W, Ev);
            return;
        }
        // A new size or place of the game's monitor, by the game or by anyone else:
        // every window hears of it.
        if (IsX11ScreenChange(E) && Monitor() != LastScreen) {
            LastScreen = Monitor();
            for (auto& [Id, W] : Windows) W->PostMessage(WM_DISPLAYCHANGE);
        }
        return;
    case SDL_QUIT:
        TQuitSignals::Heard();
        Ev.Kind = TInputEvent::ieClose;
        if (Windows.empty())
            Application().Terminate();
        else
            Application().QueueInput(Windows.begin()->second, Ev);
        return;
    default: return;
    }
}

SDL_Cursor* TSdlPlatform::CursorFor(int32_t Number) {
    auto Known = Cursors.find(Number);
    if (Known != Cursors.end()) return Known->second;
    SDL_Cursor* C = nullptr;
    if (Number == crHourGlass) {
        C = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    } else if (Number == crHandPoint) {
        C = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    } else if (Number > 0) {
        const std::string Name = Application().CursorResource(Number);
        const auto Bytes = Name.empty() ? std::span<const uint8_t>() : FindResource("CURSOR", Name);
        std::string Error;
        const auto Image = Bytes.empty() ? std::nullopt : DecodeCursor(Bytes, &Error);
        if (!Error.empty()) std::fprintf(stderr, "cursor %s: %s\n", Name.c_str(), Error.c_str());
        if (Image) {
            SDL_Surface* S = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(Image->Pixels.data()), Image->Width, Image->Height, 32, Image->Width * 4,
                SDL_PIXELFORMAT_ARGB8888);
            if (S) {
                C = SDL_CreateColorCursor(S, Image->HotX, Image->HotY);
                SDL_FreeSurface(S);
            }
        }
    }
    if (!C) C = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    Cursors[Number] = C;
    return C;
}

void TSdlPlatform::ShowCursorNumber(int32_t Number) {
    if (SDL_Cursor* C = CursorFor(Number)) SDL_SetCursor(C);
}
