/*
 * Runs the app with the parsed options, or prints the parser's message and exits with its code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!parsed.options) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    return RunApp(*parsed.options);
}
