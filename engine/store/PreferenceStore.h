#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Persistent typed values under case-sensitive keys, in one SQLite file.
///
/// Every write is its own committed transaction (WAL journal), so a value written is kept
/// even if the process dies right after. A key holds one value of one kind: integer, real
/// or text. A read with another kind than the key's returns the default, as an absent key
/// does. Failures (unopenable file, full disk) are logged; reads then return the default
/// and writes return false, leaving the stored value as it was.
class PreferenceStore {
  public:
    enum class Kind { Integer = 0, Real = 1, Text = 2 };

    /// Opens or creates the store at `path` (its folder is created too); ":memory:" keeps
    /// it in memory only.
    explicit PreferenceStore(const std::string& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// False when the file could not be opened; the store then holds nothing.
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }

    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;

    /// The kind the key was written with, or nothing when it is absent.
    std::optional<Kind> kindOf(std::string_view key) const;
    bool hasKey(std::string_view key) const { return kindOf(key).has_value(); }
    bool deleteKey(std::string_view key);
    bool deleteAll();

  private:
    bool write(std::string_view key, Kind kind, const void* value);
    sqlite3_stmt* find(std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
};

}  // namespace engine
