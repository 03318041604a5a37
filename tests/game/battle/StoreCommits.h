#pragma once
// Counts the commits the saved store has logged: each committed transaction ends with one
// write-ahead-log frame whose "database size after commit" field is set.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace battletest {

inline uint32_t bigEndian32(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

inline int storeCommits(const std::string& databaseFile) {
    std::ifstream in(databaseFile + "-wal", std::ios::binary);
    std::vector<unsigned char> wal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kHeader = 32, kFrameHeader = 24;
    if (wal.size() < kHeader) return 0;
    const size_t pageSize = bigEndian32(wal, 8);
    int commits = 0;
    for (size_t at = kHeader; pageSize > 0 && at + kFrameHeader + pageSize <= wal.size();
         at += kFrameHeader + pageSize) {
        // Frames left from before a log reset carry other salts and do not count.
        if (bigEndian32(wal, at + 8) != bigEndian32(wal, 16) ||
            bigEndian32(wal, at + 12) != bigEndian32(wal, 20))
            break;
        if (bigEndian32(wal, at + 4) != 0) ++commits;
    }
    return commits;
}

} // namespace battletest
