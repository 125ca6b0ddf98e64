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
        readThrough(0, kBlockRows - 1);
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

std::vector<QVariantList>& ResultReader::keep(int b) {
    std::vector<QVariantList>& rows = blocks_[b];
    touch(b);
    while (int(used_.size()) > kKeptBlocks) {
        blocks_.erase(used_.front());
        used_.pop_front();
    }
    return rows;
}

void ResultReader::touch(int b) {
    if (!used_.empty() && used_.back() == b) return;
    used_.erase(std::remove(used_.begin(), used_.end(), b), used_.end());
    used_.push_back(b);
}

// Reads block b on through its row r (or to the end of the result). Rows are
// read as they are asked for, so that a row asked for only to learn whether
// it exists (the one after a page) costs one row, not a block.
const std::vector<QVariantList>* ResultReader::readThrough(int b, int r) {
    std::vector<QVariantList>* rows = nullptr;
    if (auto it = blocks_.find(b); it != blocks_.end()) {
        touch(b);
        rows = &it->second;
        if (r < int(rows->size())) return rows;
    }
    const int start = b * kBlockRows;
    const int first = start + (rows ? int(rows->size()) : 0);  // the first row the block lacks
    if (complete_ && first >= known_) return rows;
    const bool jumped = !cursor_ || cursorRow_ > first || first - cursorRow_ > kSkipByStepping;
    if (jumped) openAt(first);
    if (!rows) rows = &keep(b);
    const int columns = int(fields_.size());
    bool atEnd = false;
    try {
        while (cursorRow_ < first && !atEnd) {
            if (cursor_->next()) ++cursorRow_;
            else atEnd = true;
        }
        while (!atEnd && int(rows->size()) <= r) {
            if (!cursor_->next()) {
                atEnd = true;
                break;
            }
            QVariantList values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i) values << cursor_->value(i);
            rows->push_back(std::move(values));
            ++cursorRow_;
        }
    } catch (...) {
        // The result ends where the failure struck; it is reported once.
        release();
        complete_ = true;
        known_ = std::max(known_, start + int(rows->size()));
        forgetIfEmpty(b);
        throw;
    }
    if (atEnd) {
        release();  // nothing more to read: the lock goes at once
        complete_ = true;
        if (rows->empty() && jumped && cursorRow_ == first && first > known_) {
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
    return forgetIfEmpty(b) ? nullptr : rows;
}

bool ResultReader::forgetIfEmpty(int b) {
    auto it = blocks_.find(b);
    if (it == blocks_.end() || !it->second.empty()) return false;
    blocks_.erase(it);
    used_.erase(std::remove(used_.begin(), used_.end(), b), used_.end());
    return true;
}

const QVariantList* ResultReader::row(int i) {
    if (i < 0) return nullptr;
    const int r = i % kBlockRows;
    const std::vector<QVariantList>* rows = readThrough(i / kBlockRows, r);
    return rows && r < int(rows->size()) ? &(*rows)[size_t(r)] : nullptr;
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
    if (total > known_) row(total - 1);
    while (!complete_) row(known_);
    return known_;
}

}  // namespace jxc
