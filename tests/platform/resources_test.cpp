/*
 * A resource registered at startup by a global TResourceRegistration is found by FindResource
 * under any case of its type and name, as the very bytes registered, and the program's folder
 * comes back with a single trailing slash.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "platform/core/exe_dir.h"
#include "platform/core/resources.h"

namespace {

const uint8_t Bytes[] = {1, 2, 3};
TResourceRegistration Registered("Wave", "Click", Bytes);

TEST(Resources, FoundByTypeAndNameWithoutRegardToCase) {
    auto Found = FindResource("WAVE", "click");
    ASSERT_EQ(Found.size(), 3u);
    EXPECT_EQ(Found.data(), Bytes);
    EXPECT_TRUE(FindResource("WAVE", "CANCEL").empty());
    EXPECT_TRUE(FindResource("CURSOR", "CLICK").empty());
}

TEST(ExeDirectory, FolderOfTheProgramWithOneTrailingSlash) {
    EXPECT_EQ(FolderWithSlash("/mirvo"), "/");
    EXPECT_EQ(FolderWithSlash("/opt/game/mirvo"), "/opt/game/");
    const std::string Dir = ExecutableDir();
    ASSERT_FALSE(Dir.empty());
    EXPECT_EQ(Dir.back(), '/');
    EXPECT_EQ(Dir, std::string(MIRVO_BINARY_DIR) + "/tests/platform/");
}

}  // namespace
