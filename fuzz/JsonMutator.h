#pragma once
// A structure-aware mutation for the JSON targets: the input is parsed and one value of its tree is
// changed the way hand-written or hostile data goes wrong (a value of another type, null, an empty list
// or object, a key gone, a subtree copied elsewhere), then written back. Byte-level mutations rarely
// produce these from valid data, and the loaders must refuse each with an error, never crash.
//
// libFuzzer calls it through LLVMFuzzerCustomMutator (fuzz_templates.cpp, fuzz_catalog.cpp), which falls
// back to the default mutator when this one declines.
#include <cstddef>
#include <cstdint>

namespace rf::fuzz {

/// Mutates the JSON in data[0, size) in place, up to maxSize bytes, from `seed`. With `documents`, the
/// input may be several documents separated by a line "--" (as the templates target reads it) and one
/// of them is mutated. Returns the new size, or 0 when the input is not JSON or the result would not fit
/// (then the caller mutates the bytes instead).
size_t MutateJsonTree(uint8_t* data, size_t size, size_t maxSize, unsigned seed, bool documents);

}  // namespace rf::fuzz
