#pragma once
#include <string>
#include <vector>
#include "platform/core/window.h"

class THeadlessPlatform;

// A window kept in memory: its front buffer can be read back, and what it was asked
// to do (position, caption, cursor, presentations) is recorded.
class THeadlessWindow : public TWindow {
public:
    THeadlessWindow(THeadlessPlatform* Owner, const std::string& Caption, int32_t ClientWidth,
                    int32_t ClientHeight);
    ~THeadlessWindow() override;

    TPoint Position() const override { return Pos; }
    void MoveTo(int32_t Left, int32_t Top) override { Pos = {Left, Top}; }
    void SetCaption(const std::string& Value) override { Caption = Value; }
    void BeginMoveDrag(int32_t, int32_t) override { ++MoveDrags; }
    void Hide() override;
    void Present() override;

    std::string Caption;
    TPoint Pos{0, 0};
    int32_t MoveDrags = 0;
    int32_t AppliedCursor = crDefault;
    // Rectangles of every presentation, oldest first.
    std::vector<std::vector<TRect>> Presentations;

protected:
    void ApplyCursor(int32_t Number) override { AppliedCursor = Number; }

private:
    THeadlessPlatform* Owner;
};
