// The cross-promotion feed reader: once per run it fetches the maker's feed, keeps this app's values in shared
// statics for the menus, shows the cross-promotion panel with its picture and fetches the small download-now
// picture into the profile. The loading overlay goes away when the panel shows, when the request fails, or
// after 10 seconds.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/xml/XmlDocument.h"

#include <array>
#include <optional>
#include <string>

class ReadXML : public eng::Behaviour {
public:
    static inline eng::XmlDocument xmlDoc; // the parsed feed, kept for the run
    bool isPortrait = false;
    std::string crossPromoImage;
    static inline std::string crossPromoLink;
    eng::Ref<eng::Image> crossImageSprite;
    eng::Ref<eng::GameObject> CrossPopUp;
    eng::Ref<eng::GameObject> LoadingPopUp;
    static inline std::string rateme_text;
    static inline std::string rateme_id; // "0": rating gives boat 1
    int game_id = 0;
    static inline bool isLoadOnce = false;
    std::string downloadnow_link;
    static inline std::string downloadNow_gotolink;

    // Where the feed lives (its path is added): the build setting, or --feed-base. Empty: never requested.
    static std::string feedBase;
    static constexpr const char* cFeedPath = "/tolvek/tolvek.xml";
    // The names the two pictures are handed to the renderer under.
    static constexpr const char* cCrossPromoTexture = "feed/crossPromo";
    static constexpr const char* cDownloadNowTexture = "feed/downloadNow";

    void Start() override;
    void DownloadImage(std::string url);
    void DownloadImageSmall(std::string url);

    // This app's entry of a feed, attributes in the order they are read; reading stops at the first one missing.
    struct Entry {
        bool found = false; // the element "g<game_id>" exists
        std::array<std::optional<std::string>, 6> values; // picture, linkto, ratetext, unlockmode, downloadnow, downloadnow_goto
        const char* missing = nullptr; // the attribute reading stopped at; null when all were read
        bool Complete() const { return found && missing == nullptr; }
    };
    static Entry ReadEntry(const eng::XmlDocument& inDoc, int inGameId, bool inPortrait);

    // Forgets everything the feed gave, as a new start of the app would (tests play several runs).
    static void ResetForNewRun();

private:
    eng::Coroutine FeedRequest();
    eng::Coroutine SkipTimer();
    eng::Coroutine ShowCrossPromo(std::string url);
    eng::Coroutine StoreDownloadNow(std::string url);
    void HideLoading();
};
