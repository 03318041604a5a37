/*
 * Stands in front of the C library's file calls and refuses those that the chosen fault forbids
 * under one folder. Each replaced call asks openError, growError or pathChangeError for an error
 * number; a nonzero one is reported in that call's own way without touching the disk, and zero
 * hands the call to the real function found through real(). The shared state is one fault and one
 * resolved folder, set together by diskFaultSet from a test or, at load time, from the
 * environment. With no fault set, calls pass through unchanged.
 */
#include "DiskFault.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Holds a DiskFault as an int, starting at None. It is atomic because file calls may come from
// several threads, and it is initialised at compile time, so calls made before constructors run
// find it ready.
std::atomic<int> g_fault{0};
// The resolved folder, guarded by g_mutex; while it is empty, no path counts as under it. realpath
// needs room for PATH_MAX bytes, which is 4096 on Linux.
char g_dir[4096];
std::mutex g_mutex;

DiskFault fault() {
    return static_cast<DiskFault>(g_fault.load(std::memory_order_acquire));
}

// Taken from the environment when the library is preloaded into a whole program.
__attribute__((constructor)) void fromEnvironment() {
    const char* dir = std::getenv("DISKFAULT_DIR");
    const char* mode = std::getenv("DISKFAULT_MODE");
    if (!dir || !mode) return;
    const std::string_view m = mode;
    // An unknown mode sets no fault.
    const DiskFault f = m == "full"              ? DiskFault::Full
                        : m == "readonly-folder" ? DiskFault::ReadOnlyFolder
                        : m == "readonly-mount"  ? DiskFault::ReadOnlyMount
                        : m == "no-access"       ? DiskFault::NoAccess
                                                 : DiskFault::None;
    diskFaultSet(dir, static_cast<int>(f));
}

// Tells whether `path`, with links resolved, is the folder or lies inside it. The character after
// the prefix must be a slash or the end: for /tmp/a, the path /tmp/a/b matches and /tmp/ab does
// not.
bool under(const char* path) {
    if (!path) return false;
    char full[4096];
    // Paths of files that do not exist yet resolve through their folder.
    if (!realpath(path, full)) {
        // The folder of /d/x is /d, that of /x is / (hence the length of 1), and a bare name
        // belongs to the current directory. If the folder is missing too, the path is not under
        // the fault.
        const char* slash = std::strrchr(path, '/');
        std::string folder = slash ? std::string(path, slash == path ? 1 : size_t(slash - path)) : ".";
        if (!realpath(folder.c_str(), full)) return false;
    }
    std::lock_guard lock(g_mutex);
    const size_t n = std::strlen(g_dir);
    return n > 0 && std::strncmp(full, g_dir, n) == 0 && (full[n] == '/' || full[n] == '\0');
}

// Finds the file's path through its link in /proc, since write calls carry only a descriptor.
// readlink adds no terminator, so one byte is kept back for it.
bool fdUnder(int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return under(target);
}

// The error an open of `path` with `flags` meets, or 0.
int openError(const char* path, int flags) {
    const DiskFault f = fault();
    if (f == DiskFault::None || !under(path)) return 0;
    // Creating or truncating counts as writing even when the access mode is read-only.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    struct stat st;
    // Has to be asked before the real open, which may create the file.
    const bool exists = ::stat(path, &st) == 0;
    switch (f) {
    case DiskFault::ReadOnlyMount:
        return writing ? EROFS : 0;
    case DiskFault::NoAccess:
        return EACCES;
    case DiskFault::ReadOnlyFolder:
        // An existing save.db still opens for writing, while a new save.db-wal beside it is
        // refused.
        return (flags & O_CREAT) && !exists ? EACCES : 0;
    case DiskFault::Full:
        // An empty file still fits; its first byte does not.
        return 0;
    case DiskFault::None:
        break;
    }
    return 0;
}

// A full disk still lets a file's own bytes be written over; it refuses any growth.
int growError(int fd, off64_t end) {
    // `end` is the offset just past the last byte. In a file of 100 bytes, 50 bytes written at 40
    // end at 90 and pass; written at 80 they end at 130 and get ENOSPC. A file whose size cannot
    // be read is refused as well.
    if (fault() != DiskFault::Full || !fdUnder(fd)) return 0;
    struct stat st;
    return fstat(fd, &st) == 0 && end <= st.st_size ? 0 : ENOSPC;
}

// Covers renaming and removing, which change the folder and not the file's bytes. A full disk
// allows both, as neither is counted as growth here.
int pathChangeError(const char* path) {
    const DiskFault f = fault();
    if (f == DiskFault::None || f == DiskFault::Full || !under(path)) return 0;
    return f == DiskFault::ReadOnlyMount ? EROFS : EACCES;
}

// RTLD_NEXT skips this library and finds the definition behind it; calling the plain name would
// come straight back here. The cast is unchecked, so F must match the real signature.
template <class F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Without these flags there is no third argument to read, and the 0 passed on is ignored by the
// real call.
mode_t modeOf(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(ap, int)) : 0;
}

} // namespace

