/*
 * Keeps downloaded bundles as files in one folder, named by a hash of the URL plus the version, so
 * the folder itself is the index and no list is held in memory. New bytes must open as a bundle
 * before they are written, and other versions of the URL and surplus bundles are deleted only
 * after that write succeeds. Successful opens refresh the file's modification time, which is the
 * sole record of recent use that pruning sorts by. Bundles set aside move to a subfolder that the
 * folder scans, being non-recursive, do not enter.
 */
#include "platform/bundles/BundleCache.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "platform/bundles/Sha256.h"
#include "platform/os/AtomicFile.h"

namespace rf {

namespace fs = std::filesystem;

namespace {

constexpr const char* Extension = ".bundle";

// The shortest name PathFor can build has 32 key digits, a dash, one version digit and the 7
// characters of the extension, 41 in all, hence the test for more than 40. Texts saved in the same
// folder are normally told apart by this.
bool IsBundleFile(const fs::path& p) {
    std::string n = p.filename().string();
    return n.size() > 40 && n.ends_with(Extension) && n[0] != '.';
}

}  // namespace

BundleCache::BundleCache(std::string f, size_t maxEntries, uint64_t maxBytes)
    : folder(std::move(f)), maxEntries(maxEntries), maxBytes(maxBytes) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) log::Error("bundle cache folder '{}' cannot be made: {}", folder, ec.message());
    // Has to follow the folder's creation, since it scans that folder.
    SweepPartials();
}

// Half of the 64 hex digits gives a fixed-length name that is valid on disk whatever characters
// the URL holds, and 128 bits still make a clash between two URLs very unlikely.
std::string BundleCache::KeyOf(const std::string& url) {
    return Sha256Hex(url).substr(0, 32);
}

std::string BundleCache::PathFor(const std::string& url, int version) const {
    return (fs::path(folder) / (KeyOf(url) + "-" + std::to_string(version) + Extension)).string();
}

bool BundleCache::IsCached(const std::string& url, int version) const {
    std::error_code ec;
    return fs::is_regular_file(PathFor(url, version), ec);
}

BundleOpen BundleCache::Load(const std::string& url, int version) {
    std::string path = PathFor(url, version);
    BundleOpen opened = Bundle::OpenFile(path);
    std::error_code ec;
    if (!opened.bundle) {
        fs::remove(path, ec);
        return opened;
    }
    // A failed touch is ignored: the bundle is still returned and just keeps its older place in
    // the pruning order.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);  // most recently used
    return opened;
}

