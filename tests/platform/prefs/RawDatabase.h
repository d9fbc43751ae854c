#pragma once
// Direct access to a preference database file, to look behind the store's back or damage it on purpose.
#include <sqlite3.h>

#include <string>

namespace rf::test {

class RawDatabase {
  public:
    explicit RawDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~RawDatabase() { sqlite3_close(db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool ok() const { return db != nullptr; }
    bool Exec(const std::string& sql) {
        return db && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    /// First column of the first row as text; "<error: ...>" when the statement fails.
    std::string Text(const std::string& sql) {
        if (!db) return "<error: not open>";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return "<error: " + Error() + ">";
        std::string out;
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        } else if (rc != SQLITE_DONE) {
            out = "<error: " + Error() + ">";
        }
        sqlite3_finalize(s);
        return out;
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "not open"; }

  private:
    sqlite3* db = nullptr;
};

}  // namespace rf::test
