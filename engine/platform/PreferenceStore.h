#pragma once
// Key-value preferences that persist across runs, kept in one SQLite file. Each value keeps its
// type: reading a key with another type's getter gives the default. A write is durable when the
// call returns (it survives the process being killed right after). No explicit save exists.
// Every failure (a corrupt or unreadable file, an I/O error) throws PreferenceStoreError naming
// the file; the store never takes the process down.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStoreError : public std::runtime_error {
public:
    explicit PreferenceStoreError(const std::string& what) : std::runtime_error(what) {}
};

class PreferenceStore {
public:
    /// Opens the store at `path`, creating the file (not its folder) when missing.
    explicit PreferenceStore(const std::filesystem::path& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Whether a value of any type is stored under `key`.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

private:
    struct Connection;
    std::filesystem::path _path;
    std::unique_ptr<Connection> _db;
};

}  // namespace engine
