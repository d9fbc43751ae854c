// Certificates are verified: a server whose certificate the client does not trust is refused, and the same
// server is accepted once its certificate is given as the authority. Uses a certificate made for the test.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

using namespace std::chrono_literals;

// A self-signed certificate for 127.0.0.1, written as PEM files.
bool MakeCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    if (!key || !cert) return false;
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Offsets are seconds from now: valid since a minute ago, so a clock read slightly earlier
    // still accepts it, and for one hour ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equal to subject is what makes the certificate its own authority.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The test URL names the host by address, so the alternative name must be an IP entry. CA:TRUE
    // lets the same certificate serve as the authority in the second half of the test.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) return false;
        // The certificate stores its own copy, so the extension is still ours to free.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field and extension set above; a later
    // change would invalidate it.
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    // The && chain stops at the first failure, so a file that did not open never reaches the PEM
    // writers. The key is written without a cipher, so loading it needs no passphrase.
    ok = ok && c && k && PEM_write_X509(c, cert) &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

bool PollUntilDone(HttpClient& client, HttpRequest& request) {
    auto end = std::chrono::steady_clock::now() + 8s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return request.IsDone();
}

TEST(Tls, AnUntrustedCertificateIsRefusedAndATrustedOneAccepted) {
    test::TempFolder folder;
    std::string cert = folder.File("cert.pem"), key = folder.File("key.pem");
    ASSERT_TRUE(MakeCertificate(cert, key));
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    // One request per connection, so the second Get cannot reuse an earlier one and must go
    // through its own handshake.
    server.set_keep_alive_max_count(1);
    server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the port known here, in time to build the URL.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    // Gives the listening thread up to 500 x 2 ms = 1 s to come up.
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);
    std::string url = "https://127.0.0.1:" + std::to_string(port) + "/config.json";

    HttpClient client;
    auto untrusted = client.Get(url, 1024);
    ASSERT_TRUE(PollUntilDone(client, *untrusted));
    EXPECT_FALSE(untrusted->Succeeded()) << "a certificate nobody vouches for must be refused";
    EXPECT_TRUE(untrusted->Body().empty());

    // Same client, server and URL as before; the authority file is the only difference, so it
    // alone explains the new result.
    client.SetCaFile(cert);
    auto trusted = client.Get(url, 1024);
    ASSERT_TRUE(PollUntilDone(client, *trusted));
    EXPECT_TRUE(trusted->Succeeded()) << trusted->Error();
    EXPECT_EQ(trusted->Body(), "{}");

    // Stopping makes listen_after_bind return, without which the join would never finish.
    server.stop();
    thread.join();
}

}  // namespace
}  // namespace rf
