/*
 * Turns command-line words into a RunOptions, or throws std::invalid_argument with a message
 * naming the problem. ParseRunOptions walks the words once, passing each value to a small parser
 * that checks its form and range. Rules that involve two options are tested after the walk, so the
 * order of the words does not matter to them.
 */
#include "RunOptions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

// Options that take a value; any other word is unknown, whatever follows it.
constexpr const char* ValueOptions[] = {"--build-index",    "--scene",   "--input",       "--dt",
                                        "--frames",         "--seconds", "--until-scene", "--trace",
                                        "--screenshot-dir", "--screen"};

// Accepts text only if std::stod consumes all of it: "12px" stops after 2 of 4 characters and is
// refused. The words "inf" and "nan" do parse, so the finite test is what turns them away.
double ParseNumber(const std::string& option, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // Text with no number and a number out of double's range both throw; a count of 0 sends
        // them to the error below, which names the option.
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value))
        throw std::invalid_argument(option + " needs a number, got \"" + text + "\"");
    return value;
}

// Goes through a double, so "1e3" and "5.0" count as whole numbers while "2.5" does not. The range
// is checked before the cast, because converting a double that does not fit the integer type is
// undefined.
int64_t ParseCount(const std::string& option, const std::string& text, int64_t max) {
    const double value = ParseNumber(option, text);
    if (value < 0 || value != std::floor(value) || value > static_cast<double>(max))
        throw std::invalid_argument(option + " needs a whole number from 0 to " + std::to_string(max) +
                                    ", got \"" + text + "\"");
    return static_cast<int64_t>(value);
}

int ParseIndex(const std::string& option, const std::string& text) {
    return static_cast<int>(ParseCount(option, text, INT_MAX));
}

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to 8192.
void ParseScreen(const std::string& text, RunOptions& options) {
    const size_t x = text.find('x');
    // Checks and converts one side. Allowing only digits, and at most four, means std::stoi cannot
    // throw or overflow; anything else becomes 0 and fails the range test. A second "x", as in
    // "10x20x30", leaves "20x30" for the height and is refused.
    const auto side = [&](const std::string& part) {
        const bool digits =
            !part.empty() && part.size() <= 4 && part.find_first_not_of("0123456789") == std::string::npos;
        const int value = digits ? std::stoi(part) : 0;
        if (value < 1 || value > 8192)
            throw std::invalid_argument("--screen needs WIDTHxHEIGHT in pixels (1 to 8192 each), got \"" +
                                        text + "\"");
        return value;
    };
    // With no "x" this call always throws. Without it, npos + 1 would wrap to 0 and "800" would be
    // read as both width and height.
    if (x == std::string::npos)
        side("");
    options.ScreenWidth = side(text.substr(0, x));
    options.ScreenHeight = side(text.substr(x + 1));
}

const std::string& NonEmpty(const std::string& option, const std::string& value) {
    if (value.empty())
        throw std::invalid_argument(option + " needs a file name, got \"\"");
    return value;
}

}  // namespace

std::string RunUsage() {
    return "usage: screw_puzzle [--headless] [options]\n"
           "  --build-index N        start with scene N of assets/build.json\n"
           "  --scene FILE           start with a scene file outside the build list\n"
           "  --input FILE           apply the timed actions of an input file\n"
           "  --dt SECONDS           the fixed frame delta, from 0.001 to 1/3 (default 1/60)\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds of the run's clock\n"
           "  --until-scene N        stop after the first frame of build index N\n"
           "  --trace FILE           where the event trace goes (default -, standard output)\n"
           "  --screenshot-dir DIR   write PNG screenshots into DIR\n"
           "  --screen WxH           the headless screen in pixels (default 1080x1920)\n"
           "  --help                 print this and stop\n"
           "details: docs/runner.md\n";
}

// Later words overwrite earlier ones, so "--frames 5 --frames 9" gives 9. Asking for help does not
// end the walk: the remaining words are still checked.
RunOptions ParseRunOptions(const std::vector<std::string>& args) {
    RunOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--headless") {
            options.Headless = true;
            continue;
        }
        if (option == "--help") {
            options.Help = true;
            continue;
        }
        const bool takesValue =
            std::find(std::begin(ValueOptions), std::end(ValueOptions), option) != std::end(ValueOptions);
        // Unknown words are refused before the missing-value test, so a misspelt last option is
        // reported as unknown.
        if (!takesValue)
            throw std::invalid_argument("unknown option \"" + option + "\"");
        if (i + 1 >= args.size())
            throw std::invalid_argument(option + " needs a value");
        // Steps past the value so that the loop does not read it as an option. It is taken as it
        // stands, even when it begins with dashes.
        const std::string& value = args[++i];
        if (option == "--build-index") {
            options.BuildIndex = ParseIndex(option, value);
        } else if (option == "--scene") {
            options.SceneFile = NonEmpty(option, value);
        } else if (option == "--input") {
            options.InputFile = NonEmpty(option, value);
        } else if (option == "--dt") {
            options.FrameDelta = ParseNumber(option, value);
            if (options.FrameDelta < MinFrameDelta || options.FrameDelta > 1.0 / 3.0)
                throw std::invalid_argument("--dt needs a frame delta from 0.001 to 1/3 s, got \"" + value +
                                            "\"");
        } else if (option == "--frames") {
            options.Frames = ParseCount(option, value, MaxRunFrames);
        } else if (option == "--seconds") {
            options.Seconds = ParseNumber(option, value);
            if (*options.Seconds < 0)
                throw std::invalid_argument("--seconds needs a time >= 0");
        } else if (option == "--until-scene") {
            options.UntilScene = ParseIndex(option, value);
        } else if (option == "--trace") {
            options.TraceFile = NonEmpty(option, value);
        } else if (option == "--screen") {
            ParseScreen(value, options);
        } else {
            // Only --screenshot-dir gets this far. A new entry in ValueOptions needs its own
            // branch above, or its value would be stored as the directory.
            options.ScreenshotDir = NonEmpty(option, value);
        }
    }
    if (options.BuildIndex && !options.SceneFile.empty())
        throw std::invalid_argument("give --build-index or --scene, not both");
    if (options.Frames && options.Seconds)
        throw std::invalid_argument("give --frames or --seconds, not both");
    // Needs the final frame delta, since --dt may follow --seconds. For example, 10 seconds at
    // 0.001 makes about 10000 frames, which is compared with the same limit that --frames has.
    if (options.Seconds && *options.Seconds / options.FrameDelta > static_cast<double>(MaxRunFrames))
        throw std::invalid_argument("--seconds over --dt makes more than " + std::to_string(MaxRunFrames) +
                                    " frames");
    return options;
}
