#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    CLI::App app{"Gobble: steer the hole, swallow the crowd.", "gobble"};
    app.add_flag("--headless", cl.headless, "Run without a window, a fixed 1/60 s per frame");
    app.add_flag("--autoplay", cl.autoplay, "Let the bot play (arrives with the game; accepted now)");
    app.add_option("--levels", cl.levels, "Levels the bot plays before the run ends (with --autoplay)")->check(CLI::PositiveNumber);
    app.add_option("--frames", cl.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", cl.seed, "Seed of the one random generator");
    app.add_option("--report", cl.reportFile, "Write a JSON report of the bot's run to FILE (with --autoplay)");
    app.add_option("--screenshot", cl.screenshotFile, "Save the last rendered frame as a PNG");
    app.add_flag("--stats", cl.stats, "Print frame statistics at exit");
    app.add_option("--figures", cl.figures, "Fill the scene with N standing figures (renderer test scene)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", cl.dataDir, "Folder for the preference store and analytics");
    app.add_option("--screen-width", cl.screenWidth, "Headless screen width in pixels")->check(CLI::PositiveNumber);
    app.add_option("--screen-height", cl.screenHeight, "Headless screen height in pixels")->check(CLI::PositiveNumber);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // program name
    CommandLineResult result;
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = std::string("gobble: ") + e.what() + "\n" + app.help();
        return result;
    }
    result.options = cl;
    return result;
}
