#pragma once
// Cross-built test programs run under user-mode emulation (the arm64 preset, docs/arm64.md). With no
// binfmt handler registered the kernel cannot start a foreign binary, so a program that a test
// starts (the game; the test program itself, for a fresh process) goes through the emulator named
// by SCREW_EMULATOR. Natively, and on arm64 hardware, it is unset and programs start directly.

#include <cstdlib>
#include <string>

namespace tests {

/// The emulator's path, or empty when programs start directly.
inline std::string Emulator() {
    const char* emulator = std::getenv("SCREW_EMULATOR");
    return emulator ? emulator : "";
}

/// What goes before a program in a shell command: the emulator and a space, or nothing.
inline std::string EmulatorPrefix() {
    const std::string emulator = Emulator();
    return emulator.empty() ? emulator : emulator + " ";
}

}  // namespace tests
