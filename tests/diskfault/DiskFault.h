#pragma once
// A disk that misbehaves under one folder: full (every write and growth fails with ENOSPC),
// a read-only folder (nothing new may be created or removed there), a read-only mount
// (nothing may be opened for writing) or no access at all (nothing may be opened). Built as a shared library
// that takes the place of the C library's file calls, so SQLite meets the same errors a phone would give it.
// Set from a test with diskFault(), or for a whole process with DISKFAULT_DIR and
// DISKFAULT_MODE (full, readonly-folder, readonly-mount, no-access) when the library is preloaded.
#include <string>

enum class DiskFault { None, Full, ReadOnlyFolder, ReadOnlyMount, NoAccess };

extern "C" void diskFaultSet(const char* dir, int fault);

inline void diskFault(const std::string& dir, DiskFault fault) {
    diskFaultSet(dir.c_str(), static_cast<int>(fault));
}
