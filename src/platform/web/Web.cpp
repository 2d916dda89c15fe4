// Web requests on libcurl's multi interface: every transfer moves on inside Poll, on the main thread, which
// never waits on a socket. Only picture decoding runs on a thread of its own, on bytes it owns.
#include "platform/web/Web.h"

#include <curl/curl.h>

#include <cassert>
#include <chrono>
#include <future>
#include <mutex>
#include <strings.h>

namespace eng {

namespace {

Web* sWeb = nullptr;

CURLM* Multi(void* inHandle) { return static_cast<CURLM*>(inHandle); }

bool IsHttpAddress(const std::string& inUrl)
{
    return strncasecmp(inUrl.c_str(), "http://", 7) == 0 || strncasecmp(inUrl.c_str(), "https://", 8) == 0;
}

std::string Bytes(size_t inCount) { return std::to_string(inCount) + " bytes"; }

} // namespace

struct Web::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t OnBody(char* inData, size_t inSize, size_t inCount, void* inTransfer)
    {
        auto* t = static_cast<Transfer*>(inTransfer);
        const size_t n = inSize * inCount;
        if (n > t->cap - t->body.size()) {
            t->overCap = true;
            return 0; // curl stops the transfer
        }
        t->body.append(inData, n);
        return n;
    }

    static int OnProgress(void* inTransfer, curl_off_t inTotal, curl_off_t inNow, curl_off_t, curl_off_t)
    {
        auto* t = static_cast<Transfer*>(inTransfer);
        if (inTotal > 0 && inNow >= 0)
            t->request->mProgress = std::min(0.99f, float(double(inNow) / double(inTotal)));
        return 0;
    }
};

struct Web::Decode {
    std::shared_ptr<WebRequest> request;
    std::future<std::string> result; // empty: decoded into picture
    Picture picture;
};

Web::Web(const WebSettings& inSettings)
    : mSettings(inSettings)
{
    assert(!sWeb && "only one web service at a time");
    static std::once_flag sGlobal;
    std::call_once(sGlobal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    mMulti = curl_multi_init();
    sWeb = this;
}

Web::~Web()
{
    for (auto& t : mTransfers) {
        curl_multi_remove_handle(Multi(mMulti), t->easy);
        curl_easy_cleanup(t->easy);
        t->request->mDone = true;
        t->request->mNetworkError = true;
        t->request->mError = "the request was stopped";
    }
    for (auto& d : mDecodes) {
        d->result.wait();
        d->request->mDone = true;
        d->request->mPictureError = true;
        d->request->mError = "the request was stopped";
    }
    if (mMulti)
        curl_multi_cleanup(Multi(mMulti));
    if (sWeb == this)
        sWeb = nullptr;
}

Web* Web::TryGet() { return sWeb; }

std::shared_ptr<WebRequest> Web::Get(const std::string& inUrl) { return Start(inUrl, WebRequest::Kind::Text, ""); }

std::shared_ptr<WebRequest> Web::GetPicture(const std::string& inUrl, const std::string& inTextureName)
{
    return Start(inUrl, WebRequest::Kind::Picture, inTextureName);
}

std::shared_ptr<WebRequest> Web::Start(const std::string& inUrl, WebRequest::Kind inKind, const std::string& inName)
{
    auto request = std::make_shared<WebRequest>();
    request->mUrl = inUrl;
    request->mKind = inKind;
    request->mWantedName = inName;
    auto refuse = [&](const std::string& inWhy) {
        request->mDone = true;
        request->mNetworkError = true;
        request->mProgress = 1.0f;
        request->mError = inWhy;
        return request;
    };
    // curl would refuse other schemes too; saying so here names the reason plainly.
    if (!IsHttpAddress(inUrl))
        return refuse("only http and https addresses are fetched");
    if (!mMulti)
        return refuse("web requests are not available");
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = inKind == WebRequest::Kind::Picture ? mSettings.picture.maxBytes : mSettings.maxTextBytes;
    t->easy = curl_easy_init();
    if (!t->easy)
        return refuse("web requests are not available");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, inUrl.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, mSettings.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, mSettings.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, mSettings.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mSettings.caBundle.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, mSettings.caBundle.c_str());
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr); // that file alone, not the system's folder as well
    }
    // A length announced above the cap stops the transfer before any of it arrives; the write callback
    // catches bodies that do not announce one.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->cap));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "boatgame");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    if (curl_multi_add_handle(Multi(mMulti), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        return refuse("web requests are not available");
    }
    mTransfers.push_back(std::move(t));
    return request;
}

