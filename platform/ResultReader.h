#pragma once
// A read-only query result read as it is used. Opening it reads one block of
// rows; asking for a row further on reads forward to it (and no further)
// through a statement kept open between reads, so that learning whether a
// row after a page exists costs one row. Rows are kept in blocks, up to a
// fixed number of blocks (the oldest used go first and are read again when
// asked for), so a result of a million rows costs the memory of a few
// thousand.
//
// An open statement holds a read lock on the data file, which keeps every
// other copy's writes waiting: the statement is let go as soon as the end is
// reached, when the program returns to its event loop (it never sits open
// while the operator looks at a list), before every message box (the
// prompter asks every connection to let its readers go) and by release().
// Reading on after a release opens the statement again at the row it needs.
#include "platform/Database.h"

#include <deque>
#include <map>
#include <optional>

namespace jxc {

class ResultReader {
public:
    static constexpr int kBlockRows = 100;
    static constexpr int kKeptBlocks = 64;

    // Prepares the statement and reads its first block; a statement the
    // engine rejects throws here.
    ResultReader(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params);
    ~ResultReader();
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    // Row i (from 0), reading forward as far as needed; nullptr past the end.
    // A failure while reading is thrown once; the result then ends at the
    // last row read before it.
    const QVariantList* row(int i);
    // Rows read so far; the full count once complete().
    int rowsRead() const { return known_; }
    bool complete() const { return complete_; }
    // Reads to the end (keeping only the last blocks) and gives the count.
    int readToEnd();
    // Lets the statement go; the rows read stay.
    void release();

private:
    const std::vector<QVariantList>* readThrough(int b, int r);
    void openAt(int row);
    std::vector<QVariantList>& keep(int b);
    void touch(int b);
    bool forgetIfEmpty(int b);

    std::shared_ptr<Database> db_;
    QString sql_;
    QVariantList params_;
    std::vector<FieldInfo> fields_;
    std::optional<Statement> cursor_;
    int cursorRow_ = 0;  // the row the cursor's next step gives
    int known_ = 0;      // rows 0 .. known_-1 exist
    bool complete_ = false;
    std::map<int, std::vector<QVariantList>> blocks_;
    std::deque<int> used_;  // block numbers, the most recently used last
    int readerId_ = 0;
};

}  // namespace jxc
