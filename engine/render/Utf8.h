#pragma once
// UTF-8 decoding for text drawing and measurement.

#include <string>
#include <string_view>

namespace engine {

/// Decodes UTF-8 into code points. Malformed or truncated sequences, overlong forms and surrogates
/// each decode to U+FFFD, so bad text still draws (as replacement glyphs) instead of failing.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
