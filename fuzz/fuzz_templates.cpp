// libFuzzer entry point; the work is in FuzzTargets.cpp.
#include "FuzzTargets.h"
#include "JsonMutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rf::fuzz::Templates(data, size);
    return 0;
}

// Half the mutations change the parsed tree (types, nulls, empty lists), half the bytes (with the dictionary),
// so inputs stay mostly valid JSON while the loaders meet every wrong value.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    if (seed % 2 == 0)
        if (size_t n = rf::fuzz::MutateJsonTree(data, size, maxSize, seed / 2, true)) return n;
    return LLVMFuzzerMutate(data, size, maxSize);
}
