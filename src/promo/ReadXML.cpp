// The feed request, the two picture downloads and the 10-second skip timer; each step runs on the main thread
// when what it waits for has finished.
#include "promo/ReadXML.h"

#include "BuildConfig.h"
#include "core/GameManager.h"
#include "platform/base/Echo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/web/Web.h"

#include <memory>

namespace {

// Feed texts in log lines: one line each, however long or odd the server's answer.
std::string Shown(const std::string& inText) { return base::Echo(inText, 200); }

} // namespace

std::string ReadXML::feedBase = BOATGAME_FEED_BASE;

void ReadXML::ResetForNewRun()
{
    // Only the statics are reset; crossPromoImage and downloadnow_link belong to each instance and
    // keep their values.
    xmlDoc = eng::XmlDocument();
    crossPromoLink.clear();
    rateme_text.clear();
    rateme_id.clear();
    isLoadOnce = false;
    downloadNow_gotolink.clear();
    feedBase = BOATGAME_FEED_BASE;
}

void ReadXML::Start()
{
    // The flag is static, so a later instance in the same run only hides its own overlay and uses
    // the values already in the statics. It is set whatever the request's outcome, so a failed
    // feed is not asked for again until ResetForNewRun.
    if (isLoadOnce) {
        HideLoading();
        return;
    }
    StartCoroutine(FeedRequest());
    StartCoroutine(SkipTimer());
    isLoadOnce = true;
}

void ReadXML::HideLoading()
{
    if (eng::GameObject* overlay = LoadingPopUp.Get())
        overlay->SetActive(false);
}

eng::Coroutine ReadXML::SkipTimer()
{
    // Nothing cancels this timer; hiding an overlay that is already inactive changes nothing. It
    // is also what ends the overlay when the feed cannot be parsed, has no entry for this app or
    // lacks an attribute, or when the panel's picture fails, since those paths do not call
    // HideLoading.
    co_await eng::WaitForSeconds{10.0};
    HideLoading();
}

ReadXML::Entry ReadXML::ReadEntry(const eng::XmlDocument& inDoc, int inGameId, bool inPortrait)
{
    // Slot 0 is null because the picture's attribute depends on the orientation. The order must
    // match the targets array in FeedRequest, which copies by index.
    static constexpr const char* cNames[] = {nullptr, "linkto", "ratetext", "unlockmode", "downloadnow", "downloadnow_goto"};
    Entry entry;
    const eng::XmlElement element = inDoc.SelectFirst("tolvek/g" + std::to_string(inGameId));
    if (!element)
        return entry;
    entry.found = true;
    for (size_t i = 0; i < entry.values.size(); ++i) {
        const char* name = i == 0 ? (inPortrait ? "imagep" : "imagel") : cNames[i];
        entry.values[i] = element.Attribute(name);
        // Only an absent attribute stops the loop; one with empty text counts as read. If
        // "unlockmode" is absent, the loop stops at i = 3 with values 0 to 2 filled, 3 to 5 empty
        // and missing set to "unlockmode".
        if (!entry.values[i]) {
            entry.missing = name;
            break;
        }
    }
    return entry;
}

