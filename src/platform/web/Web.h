// Web requests: HTTP GET of text and of pictures on libcurl's multi interface, driven from the main thread once
// a frame (never waiting on the network), with certificate checks on, http and https only (on redirects too),
// bounded redirects, connect and total timeouts and a cap on every body. Pictures are decoded off the main
// thread (PictureDecode.h) and handed to the renderer on it. This folder is bg_web; curl stays inside it.
#pragma once

#include "platform/engine/Subsystem.h"
#include "platform/web/PictureDecode.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct WebSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000; // from the start of the request to its last byte
    size_t maxTextBytes = 1u << 20; // a text body past this stops the transfer with an error
    PictureLimits picture; // its byte cap is also the cap on a picture's body
    long maxRedirects = 5;
    // Empty: the system's certificate authorities. Else only the ones in this PEM file (tests with their own).
    std::string caBundle;
};

// One GET. Read it on the main thread; it changes only inside Web::Poll. Dropping every reference to an
// unfinished request stops its transfer.
class WebRequest {
public:
    enum class Kind { Text, Picture };

    const std::string& Url() const { return mUrl; }
    Kind GetKind() const { return mKind; }
    bool IsDone() const { return mDone; }
    float Progress() const { return mProgress; } // 0 to 1 while the body arrives (when its length is known); 1 when done
    // No answer: a refused address or redirect, name look-up, connection, certificate, timeout, or a body too large.
    bool IsNetworkError() const { return mNetworkError; }
    bool IsHttpError() const { return mHttpError; } // the server answered with a status of 400 or more
    bool IsPictureError() const { return mPictureError; } // the body arrived but is no picture that may be shown
    bool Failed() const { return mNetworkError || mHttpError || mPictureError; }
    long Status() const { return mStatus; } // the HTTP status; 0 without an answer
    const std::string& Error() const { return mError; } // empty unless Failed()
    const std::string& Text() const { return mText; } // the body; for a picture that arrived, empty
    const Picture& GetPicture() const { return mPicture; }
    // The name the picture was handed to the renderer under (empty for text, or a picture that failed).
    const std::string& TextureName() const { return mTextureName; }

private:
    friend class Web;
    std::string mUrl;
    Kind mKind = Kind::Text;
    bool mDone = false;
    float mProgress = 0.0f;
    bool mNetworkError = false;
    bool mHttpError = false;
    bool mPictureError = false;
    long mStatus = 0;
    std::string mError;
    std::string mText;
    Picture mPicture;
    std::string mTextureName;
    std::string mWantedName;
};

class Web : public Subsystem {
public:
    explicit Web(const WebSettings& inSettings = {});
    ~Web() override; // unfinished requests end as network errors
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    static Web* TryGet(); // the one that exists, or null

    std::shared_ptr<WebRequest> Get(const std::string& inUrl);
    // On success the picture is handed to registerTexture under inTextureName.
    std::shared_ptr<WebRequest> GetPicture(const std::string& inUrl, const std::string& inTextureName);

    // Moves every transfer on without waiting, finishes the ones that ended. Once a frame, before Update.
    void Poll();
    void BeforeUpdate() override { Poll(); }
    // True while any request is unfinished (headless runs pace their frames to the clock meanwhile).
    bool InFlight() const;

    // Where finished pictures go (the render system's named textures); false: it could not take it.
    // Unset: the picture stays with its request only.
    std::function<bool(const std::string& inName, const Picture& inPicture)> registerTexture;

    const WebSettings& Settings() const { return mSettings; }

private:
    struct Transfer;
    struct Decode;
    std::shared_ptr<WebRequest> Start(const std::string& inUrl, WebRequest::Kind inKind, const std::string& inName);
    void Finish(Transfer& ioTransfer, int inCurlCode);
    void FinishDecode(Decode& ioDecode);

    WebSettings mSettings;
    void* mMulti = nullptr; // the curl multi handle
    std::vector<std::unique_ptr<Transfer>> mTransfers;
    std::vector<std::unique_ptr<Decode>> mDecodes;
};

} // namespace eng
