#pragma once
#include <string>

// A shared library loaded at run time (dlopen), released with the object.
class TSharedLibrary {
public:
    TSharedLibrary() = default;
    ~TSharedLibrary();
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    // Loads the file at Path (a path with a "/" is taken as it is); false with Error set.
    bool Load(const std::string& Path);
    void Unload();
    bool Loaded() const { return Handle != nullptr; }
    // The address of an exported symbol, or null.
    void* Symbol(const char* Name) const;
    const std::string& Error() const { return LastError; }

private:
    void* Handle = nullptr;
    std::string LastError;
};
