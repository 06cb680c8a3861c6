/*
 * Decodes in one forward pass: the lead byte gives the sequence length and top bits, continuation
 * bytes add six bits each, and a final check picks the code point or U+FFFD.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // Enough for any input, since each pass consumes at least one byte and appends one code point.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        for (; taken < length && i + taken < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i + taken]);
            // The mismatching byte stays unconsumed and is read next as a lead: C3 41 gives
            // U+FFFD, then 'A'.
            if ((next & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Smallest code point per length; C0 80 yields 0, below 0x80, so it is rejected.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool valid =
            taken == length && cp >= kMinimum[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        i += static_cast<size_t>(taken);
    }
    return out;
}

}  // namespace engine
