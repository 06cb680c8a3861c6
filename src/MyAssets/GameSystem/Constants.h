#pragma once
// Shared constant tables of the kit.

#include <array>

class Constants {
public:
    Constants() = delete;

    /// The Latin capital letters "A" to "Z". Not read-only: a user may change it.
    static inline std::array<char16_t, 26> Alphabet = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I',
                                                       u'J', u'K', u'L', u'M', u'N', u'O', u'P', u'Q', u'R',
                                                       u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z'};
};
