#pragma once
// Whole-file copies for backup, restore and compaction. Every copy goes
// through a temporary file beside its target, in chunks, with a progress
// window that can cancel; the temporary file takes the target's place only
// when it is complete and has passed its check. A failed or cancelled copy
// removes the temporary file and leaves the target as it was.
#include "shell/Leftovers.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace jxc {

class Database;

// Run-time error number of a file that can't be created, read or replaced.
inline constexpr int kFileAccessError = 75;

// Receives the progress of one copy; advance() returns false once the
// operator has cancelled.
class CopyProgress {
public:
    virtual ~CopyProgress() = default;
    virtual bool advance(qint64 done, qint64 total) = 0;
};

// The progress of one copy: a modal progress window owned by `owner` with the
// label and a 取消 button, or what a test installed.
std::unique_ptr<CopyProgress> makeCopyProgress(QWidget* owner, const QString& label);
using CopyProgressFactory = std::function<std::unique_ptr<CopyProgress>(QWidget* owner, const QString& label)>;
// Tests replace the progress window; an empty factory puts it back.
void setCopyProgressFactory(CopyProgressFactory factory);

enum class CopyStatus { Copied, Cancelled, Failed };

struct CopyResult {
    CopyStatus status = CopyStatus::Failed;
    QString error;  // Failed: what went wrong
    bool copied() const { return status == CopyStatus::Copied; }
};

// Runs on the complete temporary copy before it replaces the target; throws
// to refuse the copy.
using CopyCheck = std::function<void(const QString& copyPath)>;

// A new, empty file beside `target` (a hidden name in the target's folder,
// held against the cleaning of leftovers while the object lives), removed
// when the object ends unless it replaced the target. The leftovers of
// earlier copies to the same target that no running copy holds go first.
class TempBeside {
public:
    explicit TempBeside(const QString& target);  // throws DbError 75 when it can't be created
    ~TempBeside();
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    const QString& path() const { return file_.path; }
    // Moves the file over the target in one step, with the old target's
    // permissions; the old target stays until then. Throws DbError 75.
    void replaceTarget();
    // Gives the file the target's name only while no file has it: false (and
    // nothing changed) when the target exists. Throws DbError 75.
    bool placeAsNew();

private:
    QString target_;
    HeldTempFile file_;
    bool moved_ = false;
};

// Byte copy of a file that nobody writes (a backup file, a compacted copy).
CopyResult copyFile(const QString& source, const QString& target, CopyProgress& progress,
                    const CopyCheck& check = {});

// Consistent copy of an open database (`key` is its key) while other copies
// of the program go on writing it: the engine's page copy in steps of a few
// pages, the read lock let go between two steps so that writers get in; a
// write between two steps starts the copy again from its first page. When
// writers keep changing the file (a few restarts), the stored bytes are
// copied in one read lock instead, which is far shorter than the page copy.
CopyResult copyDatabase(Database& source, const QString& key, const QString& target, CopyProgress& progress,
                        const CopyCheck& check = {});

// Writes every page of `source` over the open database `target` in one write
// transaction of the engine: the target changes only when the whole copy is
// done; a cancel or a failure rolls it back. The target keeps its own key.
CopyResult overwriteDatabase(Database& target, Database& source, CopyProgress& progress);

}  // namespace jxc
