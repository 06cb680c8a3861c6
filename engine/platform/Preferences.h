#pragma once
// The game's preference store, one per runtime (std::logic_error without one). Its file is, in
// this order of precedence:
//   1. the path given to SetStorePath in this runtime (the headless runner and tests use it);
//   2. the environment variable SCREW_PREFERENCES_PATH;
//   3. $XDG_DATA_HOME/screw-puzzle/preferences.db, else ~/.local/share/screw-puzzle/preferences.db.
// The store opens on first use, creating its folder. A store that cannot be opened (corrupt,
// unreadable) is reported with one error line naming the file, and preferences are then kept in
// memory for the rest of the run; the file is left untouched. Later failures throw
// PreferenceStoreError (engine callbacks log them through their guard).

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class Preferences {
public:
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }

    /// The open store, opening it on first use.
    static PreferenceStore& Store();
    /// Closes the open store; the next use opens `path`. An empty path restores the default.
    static void SetStorePath(std::filesystem::path path);
    /// The file the store uses (or will use) now.
    static std::filesystem::path StorePath();
    /// The default file, from the environment.
    static std::filesystem::path DefaultStorePath();
};

}  // namespace engine