std::optional<std::string> BundleCache::Read(const std::string& url, int version) const {
    if (!IsCached(url, version)) return std::nullopt;
    std::ifstream in(PathFor(url, version), std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file size; -1 stands for a file
    // that would not open.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size < 0 || static_cast<uint64_t>(size) > bundle_tuning::MaxFileBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// Works from the caller's bytes and does not read the file again, so what was checked is what gets
// loaded. The file is still touched or removed as in Load.
BundleOpen BundleCache::Open(const std::string& url, int version, std::string_view bytes) {
    std::string path = PathFor(url, version);
    BundleOpen opened = Bundle::OpenMemory(bytes, path);
    std::error_code ec;
    if (!opened.bundle) {
        fs::remove(path, ec);
        return opened;
    }
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return opened;
}

std::string BundleCache::QuarantineFolder() const {
    return (fs::path(folder) / "quarantine").string();
}

bool BundleCache::SetAside(const std::string& url, int version) {
    if (!IsCached(url, version)) return false;
    std::error_code ec;
    fs::create_directories(QuarantineFolder(), ec);
    fs::path from = PathFor(url, version);
    // If the quarantine folder could not be made, this rename fails too and overwrites the error
    // code, so one check afterwards covers both steps.
    fs::rename(from, fs::path(QuarantineFolder()) / from.filename(), ec);
    if (ec) log::Error("bundle {} could not be set aside: {}", from.filename().string(), ec.message());
    return !ec;
}

// Matches the full file name, so setting aside version 3 leaves version 4 of the same URL
// unaffected. Load, Open and Store do not consult this; the caller has to ask.
bool BundleCache::IsSetAside(const std::string& url, int version) const {
    std::error_code ec;
    return fs::exists(fs::path(QuarantineFolder()) / fs::path(PathFor(url, version)).filename(), ec);
}

BundleOpen BundleCache::Store(const std::string& url, int version, std::string_view bytes) {
    std::string path = PathFor(url, version);
    BundleOpen opened = Bundle::OpenMemory(bytes, url);
    if (!opened.bundle) return opened;
    // The older versions are still on disk at this point, so a failed write leaves the previous
    // bundle usable.
    if (!WriteAtomically(path, bytes)) return {nullptr, url + ": bundle could not be written to the cache"};
    RemoveOtherVersions(url, version);
    Prune(path);
    return opened;
}

bool BundleCache::WriteAtomically(const std::string& path, std::string_view bytes) {
    std::string why;
    if (atomicfile::Write(path, bytes, why)) return true;
    log::Error("bundle cache: cannot write {}: {}", path, why);
    return false;
}

bool BundleCache::SaveText(const std::string& name, std::string_view text) {
    // Only a plain file name is accepted, which keeps the text directly inside the cache folder.
    if (!IsSafeAssetPath(name) || name.find('/') != std::string::npos || name[0] == '.') return false;
    return WriteAtomically((fs::path(folder) / name).string(), text);
}

std::optional<std::string> BundleCache::LoadText(const std::string& name) const {
    if (!IsSafeAssetPath(name) || name.find('/') != std::string::npos) return std::nullopt;
    return FolderSource(folder).Read(name);
}

void BundleCache::RemoveText(const std::string& name) {
    if (!IsSafeAssetPath(name) || name.find('/') != std::string::npos || name[0] == '.') return;
    std::error_code ec;
    fs::remove(fs::path(folder) / name, ec);
}

// Removes every version but the kept one, newer ones included: keeping 7 deletes both 6 and 8 of
// the same key.
void BundleCache::RemoveOtherVersions(const std::string& url, int keep) {
    std::string prefix = KeyOf(url) + "-";
    std::string kept = fs::path(PathFor(url, keep)).filename().string();
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0 && n != kept && IsBundleFile(e.path())) fs::remove(e.path(), ec);
    }
}

void BundleCache::Prune(const std::string& keepPath) {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        uint64_t bytes;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || !IsBundleFile(e.path())) continue;
        Entry entry{e.path(), e.last_write_time(ec), e.file_size(ec)};
        total += entry.bytes;
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    size_t count = entries.size();
    for (auto& e : entries) {
        if (count <= maxEntries && total <= maxBytes) break;
        // The bundle just stored is never evicted, even if it alone exceeds the byte limit, so the
        // cache can stay over its limits after this loop.
        if (e.path == fs::path(keepPath)) continue;
        // The totals drop only when a file really went, so a file that cannot be deleted makes the
        // loop go on to the next oldest.
        if (fs::remove(e.path, ec)) {
            log::Info("bundle cache: removed the least recently used {}", e.path.filename().string());
            --count;
            total -= e.bytes;
        }
    }
}

void BundleCache::SweepPartials() {
    // Leftovers of a process that was killed mid-write; a partial of a process still running is its own.
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
        std::string n = e.path().filename().string();
        if (!n.starts_with(atomicfile::kTemporaryPrefix)) continue;
        // Signal 0 only tests whether the process exists, and EPERM means it does but belongs to
        // another user. The pid must be positive because kill treats zero and negative values as
        // process groups. Our own pid counts as a leftover, since this runs in the constructor
        // before this object has written anything.
        long pid = atomicfile::TemporaryOwner(n);
        bool alive =
            pid > 0 && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (!alive) fs::remove(e.path(), ec);
    }
}

size_t BundleCache::Count() const {
    size_t n = 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (IsBundleFile(e.path())) ++n;
    return n;
}

uint64_t BundleCache::TotalBytes() const {
    uint64_t n = 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (IsBundleFile(e.path())) n += e.file_size(ec);
    return n;
}

}  // namespace rf
