#pragma once
// Marks in the preference store that the player accepted the privacy notice. Independent of the
// consent state: PrivacyManager never reads the mark, and start-up neither writes nor reads it.

#include <string>

namespace Brindle::SDKManagement::Runtime {

class PrivacyDataManager {
public:
    /// Stores the integer 1 under "priv_accept"; durable when the call returns.
    static void SetInit();
    /// Whether any value is stored under "priv_accept" (the value itself is not read).
    static bool IsPrivacyAccepted();

private:
    static const std::string _initKey;
};

}  // namespace Brindle::SDKManagement::Runtime
