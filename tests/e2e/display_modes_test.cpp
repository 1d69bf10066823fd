#include <gtest/gtest.h>

#include "base/display_mode.h"
#include "base/flags.h"
#include "base/startup.h"
#include "base/wave_sound.h"
#include "platform/core/audio_device.h"
#include "platform/core/window.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/e2e/xvfb.h"

namespace {

// Xvfb offers only its own screen mode: no 640x480 mode to switch to.
TEST(SdlDisplayModes, WithoutA640x480ModeTheSwitchIsPinnedOff)
{
    TXvfb Xvfb;
    ASSERT_TRUE(Xvfb.Running()) << Xvfb.Error;
    TSdlPlatform Backend;
    SetPlatform(&Backend);
    BaseStartUp();
    auto Window = Backend.CreateWindow("modes", 640, 480);

    EXPECT_EQ(VideoModes[0].Width, 1024);
    EXPECT_EQ(VideoModes[0].Height, 768);
    EXPECT_GT(VideoModes[0].BitsPerPixel, 8);
    ASSERT_GE(VideoModeCount, 2);
    EXPECT_EQ(VideoModes[1].Width, 1024);
    EXPECT_FALSE(GameDisplayModeListed());
    EXPECT_TRUE(FlagBoard->Get(flNoModeChange));
    EXPECT_FALSE(FlagBoard->SetOff(flNoModeChange));
    EXPECT_FALSE(SetGameDisplayMode());
    EXPECT_FALSE(FlagBoard->Get(flModeSwitched));

    // The backend brought its audio device along (the dummy driver here).
    EXPECT_EQ(WaveOutDevices, 1);

    Window.reset();
    BaseShutDown();
    SetPlatform(nullptr);
}

} // namespace
