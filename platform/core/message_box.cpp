#include "platform/core/message_box.h"
#include "platform/core/application.h"
#include "platform/core/platform.h"

void ShowMessage(const std::string& Text) { Platform().ShowMessageBox(Application().Title, Text); }
