#include "app/LinkArguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace LinkArguments {

namespace {

struct Allowed {
    std::string_view name;
    bool takesNumber;
};
constexpr std::array<Allowed, 5> List{{
    {"--autoplay", false},
    {"--bench-late", false},
    {"--bench-typical", false},
    {"--levels", true},
    {"--seed", true},
}};

// Digits only, as many as the widest accepted value (a seed) has; the command line
// then checks the range.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Quoted, with anything outside printable ASCII shown as '?', so the line stays one line.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text.substr(0, 40)) out += (c >= ' ' && c <= '~') ? c : '?';
    return out + (text.size() > 40 ? "...\"" : "\"");
}

}  // namespace

std::string Refusal(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto it = std::find_if(List.begin(), List.end(), [&](const Allowed& a) { return a.name == args[i]; });
        if (it == List.end())
            return "the web page takes only " + std::string(Accepted) + ", not " + Quoted(args[i]);
        if (!it->takesNumber) continue;
        if (i + 1 >= args.size() || !IsNumber(args[i + 1]))
            return args[i] + " needs a whole number after it" +
                   (i + 1 < args.size() ? ", not " + Quoted(args[i + 1]) : std::string());
        ++i;
    }
    return {};
}

}  // namespace LinkArguments
