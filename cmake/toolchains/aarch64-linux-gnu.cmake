# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 development packages
# installed beside the native ones through multiarch (headers shared in /usr/include, libraries,
# CMake package files and pkg-config files in /usr/lib/aarch64-linux-gnu). tools/install-deps
# installs all of it. Test programs run under user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 .pc files only: the native ones would hand out x86-64 library paths.
find_program(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config REQUIRED)

# Runs the test programs (test discovery, ctest) and the game for the level runs. The loader and
# libraries come from the multiarch paths, so no -L sysroot is needed.
find_program(SCREW_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SCREW_QEMU_AARCH64}")
