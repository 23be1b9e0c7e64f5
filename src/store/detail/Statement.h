#pragma once
// A prepared SQLite statement owned for the life of its database connection,
// so that the hot paths never prepare SQL again.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace store_detail {

class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Returns an SQLite result code.
  int Prepare(sqlite3* db, const char* sql);
  void Finalize();
  bool IsPrepared() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }

  // Resets the statement and drops its bindings when a use ends, so that no
  // statement holds a read lock or a pointer into a caller's buffer.
  class Use {
   public:
    explicit Use(Statement& statement) : stmt_(statement.stmt_) {}
    ~Use() {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    // The bytes must stay valid until the statement has been stepped.
    void BindText(int index, std::string_view text) {
      sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    void BindBlob(int index, const void* data, std::size_t size) {
      sqlite3_bind_blob64(stmt_, index, data != nullptr ? data : "", size, SQLITE_STATIC);
    }
    void BindBlobCopy(int index, const void* data, std::size_t size) {
      sqlite3_bind_blob64(stmt_, index, data != nullptr ? data : "", size, SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(stmt_); }

    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    // Valid until the next Step or the end of this use.
    std::string_view Text(int column) const {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
      return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                  : std::string_view();
    }
    // Valid until the next Step or the end of this use.
    const void* Blob(int column) const { return sqlite3_column_blob(stmt_, column); }
    std::size_t Bytes(int column) const {
      return static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    }

   private:
    sqlite3_stmt* stmt_;
  };

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace store_detail
