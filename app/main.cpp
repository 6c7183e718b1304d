/*
 * Turns the process arguments into options and runs the app with them, or prints why not and
 * returns an exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/LinkArguments.h"
#include "app/web/WebStorage.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    // In a browser the arguments come from the page's link.
    if (WebStorage::InBrowser()) {
        // Skips the program name; the guard keeps an empty list from being stepped past its end.
        const std::string refusal = LinkArguments::Refusal({args.begin() + (args.empty() ? 0 : 1), args.end()});
        if (!refusal.empty()) {
            std::fprintf(stderr, "gobble: %s\n", refusal.c_str());
            return 2;
        }
    }
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        // Exit code 0 marks text that is no error, so it goes to stdout.
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return RunApp(*parsed.options);
}
