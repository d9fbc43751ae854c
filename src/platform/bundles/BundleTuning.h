#pragma once
// Limits a bundle must keep to be opened, and how much the download cache may hold. A bundle comes from the
// network, so every count and size in it is checked before anything is unpacked.
#include <cstddef>
#include <cstdint>

namespace rf::bundle_tuning {

/// Entries (files and folders) in one bundle.
inline constexpr size_t MaxEntries = 4096;
/// Unpacked bytes of one entry.
inline constexpr uint64_t MaxEntryBytes = 32ull * 1024 * 1024;
/// Unpacked bytes of all entries together (the guard against zip bombs).
inline constexpr uint64_t MaxTotalBytes = 128ull * 1024 * 1024;
/// Largest bundle file read from disk.
inline constexpr uint64_t MaxFileBytes = 64ull * 1024 * 1024;
/// Bundles kept in the download cache; the least recently used go first.
inline constexpr size_t CacheMaxEntries = 16;
/// Bytes the download cache may hold.
inline constexpr uint64_t CacheMaxBytes = 256ull * 1024 * 1024;

}  // namespace rf::bundle_tuning
