/*
 * Runs a modal button menu drawn onto a target bitmap. ExecBtnMenu moves the menu record into a
 * TMenuRun, which draws an optional background, saves or dims each item, then loops over messages
 * until a choice, cancel, outside click or timeout. Each enabled item's pixels are saved first, so
 * a highlight is undone by copying them back, and Finish restores all items and the background
 * area. Input comes through the shared FlagBoard, MousePos and MouseShift. A timed menu either
 * shrinks a time bar or reports its progress to the control in messages.
 */
#include "game/btn_menu.h"

#include <climits>
#include <memory>
#include <vector>

#include "base/flags.h"
#include "base/routines.h"
#include "base/timers.h"
#include "base/waits.h"
#include "base/wave_sound.h"
#include "stage/game_mode.h"
#include "graphics/core/canvas.h"
#include "graphics/transitions/transition.h"
#include "platform/core/application.h"
#include "platform/core/input_event.h"
#include "platform/core/window.h"

namespace {

constexpr TColor BlinkWhite = 0xFEFEFE;        // RGB (254, 254, 254)
constexpr TColor BlinkChosen = 0x3200FE;       // RGB (254, 0, 50)
constexpr uint8_t LightenBy = 64;

// Returns the bitmap it loaded, if any, and the caller must keep it while Picture points into it.
// For kind 3, Picture borrows the record's bitmap and nothing is returned. An empty picture counts
// as none.
std::unique_ptr<TBitmapX> LoadBackground(const TBtnMenu& M, const TBitmapX*& Picture) {
    Picture = nullptr;
    std::unique_ptr<TBitmapX> Loaded;
    if (M.BackKind == 0 && !M.BackName.empty())
        Loaded = TBitmapX::CreateFromFile(M.BackName);
    else if (M.BackKind == 2 && !M.BackName.empty())
        Loaded = TBitmapX::CreateFromArchive(M.Archive, M.BackName);
    else if (M.BackKind == 3)
        Picture = M.BackBitmap;
    if (Loaded) Picture = Loaded.get();
    if (Picture && Picture->Empty()) Picture = nullptr;
    return Loaded;
}

// One run of a menu: the working copy of the record and what it saved of the target.
class TMenuRun {
public:
    // HasStyle is true only when hovering draws a frame or lightens; only then is there a keyboard
    // mode or a mouse highlight.
    TMenuRun(TBitmapX& Target, int32_t X, int32_t Y, TBtnMenu&& Menu, TMenuControl& Control)
        : Target(Target), X(X), Y(Y), M(std::move(Menu)), Control(Control),
          HasStyle(M.HoverFrame || M.HoverLighten), Timed(M.Timeout > 0) {}

    int32_t Run(int32_t StartIndex, bool KeysAllowed);

private:
    TRect ItemRect(int32_t I) const { return OffsetRectBy(M.ItemRects[size_t(I)], X, Y); }
    TRect BarRect() const { return OffsetRectBy(M.TimeBarRect, X, Y); }
    bool Enabled(int32_t I) const { return I >= 0 && I <= M.LastItem && M.ItemEnabled[size_t(I)]; }
    void SetCursor(int32_t C);
    void Prepare();
    void Highlight(int32_t I);
    void Unhighlight(int32_t I, bool Repaint);
    void PutSaved(int32_t I);
    void EnterKeyboardMode(int32_t StartIndex);
    bool KeyboardPass(int32_t& S);
    bool MousePass(int32_t& S);
    bool TimerPass(int32_t& S);
    int64_t IdleLimit() const;
    void Blink(int32_t S);
    void Finish();

