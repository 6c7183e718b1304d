#pragma once
#include <optional>
#include <string>
#include <vector>

// Everything the gobble command line can say. Parsing lives apart from main()
// so tests can check the options and their errors without a process.
struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool stats = false;
    int frames = 0;          // 0: run until the window closes (or the bot is done)
    int levels = 1;
    int figures = 0;
    std::optional<unsigned> seed;
    std::string reportFile;
    std::string screenshotFile;
    std::string dataDir;     // empty: the default data folder
    int screenWidth = 1080;  // headless screen size for camera projection
    int screenHeight = 1920;
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // empty when the run should end now
    int exitCode = 0;                    // 0 after --help, 2 after a bad option
    std::string message;                 // usage or error text to print
};

// Parses argv. Never exits; main() prints `message` and returns `exitCode`.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
