#pragma once
// A backup copy of a data file of about 50 MB while another process (another
// copy of the program, as a shop has at its tills) saves small transactions
// in a loop: the copy's time beside the longest one of the writer's
// transactions took while the copy ran. The routine is the program's stepped
// copy; the baseline is the same engine copy taken inside one read
// transaction, as the copy was made before.
#include "tools/bench/BenchCases.h"

namespace jxc::bench {

// Appends the case "BackupCopy" when plan.only asks for it (or is empty). The
// data file is made once beside plan.dataFile (name + "-backup.dat") and kept.
void appendBackupBenchmark(const BenchPlan& plan, std::vector<ResultRow>& rows);

// The writer process: `jxcbench --backup-writer FILE` saves until its input
// ends, then prints the start and length of every transaction.
inline constexpr const char* kBackupWriterOption = "--backup-writer";
int runBackupWriter(const QString& dataFile);

}  // namespace jxc::bench
