#pragma once
// One GET in flight or finished. The client fills it from its Poll on the main thread; callers look at it
// between frames. A finished request holds either an error text or a 2xx body, never both.
#include <cstddef>
#include <string>

namespace rf {

class HttpRequest {
  public:
    explicit HttpRequest(std::string url, size_t maxBytes) : url(std::move(url)), maxBytes(maxBytes) {}

    const std::string& Url() const { return url; }
    bool IsDone() const { return done; }
    /// Finished with a 2xx status and a body within the size cap.
    bool Succeeded() const { return done && error.empty(); }
    /// Why it failed ("HTTP 404", "timed out", "answer larger than 262144 bytes" ...); empty on success.
    const std::string& Error() const { return error; }
    /// The HTTP status, 0 when none arrived.
    long Status() const { return status; }
    const std::string& Body() const { return body; }
    std::string TakeBody() { return std::move(body); }
    size_t BytesReceived() const { return body.size(); }
    /// 0..1 from the announced length; 0 while it is unknown, 1 once done.
    float Progress() const;
    size_t MaxBytes() const { return maxBytes; }

    // Filled by the client.
    void Append(const char* data, size_t n) { body.append(data, n); }
    void SetExpected(long long bytes) { expected = bytes; }
    void Finish(long httpStatus, std::string errorText);

  private:
    std::string url;
    size_t maxBytes;
    std::string body;
    std::string error;
    long status = 0;
    long long expected = -1;
    bool done = false;
};

}  // namespace rf
