#include "RunOptions.h"

#include <cmath>
#include <stdexcept>

namespace {

double ParseNumber(const std::string& option, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value))
        throw std::invalid_argument(option + " needs a number, got \"" + text + "\"");
    return value;
}

int64_t ParseCount(const std::string& option, const std::string& text) {
    const double value = ParseNumber(option, text);
    if (value < 0 || value != std::floor(value) || value > 1e12)
        throw std::invalid_argument(option + " needs a whole number >= 0, got \"" + text + "\"");
    return static_cast<int64_t>(value);
}

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to 8192.
void ParseScreen(const std::string& text, RunOptions& options) {
    const size_t x = text.find('x');
    const auto side = [&](const std::string& part) {
        const bool digits =
            !part.empty() && part.size() <= 4 && part.find_first_not_of("0123456789") == std::string::npos;
        const int value = digits ? std::stoi(part) : 0;
        if (value < 1 || value > 8192)
            throw std::invalid_argument("--screen needs WIDTHxHEIGHT in pixels (1 to 8192 each), got \"" +
                                        text + "\"");
        return value;
    };
    if (x == std::string::npos)
        side("");
    options.ScreenWidth = side(text.substr(0, x));
    options.ScreenHeight = side(text.substr(x + 1));
}

}  // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
    RunOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--headless") {
            options.Headless = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw std::invalid_argument(option.rfind("--", 0) == 0 && option.size() > 2
                                            ? option + " needs a value"
                                            : "unknown argument \"" + option + "\"");
        const std::string& value = args[++i];
        if (option == "--build-index") {
            options.BuildIndex = static_cast<int>(ParseCount(option, value));
        } else if (option == "--scene") {
            options.SceneFile = value;
        } else if (option == "--input") {
            options.InputFile = value;
        } else if (option == "--dt") {
            options.FrameDelta = ParseNumber(option, value);
            if (options.FrameDelta <= 0 || options.FrameDelta > 1.0 / 3.0)
                throw std::invalid_argument("--dt needs a frame delta above 0 and at most 1/3 s");
        } else if (option == "--frames") {
            options.Frames = ParseCount(option, value);
        } else if (option == "--seconds") {
            options.Seconds = ParseNumber(option, value);
            if (*options.Seconds < 0)
                throw std::invalid_argument("--seconds needs a time >= 0");
        } else if (option == "--until-scene") {
            options.UntilScene = static_cast<int>(ParseCount(option, value));
        } else if (option == "--trace") {
            options.TraceFile = value;
        } else if (option == "--screenshot-dir") {
            options.ScreenshotDir = value;
        } else if (option == "--screen") {
            ParseScreen(value, options);
        } else {
            throw std::invalid_argument("unknown option \"" + option + "\"");
        }
    }
    if (options.BuildIndex && !options.SceneFile.empty())
        throw std::invalid_argument("give --build-index or --scene, not both");
    if (options.Frames && options.Seconds)
        throw std::invalid_argument("give --frames or --seconds, not both");
    return options;
}
