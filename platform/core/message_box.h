#pragma once
#include <string>
#include <vector>

// A modal message titled with the application's title; Text is UTF-8. During an
// unattended end (unattended_end.h) it goes to stderr only.
void ShowMessage(const std::string& Text);

// The lines of a message: a line ends at CR LF, CR or LF; a line end at the very end
// starts no further line.
std::vector<std::string> MessageLines(const std::string& Text);
// Writes "Title: " and the message's lines to stderr, a line each.
void WriteMessageToStderr(const std::string& Title, const std::string& Text);
