// The client must refuse a server whose certificate nobody vouches for. A
// server with a self-signed certificate on 127.0.0.1 stands in for a forged
// account service.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/net/HttpClient.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// The constructor builds the key and certificate, opens the listening socket and starts one
// thread, which handles connections one after another in serve. The test thread meanwhile reads
// the port and the completed flag.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer() {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        cert_ = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Validity runs from a minute ago to an hour ahead, so the certificate's dates give no
        // reason for refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the signature uses the certificate's own key,
        // which makes it self-signed.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());

        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);

        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialisation leaves the port at 0, so the kernel picks a free one; getsockname
        // below reads it back for url.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // The thread starts last because serve uses ctx_ and fd_ straight away.
        thread_ = std::thread([this] { serve(); });
    }

    ~SelfSignedTlsServer() {
        // The thread must be stopped and joined before the socket and OpenSSL objects it uses are
        // released.
        stop_ = true;
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/api.php/user/login"; }
    bool handshakeCompleted() const { return completed_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms wait bounds how long an idle loop takes to notice stop_.
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // A peer that connects and stays silent would otherwise block SSL_accept, and with it
            // the destructor's join; each read gives up after two seconds.
            timeval tv{2, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                completed_ = true;
                const char answer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                // The minus one leaves out the literal's terminating zero.
                SSL_write(ssl, answer, sizeof answer - 1);
            }
            SSL_free(ssl);
            ::close(c);
        }
    }

    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> completed_{false};
    std::thread thread_;
};

}  // namespace

TEST(HttpTls, AServerWithAnUnvouchedCertificateIsRefused) {
    SelfSignedTlsServer server;
    HttpClient client;
    int calls = 0;
    HttpResponse got;
    HttpRequest r;
    r.method = "POST";
    r.url = server.url();
    r.body = "{}";
    r.timeoutSeconds = 5;
    client.send(r, [&](const HttpResponse& resp) {
        ++calls;
        got = resp;
    });
    // Ten seconds exceeds the request's own 5-second timeout, so even a stalled handshake should
    // end in a callback first.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_NE(got.error.find("certificate"), std::string::npos) << got.error;
    // The client must give up during the handshake, before the POST could be sent; the empty body
    // confirms the server's "ok" was not accepted.
    EXPECT_FALSE(server.handshakeCompleted());
    EXPECT_EQ(got.body, "");
}
