// Real transfers against a server on 127.0.0.1, polled the way the game polls: once per "frame".
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlPolicy.h"
#include "support/LoopbackServer.h"

namespace rf {
namespace {

using namespace std::chrono_literals;

// Polls until the request ends; bounded so a hang fails the test instead of blocking it.
bool PollUntilDone(HttpClient& client, HttpRequest& request, std::chrono::milliseconds limit = 8000ms) {
    // The steady clock never jumps when the system time is set, so the limit measures real
    // waiting.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    // Asks the request itself rather than whether time ran out, so one that ends in the very last
    // poll still counts as done.
    return request.IsDone();
}

// Each test gets its own server and client. The handlers capture the fixture, so the server has to
// be stopped in TearDown, before the members they use are destroyed.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.http.Get("/missing",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.http.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "application/octet-stream");
        });
        // Sends half of what it announces, then goes quiet until the test ends.
        server.http.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The length given here is announced to the client up front. httplib then calls the
            // provider again with the offset moved on by what was written, so the first call sees
            // 0 and the second 1000.
            res.set_content_provider(2000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             std::string half(1000, 'y');
                                             sink.write(half.data(), half.size());
                                             return true;
                                         }
                                         // Waits at most 250 x 10 ms = 2.5 s, and gives up earlier
                                         // once TearDown sets the flag.
                                         for (int i = 0; i < 250 && !stopping; ++i)
                                             std::this_thread::sleep_for(10ms);
                                         // Returning false abandons the response, leaving the body
                                         // at 1000 of its 2000 bytes.
                                         return false;
                                     });
        });
        // Keeps sending, fast enough never to count as stalled, for longer than any transfer may take.
        server.http.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // 100 chunks of 1000 bytes with 50 ms after each make the full body take at least 5 s.
            res.set_content_provider(100000, "application/octet-stream",
                                     [this](size_t, size_t, httplib::DataSink& sink) {
                                         if (stopping) return false;
                                         std::string chunk(1000, 't');
                                         sink.write(chunk.data(), chunk.size());
                                         std::this_thread::sleep_for(50ms);
                                         return true;
                                     });
        });
        server.Start();
        // Set short so that the stalled and trickling requests end well within the 8000 ms that
        // PollUntilDone waits.
        client.SetTimeouts({1, 1, 2});
    }
    void TearDown() override {
        // Must come before Stop: a provider still running sees the flag and returns false instead
        // of using up its own 2.5 or 5 seconds while the server shuts down.
        stopping = true;
        server.Stop();
    }

    test::LoopbackServer server;
    HttpClient client;
    // Atomic because the test thread writes it while the server's handler threads read it.
    std::atomic<bool> stopping{false};
};

TEST_F(HttpClientTest, GetsABodyWithoutBlocking) {
    auto r = client.Get(server.Url("/hello"), 1024);
    EXPECT_FALSE(r->IsDone()) << "Get must return before the answer arrives";
    ASSERT_TRUE(PollUntilDone(client, *r));
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Body(), "hello there");
    EXPECT_FLOAT_EQ(r->Progress(), 1.0f);
    // A finished request must no longer count as running, even while the test still holds it.
    EXPECT_EQ(client.Running(), 0);
}

TEST_F(HttpClientTest, FailuresEndWithAnErrorAndNoBody) {
    struct Case {
        std::string url;
        size_t cap;
        std::string errorHas;
    };
    int closedPort = test::LoopbackServer::ClosedPort();
    // Each cap is chosen so that only the intended cause can end the request: /big sends 10000
    // bytes against 5000, while /stall (2000 against 4096) and /trickle (100000 against 200000)
    // stay below theirs. /broken does send a body, "oops", which must not show up in Body().
    std::vector<Case> cases = {
        {server.Url("/missing"), 1024, "HTTP 404"},
        {server.Url("/broken"), 1024, "HTTP 500"},
        {server.Url("/big"), 5000, "larger than 5000"},
        {server.Url("/stall"), 4096, ""},
        {server.Url("/trickle"), 200000, "timed out"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", 1024, "connect"},
    };
    // All cases share one client in turn, so a failed request must also leave it able to run the
    // next.
    for (auto& c : cases) {
        auto r = client.Get(c.url, c.cap);
        ASSERT_TRUE(PollUntilDone(client, *r)) << c.url << " never ended";
        EXPECT_FALSE(r->Succeeded()) << c.url;
        EXPECT_FALSE(r->Error().empty()) << c.url;
        EXPECT_NE(r->Error().find(c.errorHas), std::string::npos) << c.url << ": " << r->Error();
        EXPECT_TRUE(r->Body().empty()) << c.url;
    }
}

// There is no Poll here: a refused request has to be finished already when Get returns it, with
// the reason in its error.
TEST_F(HttpClientTest, RefusedAddressesNeverReachTheNetwork) {
    for (std::string url : {"http://example.com/config.json", "file:///etc/passwd", "ftp://127.0.0.1/x",
                            "https://user:pw@example.com/", "", "http://127.0.0.1/a b"}) {
        auto r = client.Get(url, 1024);
        EXPECT_TRUE(r->IsDone()) << url;
        EXPECT_NE(r->Error().find("refused address"), std::string::npos) << url << ": " << r->Error();
    }
    EXPECT_EQ(client.Running(), 0);
}

TEST(UrlPolicyTest, HttpsAnywherePlainHttpOnlyOnLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (auto c : std::initializer_list<Case>{{"https://cdn.example.com/a.json", true},
                                              {"http://127.0.0.1:8080/a.json", true},
                                              {"http://localhost/a", true},
                                              {"http://[::1]:99/a", true},
                                              {"http://127.0.0.1.evil.com/a", false},
                                              {"http://10.0.0.1/a", false},
                                              {"http://cdn.example.com/a.json", false},
                                              {"gopher://127.0.0.1/", false},
                                              {"not a url", false}})
        EXPECT_EQ(!CheckFetchUrl(c.url).has_value(), c.allowed) << c.url;
}

// Uses /stall because it holds still at a known point: 1000 of 2000 announced bytes is a progress
// of 0.5. The loop waits for the bytes, not for IsDone, since the request is not meant to finish.
TEST_F(HttpClientTest, ProgressFollowsTheAnnouncedLength) {
    auto r = client.Get(server.Url("/stall"), 4096);
    auto end = std::chrono::steady_clock::now() + 3s;
    while (r->BytesReceived() < 1000 && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FLOAT_EQ(r->Progress(), 0.5f);
    // Cancelling drops the request from the running count but does not mark it done, so code that
    // waits on IsDone alone would wait forever after a cancel.
    client.Cancel(r);
    EXPECT_EQ(client.Running(), 0);
    EXPECT_FALSE(r->IsDone());
}

}  // namespace
}  // namespace rf
