#include "platform/ResultReader.h"

#include <algorithm>

namespace jxc {

namespace {

// Past this many rows ahead of the cursor a block is reached by opening the
// statement again at it, rather than by stepping through the rows between.
constexpr int kSkipByStepping = 10 * ResultReader::kBlockRows;

QString withoutTrailingSemicolons(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';'))) sql = sql.chopped(1).trimmed();
    return sql;
}

}  // namespace

ResultReader::ResultReader(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params)
    : db_(std::move(db)), sql_(sql), params_(params) {
    openAt(0);
    for (int i = 0; i < cursor_->columnCount(); ++i)
        fields_.push_back({cursor_->columnName(i), fieldTypeFromDecl(cursor_->columnDeclType(i))});
    readerId_ = db_->addReader([this] { release(); });
    try {
        block(0);
    } catch (...) {
        db_->removeReader(readerId_);
        throw;
    }
}

ResultReader::~ResultReader() {
    cursor_.reset();
    if (db_) db_->removeReader(readerId_);
}

void ResultReader::release() { cursor_.reset(); }

// Opens the statement so that its next step gives `row`: at row 0 the
// statement as it is; further on the statement wrapped with an OFFSET, which
// the engine skips without building the rows. A statement that can't be
// wrapped is opened as it is and stepped to the row.
void ResultReader::openAt(int row) {
    cursor_.reset();
    if (row > 0) {
        try {
            cursor_.emplace(db_->prepare(QStringLiteral("SELECT * FROM (\n%1\n) LIMIT -1 OFFSET %2")
                                             .arg(withoutTrailingSemicolons(sql_))
                                             .arg(row)));
            cursor_->bindAll(params_);
            cursorRow_ = row;
            return;
        } catch (const DbError&) {
            cursor_.reset();
        }
    }
    cursor_.emplace(db_->prepare(sql_));
    cursor_->bindAll(params_);
    cursorRow_ = 0;
}

void ResultReader::keep(int b, std::vector<QVariantList> rows) {
    blocks_[b] = std::move(rows);
    used_.erase(std::remove(used_.begin(), used_.end(), b), used_.end());
    used_.push_back(b);
    while (int(used_.size()) > kKeptBlocks) {
        blocks_.erase(used_.front());
        used_.pop_front();
    }
}

const std::vector<QVariantList>* ResultReader::block(int b) {
    if (auto it = blocks_.find(b); it != blocks_.end()) {
        if (used_.back() != b) {
            used_.erase(std::remove(used_.begin(), used_.end(), b), used_.end());
            used_.push_back(b);
        }
        return &it->second;
    }
    const int first = b * kBlockRows;
    if (complete_ && first >= known_) return nullptr;
    const bool jumped = !cursor_ || cursorRow_ > first || first - cursorRow_ > kSkipByStepping;
    if (jumped) openAt(first);
    const int columns = int(fields_.size());
    std::vector<QVariantList> rows;
    bool atEnd = false;
    try {
        while (cursorRow_ < first && !atEnd) {
            if (cursor_->next()) ++cursorRow_;
            else atEnd = true;
        }
        while (!atEnd && int(rows.size()) < kBlockRows) {
            if (!cursor_->next()) {
                atEnd = true;
                break;
            }
            QVariantList values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i) values << cursor_->value(i);
            rows.push_back(std::move(values));
            ++cursorRow_;
        }
    } catch (...) {
        // The result ends where the failure struck; it is reported once.
        release();
        complete_ = true;
        known_ = std::max(known_, first + int(rows.size()));
        if (!rows.empty()) keep(b, std::move(rows));
        throw;
    }
    if (atEnd) {
        release();  // nothing more to read: the lock goes at once
        complete_ = true;
        if (rows.empty() && jumped && cursorRow_ == first && first > known_) {
            // Opened past the end: only a count tells where the end is.
            known_ = db_->scalar(QStringLiteral("SELECT count(*) FROM (\n%1\n)").arg(withoutTrailingSemicolons(sql_)),
                                 params_).toInt();
        } else {
            known_ = cursorRow_;
        }
    } else {
        known_ = std::max(known_, cursorRow_);
        db_->releaseReadersSoon();
    }
    if (rows.empty()) return nullptr;
    keep(b, std::move(rows));
    return &blocks_[b];
}

const QVariantList* ResultReader::row(int i) {
    if (i < 0) return nullptr;
    const std::vector<QVariantList>* rows = block(i / kBlockRows);
    const size_t r = size_t(i % kBlockRows);
    return rows && r < rows->size() ? &(*rows)[r] : nullptr;
}

int ResultReader::readToEnd() {
    if (complete_) return known_;
    // The engine counts the rows far faster than they can be built; then
    // the last block is read.
    int total = -1;
    try {
        total = db_->scalar(QStringLiteral("SELECT count(*) FROM (\n%1\n)").arg(withoutTrailingSemicolons(sql_)),
                            params_).toInt();
    } catch (const DbError&) {
    }
    if (total > known_) {
        const int last = (total - 1) / kBlockRows;
        if (!blocks_.count(last)) block(last);
    }
    while (!complete_) block(known_ / kBlockRows);
    return known_;
}

}  // namespace jxc
