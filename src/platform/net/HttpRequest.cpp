/*
 * Works out download progress from the bytes held so far and records how a request ended.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>

namespace rf {

float HttpRequest::Progress() const {
    if (done) return 1.0f;
    // An unannounced length is still -1 here, which would otherwise give a negative fraction.
    if (expected <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(body.size()) / static_cast<double>(expected)),
                      0.0f, 1.0f);
}

void HttpRequest::Finish(long httpStatus, std::string errorText) {
    status = httpStatus;
    error = std::move(errorText);
    // Partial data is dropped on failure, so BytesReceived falls back to 0.
    if (!error.empty()) body.clear();
    done = true;
}

}  // namespace rf
