/*
 * Runs GET requests on libcurl's multi interface, one easy handle per request. Get checks the
 * address, sets up a handle and files it in `transfers`, but no bytes move until Poll drives curl,
 * which calls OnData and OnProgress from inside curl_multi_perform. These fill the HttpRequest
 * that the caller also holds. Poll then passes each ended transfer to Finish, which drops it and
 * marks the request done. Nothing here locks, so a client and its requests belong on one thread.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetTuning.h"
#include "platform/net/UrlPolicy.h"

namespace rf {

// curl keeps raw pointers to this struct and to its errorBuffer, so it lives behind a unique_ptr,
// whose move into the map leaves the address unchanged, and it must outlast its easy handle.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never passes the cap: with a cap of 10 and 8 bytes
    // held, a chunk of 3 is refused whole, while a chunk of 2 still fits.
    if (t->request->BytesReceived() + n > t->request->MaxBytes()) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->request->Append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    // curl reports a total of 0 while the length is unknown; such answers are capped by OnData
    // alone.
    if (total > 0) {
        // An announced length over the cap ends the transfer before the body arrives.
        if (static_cast<unsigned long long>(total) > t->request->MaxBytes()) {
            t->tooLarge = true;
            return 1;
        }
        t->request->SetExpected(total);
    }
    return 0;
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    multi = curl_multi_init();
    curl_multi_setopt(static_cast<CURLM*>(multi), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                      net_tuning::MaxParallelTransfers);
}

HttpClient::~HttpClient() {
    // curl wants easy handles taken out of the multi handle before either is cleaned up. Requests
    // still in flight here are never marked done.
    for (auto& [easy, t] : transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, size_t maxBytes) {
    auto request = std::make_shared<HttpRequest>(url, maxBytes);
    // A refused request never enters `transfers`, so it is complete on return and needs no Poll.
    if (auto refused = CheckFetchUrl(url)) {
        request->Finish(0, "refused address: " + *refused);
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    CURL* e = curl_easy_init();
    if (!e) {
        request->Finish(0, "could not start a web request");
        return request;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, net_tuning::MaxRedirects);
    // CheckFetchUrl sees only the first address, so curl itself has to hold redirects to https,
    // even when the start was http on this machine.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, net_tuning::StallBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, timeouts.totalSeconds);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the size cap counts the decoded bytes
    curl_easy_setopt(e, CURLOPT_USERAGENT, "ragfight");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // curl leaves progress reports off by default; without this line OnProgress would not be
    // called.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        request->Finish(0, "could not start a web request");
        return request;
    }
    // Keyed by the easy handle because that is what curl's finished messages carry back to Finish.
    transfers[e] = std::move(t);
    return request;
}

void HttpClient::Poll() {
    if (transfers.empty()) return;
    CURLM* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    // Removing a handle invalidates its message, so Finish gets the handle and result by value and
    // `msg` is not read afterwards.
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

void HttpClient::Finish(void* easy, int code) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    auto result = static_cast<CURLcode>(code);
    // Comes first because a transfer stopped by our callbacks ends in curl as a write error or an
    // abort, which would hide the real reason.
    if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = "answer larger than " + std::to_string(t->request->MaxBytes()) + " bytes";
    } else if (result != CURLE_OK) {
        error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(result));
    } else if (status < 200 || status >= 300) {
        error = "HTTP " + std::to_string(status);
    }
    // The status and error text are taken by now; both depend on the handle or the Transfer that
    // is about to go.
    curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);
    curl_easy_cleanup(t->easy);
    t->request->Finish(status, std::move(error));
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request) {
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        // The map is keyed by handle, so the request is found by a linear search. Returning right
        // after the erase matters, as `it` is no longer valid.
        if (it->second->request != request) continue;
        curl_multi_remove_handle(static_cast<CURLM*>(multi), it->second->easy);
        curl_easy_cleanup(it->second->easy);
        transfers.erase(it);
        return;
    }
}

}  // namespace rf
