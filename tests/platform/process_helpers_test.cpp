#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include "platform/core/shared_library.h"
#include "platform/core/single_instance.h"
#include "platform/core/spawn.h"

namespace {

struct ScratchRuntimeDir : ::testing::Test {
    std::string Dir;
    void SetUp() override {
        char Template[] = "/tmp/mirvo-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
        setenv("XDG_RUNTIME_DIR", Dir.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(Dir);
    }
};

TEST_F(ScratchRuntimeDir, OneHolderOfANameAtATime) {
    EXPECT_EQ(TSingleInstance::LockPath("VELDRANE_2004_2"), Dir + "/VELDRANE_2004_2.lock");
    EXPECT_EQ(TSingleInstance::LockPath("a/../b"), Dir + "/a_.._b.lock");
    auto First = std::make_unique<TSingleInstance>("VELDRANE_2004_2");
    EXPECT_TRUE(First->Acquired());
    EXPECT_FALSE(TSingleInstance("VELDRANE_2004_2").Acquired());
    EXPECT_TRUE(TSingleInstance("QUINCEY_003E").Acquired());
    First.reset();
    EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2").Acquired());
}

TEST_F(ScratchRuntimeDir, AnUnusableLockFolderDoesNotStopTheProgram) {
    setenv("XDG_RUNTIME_DIR", (Dir + "/missing").c_str(), 1);
    EXPECT_TRUE(TSingleInstance("VELDRANE_2004_2").Acquired());
}

TEST_F(ScratchRuntimeDir, StartsAProgramWithItsArgumentsAsGiven) {
    const std::string Out = Dir + "/out";
    // The argument with a space and quotes reaches the program as one argument.
    ASSERT_TRUE(StartProgram("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", Out, "a b", "\"c\";"}));
    std::string Text;
    for (int I = 0; I < 500 && Text.empty(); ++I) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream In(Out);
        std::getline(In, Text);
    }
    EXPECT_EQ(Text, "a b|\"c\";|");
    EXPECT_FALSE(StartProgram(Dir + "/no-such-program", {}));
}

TEST(SharedLibrary, LoadsAndFindsSymbols) {
    TSharedLibrary Lib;
    EXPECT_FALSE(Lib.Load("/nonexistent/libwu.so"));
    EXPECT_FALSE(Lib.Error().empty());
    EXPECT_EQ(Lib.Symbol("cos"), nullptr);
    ASSERT_TRUE(Lib.Load("libm.so.6")) << Lib.Error();
    auto Cos = reinterpret_cast<double (*)(double)>(Lib.Symbol("cos"));
    ASSERT_NE(Cos, nullptr);
    EXPECT_DOUBLE_EQ(Cos(0), 1.0);
    EXPECT_EQ(Lib.Symbol("no_such_symbol_here"), nullptr);
    Lib.Unload();
    EXPECT_FALSE(Lib.Loaded());
}

}  // namespace
