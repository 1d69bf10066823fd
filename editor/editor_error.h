#pragma once
#include <stdexcept>
#include <string>

// A file the editor could not read or write; the form shows its message (UTF-8).
class EEditorError : public std::runtime_error {
public:
    explicit EEditorError(const std::string& Message) : std::runtime_error(Message) {}
};
