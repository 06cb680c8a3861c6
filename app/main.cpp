// The game executable: `screw_puzzle` opens a window; `screw_puzzle --headless ...` runs without
// one (docs/runner.md).

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "RunOptions.h"
#include "Windowed.h"

int main(int argc, char** argv) {
    RunOptions options;
    try {
        options = ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "screw_puzzle: " << error.what() << " (see --help)\n";
        return 2;
    }
    if (options.Help) {
        std::cout << RunUsage();
        return 0;
    }
    return options.Headless ? RunHeadless(options) : RunWindowed(options);
}
