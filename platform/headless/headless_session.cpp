#include "platform/headless/headless_session.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"

THeadlessSession::THeadlessSession() {
    Application().Reset();
    KeyTable().Clear();
    SetPlatform(&Backend);
}

THeadlessSession::~THeadlessSession() {
    Application().Reset();
    KeyTable().Clear();
    SetPlatform(nullptr);
}
