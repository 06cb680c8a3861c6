/*
 * Turns text into a key code, trying member names first and decimal numbers second.
 */
#include "engine/input/KeyCode.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/Enum.h"

namespace engine {

KeyCode ParseKeyCode(std::string_view text) {
    if (auto member = EnumParse<KeyCode>(text))
        return *member;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "7x" fails; from_chars accepts a minus sign, so "-0"
    // needs its own check.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size() && text[0] != '-')
        return static_cast<KeyCode>(value);
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a key code");
}

}  // namespace engine
