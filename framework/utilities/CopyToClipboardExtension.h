#pragma once
#include <string_view>

namespace KeldoGames::CopyToClipboardExtension {

// Puts the text on the system clipboard (the in-memory one when headless).
void CopyToClipboard(std::string_view text);

}  // namespace KeldoGames::CopyToClipboardExtension
