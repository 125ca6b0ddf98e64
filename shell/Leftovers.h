#pragma once
// The hidden temporary files that copies make beside their targets, and the
// removal of those that a killed copy left behind.
//
// A temporary file is named "." + the target's name + "." + six letters or
// digits; the engine may add its "-journal" beside it. The copy that makes
// one holds a write lock on one byte of it, far beyond any data, for the
// file's whole life. The lock is an open-file-description lock (F_OFD_SETLK)
// on a descriptor of its own:
// - it belongs to that one open file, so the engine opening and closing the
//   same file (closing a descriptor drops every POSIX lock the process holds
//   on the file) never loses it, and the system drops it when the process
//   ends, however it ends;
// - it is a byte-range lock, which network file systems pass on to the
//   server (NFS, SMB), so another computer sharing the folder sees it;
// - its byte lies apart from the bytes the engine locks and from any byte
//   read or written, so it stops no read or write where the file system
//   enforces byte-range locks, and no lock of the engine.
// A file whose byte another descriptor can lock is held by no running copy
// of the program: it is a leftover and may go. Where the file system can't
// lock at all, nothing is removed.
#include <QString>

namespace jxc {

// A temporary file beside a target and the descriptor that holds its lock.
struct HeldTempFile {
    QString path;
    int lockFd = -1;
};
// Creates and locks a new, empty temporary file beside `target`. Throws
// DbError 75 when it can't be created, saying why (folderWriteProblem).
HeldTempFile createHeldTempBeside(const QString& target);
// Lets the lock go: once the file is gone, or renamed over its target.
void releaseHeldTemp(HeldTempFile& file);

// Takes the lock that marks the open file `fd` as held by a running copy,
// without waiting; false when another open file holds it (or nothing can be
// locked there). Only system calls: safe in a child process just forked.
bool lockAsHeld(int fd);

// Removes the leftovers of earlier copies to `target` (the temporary files of
// its name in its folder, with their journals) that no running copy holds.
// Returns how many files went.
int removeLeftoversOf(const QString& target);

// Removes the copies of `source` that killed copies of earlier versions left
// under the name of `target`, a point and six letters or digits (where the
// file system had no unnamed temporary files): a file of that name whose
// bytes are the beginning of `source`'s holds nothing else. Other files of
// such a name stay. Returns how many files went.
int removeUnfinishedCopiesOf(const QString& target, const QString& source);

// At start, once sDataPath has opened (the engine has rolled back whatever a
// killed write left in it, so it is whole): the leftovers beside the data
// file (a restore, a first start) and those of the dated copies of any day in
// the maintenance folder (backups, and compactions with the compacted copy a
// run killed during its copy back left).
int removeStartLeftovers();

}  // namespace jxc
