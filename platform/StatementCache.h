#pragma once
// Prepared statements kept for reuse by one connection. The shared routines
// prepare the same short statements again and again (a goods lookup, one
// stock UPDATE per document line), and preparing one costs a good part of
// running it; a Statement that ends hands its statement back, reset and
// unbound, for the next Statement with the same text. The oldest are
// finalized beyond a fixed number; anything that may change the schema
// empties the cache, so a kept statement never describes columns that no
// longer exist.
#include <QString>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace jxc {

class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    // A kept statement of this text, or nullptr.
    sqlite3_stmt* take(const QString& sql);
    // Keeps a finished statement (reset and unbound here).
    void keep(const QString& sql, sqlite3_stmt* stmt);
    // Finalizes every kept statement (before the connection closes).
    void clear();

    // A statement (or, with script, a script) that may change the schema or undo such a change.
    static bool mayChangeSchema(const QString& sql, bool script);

private:
    static constexpr size_t kSize = 64;
    std::vector<std::pair<QString, sqlite3_stmt*>> kept_;
};

}  // namespace jxc
