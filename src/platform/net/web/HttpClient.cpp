// The browser's web requests behind the same HttpClient: emscripten's fetch (an XMLHttpRequest underneath),
// whose callbacks arrive from the browser's event loop between frames; Poll finishes what they delivered,
// so requests still end on the main thread inside a frame as on desktop. The same address policy, size
// caps and time-outs apply: an announced or received length over the cap aborts the transfer, and Poll
// ends transfers that get no answer, stall or run too long.
#include "platform/net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/net/NetTuning.h"
#include "platform/net/UrlPolicy.h"

namespace rf {

struct HttpClient::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<HttpRequest> request;
    double started = 0, lastProgress = 0;
    unsigned long long lastBytes = 0;
    bool answered = false;  // headers arrived
    bool ended = false;
    long status = 0;
    std::string error;
};

namespace {

// Emscripten 3.1.6 frees a closed fetch without stopping its XMLHttpRequest, whose handlers would then write
// into the freed record: stop the request first.
EM_JS(void, rf_fetch_abort, (int id), {
    var xhr = (typeof Fetch !== 'undefined' && Fetch.xhrs) ? Fetch.xhrs[id - 1] : null;
    if (xhr) {
        xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
        xhr.abort();
    }
});

// 1 when the browser followed a redirect to an address that is not https (desktop follows https only).
EM_JS(int, rf_fetch_redirected_to_plain, (int id, const char* asked), {
    var xhr = (typeof Fetch !== 'undefined' && Fetch.xhrs) ? Fetch.xhrs[id - 1] : null;
    if (!xhr || !xhr.responseURL) return 0;
    var start;
    try { start = new URL(UTF8ToString(asked)).href; } catch (e) { return 0; }
    return (xhr.responseURL !== start && xhr.responseURL.indexOf('https:') !== 0) ? 1 : 0;
});

void Close(emscripten_fetch_t* f) {
    if (!f) return;
    f->userData = nullptr;  // the error handler that close may call finds nothing to fill
    if (f->readyState != 4) rf_fetch_abort(static_cast<int>(f->id));
    emscripten_fetch_close(f);
}

HttpClient::Transfer* Of(emscripten_fetch_t* f) {
    return static_cast<HttpClient::Transfer*>(f->userData);
}

void OnSuccess(emscripten_fetch_t* f) {
    HttpClient::Transfer* t = Of(f);
    if (!t || t->ended) return;
    t->ended = true;
    t->status = f->status;
    // The browser follows redirects itself; as on desktop, one may lead only to https.
    if (rf_fetch_redirected_to_plain(static_cast<int>(f->id), t->request->Url().c_str()))
        t->error = "redirected to a plain http address; redirects are followed to https only";
    else if (f->numBytes > t->request->MaxBytes())
        t->error = "answer larger than " + std::to_string(t->request->MaxBytes()) + " bytes";
    else
        t->request->Append(f->data, static_cast<size_t>(f->numBytes));
}

void OnError(emscripten_fetch_t* f) {
    HttpClient::Transfer* t = Of(f);
    if (!t || t->ended) return;
    t->ended = true;
    t->status = f->status == 0xffff ? 0 : f->status;
    if (t->status >= 300)
        t->error = "HTTP " + std::to_string(t->status);
    else
        t->error = "could not reach the server (network error or an address the page may not read)";
}

void OnProgress(emscripten_fetch_t* f) {
    HttpClient::Transfer* t = Of(f);
    if (!t || t->ended) return;
    const double now = emscripten_get_now();
    t->answered = true;
    unsigned long long received = f->dataOffset + f->numBytes;
    if (received > t->lastBytes + static_cast<unsigned long long>(net_tuning::StallBytesPerSecond) ||
        received == 0) {
        t->lastBytes = received;
        t->lastProgress = now;
    }
    const size_t cap = t->request->MaxBytes();
    if ((f->totalBytes > 0 && f->totalBytes > cap) || received > cap) {
        t->ended = true;
        t->status = f->status;
        t->error = "answer larger than " + std::to_string(cap) + " bytes";
        return;  // Poll closes it; closing here would free the record the browser is still filling
    }
    if (f->totalBytes > 0) t->request->SetExpected(static_cast<long long>(f->totalBytes));
}

}  // namespace

HttpClient::HttpClient() {
    multi = nullptr;  // no handle of its own: the browser holds the transfers
}

HttpClient::~HttpClient() {
    for (auto& [key, t] : transfers) Close(t->fetch);
    transfers.clear();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, size_t maxBytes) {
    auto request = std::make_shared<HttpRequest>(url, maxBytes);
    if (auto refused = CheckFetchUrl(url)) {
        request->Finish(0, "refused address: " + *refused);
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->started = t->lastProgress = emscripten_get_now();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalSeconds) * 1000;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = t.get();
    emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
    if (!f) {
        request->Finish(0, "could not start a web request");
        return request;
    }
    t->fetch = f;
    void* key = t.get();
    transfers[key] = std::move(t);
    return request;
}

void HttpClient::Poll() {
    const double now = emscripten_get_now();
    std::vector<void*> finished;
    for (auto& [key, t] : transfers) {
        if (!t->ended) {
            // The browser gives no connect or stall time-out of its own: judge them here.
            if (!t->answered && t->fetch->readyState < 2 && now - t->started > timeouts.connectSeconds * 1000.0)
                t->ended = true, t->error = "timed out: no answer from the server";
            else if (now - t->lastProgress > timeouts.stallSeconds * 1000.0)
                t->ended = true, t->error = "timed out: the transfer stalled";
            else if (now - t->started > timeouts.totalSeconds * 1000.0)
                t->ended = true, t->error = "timed out";
        }
        if (t->ended) finished.push_back(key);
    }
    for (void* key : finished) Finish(key, 0);
}

void HttpClient::Finish(void* key, int) {
    auto it = transfers.find(key);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    Close(t->fetch);
    t->request->Finish(t->status, std::move(t->error));
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request) {
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        if (it->second->request != request) continue;
        Close(it->second->fetch);
        transfers.erase(it);
        return;
    }
}

}  // namespace rf
