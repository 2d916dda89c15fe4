// A tiny HTTP(S) server for tests on 127.0.0.1 at a port of the system's choosing: canned answers by path,
// delays, answers held until the test lets them go, and request counts. TLS with a certificate made for the test.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct TestResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers; // extra ones, such as Location
    int delayMs = 0; // before anything is sent
    bool announceLength = true; // false: no Content-Length, the body ends when the connection closes
    bool held = false; // sent only once ReleaseHeld() is called (or after 10 s)
};

// An answer with the usual settings.
inline TestResponse Answer(int inStatus, std::string inBody, std::string inType = "text/plain")
{
    TestResponse r;
    r.status = inStatus;
    r.body = std::move(inBody);
    r.contentType = std::move(inType);
    return r;
}

class TestHttpServer {
public:
    struct Tls {
        std::filesystem::path certificate, key; // PEM files
    };
    // Empty TLS settings: plain HTTP.
    explicit TestHttpServer(const Tls& inTls = {});
    ~TestHttpServer(); // stops at once, also while answers are delayed or held
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool Running() const { return mListen >= 0; }
    const std::string& Error() const { return mError; }
    int Port() const { return mPort; }
    std::string Base() const; // "http://127.0.0.1:PORT" (https for TLS)

    void Serve(const std::string& inPath, TestResponse inResponse);
    int Hits(const std::string& inPath) const;
    int TotalHits() const;
    void ReleaseHeld();

private:
    void AcceptLoop();
    void Handle(int inSocket);

    struct Ssl;
    std::unique_ptr<Ssl> mSsl;
    int mListen = -1;
    int mPort = 0;
    std::string mError;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    bool mReleased = false;
    std::map<std::string, TestResponse> mRoutes;
    std::map<std::string, int> mHits;
    std::thread mAcceptThread;
    std::vector<std::thread> mConnections;
};

// Certificates for TLS tests, made with the openssl tool in inDir: an authority the tests trust ("ca.pem"), a
// server certificate for 127.0.0.1 it signed ("server.pem", "server.key"), and one signed by another authority
// ("stranger.pem", "stranger.key"). False with outError when the tool is missing or fails.
bool MakeTestCertificates(const std::filesystem::path& inDir, std::string& outError);
