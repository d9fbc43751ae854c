#pragma once
// Limits on what the loaders accept from content files. A file beyond one of them is refused with an
// error line naming it and the chain of files that led to it, and the game falls back as it does for any
// broken file. They sit far above anything the game ships, so only damaged or hostile data meets them.
#include <cstddef>
#include <cstdint>

namespace rf::loadlimit {

/// Bytes of one content file (music included); larger files are refused unread.
inline constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
/// Pixels of one picture (width × height), checked from the header before decoding: 4096 × 4096.
inline constexpr std::uint64_t kMaxPicturePixels = 4096ull * 4096ull;
/// Objects from a root to its deepest descendant in one template or scene, placed templates included.
inline constexpr int kMaxObjectDepth = 64;
/// Objects in one template or scene, placed templates included (stops a template placing one that
/// places another ... from multiplying without end).
inline constexpr std::size_t kMaxObjects = 20000;
/// Files loading one another at once: a scene placing a template placing a template ...
inline constexpr std::size_t kMaxLoadChain = 16;

}  // namespace rf::loadlimit
