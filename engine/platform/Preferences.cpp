/*
 * Chooses the preference file and opens it once per runtime, on first use. Store asks StorePath
 * for the file, which puts the runtime's override ahead of the environment, and passes it to Open.
 * The result is kept, so later changes to the environment do not move a store that is already
 * open; SetStorePath closes it and makes the next use choose again.
 */
#include "engine/platform/Preferences.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The open store and its path belong to a runtime: a test's runtime never sees another's store.
struct PreferencesState final : RuntimeService {
    // Empty means no override.
    std::filesystem::path overridePath;
    std::unique_ptr<PreferenceStore> store;
};

PreferencesState& State() {
    return Runtime::Current().Service<PreferencesState>();
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path) {
    try {
        std::error_code ignored;  // a folder that cannot be made is reported by the open below
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ignored);
        return std::make_unique<PreferenceStore>(path);
    } catch (const PreferenceStoreError& e) {
        Log::Error(std::string(e.what()) + "; preferences are kept in memory for this run");
        // SQLite keeps this database in memory and drops it on closing. Store holds on to it, so
        // the file is not tried again until SetStorePath is called.
        return std::make_unique<PreferenceStore>(":memory:");
    }
}

}  // namespace

std::filesystem::path Preferences::DefaultStorePath() {
    // A variable set to an empty string counts as unset.
    if (auto fromEnv = FromEnvironment("SCREW_PREFERENCES_PATH"); !fromEnv.empty())
        return fromEnv;
    std::filesystem::path dataHome = FromEnvironment("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (dataHome.empty() || dataHome.is_relative()) {
        const std::filesystem::path home = FromEnvironment("HOME");
        // With HOME=/home/u the file is /home/u/.local/share/screw-puzzle/preferences.db; without
        // HOME the working directory takes its place.
        dataHome = (home.empty() ? std::filesystem::current_path() : home) / ".local" / "share";
    }
    return dataHome / "screw-puzzle" / "preferences.db";
}

std::filesystem::path Preferences::StorePath() {
    const PreferencesState& state = State();
    return state.overridePath.empty() ? DefaultStorePath() : state.overridePath;
}

void Preferences::SetStorePath(std::filesystem::path path) {
    PreferencesState& state = State();
    state.store.reset();
    state.overridePath = std::move(path);
}

PreferenceStore& Preferences::Store() {
    PreferencesState& state = State();
    if (!state.store)
        state.store = Open(StorePath());
    return *state.store;
}

}  // namespace engine
