#pragma once
// What each fuzz target does with one input. The libFuzzer programs (fuzz_*.cpp, clang only) call these,
// and the ordinary tests replay every file of tests/fuzz/corpus through them, so an input that once
// crashed stays a regression case in every build.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rf::fuzz {

/// Up to four JSON files separated by a line "--": loaded as templates/t0.json ... (which may place each
/// other) and the first also built as a scene, without being shown.
void Templates(const uint8_t* data, size_t size);
/// The bytes as settings.json.
void Settings(const uint8_t* data, size_t size);
/// The bytes as catalog.json.
void Catalog(const uint8_t* data, size_t size);
/// Records (key, kind, value) put into the preference store, then every saved-data reader and the
/// arithmetic on what they read.
void Prefs(const uint8_t* data, size_t size);

/// The bytes as the remote start-up configuration.
void RemoteConfig(const uint8_t* data, size_t size);
/// The bytes as a content bundle (a zip archive); when it opens, every file is read and the scenes listed.
void Bundle(const uint8_t* data, size_t size);

/// The target of a corpus folder name ("templates" ...), or null.
using Target = void (*)(const uint8_t*, size_t);
Target Find(const std::string& name);

}  // namespace rf::fuzz
