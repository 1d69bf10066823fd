#pragma once
#include <gtest/gtest.h>
#include "base/startup.h"
#include "platform/headless/headless_session.h"

// Each case runs with the base library started on a fresh headless backend, so the
// flag board that the drawing routines' skip window uses is there.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { BaseStartUp(); }
    void TearDown() override { BaseShutDown(); }

    THeadlessSession Session;
};
