/*
 * Lends prepared SQLite statements out by exact SQL text: take removes an entry and passes
 * ownership to the caller, and keep takes it back at the newest end.
 */
#include "platform/StatementCache.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace jxc {

sqlite3_stmt* StatementCache::take(const QString& sql) {
    // Equal texts may be held more than once; the search runs backwards, so the latest one kept
    // goes out first.
    for (size_t i = kept_.size(); i-- > 0;) {
        if (kept_[i].first != sql) continue;
        sqlite3_stmt* stmt = kept_[i].second;
        kept_.erase(kept_.begin() + std::ptrdiff_t(i));
        if (!sqlite3_expired(stmt)) return stmt;
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return nullptr;
}

void StatementCache::keep(const QString& sql, sqlite3_stmt* stmt) {
    // Reset releases the read lock the statement may still hold.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    kept_.emplace_back(sql, stmt);
    // A 65th entry pushes out the front one, which was handed back longest ago.
    if (kept_.size() > kSize) {
        sqlite3_finalize(kept_.front().second);
        kept_.erase(kept_.begin());
    }
}

void StatementCache::clear() {
    for (const auto& k : kept_) sqlite3_finalize(k.second);
    kept_.clear();
}

bool StatementCache::mayChangeSchema(const QString& sql, bool script) {
    static const QRegularExpression anywhere(QStringLiteral(R"(\b(CREATE|ALTER|DROP|ATTACH|DETACH|ROLLBACK)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leading(QStringLiteral(R"(^\s*(CREATE|ALTER|DROP|ATTACH|DETACH)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A script can hold DDL after other statements, so "DELETE FROM a; DROP TABLE b" matches only
    // with script set.
    return (script ? anywhere : leading).match(sql).hasMatch();
}

}  // namespace jxc