void Web::Poll()
{
    // Requests nobody holds any more are stopped: their scene is gone.
    for (size_t i = 0; i < mTransfers.size();) {
        Transfer& t = *mTransfers[i];
        if (t.request.use_count() == 1) {
            curl_multi_remove_handle(Multi(mMulti), t.easy);
            curl_easy_cleanup(t.easy);
            mTransfers.erase(mTransfers.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (!mTransfers.empty()) {
        int running = 0;
        curl_multi_perform(Multi(mMulti), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(mMulti), &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            for (size_t i = 0; i < mTransfers.size(); ++i) {
                if (mTransfers[i]->easy != msg->easy_handle)
                    continue;
                std::unique_ptr<Transfer> done = std::move(mTransfers[i]);
                mTransfers.erase(mTransfers.begin() + long(i));
                const CURLcode code = msg->data.result; // read before the handle goes
                curl_multi_remove_handle(Multi(mMulti), done->easy);
                Finish(*done, int(code));
                break;
            }
        }
    }
    for (size_t i = 0; i < mDecodes.size();) {
        Decode& d = *mDecodes[i];
        if (d.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            FinishDecode(d);
            mDecodes.erase(mDecodes.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void Web::Finish(Transfer& ioTransfer, int inCurlCode)
{
    WebRequest& r = *ioTransfer.request;
    long status = 0;
    curl_easy_getinfo(ioTransfer.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(ioTransfer.easy);
    ioTransfer.easy = nullptr;
    r.mStatus = status;
    r.mProgress = 1.0f;
    const auto code = CURLcode(inCurlCode);
    if (code != CURLE_OK) {
        r.mDone = true;
        r.mNetworkError = true;
        if (ioTransfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
            r.mError = "the response is larger than the " + Bytes(ioTransfer.cap) + " allowed; stopped";
        else if (ioTransfer.errorText[0] != '\0')
            r.mError = ioTransfer.errorText;
        else
            r.mError = curl_easy_strerror(code);
        return;
    }
    r.mText = std::move(ioTransfer.body);
    if (status >= 400) {
        r.mDone = true;
        r.mHttpError = true;
        r.mError = "HTTP error " + std::to_string(status);
        return;
    }
    if (r.mKind == WebRequest::Kind::Text) {
        r.mDone = true;
        return;
    }
    // Decoding a large picture takes long enough to drop frames; it runs beside the game and ends in a later Poll.
    auto d = std::make_unique<Decode>();
    d->request = ioTransfer.request;
    Picture* out = &d->picture;
    d->result = std::async(std::launch::async, [bytes = std::move(r.mText), limits = mSettings.picture, out] {
        std::string why;
        DecodePicture(bytes, limits, *out, why);
        return why;
    });
    r.mText.clear();
    mDecodes.push_back(std::move(d));
}

void Web::FinishDecode(Decode& ioDecode)
{
    WebRequest& r = *ioDecode.request;
    r.mDone = true;
    std::string why = ioDecode.result.get();
    if (!why.empty()) {
        r.mPictureError = true;
        r.mError = why;
        return;
    }
    r.mPicture = std::move(ioDecode.picture);
    if (ioDecode.request.use_count() == 1)
        return; // nobody waits for it any more
    if (registerTexture && !registerTexture(r.mWantedName, r.mPicture)) {
        r.mPictureError = true;
        r.mError = "the picture could not be made a texture";
        return;
    }
    r.mTextureName = r.mWantedName;
}

bool Web::InFlight() const { return !mTransfers.empty() || !mDecodes.empty(); }

} // namespace eng
