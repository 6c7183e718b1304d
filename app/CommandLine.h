#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the gobble command line can say. Parsing lives apart from main()
// so tests can check the options and their errors without a process.
struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool stats = false;
    bool benchTypical = false;  // time the scripted typical level and print its figures
    bool benchLate = false;     // the same for the scripted late game
    // Frames to run, then exit. Unset: a window runs until it is closed (or the
    // bot is done), a headless run stops after DefaultHeadlessFrames. 0 builds
    // the start-up and runs no frame at all.
    std::optional<int> frames;
    int levels = 1;
    bool levelsGiven = false;  // --levels was on the line (a window's bot then stops after them)
    std::optional<int> untilLevel;  // one-based: the bot's run ends at that level's first outcome
    std::string bot = "strong";     // the bot's skill: "strong" or "casual"
    bool reportTimings = false;
    int figures = 0;
    std::string scene = "game";  // "game", or "kit": the kit's playground
    std::optional<int> level;  // one-based level to start at (--level N)
    std::optional<unsigned> seed;
    std::string reportFile;
    std::string screenshotFile;
    std::string dataDir;     // empty: the default data folder
    int screenWidth = 1080;  // headless screen size for camera projection
    int screenHeight = 1920;
    bool screenSizeGiven = false;
    std::optional<float> renderScale;  // the 3D scene's share of the window's resolution  // either given: a window opens at that size too

    static constexpr int DefaultHeadlessFrames = 600;
    // Frames a bot's headless run may take at most per level: the longest
    // countdown with its popups, twice over, so a run that stalls still ends.
    static constexpr std::int64_t BotFramesPerLevel = 60 * 60 * 8;

    // The frames a headless run plays at most: --frames, else the bot's
    // budget for its levels, else DefaultHeadlessFrames. 64-bit: 100 000
    // levels of the bot's budget are more frames than an int holds.
    std::int64_t HeadlessFrames() const;
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // empty when the run should end now
    int exitCode = 0;                    // 0 after --help, 2 after a bad option
    std::string message;                 // usage or error text to print
};

// Parses argv. Never exits; main() prints `message` and returns `exitCode`.
// A refused value or combination gives one line naming the option and why.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
