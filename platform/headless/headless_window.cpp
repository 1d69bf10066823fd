/*
 * Reports hiding and destruction to its owning platform, which records the tick, and logs each
 * presentation.
 */
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_platform.h"

THeadlessWindow::THeadlessWindow(THeadlessPlatform* O, const std::string& C, int32_t W, int32_t H)
    : TWindow(W, H), Caption(C), Owner(O) {}

THeadlessWindow::~THeadlessWindow() { Owner->WindowGone(this); }

void THeadlessWindow::Hide() { Owner->WindowHidden(this); }

void THeadlessWindow::Present() {
    // A present with nothing written records nothing, so Presentations counts only real updates.
    if (!Canvas().Dirty()) return;
    Presentations.push_back(Canvas().TakeDirty());
}