    TBitmapX& Target;
    int32_t X, Y;
    TBtnMenu M;
    TMenuControl& Control;
    const bool HasStyle, Timed;
    std::unique_ptr<TBitmapX> BackSaved;
    // One slot per possible item; only enabled items get a picture, so PutSaved on any other item
    // does nothing.
    std::vector<std::unique_ptr<TBitmapX>> Saved = std::vector<std::unique_ptr<TBitmapX>>(MaxMenuItems);
    // The highlighted item, -1 for none.
    int32_t H = -1;
    bool KeyMode = false;
    TPoint LastMouse{-1, -1};
    // INT32_MIN matches no cursor, so the first SetCursor always reaches the control.
    int32_t Cursor = INT32_MIN;
    // All in TickNow units, set by Prepare: the run's start, the timeout deadline and the next
    // progress update.
    int32_t Start = 0, Deadline = 0, NextTick = 0;
};

void TMenuRun::SetCursor(int32_t C) {
    if (C == Cursor) return;
    Cursor = C;
    Control.SetCursor(C);
}

void TMenuRun::Prepare() {
    const TBitmapX* Picture = nullptr;
    std::unique_ptr<TBitmapX> Loaded = LoadBackground(M, Picture);
    if (Picture) {
        const int32_t W = Picture->Width(), Ht = Picture->Height();
        // The saved area runs 8 pixels past the picture on the right and bottom, so it also covers
        // the shadow drawn next.
        BackSaved = Target.CopyToNew({X, Y, X + W + 8, Y + Ht + 8});
        ShowSprite(Target, X, Y, *Picture, nullptr);
        if (M.Shadow) Target.DrawShadow({X, Y, X + W, Y + Ht}, 8, 50, nullptr);
    }
    // The picture has been drawn, so the loaded bitmap is released here, and Picture is not used
    // after this.
    Loaded.reset();
    for (int32_t I = 0; I <= M.LastItem; ++I) {
        if (M.ItemEnabled[size_t(I)])
            Saved[size_t(I)] = Target.CopyToNew(ItemRect(I));
        else if (M.ItemDimmed[size_t(I)])
            Target.DarkenHalf(ItemRect(I), false, nullptr);
    }
    if (Timed) {
        if (M.ShowTimeBar)
            Target.FillRect(BarRect(), M.TimeBarColor, nullptr);
        else
            Control.SendMessage(WM_MENUSTART, -1, -1);
    }
    Control.Repaint();
    // The wait comes before Start is taken, so it does not count against the timeout.
    WaitRelease(true, false, true);
    Start = TickNow();
    // With Timeout 5000 and TickInterval 100, the menu ends 5000 ticks after Start and the first
    // progress update is due 100 after it.
    Deadline = TickAdd(Start, M.Timeout);
    NextTick = TickAdd(Start, M.TickInterval);
}

void TMenuRun::PutSaved(int32_t I) {
    const TBitmapX* P = Saved[size_t(I)].get();
    if (!P) return;
    const TRect R = ItemRect(I);
    Target.BlitCopy(R.Left, R.Top, P->BoundsRect, *P, false);
}

void TMenuRun::Highlight(int32_t I) {
    if (I < 0) return;
    const TRect R = ItemRect(I);
    if (M.HoverFrame)
        Target.FrameRect({R.Left + 1, R.Top + 1, R.Right, R.Bottom}, M.FrameColor, 2, &Control);
    else if (M.HoverLighten)
        Target.Lighten(R, LightenBy, false, &Control);
}

void TMenuRun::Unhighlight(int32_t I, bool Repaint) {
    if (I < 0) return;
    // Copying back the saved pixels removes either a frame or the lightening.
    PutSaved(I);
    if (Repaint) Control.Repaint();
}

void TMenuRun::EnterKeyboardMode(int32_t StartIndex) {
    TFlag& F = *FlagBoard;
    KeyMode = true;
    // The arrow flags are cleared so the press that switched modes does not also move the
    // highlight on the first pass.
    for (int32_t Flag : {flKeyUp, flKeyDown, flKeyLeft, flKeyRight}) F.Put(Flag, false);
    SetCursor(M.IdleCursor);
    Unhighlight(H, false);
    int32_t First = -1;
    // Starts on StartIndex when it is enabled, else on the first enabled item; with none enabled,
    // First stays -1 and nothing is highlighted.
    if (Enabled(StartIndex)) {
        First = StartIndex;
    } else {
        for (int32_t I = 0; I <= M.LastItem && First < 0; ++I)
            if (Enabled(I)) First = I;
    }
    Highlight(First);
    H = First;
}

// True when the loop ends (S holds the outcome).
bool TMenuRun::KeyboardPass(int32_t& S) {
    TFlag& F = *FlagBoard;
    if (F.Get(flKeyUp) || F.Get(flKeyLeft)) {
        // Up or Left moves to the nearest enabled item before S and wraps to the last enabled one.
        // With items 0 to 3 all enabled and S at 0, no earlier item exists, so S still equals H
        // and the second loop picks 3.
        for (int32_t I = S - 1; I >= 0; --I)
            if (Enabled(I)) {
                S = I;
                break;
            }
        if (S == H)
            for (int32_t I = M.LastItem; I >= S; --I)
                if (Enabled(I)) {
                    S = I;
                    break;
                }
    }
    if (F.Get(flKeyDown) || F.Get(flKeyRight)) {
        // Down or Right moves to the next enabled item after S and wraps to the first enabled one
        // when there is none.
        for (int32_t I = S + 1; I <= M.LastItem; ++I)
            if (Enabled(I)) {
                S = I;
                break;
            }
        if (S == H && S >= 0)
            for (int32_t I = 0; I <= S; ++I)
                if (Enabled(I)) {
                    S = I;
                    break;
                }
    }
    if (S != H) {
        Unhighlight(H, false);
        Highlight(S);
        H = S;
        // The pause sets the pace while an arrow key stays held.
        Application().Sleep(180);
    }
    // Return ends the loop with the highlighted item as the outcome.
    if (F.Get(flKeyReturn)) return true;
    if (M.CancelAllowed && F.Get(flKeyEscape)) {
        S = mrCancel;
        return true;
    }
    return false;
}

bool TMenuRun::MousePass(int32_t& S) {
    int32_t Over = -1;
    // When item rectangles overlap, the lowest-numbered enabled item under the mouse wins.
    for (int32_t I = 0; I <= M.LastItem && Over < 0; ++I)
        if (Enabled(I) && PointInRect(ItemRect(I), MousePos)) Over = I;
    if (Over >= 0) {
        S = Over;
        SetCursor(crHandPoint);
        if (HasStyle && S != H) {
            Unhighlight(H, false);
            Highlight(S);
            H = S;
            HandleMessages();
        }
    } else {
        SetCursor(M.IdleCursor);
        // Off every item, the old highlight is removed and repainted at once; with H already -1
        // this does nothing.
        Unhighlight(H, true);
        H = -1;
        // A left click off the items ends the menu only when OutsideClick is set; otherwise it is
        // ignored.
        if (M.OutsideClick && (MouseShift & ssLeft)) {
            S = mrOutside;
            return true;
        }
    }
    // flMenuCancel cancels even when CancelAllowed is false.
    if ((M.CancelAllowed && (MouseShift & ssRight)) || FlagBoard->Get(flMenuCancel)) {
        S = mrCancel;
        return true;
    }
    return false;
}

bool TMenuRun::TimerPass(int32_t& S) {
    const TRect Bar = BarRect();
    // The timeout is checked before the progress update, so it wins when both are due.
    if (TickDiff(TickNow(), Deadline) >= 0) {
        if (M.ShowTimeBar) Target.FillRect(Bar, M.TimeBarBackColor, &Control);
        S = mrTimeout;
        return true;
    }
    if (TickDiff(TickNow(), NextTick) >= 0) {
        const int32_t Elapsed = TickDiff(TickNow(), Start);
        if (M.ShowTimeBar) {
            // The bar empties from the right in proportion to the time used. For a bar from 0 to
            // 200 with Timeout 5000 and 1000 elapsed, Left is 200 - 200 * 1000 / 5000 = 160, and
            // 160 to 200 is painted in the back colour. The product is taken in 64 bits.
            int32_t Left = Bar.Right - int32_t(int64_t(Bar.Right - Bar.Left) * Elapsed / M.Timeout);
            if (Left < Bar.Left) Left = Bar.Left;
            Target.FillRect({Left, Bar.Top, Bar.Right, Bar.Bottom}, M.TimeBarBackColor, &Control);
        } else {
            Control.PostMessage(WM_MENUTICK, Elapsed, M.Timeout);
        }
        // The next update counts from now, not from the last due time, so a late pass causes no
        // burst of catch-up updates.
        NextTick = TickAdd(TickNow(), M.TickInterval);
    }
    return false;
}

// A pass sleeps 1 ms. Only input and time change what the next pass does, so it
// then sleeps on until input or a timer comes, or the menu's own next time: not at
// all while an arrow key held in keyboard mode moves the highlight, nor after a left
// button event of this pass, which may end the loop.
int64_t TMenuRun::IdleLimit() const {
    const TFlag& F = *FlagBoard;
    // 0 means no further sleep, and -1, for an untimed menu, means there is no time of the menu's
    // own to wake for.
    if (MouseShift & ssLeft) return 0;
    if (KeyMode && (F.Get(flKeyUp) || F.Get(flKeyDown) || F.Get(flKeyLeft) || F.Get(flKeyRight))) return 0;
    if (!Timed) return -1;
    int32_t Next = Deadline;
    // The earlier of the deadline and the next update; a TickInterval of 0 leaves only the
    // deadline.
    if (M.TickInterval > 0 && TickDiff(NextTick, Next) < 0) Next = NextTick;
    return MsUntil(Next);
}

void TMenuRun::Blink(int32_t S) {
    const TRect R = ItemRect(S);
    const TRect Frame{R.Left + 1, R.Top + 1, R.Right, R.Bottom};
    // The timer starts before drawing, so the drawing time falls inside each slot.
    auto Timed = [](int32_t Ms, auto Draw) {
        const int32_t Slot = StartTimer(Ms);
        Draw();
        WaitTimer(Slot, true);
    };
    auto PutBack = [&] {
        PutSaved(S);
        Control.Repaint();
    };
    if (M.HoverFrame) {
        for (int32_t N = 0; N < M.BlinkCount; ++N) {
            // Each blink shows the white frame for 60 ms and the plain item for 40 ms; with
            // BlinkCount 3 that is 300 ms before the final frame in the chosen colour.
            Timed(60, [&] { Target.FrameRect(Frame, BlinkWhite, 2, &Control); });
            Timed(40, PutBack);
        }
        Timed(40, [&] { Target.FrameRect(Frame, BlinkChosen, 2, &Control); });
    } else if (M.HoverLighten) {
        for (int32_t N = 0; N < M.BlinkCount; ++N) {
            Timed(60, [&] { Target.Lighten(R, LightenBy, false, &Control); });
            Timed(40, PutBack);
        }
        Timed(40, [&] { Target.Lighten(R, LightenBy, false, &Control); });
    } else if (const TBitmapX* P = Saved[size_t(S)].get()) {
        // A pressed look: the picture one pixel down and right, the edge it leaves in
        // the colour just above the item.
        PutSaved(S);
        const TRect Less{0, 0, P->Width() - 1, P->Height() - 1};
        Target.BlitCopy(R.Left + 1, R.Top + 1, Less, *P, false);
        const TColor C = Target.Canvas().Pixel(R.Left, R.Top - 1);
        Target.DrawLine({R.Left, R.Top}, {R.Left + P->Width(), R.Top}, C, 1, nullptr);
        Target.DrawLine({R.Left, R.Top}, {R.Left, R.Top + P->Height()}, C, 1, nullptr);
        Control.Repaint();
    }
}

void TMenuRun::Finish() {
    // Every saved item is put back before the list is dropped, and then the background area is
    // restored over them.
    for (int32_t I = 0; I <= M.LastItem; ++I) PutSaved(I);
    Saved.clear();
    Control.Repaint();
    if (BackSaved) {
        Target.BlitCopy(X, Y, BackSaved->BoundsRect, *BackSaved, false);
        BackSaved.reset();
        Control.Repaint();
    }
}

int32_t TMenuRun::Run(int32_t StartIndex, bool KeysAllowed) {
    TFlag& F = *FlagBoard;
    Prepare();
    int32_t S = -1;
    for (;;) {
        // MouseShift is cleared each pass, so only button events handled in this pass count.
        MouseShift = 0;
        // In mouse mode S is found afresh each pass; in keyboard mode it carries the highlighted
        // item.
        if (!KeyMode) S = -1;
        HandleMessages();
        // Any mouse movement leaves keyboard mode.
        if (HasStyle && KeyMode && MousePos != LastMouse) KeyMode = false;
        LastMouse = MousePos;
        if (HasStyle && KeysAllowed && !KeyMode &&
            (F.Get(flKeyUp) || F.Get(flKeyDown) || F.Get(flKeyLeft) || F.Get(flKeyRight))) {
            EnterKeyboardMode(StartIndex);
            S = H;
        }
        if (KeyMode ? KeyboardPass(S) : MousePass(S)) break;
        if (Timed && TimerPass(S)) break;
        Application().WaitInput(1, IdleLimit());
        // A left button event ends the loop only while S is an item.
        if ((MouseShift & ssLeft) && S >= 0) break;
    }

    // Result stays S unless S is an item, whose result is then taken from ItemResults.
    int32_t Result = S;
    SetCursor(crDefault);
    if (Timed) {
        if (M.ShowTimeBar)
            Target.FillRect(BarRect(), M.TimeBarBackColor, nullptr);
        else
            Control.PostMessage(WM_MENUEND, M.Timeout, M.Timeout);
    }
    if (S >= 0) {
        if (!M.Silent) PlayClickSound(0);
        if (M.ItemBlink[size_t(S)]) {
            Blink(S);
            // After blinking, the chosen item stays shown for ChosenDelay plus 200 ms.
            Delay(M.ChosenDelay + 200, true);
            HandleMessages();
            if (M.RedrawChosen) {
                Unhighlight(S, true);
                HandleMessages();
                Delay(200, true);
            }
        } else {
            Delay(200, true);
        }
        Result = M.ItemResults[size_t(S)];
    } else if (S == mrCancel && !M.Silent) {
        PlayClickSound(1);
    }
    Finish();
    return Result;
}

} // namespace

// The record is taken by value and moved into the run, so the caller's copy is never changed.
int32_t ExecBtnMenu(TBitmapX& Target, int32_t X, int32_t Y, TBtnMenu Menu, TMenuControl& Control,
                    int32_t StartIndex, bool KeysAllowed) {
    TMenuRun Run(Target, X, Y, std::move(Menu), Control);
    return Run.Run(StartIndex, KeysAllowed);
}
