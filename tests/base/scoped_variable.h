#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* Name, const std::string& Value) : Name(Name)
    {
        if (const char* Old = std::getenv(Name))
            Saved = Old;
        setenv(Name, Value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (Saved)
            setenv(Name, Saved->c_str(), 1);
        else
            unsetenv(Name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* Name;
    std::optional<std::string> Saved;
};
