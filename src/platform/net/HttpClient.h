#pragma once
// GET requests over libcurl's multi interface, driven by Poll() on the main thread: no threads of our own,
// no frame ever waits on the network. TLS certificates and host names are always verified.
//
//   auto request = Http().Get(url, net_tuning::MaxConfigBytes);
//   while (!request->IsDone()) co_await NextFrame{};   // an HttpPump polls once per frame
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/net/NetTuning.h"

namespace rf {

class HttpRequest;

class HttpClient {
  public:
    struct Timeouts {
        long connectSeconds = net_tuning::ConnectTimeoutSeconds;
        long stallSeconds = net_tuning::StallSeconds;
        long totalSeconds = net_tuning::MaxTransferSeconds;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET of `url`; answers over `maxBytes` end with an error. An address the policy refuses
    /// gives a request that is already done with the reason as its error.
    std::shared_ptr<HttpRequest> Get(const std::string& url, size_t maxBytes);
    /// Moves every transfer on without waiting, and finishes the ones that ended.
    void Poll();
    /// Ends a transfer early; the request stays not done. Nothing happens for finished requests.
    void Cancel(const std::shared_ptr<HttpRequest>& request);
    int Running() const { return static_cast<int>(transfers.size()); }
    /// CA bundle file to verify servers with instead of the system's (tests with their own certificates).
    void SetCaFile(std::string path) { caFile = std::move(path); }
    /// Time-outs of requests started from now on (tests shorten them).
    void SetTimeouts(Timeouts t) { timeouts = t; }

    struct Transfer;  // one curl transfer and its request

  private:
    void Finish(void* easy, int curlCode);

    void* multi = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers;
    std::string caFile;
    Timeouts timeouts;
};

/// The client the game uses; created on first use. Tests may install their own.
HttpClient& Http();
/// Installs `client` (not owned); null goes back to the default one.
void SetHttp(HttpClient* client);

}  // namespace rf
