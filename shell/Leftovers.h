#pragma once
// The hidden temporary files that copies make beside their targets, and the
// removal of those that a killed copy left behind.
//
// A temporary file is named "." + the target's name + "." + six letters or
// digits; the engine may add its "-journal" beside it. The copy that makes
// one holds an exclusive flock() on it, on a descriptor of its own, for the
// file's whole life. flock() locks belong to that one open file: they are
// independent of the engine's POSIX (fcntl) locks, so the engine opening and
// closing the same file (which drops every fcntl lock the process holds on
// it) never loses this one, and the system drops it when the process ends,
// however it ends. A file whose lock another descriptor can take is held by
// no running copy of the program, here or on another computer that shares
// the folder (where the file system passes flock() on, as NFS does); it is a
// leftover and may go.
#include <QString>

namespace jxc {

// A temporary file beside a target and the descriptor that holds its lock.
struct HeldTempFile {
    QString path;
    int lockFd = -1;
};
// Creates and locks a new, empty temporary file beside `target`. Throws
// DbError 75 when it can't be created.
HeldTempFile createHeldTempBeside(const QString& target);
// Lets the lock go: once the file is gone, or renamed over its target.
void releaseHeldTemp(HeldTempFile& file);

// Removes the leftovers of earlier copies to `target` (the temporary files of
// its name in its folder, with their journals) that no running copy holds.
// Returns how many files went.
int removeLeftoversOf(const QString& target);

// At start: the leftovers beside the data file sDataPath (a restore) and
// those of the dated copies of any day in the maintenance folder (backups and
// compactions).
int removeStartLeftovers();

}  // namespace jxc
