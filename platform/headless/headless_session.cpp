/*
 * Points the global platform, display modes and audio device at the session's own members, and
 * resets the shared application and key state at both ends.
 */
#include "platform/headless/headless_session.h"
#include "platform/core/application.h"
#include "platform/core/audio_device.h"
#include "platform/core/keys.h"
#include "platform/headless/audio_null.h"

THeadlessSession::THeadlessSession() {
    Application().Reset();
    KeyTable().Clear();
    SetPlatform(&Backend);
    Display.Modes = {{1024, 768, 32}, {800, 600, 32}, {640, 480, 32}};
    Display.Screen = &Backend.Screen;
    SetDisplayModes(&Display);
    // The null audio's clock is the virtual clock, so sounds advance only as a test moves time.
    SetAudioDevice(std::make_unique<TNullAudioDevice>([this] { return uint32_t(Backend.Milliseconds()); }));
}

THeadlessSession::~THeadlessSession() {
    SetAudioDevice(nullptr);
    SetDisplayModes(nullptr);
    Application().Reset();
    KeyTable().Clear();
    SetPlatform(nullptr);
}
