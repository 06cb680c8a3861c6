#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Headless defaults: real GL without a display, audio without a sound card, a fixed locale and
    // time zone. A value the caller set wins (tests that need another set their own).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LANG", "C.UTF-8", 0);
    setenv("TZ", "UTC", 0);
    setenv("MESA_SHADER_CACHE_DIR", SCREW_MESA_CACHE_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
