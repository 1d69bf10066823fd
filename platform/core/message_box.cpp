/*
 * Sends a message titled with the application's title to the platform's modal box, or to stderr
 * during an unattended end, where MessageLines splits it so that each line ends in one newline.
 */
#include "platform/core/message_box.h"
#include <cstdio>
#include "platform/core/application.h"
#include "platform/core/platform.h"
#include "platform/core/unattended_end.h"

// While the program ends with nobody to answer, the message goes to stderr alone.
void ShowMessage(const std::string& Text) {
    if (EndingUnattended())
        WriteMessageToStderr(Application().Title, Text);
    else
        Platform().ShowMessageBox(Application().Title, Text);
}

std::vector<std::string> MessageLines(const std::string& Text) {
    std::vector<std::string> Lines(1);
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C != '\r' && C != '\n') {
            Lines.back().push_back(C);
            continue;
        }
        if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
        Lines.emplace_back();
    }
    // A line end at the very end leaves an empty last line, which is dropped here: "a\r\nb\n"
    // gives "a" and "b". An empty text keeps its one empty line.
    if (Lines.size() > 1 && Lines.back().empty()) Lines.pop_back();
    return Lines;
}

void WriteMessageToStderr(const std::string& Title, const std::string& Text) {
    std::string Out = Title + ": ";
    for (const std::string& Line : MessageLines(Text)) Out += Line + "\n";
    std::fputs(Out.c_str(), stderr);
}
