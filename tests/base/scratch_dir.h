/*
 * Gives each test an empty folder under the system temp directory, named from the suite, the test
 * and the process id. A folder left over under that name is deleted first, and the folder is
 * deleted again in the destructor. It reads the current test's info, so it must be built while a
 * test is running.
 */
#pragma once
#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        Path = std::filesystem::temp_directory_path() /
               ("mirvo-" + std::string(Info->test_suite_name()) + "-" + Info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~ScratchDir() { std::filesystem::remove_all(Path); }

    std::string File(const std::string& Name) const { return (Path / Name).string(); }

    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const
    {
        std::string P = File(Name);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned. If the file cannot be opened, nothing is written and no error is
        // raised.
        std::ofstream(P, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
        return P;
    }

    // The names of the files in the folder, sorted.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> Names;
        // directory_iterator throws if the folder no longer exists.
        for (const auto& E : std::filesystem::directory_iterator(Path))
            Names.push_back(E.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    std::filesystem::path Path;
};
