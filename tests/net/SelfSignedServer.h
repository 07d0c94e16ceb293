/*
 * Makes an RSA key and a certificate in memory, then serves one fixed page from an httplib server
 * on its own thread. Construction signs, binds, starts the thread and waits until the server runs,
 * so url() can be used as soon as the object exists. Destruction stops the server and then joins
 * the thread.
 */
#pragma once

#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace hoyo::test {

// An https server on loopback whose certificate nobody vouches for: made here, signed by
// its own key, for the name "localhost".
class SelfSignedServer {
public:
    SelfSignedServer() : key_(EVP_RSA_gen(2048), EVP_PKEY_free), cert_(X509_new(), X509_free) {
        if (!key_ || !cert_) throw std::runtime_error("cannot make a test key");
        ASN1_INTEGER_set(X509_get_serialNumber(cert_.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert_.get()), 3600);
        X509_set_pubkey(cert_.get(), key_.get());
        X509_NAME* name = X509_get_subject_name(cert_.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert_.get(), name);
        // The signature covers the fields set above, so signing comes after them.
        if (X509_sign(cert_.get(), key_.get(), EVP_sha256()) == 0) throw std::runtime_error("cannot sign the test certificate");
        server_ = std::make_unique<httplib::SSLServer>(cert_.get(), key_.get());
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        // Binding before the thread starts lets the system pick a free port and leaves port_ set
        // before url() can read it.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SelfSignedServer() {
        // listen_after_bind() holds the thread until the server stops, so joining first would wait
        // forever.
        server_->stop();
        thread_.join();
    }
    // The thread's lambda captures this, so the object must stay at one address.
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    std::string url(const std::string& path) const { return "https://localhost:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
    std::unique_ptr<X509, decltype(&X509_free)> cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace hoyo::test
