#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <functional>

namespace engine {

// Owns the handle apart from the store, so it is closed even when the store's constructor throws.
// SQLite can hand back a handle from a failed open, and closing a null one does nothing.
struct PreferenceStore::Connection {
    sqlite3* Db = nullptr;
    ~Connection() { sqlite3_close_v2(Db); }
};

namespace {

// Values keep SQLite's own storage class (no column affinity): INTEGER, REAL or TEXT.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value)";
// Overwriting replaces the type along with the value: a string set over an integer leaves a TEXT
// row, and GetInt then gives its default.
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT value FROM preferences WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";

// One prepared statement, finalized on destruction. The path is held by reference and the action
// by pointer, so both must outlive the object.
class Statement {
public:
    /// `action` names what the statement is for in error messages ("open", "read", ...).
    Statement(sqlite3* db, const char* sql, const std::filesystem::path& path, const char* action)
        : _db(db), _path(path), _action(action) {
        // If this throws, the destructor does not run, but SQLite leaves the statement null when
        // preparing fails, so nothing leaks.
        Check(sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr));
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void BindKey(std::string_view key) {
        // The key is parameter 1 in all three statements. Its length is passed because a
        // string_view need not end in a zero byte, and SQLITE_TRANSIENT makes SQLite take its own
        // copy.
        Check(sqlite3_bind_text(_stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT));
    }
    sqlite3_stmt* Get() { return _stmt; }
    /// True while rows come; false when done.
    bool Step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        Fail();
    }
    void Check(int rc) const {
        if (rc != SQLITE_OK)
            Fail();
    }
    [[noreturn]] void Fail() const {
        // sqlite3_errmsg describes the latest failure on the connection, so the message is built
        // before any other call on it.
        throw PreferenceStoreError("Preference store '" + _path.string() + "': cannot " + _action + ": " +
                                   sqlite3_errmsg(_db));
    }

private:
    sqlite3* _db;
    const std::filesystem::path& _path;
    const char* _action;
    sqlite3_stmt* _stmt = nullptr;
};

void Exec(sqlite3* db, const char* sql, const std::filesystem::path& path) {
    Statement statement(db, sql, path, "open");
    while (statement.Step()) {
    }
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& path)
    : _path(path), _db(std::make_unique<Connection>()) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &_db->Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it; the text then comes from the
        // result code alone.
        const std::string reason = _db->Db != nullptr ? sqlite3_errmsg(_db->Db) : sqlite3_errstr(rc);
        throw PreferenceStoreError("Preference store '" + path.string() + "': cannot open: " + reason);
    }
    // Lets a statement wait up to 2000 ms for another connection's lock before failing; set first
    // so that it covers the setup below.
    sqlite3_busy_timeout(_db->Db, 2000);
    // The journal mode sticks to the file; synchronous is per connection, so it is set on every open.
    // A file that is not a database fails here, before anything is written to it.
    Exec(_db->Db, "PRAGMA journal_mode=WAL", path);
    // With WAL, FULL syncs the log at each commit, which the promise of durable writes rests on;
    // NORMAL would put that off until a checkpoint.
    Exec(_db->Db, "PRAGMA synchronous=FULL", path);
    Exec(_db->Db, kSchema, path);
}

// Defined here because destroying the unique_ptr needs the complete Connection type.
PreferenceStore::~PreferenceStore() = default;

namespace {

// `bind` fills parameter 2 and returns SQLite's result code for checking. The single step then
// runs the write, which commits by itself as no transaction is open.
template <class Bind>
void Upsert(sqlite3* db, const std::filesystem::path& path, std::string_view key, Bind bind) {
    Statement statement(db, kUpsert, path, "write");
    statement.BindKey(key);
    statement.Check(bind(statement.Get()));
    statement.Step();
}

// Runs `read` on the stored value of `key` when one exists.
bool Select(sqlite3* db, const std::filesystem::path& path, std::string_view key,
            const std::function<void(sqlite3_stmt*)>& read) {
    Statement statement(db, kSelect, path, "read");
    statement.BindKey(key);
    if (!statement.Step())
        return false;
    // Column pointers die with the statement, so `read` must copy out whatever it keeps.
    read(statement.Get());
    return true;
}

}  // namespace

void PreferenceStore::SetInt(std::string_view key, int value) {
    Upsert(_db->Db, _path, key, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Upsert(_db->Db, _path, key, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Upsert(_db->Db, _path, key, [value](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    Select(_db->Db, _path, key, [&](sqlite3_stmt* s) {
        // The type is checked first because SQLite would otherwise convert: the text "12" would
        // read as 12.
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER)
            return;
        // Read at 64 bits so that an out-of-range number, say 3000000000, gives the default
        // instead of being cut down to an int.
        const sqlite3_int64 value = sqlite3_column_int64(s, 0);
        if (value >= INT_MIN && value <= INT_MAX)
            result = static_cast<int>(value);
    });
    return result;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    Select(_db->Db, _path, key, [&](sqlite3_stmt* s) {
        // A value stored by SetInt is INTEGER and gives the default here, even though it would
        // convert exactly.
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT)
            result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    Select(_db->Db, _path, key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT)
            return;
        // The text is fetched before its byte count, so the count refers to the same UTF-8 form;
        // using it keeps embedded zero bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Select(_db->Db, _path, key, [](sqlite3_stmt*) {});
}

// Deleting an absent key matches no row and still finishes normally, so it is not an error.
void PreferenceStore::DeleteKey(std::string_view key) {
    Statement statement(_db->Db, kDelete, _path, "delete");
    statement.BindKey(key);
    statement.Step();
}

}  // namespace engine
