/*
 * Wraps SQLite's default VFS so that the process can die at a chosen change with its unsynced
 * writes taken back. install copies the default VFS, puts its own xOpen and xDelete in and
 * registers the copy as default; xOpen then gives SQLite a File whose methods pass to the real
 * file beneath. Writes, truncations, syncs and deletes first count down g_left, and when none is
 * left cut runs. Writes and shrinking truncations save what they replace in unsynced(), by path,
 * until a sync of that file succeeds.
 */
#include "tests/store/PowerCutVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace powercut {
namespace {

// What a write or truncation replaced, to put back if no sync follows.
struct Undo {
    sqlite3_int64 offset;
    std::string before;  // the bytes that were there (fewer than written past the old end)
    sqlite3_int64 sizeBefore;
};

// SQLite holds a pointer to base and the methods cast it back to File, so base must stay the first
// member.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, stored right after this struct
    std::string* path;   // null for files without a name
};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
int g_left = 0;
// Keyed by path, not by open file, so the records outlive xClose: closing a file does not sync it.
std::map<std::string, std::vector<Undo>>& unsynced() {
    static std::map<std::string, std::vector<Undo>> m;
    return m;
}

[[noreturn]] void cut() {
    for (auto& [path, undos] : unsynced()) {
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0) continue;
        // Newest first, since a later write may have saved bytes that an earlier one put there.
        // The size comes after the bytes, to cut off what a write added past the old end.
        for (auto it = undos.rbegin(); it != undos.rend(); ++it) {
            if (!it->before.empty() && ::pwrite(fd, it->before.data(), it->before.size(), it->offset) < 0) break;
            if (::ftruncate(fd, it->sizeBefore) != 0) break;
        }
        ::close(fd);
    }
    // No destructors or exit handlers run, so SQLite gets no chance to tidy up its files.
    _exit(kCutExit);
}

// Every change to a file passes here first: the one after the allowed number cuts the power.
void countChange() {
    // With 3 allowed, the third change brings the count to 0 and the fourth cuts before it is
    // carried out.
    if (g_left == 0) cut();
    --g_left;
}

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

void remember(File* f, sqlite3_int64 offset, sqlite3_int64 length) {
    if (!f->path) return;
    sqlite3_int64 size = 0;
    f->real->pMethods->xFileSize(f->real, &size);
    Undo u{offset, {}, size};
    // In a file of 100 bytes, 50 bytes written at 80 replace 20; written at 120 they replace none,
    // as the negative -20 is raised to 0.
    const sqlite3_int64 existing = std::max<sqlite3_int64>(0, std::min(length, size - offset));
    u.before.resize(static_cast<size_t>(existing));
    if (existing > 0) f->real->pMethods->xRead(f->real, u.before.data(), static_cast<int>(existing), offset);
    unsynced()[*f->path].push_back(std::move(u));
}

int xClose(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods->xClose(file->real);
    delete file->path;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    countChange();
    remember(reinterpret_cast<File*>(f), off, n);
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    countChange();
    sqlite3_int64 now = 0;
    real(f)->pMethods->xFileSize(real(f), &now);
    if (size < now) remember(reinterpret_cast<File*>(f), size, now - size);
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    countChange();
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    File* file = reinterpret_cast<File*>(f);
    // A failed sync keeps the records, as nothing is known to have reached the disk.
    if (rc == SQLITE_OK && file->path) unsynced().erase(*file->path);
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int xUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// No memory-mapped reads: every read goes through xRead.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,           xClose,      xRead,       xWrite,   xTruncate,  xSync,
    xFileSize,   xLock,       xUnlock,     xCheckReservedLock,   xFileControl,
    xSectorSize, xDeviceCharacteristics,   xShmMap,  xShmLock,   xShmBarrier,
    xShmUnmap,   xFetch,      xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open unless pMethods is null, so it is set only once the
    // real open has succeeded.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->path = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (name) file->path = new std::string(name);
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    countChange();
    // A new file of the same name must not get the deleted one's bytes back.
    unsynced().erase(name);
    return g_real->xDelete(g_real, name, syncDir);
}

}  // namespace

void install(int operations) {
    // Must come before the registration, after which the default would be this VFS itself.
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "powercut";
    // SQLite allocates this many bytes per open file: File, then the real VFS's own struct right
    // behind it.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.pNext = nullptr;
    g_left = operations;
    sqlite3_vfs_register(&g_vfs, 1);
}

}  // namespace powercut
