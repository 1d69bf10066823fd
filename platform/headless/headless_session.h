#pragma once
#include "platform/headless/display_modes_headless.h"
#include "platform/headless/headless_platform.h"

// Installs a fresh headless backend for the life of the object, with an empty
// application queue and key table; tests make one per case.
class THeadlessSession {
public:
    THeadlessSession();
    ~THeadlessSession();
    THeadlessSession(const THeadlessSession&) = delete;
    THeadlessSession& operator=(const THeadlessSession&) = delete;

    THeadlessPlatform Backend;
    // The display's modes, as a 1024x768 desktop would list them.
    THeadlessDisplayModes Display;
};
