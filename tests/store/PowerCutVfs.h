#pragma once
// A power cut for SQLite: a VFS over the default one that, at a chosen write, truncation or sync,
// undoes every write not yet followed by a sync of its file and ends the process on the spot.
// What is left on disk is what a disk that honours fsync, and nothing more, would keep.

namespace powercut {

/// Exit status of a process that the cut ended.
inline constexpr int kCutExit = 77;

/// Makes the cutting VFS the default for this process (meant for a forked child). The first
/// `operations` writes, truncations and syncs go through; the next one cuts the power.
void install(int operations);

}  // namespace powercut
