// The client the game's requests go through, the same in both builds.
#include "platform/net/HttpClient.h"

namespace rf {

namespace {
HttpClient* gInstalled = nullptr;
}

HttpClient& Http() {
    if (gInstalled) return *gInstalled;
    static HttpClient fallback;
    return fallback;
}

void SetHttp(HttpClient* client) {
    gInstalled = client;
}

}  // namespace rf
