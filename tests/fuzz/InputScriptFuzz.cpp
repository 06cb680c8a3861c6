// libFuzzer target: arbitrary bytes as the headless runner's input file. The reader must refuse
// bad input with an AssetError naming the file and never crash, leak or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "InputScript.h"
#include "engine/assets/AssetError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ParseInputScript("fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::AssetError&) {
        // A refusal is the expected answer to most inputs.
    }
    return 0;
}
