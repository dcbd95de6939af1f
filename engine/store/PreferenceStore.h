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
/// even if the process dies right after; writes made inside a Transaction are kept all
/// together or not at all. A key holds one value of one kind: integer, real
/// or text. A read with another kind than the key's returns the default, as an absent key
/// does. Failures (unopenable file, full disk) are logged; reads then return the default
/// and writes return false, leaving the stored value as it was.
class PreferenceStore {
  public:
    enum class Kind { Integer = 0, Real = 1, Text = 2 };

    /// Groups the writes made while it lives: commit() keeps them all at once; without a
    /// commit (a refused write, a return, a killed process) none of them is kept. A
    /// transaction begun inside another joins it: only the outermost commits, and an inner
    /// one left uncommitted makes the outer one's commit fail.
    class Transaction {
      public:
        explicit Transaction(PreferenceStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// False (logged) when the store could not keep the writes; they are then undone.
        [[nodiscard]] bool commit();

      private:
        PreferenceStore& store_;
        bool began_ = false;
        bool outermost_ = false;
        bool done_ = false;
    };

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
    bool exec(const char* sql, std::string_view what);
    sqlite3_stmt* find(std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
};

}  // namespace engine
