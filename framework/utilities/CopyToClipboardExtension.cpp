/*
 * Forwards the text to whichever clipboard is current when the call is made.
 */
#include "framework/utilities/CopyToClipboardExtension.h"

#include "platform/core/Clipboard.h"

namespace KeldoGames::CopyToClipboardExtension {

void CopyToClipboard(std::string_view text) { platform::Clipboard::Current().SetText(text); }

}  // namespace KeldoGames::CopyToClipboardExtension
