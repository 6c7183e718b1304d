#pragma once
#include <string>
#include <vector>

// What a link to the web page may pass to the game (`?arg=...`, one option or value
// each): the bot, its levels and seed, and the typical benchmark. Anything else could
// write into the browser's store or freeze the tab (a report or screenshot file over
// the stored progress, --data-dir, --headless), so it is refused before parsing. The
// page checks the same list; this is the check a hand-made argument cannot get around.
namespace LinkArguments {

// The accepted options as the refusal line names them.
inline constexpr const char* Accepted = "--autoplay, --levels N, --seed S, --bench-typical and --bench-late";

// Empty when every argument (program name excluded) is accepted, else one line
// without the "gobble: " prefix saying which one is refused.
std::string Refusal(const std::vector<std::string>& args);

}  // namespace LinkArguments
