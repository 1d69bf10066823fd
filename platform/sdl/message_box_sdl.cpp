/*
 * Draws a message box of its own and runs it as a modal window. LayOutMessage sizes the text and
 * button from the font and the room on the screen, and PlaceMessageBox puts the box over the
 * parent window while keeping it on the display. ShowSdlMessageBox creates a hidden window, shows
 * it, swaps in the arrow cursor and hands control to RunModal. RunModal waits on SDL's event
 * queue, redraws the whole box into a pixel buffer whenever the button's pressed look changes, and
 * blits it to the window surface. Events owed to other windows are held back and pushed again once
 * the box is answered.
 */
#include "platform/sdl/message_box_sdl.h"

#include <algorithm>
#include "platform/core/message_box.h"
#include "platform/sdl/message_font.h"

namespace {

// FontSize is also the least text width on a very narrow screen; LineSpacing is added to the
// font's line height to make the pitch between baselines.
constexpr int32_t FontSize = 16, LineSpacing = 8;
// Pixel margins. The height besides the text is Top + ButtonGap + ButtonHeight + Bottom = 20 + 18
// + 28 + 14 = 80.
constexpr int32_t Side = 24, Top = 20, ButtonGap = 18, Bottom = 14, MinWidth = 260;
constexpr int32_t ButtonWidth = 88, ButtonHeight = 28;
// Colours in the 0x00RRGGBB form that TPixels32 holds; ButtonPressed fills the button while the
// left button is held on it.
constexpr uint32_t Face = 0xF0F0F0, Ink = 0x000000, Edge = 0x7A7A7A, ButtonFace = 0xE1E1E1,
                   ButtonPressed = 0xCCE4F7;

// Rectangles are half-open (Right and Bottom excluded) and clipped to the buffer, so a rectangle
// wholly off the buffer draws nothing.
void FillRect(TPixels32& P, const TRect& R, uint32_t Rgb) {
    for (int32_t Y = std::max(R.Top, 0); Y < std::min(R.Bottom, P.Height); ++Y)
        for (int32_t X = std::max(R.Left, 0); X < std::min(R.Right, P.Width); ++X) P.At(X, Y) = Rgb;
}

// A one-pixel border just inside R: top row, bottom row, left column, right column.
void FrameRect(TPixels32& P, const TRect& R, uint32_t Rgb) {
    FillRect(P, {R.Left, R.Top, R.Right, R.Top + 1}, Rgb);
    FillRect(P, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, Rgb);
    FillRect(P, {R.Left, R.Top, R.Left + 1, R.Bottom}, Rgb);
    FillRect(P, {R.Right - 1, R.Top, R.Right, R.Bottom}, Rgb);
}

TPixels32 Render(TMessageFont& Font, const TMessageLayout& L, bool Pressed) {
    TPixels32 P(L.Width, L.Height, Face);
    FrameRect(P, {0, 0, L.Width, L.Height}, Edge);
    for (size_t I = 0; I < L.Lines.size(); ++I)
        Font.Draw(P, L.TextLeft, L.TextTop + L.Ascent + int32_t(I) * L.Pitch, L.Lines[I], Ink);
    FillRect(P, L.Button, Pressed ? ButtonPressed : ButtonFace);
    FrameRect(P, L.Button, Edge);
    const std::string Ok = "OK";
    // Centres the label's line box in the button; Draw wants a baseline, hence the added Ascent.
    // With LineHeight 20, the label's top is 4 pixels below the button's top.
    const int32_t LabelTop = L.Button.Top + (ButtonHeight - Font.LineHeight()) / 2;
    Font.Draw(P, L.Button.Left + (ButtonWidth - Font.Width(Ok)) / 2, LabelTop + Font.Ascent(), Ok, Ink);
    return P;
}

// The source surface wraps P's pixels in place, so P must outlive it; it is freed at once after
// the blit.
bool Present(SDL_Window* Window, TPixels32& P) {
    SDL_Surface* Target = SDL_GetWindowSurface(Window);
    SDL_Surface* Source = SDL_CreateRGBSurfaceWithFormatFrom(P.Pixels.data(), P.Width, P.Height, 32, P.Width * 4,
                                                             SDL_PIXELFORMAT_RGB888);
    // Short-circuits, so nothing is blitted when either surface is missing.
    const bool Ok = Target && Source && SDL_BlitSurface(Source, nullptr, Target, nullptr) == 0 &&
                    SDL_UpdateWindowSurface(Window) == 0;
    SDL_FreeSurface(Source);
    return Ok;
}

bool Inside(const TRect& R, int32_t X, int32_t Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Only a fresh press closes the box; auto-repeat from a key still held, such as one pressed before
// the box appeared, does not.
bool ClosingKey(const SDL_Event& E) {
    if (E.type != SDL_KEYDOWN || E.key.repeat) return false;
    switch (E.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
    case SDLK_SPACE: return true;
    default: return false;
    }
}

// Runs the box until it is answered. Keys go to the box wherever the focus is; presses
// for other windows are dropped, while releases, window events and a quit are handed
// back afterwards, so that no key or button stays down for the windows behind.
void RunModal(SDL_Window* Window, TMessageFont& Font, const TMessageLayout& L) {
    // Only mouse and window events are compared with this ID; key events are taken from any
    // window.
    const uint32_t Id = SDL_GetWindowID(Window);
    // Events for other windows, pushed again in arrival order after the loop.
    std::vector<SDL_Event> Later;
    bool Pressed = false;
    // Kept so an expose can show the picture again without drawing it anew.
    TPixels32 Shown = Render(Font, L, Pressed);
    Present(Window, Shown);
    for (bool Done = false; !Done;) {
        SDL_Event E;
        // A failed wait ends the loop as if the box were answered; the held events are still
        // pushed back.
        if (!SDL_WaitEvent(&E)) break;
        // Renders only when the pressed look changes.
        const auto Redraw = [&](bool Down) {
            if (Down == Pressed) return;
            Pressed = Down;
            Shown = Render(Font, L, Pressed);
            Present(Window, Shown);
        };
        switch (E.type) {
        case SDL_KEYDOWN: Done = ClosingKey(E); break;
        case SDL_KEYUP: Later.push_back(E); break;
        case SDL_MOUSEBUTTONDOWN:
            // The button looks pressed only while a left press that began on it is held.
            if (E.button.windowID == Id && E.button.button == SDL_BUTTON_LEFT)
                Redraw(Inside(L.Button, E.button.x, E.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (E.button.windowID != Id) {
                Later.push_back(E);
            } else if (E.button.button == SDL_BUTTON_LEFT) {
                // As with an ordinary button, the box closes only when the press began on the
                // button and the release also lands on it.
                Done = Pressed && Inside(L.Button, E.button.x, E.button.y);
                Redraw(false);
            }
            break;
        case SDL_WINDOWEVENT:
            if (E.window.windowID != Id) {
                Later.push_back(E);
            } else if (E.window.event == SDL_WINDOWEVENT_CLOSE) {
                Done = true;
            } else if (E.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Present(Window, Shown);
            }
            break;
        // The quit both answers the box and goes back to the queue, so the game still sees it.
        case SDL_QUIT:
            Later.push_back(E);
            Done = true;
            break;
        default: break;
        }
    }
    for (SDL_Event& E : Later) SDL_PushEvent(&E);
}

} // namespace

TMessageLayout LayOutMessage(TMessageFont& Font, const std::string& Text, TPoint Limit) {
    TMessageLayout L;
    L.TextLeft = Side;
    L.TextTop = Top;
    L.Ascent = Font.Ascent();
    L.Pitch = Font.LineHeight() + LineSpacing;
    // On a 1920-pixel-wide screen, MaxText is 1920 - 48 = 1872.
    const int32_t MaxText = std::max(Limit.X - 2 * Side, FontSize);
    for (const std::string& Line : MessageLines(Text))
        for (std::string& Piece : Font.Wrap(Line, MaxText)) L.Lines.push_back(std::move(Piece));
    const int32_t Fixed = Top + ButtonGap + ButtonHeight + Bottom;
    // Lines beyond the room are dropped. With Limit.Y 1040 and Pitch 27, Room is 960 / 27 = 35.
    // The lower bound of 1 keeps one line on any screen.
    const size_t Room = size_t(std::max((Limit.Y - Fixed) / L.Pitch, 1));
    if (L.Lines.size() > Room) L.Lines.resize(Room);
    int32_t Widest = 0;
    for (const std::string& Line : L.Lines) Widest = std::max(Widest, Font.Width(Line));
    L.Width = std::max({MinWidth, Widest + 2 * Side, ButtonWidth + 2 * Side});
    L.Height = Fixed + int32_t(L.Lines.size()) * L.Pitch;
    // With one line at Pitch 27, Height is 107 and ButtonTop is 107 - 14 - 28 = 65, which is Top +
    // Pitch + ButtonGap.
    const int32_t ButtonTop = L.Height - Bottom - ButtonHeight, ButtonLeft = (L.Width - ButtonWidth) / 2;
    L.Button = {ButtonLeft, ButtonTop, ButtonLeft + ButtonWidth, ButtonTop + ButtonHeight};
    return L;
}

TPoint PlaceMessageBox(TPoint Size, const SDL_Rect& Over, const SDL_Rect& Usable) {
    // Clamps the start so the box stays inside [Start, Start + Room). The max comes last, so a box
    // larger than the room is aligned to Start.
    const auto Fit = [](int32_t At, int32_t Length, int32_t Start, int32_t Room) {
        return std::max(Start, std::min(At, Start + Room - Length));
    };
    // Over.x 1800, Over.w 400, box width 300 gives 1850; with a usable width of 1920 from 0 it
    // becomes min(1850, 1620) = 1620.
    return {Fit(Over.x + (Over.w - Size.X) / 2, Size.X, Usable.x, Usable.w),
            Fit(Over.y + (Over.h - Size.Y) / 2, Size.Y, Usable.y, Usable.h)};
}

bool ShowSdlMessageBox(const std::string& Title, const std::string& Text, SDL_Window* Parent) {
    TMessageFont Font(FontSize);
    if (!Font.Loaded()) return false;
    // A failed display lookup for the parent (-1) falls back to display 0.
    const int Display = Parent ? std::max(SDL_GetWindowDisplayIndex(Parent), 0) : 0;
    SDL_Rect Usable{0, 0, 0, 0}, Over{0, 0, 0, 0};
    // Usable bounds leave out desktop panels; the full bounds serve when they cannot be had, and
    // the box fails only when both do.
    if (SDL_GetDisplayUsableBounds(Display, &Usable) != 0 && SDL_GetDisplayBounds(Display, &Usable) != 0) return false;
    Over = Usable;
    if (Parent) {
        SDL_GetWindowPosition(Parent, &Over.x, &Over.y);
        SDL_GetWindowSize(Parent, &Over.w, &Over.h);
    }
    const TMessageLayout L = LayOutMessage(Font, Text, {Usable.w, Usable.h});
    const TPoint At = PlaceMessageBox({L.Width, L.Height}, Over, Usable);
    // Created hidden so that it can be made modal for the parent before it first appears.
    SDL_Window* Window = SDL_CreateWindow(Title.c_str(), At.X, At.Y, L.Width, L.Height,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!Window) return false;
    if (Parent) SDL_SetWindowModalFor(Window, Parent);
    SDL_ShowWindow(Window);
    SDL_RaiseWindow(Window);
    SDL_SetWindowInputFocus(Window);
    // The game may show another cursor. The arrow is current only while the box runs, and the
    // earlier cursor is set back before the arrow is freed.
    SDL_Cursor* Before = SDL_GetCursor();
    SDL_Cursor* Arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (Arrow) SDL_SetCursor(Arrow);
    RunModal(Window, Font, L);
    SDL_DestroyWindow(Window);
    if (Arrow) {
        SDL_SetCursor(Before);
        SDL_FreeCursor(Arrow);
    }
    return true;
}
