#pragma once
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
};
