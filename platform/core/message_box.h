#pragma once
#include <string>

// A modal message titled with the application's title; Text is UTF-8.
void ShowMessage(const std::string& Text);
