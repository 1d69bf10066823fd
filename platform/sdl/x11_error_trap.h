#pragma once
#include <X11/Xlib.h>

// While it lives, X errors of this program's requests are noted instead of going to
// the handler before it (SDL's, which ends the program). The requests are synced on
// entry and on Failed(), so an error belongs to the requests made in between.
class TX11ErrorTrap {
public:
    explicit TX11ErrorTrap(::Display* D);
    ~TX11ErrorTrap();
    TX11ErrorTrap(const TX11ErrorTrap&) = delete;
    TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;

    // Whether any request since the trap was set has failed.
    bool Failed();

private:
    ::Display* D;
    XErrorHandler Before;
    bool WasTrapping;
};
