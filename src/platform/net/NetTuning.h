#pragma once
// Limits of every web request the game makes. Answers from the network are untrusted: each transfer has a
// size cap and time-outs, so a hostile or broken server can neither fill memory nor hang the start-up.
#include <cstddef>

namespace rf::net_tuning {

/// Seconds allowed to open the connection (DNS, TCP and TLS).
inline constexpr long ConnectTimeoutSeconds = 5;
/// A transfer slower than this many bytes per second (curl averages over the last few seconds) ...
inline constexpr long StallBytesPerSecond = 256;
/// ... for this many seconds in a row counts as stalled and ends with an error.
inline constexpr long StallSeconds = 8;
/// No transfer takes longer than this, however it trickles.
inline constexpr long MaxTransferSeconds = 300;
/// Redirects followed (each to https only).
inline constexpr long MaxRedirects = 3;
/// Largest remote configuration accepted, in bytes.
inline constexpr size_t MaxConfigBytes = 256 * 1024;
/// Largest bundle download accepted, in bytes.
inline constexpr size_t MaxBundleBytes = 64u * 1024 * 1024;
/// Transfers running at once; later ones wait their turn.
inline constexpr long MaxParallelTransfers = 4;

}  // namespace rf::net_tuning
