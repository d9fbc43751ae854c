#pragma once
// Every file the game writes (screenshots, the download cache, the saved configuration) is written whole or
// not at all, and never through something that is not a file: the bytes go to a temporary file beside the
// target, reach the disk, and the temporary is renamed over the target. A reader sees the old file or the
// new one, never a part; a failure (a full disk, a kill) leaves the old file as it was.
#include <string>
#include <string_view>

namespace rf::atomicfile {

/// Temporary files begin with this, then the writer's process id: ".partial-1234-0.shot.png". A leftover
/// of a process that is gone may be removed by whoever owns the folder.
constexpr std::string_view kTemporaryPrefix = ".partial-";

/// Writes `bytes` to `path` through a temporary beside it. A target that exists and is not a regular file
/// (a device, a folder, a pipe, a link to nothing) is refused and left alone; a link to a regular file
/// keeps the link and replaces the file it names. On failure only the temporary is removed and `why` says
/// what went wrong ("no space left on device", "a character device, not a regular file").
bool Write(const std::string& path, std::string_view bytes, std::string& why);

/// The process id in a temporary's file name, or 0 when `fileName` is not one.
long TemporaryOwner(std::string_view fileName);

}  // namespace rf::atomicfile