eng::Coroutine ReadXML::FeedRequest()
{
    eng::Web* web = eng::Web::TryGet();
    std::shared_ptr<eng::WebRequest> request;
    std::string base = feedBase;
    // cFeedPath begins with a slash, so those at the end of the base are removed. A base made only
    // of slashes becomes empty and is treated as not set.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (base.empty() || !web) {
        // Like a request that found no network: no address means none is ever sent.
        eng::Debug::Log(std::string("Error While Sending: ")
            + (base.empty() ? "no feed address is set (see --feed-base)" : "web requests are not available"));
        HideLoading();
        co_return;
    }
    request = web->Get(base + cFeedPath);
    // The condition holds its own reference to the request, so the transfer is not dropped while
    // the coroutine is suspended.
    eng::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    if (request->IsNetworkError()) {
        eng::Debug::Log("Error While Sending: " + request->Error());
        HideLoading();
        co_return;
    }
    // Any status is read as a feed; an error page simply is not one.
    std::string error;
    // This replaces the shared document even on failure, which leaves it empty.
    const bool parsed = xmlDoc.Parse(request->Text(), error);
    // Built before the reset below, because it reads the request's error text.
    const std::string status = request->IsHttpError() ? " (" + request->Error() + ")" : "";
    request.reset();
    if (!parsed) {
        eng::Debug::Log("Cross-promotion feed" + status + ": " + error + "; nothing read");
        co_return;
    }
    const Entry entry = ReadEntry(xmlDoc, game_id, isPortrait);
    if (!entry.found) {
        eng::Debug::Log("Cross-promotion feed: no entry g" + std::to_string(game_id) + "; nothing read");
        co_return;
    }
    // Same order as the attribute names in ReadEntry: "unlockmode" goes to rateme_id, and
    // "downloadnow" to downloadnow_link.
    std::string* targets[]
        = {&crossPromoImage, &crossPromoLink, &rateme_text, &rateme_id, &downloadnow_link, &downloadNow_gotolink};
    // Values read before a gap are kept even though the entry is incomplete. With "downloadnow"
    // absent, the first four targets are written and the last two keep what they held.
    for (size_t i = 0; i < entry.values.size() && entry.values[i]; ++i)
        *targets[i] = *entry.values[i];
    if (!entry.Complete()) {
        eng::Debug::Log("Cross-promotion feed: g" + std::to_string(game_id) + " has no \"" + entry.missing
            + "\"; the values after it are not read and no picture is requested");
        co_return;
    }
    // The two downloads run as separate coroutines, so either may finish first and a failure of
    // one does not stop the other.
    DownloadImage(crossPromoImage);
    DownloadImageSmall(downloadnow_link);
}

// The address is passed by value and moved into the coroutine, which then owns it while suspended;
// a reference could outlive the caller's string.
void ReadXML::DownloadImage(std::string url) { StartCoroutine(ShowCrossPromo(std::move(url))); }

void ReadXML::DownloadImageSmall(std::string url) { StartCoroutine(StoreDownloadNow(std::move(url))); }

eng::Coroutine ReadXML::ShowCrossPromo(std::string url)
{
    eng::Web* web = eng::Web::TryGet();
    if (!web)
        co_return;
    std::shared_ptr<eng::WebRequest> request = web->GetPicture(url, cCrossPromoTexture);
    eng::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // Covers network, HTTP and picture errors alike. The panel is not activated then, and the
    // overlay is left to SkipTimer.
    if (request->Failed()) {
        eng::Debug::Log(request->Error() + ": " + Shown(request->Text()));
    } else {
        // The sprite is given a texture name, not pixels; the picture itself went to the renderer
        // through Web's registerTexture under that name.
        if (eng::Image* image = crossImageSprite.Get())
            image->sprite = request->TextureName();
        if (eng::GameObject* panel = CrossPopUp.Get())
            panel->SetActive(true);
        HideLoading();
    }
    request.reset(); // released once its result is handled, either way
}

eng::Coroutine ReadXML::StoreDownloadNow(std::string url)
{
    eng::Web* web = eng::Web::TryGet();
    if (!web)
        co_return;
    std::shared_ptr<eng::WebRequest> request = web->GetPicture(url, cDownloadNowTexture);
    eng::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    // A failure is only logged, and the profile keeps the texture name it had. The overlay is not
    // touched here, as it does not wait for this picture.
    if (request->Failed())
        eng::Debug::Log(request->Error() + ": " + Shown(request->Text()));
    else if (GameManager* profile = GameManager::Instance())
        profile->downloadNow_texture = request->TextureName();
    request.reset();
}

ENG_REFLECT(ReadXML, eng::Behaviour)
{
    r.Field("isPortrait", &ReadXML::isPortrait)
        .Field("crossImageSprite", &ReadXML::crossImageSprite)
        .Field("CrossPopUp", &ReadXML::CrossPopUp)
        .Field("LoadingPopUp", &ReadXML::LoadingPopUp)
        .Field("game_id", &ReadXML::game_id)
        .Method("DownloadImage", &ReadXML::DownloadImage)
        .Method("DownloadImageSmall", &ReadXML::DownloadImageSmall);
}
