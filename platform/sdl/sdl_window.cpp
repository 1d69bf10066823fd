#include "platform/sdl/sdl_window.h"
#include <stdexcept>
#include <vector>
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11_window.h"

TSdlWindow::TSdlWindow(TSdlPlatform* O, const std::string& Caption, int32_t W, int32_t H)
    : TWindow(W, H), Owner(O) {
    Window = SDL_CreateWindow(Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!Window) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    Source = SDL_CreateRGBSurfaceWithFormatFrom(Canvas().Pixels(), W, H, 24, Canvas().Stride(),
                                                SDL_PIXELFORMAT_BGR24);
    if (!Source) {
        SDL_DestroyWindow(Window);
        throw std::runtime_error(std::string("cannot wrap the front buffer: ") + SDL_GetError());
    }
    Canvas().MarkAllDirty();
    Owner->WindowOpened(this);
}

TSdlWindow::~TSdlWindow() {
    PassOverGoneX11Windows();
    Owner->WindowClosed(this);
    SDL_FreeSurface(Source);
    SDL_DestroyWindow(Window);
}

TPoint TSdlWindow::Position() const {
    int X = 0, Y = 0;
    SDL_GetWindowPosition(Window, &X, &Y);
    return {X, Y};
}

// SDL keeps only the windowed position of a full-screen window and leaves placing it
// to the window manager; without one the window would stay where it was on the
// desktop, so it is moved on the X server itself.
void TSdlWindow::MoveTo(int32_t Left, int32_t Top) {
    if (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN)
        MoveX11Window(Window, Left, Top);
    else
        SDL_SetWindowPosition(Window, Left, Top);
}

void TSdlWindow::SetCaption(const std::string& Caption) { SDL_SetWindowTitle(Window, Caption.c_str()); }

// Where SDL set the mode itself (off X11), the desktop gets its mode back as the window
// goes. From here on the window is torn down.
void TSdlWindow::Hide() {
    PassOverGoneX11Windows();
    WithdrawX11Window(Window);
    SDL_HideWindow(Window);
}

void TSdlWindow::BeginMoveDrag(int32_t X, int32_t Y) { Owner->BeginMoveDrag(this, X, Y); }

void TSdlWindow::ApplyCursor(int32_t Number) { Owner->ShowCursorNumber(Number); }

void TSdlWindow::Present() {
    if (!Canvas().Dirty()) return;
    const std::vector<TRect> Dirty = Canvas().TakeDirty();
    SDL_Surface* Target = SDL_GetWindowSurface(Window);
    if (!Target) return;
    std::vector<SDL_Rect> Rects;
    Rects.reserve(Dirty.size());
    for (const TRect& R : Dirty) {
        SDL_Rect From{R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top};
        SDL_Rect To = From;
        SDL_BlitSurface(Source, &From, Target, &To);
        Rects.push_back(From);
    }
    SDL_UpdateWindowSurfaceRects(Window, Rects.data(), int(Rects.size()));
}
