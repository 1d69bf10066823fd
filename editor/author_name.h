#pragma once
#include <string>

// The game prints the author's name with characters 32..126 only.
// Text (UTF-8) without its other characters, a no-break space taken as a blank;
// Dropped receives the others, each once, in their order.
std::string PrintableAuthor(const std::string& Text, std::string& Dropped);

// Adds to Dropped the characters of More it does not hold yet.
void AddDropped(std::string& Dropped, const std::string& More);

// The note under the name field after Dropped was left out of an edit; empty when
// nothing was. A character that cannot be seen is named by its code (U+200B).
std::string AuthorNote(const std::string& Dropped);
