#pragma once
// Runs a check in a newly started copy of the test program, so that process-wide state (the hubs'
// bindings, the consent tool) is as it is at launch. gtest's "threadsafe" death-test style
// re-executes the binary for the statement. The check returns an empty string when it passes,
// else a description of what failed, which the parent reports.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#define EXPECT_IN_FRESH_PROCESS(check)                                            \
    do {                                                                          \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                           \
        EXPECT_EXIT(                                                              \
            {                                                                     \
                const std::string failure = (check)();                            \
                std::fputs(failure.empty() ? "passed" : failure.c_str(), stderr); \
                std::fflush(stderr);                                              \
                std::_Exit(failure.empty() ? 0 : 1);                              \
            },                                                                    \
            ::testing::ExitedWithCode(0), "passed");                              \
    } while (false)

/// Collects failed expectations inside a fresh-process check.
class FreshChecks {
public:
    void Expect(bool condition, const std::string& what) {
        if (!condition)
            _failures += "failed: " + what + "\n";
    }
    std::string Failures() const { return _failures; }

private:
    std::string _failures;
};
