#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/Emulator.h"

int main(int argc, char** argv) {
    // Headless defaults: real GL without a display, audio without a sound card, a fixed locale and
    // time zone. A value the caller set wins (tests that need another set their own).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LANG", "C.UTF-8", 0);
    setenv("TZ", "UTC", 0);
    setenv("MESA_SHADER_CACHE_DIR", SCREW_MESA_CACHE_DIR, 0);
    // A "threadsafe" death test starts the program again from the first argument gtest was given,
    // so under emulation the emulator goes first and the program follows as its argument.
    std::string emulator = tests::Emulator();
    std::vector<char*> args;
    if (!emulator.empty())
        args.push_back(emulator.data());
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    int count = static_cast<int>(args.size()) - 1;
    ::testing::InitGoogleTest(&count, args.data());
    return RUN_ALL_TESTS();
}
