#pragma once
// The match fixture plus what the start-up needs: its types, a download cache in a temporary folder, a web
// client with short time-outs, and a content server on 127.0.0.1 whose answers each test sets.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "match/MatchFixture.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundlePlaces.h"
#include "platform/net/HttpClient.h"
#include "startup/AssetBundleManager.h"
#include "startup/LoadingController.h"
#include "startup/StartupTypes.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/ZipBuilder.h"

namespace rf::test {

/// Answers GETs from a table of path → (status, body); counts the requests per path.
class ContentServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    ContentServer() {
        server.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            std::function<void(httplib::Response&)> special;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++hits[req.path];
                order.push_back(req.path);
                auto s = specials.find(req.path);
                if (s != specials.end()) special = s->second;
                auto it = replies.find(req.path);
                if (it == replies.end())
                    reply.status = 404;
                else
                    reply = it->second;
            }
            if (special) return special(res);
            res.status = reply.status;
            if (!reply.body.empty()) res.set_content(reply.body, "application/octet-stream");
        });
        server.Start();
    }
    ~ContentServer() {
        stopping = true;
        server.Stop();
    }
    void Set(const std::string& path, std::string body, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[path] = {status, std::move(body)};
    }
    void SetSpecial(const std::string& path, std::function<void(httplib::Response&)> fn) {
        std::lock_guard<std::mutex> lock(mutex);
        specials[path] = std::move(fn);
    }
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return hits[path];
    }
    std::vector<std::string> Order() {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
    std::string Url(const std::string& path) const { return server.Url(path); }
    std::atomic<bool> stopping{false};

  private:
    LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::map<std::string, std::function<void(httplib::Response&)>> specials;
    std::map<std::string, int> hits;
    std::vector<std::string> order;
};

/// One bundle entry of a configuration.
struct Listed {
    Listed(std::string name, std::string path, int version = 1, std::string extra = "")
        : name(std::move(name)), path(std::move(path)), version(version), extra(std::move(extra)) {}
    std::string name, path;  ///< a path on the content server, or a whole address
    int version;
    std::string extra;  ///< more JSON members, e.g. R"("type": "Scene")"
};

class StartupTest : public MatchTest {
  protected:
    TempFolder profile;
    BundleCache cache{(profile.path() / "bundles").string()};
    HttpClient http;
    ContentServer content;

    void SetUp() override {
        MatchTest::SetUp();
        RegisterStartupTypes();
        SetDownloadCache(&cache);
        SetHttp(&http);
        http.SetTimeouts({1, 1, 60});
        LoadingController::configUrl.clear();
    }
    void TearDown() override {
        content.stopping = true;
        // The surviving manager and its routines go before the server, the client and the cache.
        if (AssetBundleManager* m = AssetBundleManager::_instance.Get()) scene().Destroy(&m->gameObject());
        scene().FlushDestroyed();
        SetHttp(nullptr);
        SetDownloadCache(nullptr);
        LoadingController::configUrl.clear();
        MatchTest::TearDown();
    }

    /// A bundle whose manifest is `name` and which holds one file named after it.
    static std::string BundleBytes(const std::string& name, int version = 1) {
        return ZipBuilder::WithManifest(name, version)
            .Add("from/" + name + ".json", "{\"bundle\": \"" + name + "\"}")
            .Build();
    }
    std::string Config(const std::vector<Listed>& list) const {
        std::string entries;
        for (auto& l : list) {
            if (!entries.empty()) entries += ",";
            std::string url = l.path.rfind("http", 0) == 0 ? l.path : content.Url(l.path);
            entries += "{\"name\": \"" + l.name + "\", \"linkToAssetBundleOnServer\": \"" + url +
                       "\", \"version\": " + std::to_string(l.version) +
                       (l.extra.empty() ? "" : ", " + l.extra) + "}";
        }
        return R"({"admob": {"appId": "ca-app-pub-1111~2222", "openApp": "open-1", "banner": "banner-1",
                   "interstitial": "inter-remote-123456", "rewarded": "reward-remote-654321"},
                   "listAssetBundle": [)" +
               entries + "]}";
    }
    /// Starts the remote start-up scene against `configPath` on the content server ("" for no address).
    void StartRemote(const std::string& configPath) {
        LoadingController::configUrl = configPath.empty() ? "" : content.Url(configPath);
        ASSERT_TRUE(runtime.LoadScene("startup"));
    }
    /// Runs frames (sleeping a little each, so the server's thread can answer) until `done` or the limit.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runtime.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    bool InGameplay() { return runtime.ActiveSceneName() == "gameplay" && Game::In(runtime.scene()) != nullptr; }
    AssetBundleManager& Manager() { return *AssetBundleManager::Instance(); }
};

}  // namespace rf::test
