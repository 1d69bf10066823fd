#pragma once
#include <string>

// The game prints the author's name with characters 32..126 only.
// Text (UTF-8) without its other characters; Dropped receives those, each once,
// in their order.
std::string PrintableAuthor(const std::string& Text, std::string& Dropped);

// The note under the name field after Dropped was left out of an edit; empty when
// nothing was.
std::string AuthorNote(const std::string& Dropped);
