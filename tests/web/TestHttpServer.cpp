// The test server: one thread accepts, one thread per connection answers and closes (HTTP/1.0 style).
#include "TestHttpServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Answers GET requests on the loopback address from a table of prepared responses, over TLS when a
// certificate is given, and makes the certificates for that. The constructor opens the socket and
// starts the accept thread, which starts a thread for each connection. Routes, hit counts and the
// stop and release flags are shared between these threads under one mutex, and a condition
// variable wakes answers that are being held back. The destructor sets the stop flag and joins the
// threads before it closes the listening socket.
struct TestHttpServer::Ssl {
    SSL_CTX* context = nullptr;
    // Also runs when loading the certificate fails, as the context is stored before it is checked.
    ~Ssl()
    {
        if (context)
            SSL_CTX_free(context);
    }
};

namespace {

const char* Reason(int inStatus)
{
    switch (inStatus) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    // The phrase is only for show; the client goes by the number, so any other status can still be
    // served.
    default:
        return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer(const Tls& inTls)
{
    // Applies to the whole process. The plain send asks for no signal by itself, but SSL_write has
    // no such flag.
    std::signal(SIGPIPE, SIG_IGN); // a client that goes away mid-answer is a normal case here
    if (!inTls.certificate.empty()) {
        mSsl = std::make_unique<Ssl>();
        mSsl->context = SSL_CTX_new(TLS_server_method());
        if (!mSsl->context || SSL_CTX_use_certificate_chain_file(mSsl->context, inTls.certificate.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(mSsl->context, inTls.key.c_str(), SSL_FILETYPE_PEM) != 1) {
            mError = "cannot load the test certificate " + inTls.certificate.string();
            return;
        }
    }
    // Close-on-exec keeps the socket out of child processes such as the openssl runs below.
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so servers can run side by side; getsockname then
    // fills in the real number.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 64) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        mError = "cannot listen on 127.0.0.1";
        if (s >= 0)
            ::close(s);
        return;
    }
    // Socket and port are set before the thread starts, so the accept loop can read the socket
    // without the lock.
    mListen = s;
    mPort = ntohs(address.sin_port);
    mAcceptThread = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer()
{
    {
        // Set under the lock so that a handler between testing the flag and going to sleep cannot
        // miss the wake-up.
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    // The accept thread is joined first, because it is what adds to mConnections; after that the
    // list can be walked without the lock.
    if (mAcceptThread.joinable())
        mAcceptThread.join();
    for (auto& t : mConnections)
        t.join();
    if (mListen >= 0)
        ::close(mListen);
}

std::string TestHttpServer::Base() const
{
    return std::string(mSsl ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort);
}

void TestHttpServer::Serve(const std::string& inPath, TestResponse inResponse)
{
    std::lock_guard lock(mMutex);
    mRoutes[inPath] = std::move(inResponse);
}

int TestHttpServer::Hits(const std::string& inPath) const
{
    std::lock_guard lock(mMutex);
    // Looked up with find, so asking about a path never requested gives 0 and adds no entry.
    auto it = mHits.find(inPath);
    return it == mHits.end() ? 0 : it->second;
}

int TestHttpServer::TotalHits() const
{
    std::lock_guard lock(mMutex);
    int n = 0;
    for (auto& [path, hits] : mHits)
        n += hits;
    return n;
}

void TestHttpServer::ReleaseHeld()
{
    {
        std::lock_guard lock(mMutex);
        // The flag stays set after the call, so a held answer requested later goes out without
        // waiting.
        mReleased = true;
    }
    mWake.notify_all();
}

void TestHttpServer::AcceptLoop()
{
    while (true) {
        {
            std::lock_guard lock(mMutex);
            if (mStop)
                return;
        }
        pollfd p{mListen, POLLIN, 0};
        // Waits at most 20 ms at a time, so the stop flag is noticed soon even when nobody
        // connects.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int c = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        timeval timeout{5, 0}; // a client that never sends its request does not keep a thread forever
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // If the stop flag was set since the check above, the new thread is still joined, as the
        // destructor waits for this loop first.
        std::lock_guard lock(mMutex);
        mConnections.emplace_back([this, c] { Handle(c); });
    }
}

void TestHttpServer::Handle(int inSocket)
{
    SSL* ssl = nullptr;
    if (mSsl) {
        ssl = SSL_new(mSsl->context);
        SSL_set_fd(ssl, inSocket);
        if (SSL_accept(ssl) != 1) { // a client that does not trust us gives up here
            SSL_free(ssl);
            ::close(inSocket);
            return;
        }
    }
    // Zero or less means the client closed, failed or ran into the timeout; both kinds of read
    // report it that way.
    auto receive = [&](char* outData, int inSize) {
        return ssl ? SSL_read(ssl, outData, inSize) : int(::recv(inSocket, outData, size_t(inSize), 0));
    };
    // A write may take only part of the data, so it goes on from where the last one ended, at most
    // 64 KB at a time. On an error the rest is dropped quietly.
    auto send = [&](const std::string& inData) {
        size_t done = 0;
        while (done < inData.size()) {
            const int chunk = int(std::min<size_t>(inData.size() - done, 1 << 16));
            const int n = ssl ? SSL_write(ssl, inData.data() + done, chunk)
                              : int(::send(inSocket, inData.data() + done, size_t(chunk), MSG_NOSIGNAL));
            if (n <= 0)
                return;
            done += size_t(n);
        }
    };
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers. The size cap stops a client that never
    // sends one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int n = receive(buffer, sizeof buffer);
        if (n <= 0)
            break;
        request.append(buffer, size_t(n));
    }
    // For "GET /a HTTP/1.1" the second space is at 6, so the path is the 2 characters from 4:
    // "/a". A query string stays part of it. Any other method leaves the path empty.
    std::string path;
    if (request.rfind("GET ", 0) == 0) {
        const size_t end = request.find(' ', 4);
        path = request.substr(4, end == std::string::npos ? std::string::npos : end - 4);
    }
    TestResponse response;
    response.status = 404;
    response.body = "<html><body>not here</body></html>";
    response.contentType = "text/html";
    bool stopped = false;
    {
        std::unique_lock lock(mMutex);
        // Copied, so the answer can be sent after the lock is gone and the route replaced
        // meanwhile.
        if (auto it = mRoutes.find(path); it != mRoutes.end())
            response = it->second;
        // Counted before any waiting, so a test can see that a held request has arrived. Paths
        // without a route count too.
        ++mHits[path];
        if (response.delayMs > 0)
            mWake.wait_for(lock, std::chrono::milliseconds(response.delayMs), [this] { return mStop; });
        // The wait gives up the lock while it sleeps, so other connections carry on. A held answer
        // goes out after 10 seconds even if nobody releases it.
        if (response.held)
            mWake.wait_for(lock, std::chrono::seconds(10), [this] { return mStop || mReleased; });
        stopped = mStop;
    }
    if (!stopped) {
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
        head += "Content-Type: " + response.contentType + "\r\nConnection: close\r\n";
        // Without a length the client knows the body is complete only when the connection closes.
        if (response.announceLength)
            head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        for (auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        send(head + "\r\n" + response.body);
    }
    if (ssl) {
        // Tells the client that the TLS stream ended properly, so it has to come before the socket
        // is closed.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ::shutdown(inSocket, SHUT_RDWR);
    ::close(inSocket);
}

bool MakeTestCertificates(const std::filesystem::path& inDir, std::string& outError)
{
    std::error_code ec;
    // The error code is not looked at here; a folder that cannot be made shows up when the file
    // below fails to open.
    std::filesystem::create_directories(inDir, ec);
    const std::string d = inDir.string();
    {
        // The inner block closes the file, and so writes it out, before openssl reads it.
        std::ofstream ext(inDir / "server.ext");
        ext << "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n";
        if (!ext) {
            outError = "cannot write " + (inDir / "server.ext").string();
            return false;
        }
    }
    // Fixed arguments and a folder of the test's own making: nothing from outside reaches the shell.
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // NAME is a placeholder that the lambda below swaps for each authority's own name.
    const std::string ca = "openssl req -x509" + key + " -days 3650 -subj '/CN=boatgame test authority NAME'"
        + " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign";
    auto authority = [&](const std::string& inName) {
        std::string c = ca;
        c.replace(c.find("NAME"), 4, inName);
        return c + " -keyout '" + d + "/" + inName + ".key' -out '" + d + "/" + inName + ".pem'";
    };
    // Makes a key and a signing request, then has the authority sign it. The path p starts with an
    // opening quote that each use closes after adding its suffix.
    auto leaf = [&](const std::string& inName, const std::string& inAuthority) {
        const std::string p = "'" + d + "/" + inName;
        return "openssl req" + key + " -subj /CN=127.0.0.1 -keyout " + p + ".key' -out " + p + ".csr' && openssl x509 -req -in "
            + p + ".csr' -CA '" + d + "/" + inAuthority + ".pem' -CAkey '" + d + "/" + inAuthority
            + ".key' -CAcreateserial -days 3650 -extfile '" + d + "/server.ext' -out " + p + ".pem'";
    };
    // The authorities come first because the leaves are signed with their keys, and && stops at
    // the first failure. The stranger is signed by the other authority, so a client that trusts
    // only ca should refuse it. The brackets send the output of all the steps to one log.
    const std::string all = "(" + authority("ca") + " && " + authority("other-ca") + " && " + leaf("server", "ca") + " && "
        + leaf("stranger", "other-ca") + ") >'" + d + "/openssl.log' 2>&1";
    if (std::system(all.c_str()) != 0) {
        outError = "the openssl tool could not make the test certificates (see " + d + "/openssl.log)";
        return false;
    }
    return true;
}
