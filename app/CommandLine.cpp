/*
 * Turns the program's arguments into a checked CommandLine, or into the text and exit code the run
 * should end with. CLI11 writes each option straight into a field of one local CommandLine, and an
 * option left out keeps that field's default. The validators see the raw text first, so the
 * conversion that follows meets only values in range. Once every argument is read, a second pass
 * refuses combinations that no single option can judge, stopping at the first that fails.
 * HeadlessFrames later derives a headless run's frame limit from the fields filled here.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "framework/serialization/DoubleText.h"

namespace {

// Checks the text before CLI11 converts it, so a refused value gets a short
// line with the accepted range in plain numbers instead of CLI11's own.
CLI::Validator WholeNumber(long long min, long long max) {
    // Built once and used for both the refusal and the type shown in the help, so the two can't
    // disagree.
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // Three refusals in one: no number or one too large for 64 bits (ec), text left over
            // (ptr), and a value out of range. "12x" reads as 12 but stops at the x, so ptr != end
            // refuses it. An empty string ends up here too, and the message then says "nothing".
            // The empty string returned below is how a CLI11 validator says yes.
            if (ec != std::errc() || ptr != end || value < min || value > max)
                return "must be a whole number from " + range + ", not " + (text.empty() ? "nothing" : text);
            return {};
        },
        "INT " + range);
}

// A decimal number in [min, max], said the same way as a whole number's range.
CLI::Validator Decimal(double min, double max, const std::string& range) {
    // The range comes in as text because std::to_string would print 0.5 as 0.500000. The caller
    // must keep it in step with min and max.
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            // The web's standard library has no floating from_chars.
            auto [ptr, ec] = KeldoGames::Serialization::DoubleText::FromChars(text.data(), end, value);
            // The range test is a negated "inside" rather than two "outside" comparisons: any
            // comparison with NaN is false, so a NaN is refused here, where value < min || value >
            // max would let it through.
            if (ec != std::errc() || ptr != end || !(value >= min && value <= max))
                return "must be a number from " + range + ", not " + (text.empty() ? "nothing" : text);
            return {};
        },
        "NUMBER " + range);
}

// These four limits fit an int, which is what the fields they guard hold, so a number that passes
// its check also converts.
constexpr long long MaxFrames = 100'000'000;  // about 19 days at 60 frames a second
constexpr long long MaxFigures = 10'000;
constexpr long long MaxLevels = 100'000;
constexpr long long MaxScreenSide = 16'384;

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    CLI::App app{"Gobble: steer the hole, swallow the crowd.", "gobble"};
    app.add_flag("--headless", cl.headless, "Run without a window, a fixed 1/60 s per frame");
    app.add_flag("--autoplay", cl.autoplay, "Let the bot play, through the same pointer and buttons as a person");
    // The Option pointers are kept to ask count() after parsing: the field alone can't tell
    // --levels 1 from the default of 1.
    CLI::Option* levels =
        app.add_option("--levels", cl.levels, "Levels the bot plays before the run ends (with --autoplay)")
            ->check(WholeNumber(1, MaxLevels));
    CLI::Option* until =
        app.add_option("--until-level", cl.untilLevel,
                       "The bot plays on, replaying lost levels, until the first outcome of level N (one-based)")
            ->check(WholeNumber(1, MaxLevels));
    app.add_option("--bot", cl.bot, "The bot's skill: strong (the default) or casual, a typical player's limits")
        ->check(CLI::IsMember({"strong", "casual"}));
    app.add_option("--level", cl.level, "Start at level N (one-based) instead of the stored one")
        ->check(WholeNumber(1, MaxLevels));
    app.add_option("--frames", cl.frames,
                   "Run this many frames, then exit (0: start up only; headless default " +
                       std::to_string(CommandLine::DefaultHeadlessFrames) + ")")
        ->check(WholeNumber(0, MaxFrames));
    // The upper limit is the largest 32-bit unsigned value, beyond a 32-bit int, so the check has
    // to work in long long.
    app.add_option("--seed", cl.seed, "Seed of the one random generator")->check(WholeNumber(0, 4294967295LL));
    CLI::Option* report = app.add_option("--report", cl.reportFile, "Write a JSON report of the bot's run to FILE (with --autoplay)");
    app.add_flag("--report-timings", cl.reportTimings, "Add the frame timings to the report (they differ run to run)");
    app.add_option("--screenshot", cl.screenshotFile, "Save the last frame as a PNG (needs a window and --frames N)");
    app.add_flag("--stats", cl.stats, "Print frame statistics at exit");
    app.add_flag("--bench-typical", cl.benchTypical,
                 "Time the scripted typical level (no drawing) and print its frame figures");
    app.add_flag("--bench-late", cl.benchLate,
                 "Time the scripted late game (the largest level, every upgrade at its last level, the bot playing; "
                 "no drawing) and print its frame figures");
    app.add_option("--figures", cl.figures, "Fill the scene with N standing figures (renderer test scene)")
        ->check(WholeNumber(0, MaxFigures));
    app.add_option("--scene", cl.scene, "Open this scene: game (the default) or kit, the kit's playground")
        ->check(CLI::IsMember({"game", "kit"}));
    app.add_option("--data-dir", cl.dataDir, "Folder for the preference store and analytics");
    CLI::Option* width =
        app.add_option("--screen-width", cl.screenWidth, "Screen width in pixels (headless, or the window's)")
            ->check(WholeNumber(1, MaxScreenSide));
    CLI::Option* height =
        app.add_option("--screen-height", cl.screenHeight, "Screen height in pixels (headless, or the window's)")
            ->check(WholeNumber(1, MaxScreenSide));

    app.add_option("--render-scale", cl.renderScale,
                   "Draw the 3D scene at this share of the window's resolution, 0.5 to 1 (default: from the pixel "
                   "count); the HUD stays sharp at full resolution")
        ->check(Decimal(0.5, 1.0, "0.5 to 1"));

    // CLI11's vector overload takes the arguments last first: gobble --level 3 becomes "3",
    // "--level", "gobble". The program name is then at the back, where pop_back drops it.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // program name
    CommandLineResult result;
    // Leaves options empty, which tells the caller to end the run, and returns a copy of result.
    auto refuse = [&result](const std::string& line) {
        result.exitCode = 2;
        result.message = "gobble: " + line + "\n";
        return result;
    };
    // CallForHelp and ValidationError both derive from ParseError, so the general handler must
    // stay last. A refused value gives one line, such as "gobble: --levels: must be a whole number
    // from 1 to 100000, not 0"; other mistakes, such as an unknown option, get the whole help
    // after theirs.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The exit code stays 0: asking for help is no error.
        result.message = app.help();
        return result;
    } catch (const CLI::ValidationError& e) {
        return refuse(e.what());
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = std::string("gobble: ") + e.what() + "\n" + app.help();
        return result;
    }
    cl.levelsGiven = levels->count() > 0;
    cl.screenSizeGiven = width->count() > 0 || height->count() > 0;
    if (cl.levelsGiven && until->count() > 0)
        return refuse("--levels and --until-level both say when the run ends: give one");
    // Options that would otherwise be ignored without a word.
    if (cl.levelsGiven && !cl.autoplay) return refuse("--levels counts the bot's levels; it needs --autoplay");
    // Must precede the checks below, which take an empty reportFile to mean that --report was not
    // given.
    if (report->count() > 0 && cl.reportFile.empty()) return refuse("--report: needs a file name");
    if (cl.reportTimings && cl.reportFile.empty()) return refuse("--report-timings adds to a report; it needs --report FILE");
    if (!cl.reportFile.empty() && cl.benchTypical)
        return refuse("--report writes the bot's run; --bench-typical prints its own figures instead");
    if (!cl.reportFile.empty() && cl.benchLate)
        return refuse("--report writes the bot's run; --bench-late prints its own figures instead");
    if (cl.benchTypical && cl.benchLate) return refuse("--bench-typical and --bench-late are two runs: give one");
    if (cl.headless && cl.renderScale)
        return refuse("--render-scale scales a window's drawing; a headless run draws nothing");
    if (cl.autoplay && cl.figures > 0)
        return refuse("--figures opens the renderer's test scene; the bot (--autoplay) has nothing to play there");
    if (cl.autoplay && cl.scene == "kit")
        return refuse("--scene kit opens the kit's playground; the bot (--autoplay) has nothing to play there");
    // A screenshot is taken of the last of a known number of drawn frames.
    if (!cl.screenshotFile.empty()) {
        if (cl.headless) return refuse("--screenshot needs a window; a headless run draws nothing");
        // Has to come before the next line, which reads *cl.frames.
        if (!cl.frames) return refuse("--screenshot needs --frames N, the frame to save");
        if (*cl.frames == 0) return refuse("--screenshot needs at least one frame (--frames 1 or more)");
    }
    // The one place options is filled, so a caller that finds it set knows every check passed.
    result.options = cl;
    return result;
}

std::int64_t CommandLine::HeadlessFrames() const {
    if (frames) return *frames;
    // The per-level budget is 64-bit, so the product is too: --levels 3 gives 28,800 * 3 = 86,400
    // frames. With --until-level 8 the budget is eight levels' worth, whatever level the run
    // starts at, and replays of lost levels draw on it too.
    return autoplay ? BotFramesPerLevel * untilLevel.value_or(levels) : DefaultHeadlessFrames;
}