extern "C" {

// A null or empty `dir` leaves no folder to match. One that does not resolve is kept as written.
// The fault is stored after the folder, so a thread that sees the new fault also finds the new
// folder.
void diskFaultSet(const char* dir, int f) {
    {
        std::lock_guard lock(g_mutex);
        g_dir[0] = '\0';
        if (dir && !realpath(dir, g_dir)) std::snprintf(g_dir, sizeof g_dir, "%s", dir);
    }
    g_fault.store(f, std::memory_order_release);
}

// The macro argument is both the function defined and the name looked up. The static pointer is
// resolved on the first call that is let through, then kept.
#define DISKFAULT_OPEN(name)                                                                                 \
    int name(const char* path, int flags, ...) {                                                             \
        va_list ap;                                                                                          \
        va_start(ap, flags);                                                                                 \
        const mode_t mode = modeOf(flags, ap);                                                               \
        va_end(ap);                                                                                          \
        if (int e = openError(path, flags)) {                                                                \
            errno = e;                                                                                       \
            return -1;                                                                                       \
        }                                                                                                    \
        static auto f = real<int (*)(const char*, int, ...)>(#name);                                         \
        return f(path, flags, mode);                                                                         \
    }
// Both names are needed, because code built with 64-bit file offsets calls open64.
DISKFAULT_OPEN(open)
DISKFAULT_OPEN(open64)

#define DISKFAULT_OPENAT(name)                                                                               \
    int name(int dirfd, const char* path, int flags, ...) {                                                  \
        va_list ap;                                                                                          \
        va_start(ap, flags);                                                                                 \
        const mode_t mode = modeOf(flags, ap);                                                               \
        va_end(ap);                                                                                          \
        /* Relative paths of openat are not checked: nothing here opens that way. */                         \
        if (int e = path[0] == '/' ? openError(path, flags) : 0) {                                           \
            errno = e;                                                                                       \
            return -1;                                                                                       \
        }                                                                                                    \
        static auto f = real<int (*)(int, const char*, int, ...)>(#name);                                    \
        return f(dirfd, path, flags, mode);                                                                  \
    }
DISKFAULT_OPENAT(openat)
DISKFAULT_OPENAT(openat64)

ssize_t write(int fd, const void* buf, size_t n) {
    // write carries no offset, so the end is worked out from the current position: 4096 bytes at
    // position 4096 end at 8192. Writing zero bytes grows nothing and is passed on.
    if (int e = n ? growError(fd, lseek64(fd, 0, SEEK_CUR) + off64_t(n)) : 0) {
        errno = e;
        return -1;
    }
    static auto f = real<ssize_t (*)(int, const void*, size_t)>("write");
    return f(fd, buf, n);
}

// The offset comes with the call, so the descriptor's current position plays no part.
#define DISKFAULT_PWRITE(name, off)                                                                          \
    ssize_t name(int fd, const void* buf, size_t n, off o) {                                                 \
        if (int e = n ? growError(fd, off64_t(o) + off64_t(n)) : 0) {                                        \
            errno = e;                                                                                       \
            return -1;                                                                                       \
        }                                                                                                    \
        static auto f = real<ssize_t (*)(int, const void*, size_t, off)>(#name);                             \
        return f(fd, buf, n, o);                                                                             \
    }
DISKFAULT_PWRITE(pwrite, off_t)
DISKFAULT_PWRITE(pwrite64, off64_t)

// Growing a file takes room; shrinking it does not.
#define DISKFAULT_TRUNCATE(name, off)                                                                        \
    int name(int fd, off length) {                                                                           \
        if (int e = growError(fd, off64_t(length))) {                                                        \
            errno = e;                                                                                       \
            return -1;                                                                                       \
        }                                                                                                    \
        static auto f = real<int (*)(int, off)>(#name);                                                      \
        return f(fd, length);                                                                                \
    }
DISKFAULT_TRUNCATE(ftruncate, off_t)
DISKFAULT_TRUNCATE(ftruncate64, off64_t)

#define DISKFAULT_FALLOCATE(name, off)                                                                       \
    int name(int fd, off o, off n) {                                                                         \
        if (int e = growError(fd, off64_t(o) + off64_t(n))) return e;                                        \
        static auto f = real<int (*)(int, off, off)>(#name);                                                 \
        return f(fd, o, n);                                                                                  \
    }
DISKFAULT_FALLOCATE(posix_fallocate, off_t)
DISKFAULT_FALLOCATE(posix_fallocate64, off64_t)

int rename(const char* from, const char* to) {
    // A fault at either end refuses the move, since it would change the folder whether the file
    // leaves or enters it. The error for `from` wins.
    if (int e = pathChangeError(from) ? pathChangeError(from) : pathChangeError(to); e != 0) {
        errno = e;
        return -1;
    }
    static auto f = real<int (*)(const char*, const char*)>("rename");
    return f(from, to);
}

// A missing file under the folder gets the fault's error instead of ENOENT, because the check
// comes before the real call.
int unlink(const char* path) {
    if (int e = pathChangeError(path)) {
        errno = e;
        return -1;
    }
    static auto f = real<int (*)(const char*)>("unlink");
    return f(path);
}

} // extern "C"
