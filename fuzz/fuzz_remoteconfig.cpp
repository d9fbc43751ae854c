// libFuzzer entry point; the work is in FuzzTargets.cpp.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rf::fuzz::RemoteConfig(data, size);
    return 0;
}
