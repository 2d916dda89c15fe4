// Dump building.
#include "app/Dump.h"

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/ads/Ads.h"
#include "platform/base/Files.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/Store.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <functional>

using nlohmann::json;

// Gathers the state of a running engine into one JSON value, then writes it as text to a file or
// standard output. Building and writing are separate steps; the object tree is walked from its
// roots into a single flat list. The stream guard has to run before the writer, which relies on
// the flag it leaves to refuse a closed standard output.
static json Vec(const eng::Vec3& inV) { return json::array({inV.x, inV.y, inV.z}); }

// A parent comes before its children, and the path tells where an object hangs. Inactive objects
// are not filtered out.
static void DumpObject(const eng::GameObject& inObject, json& ioList)
{
    json o;
    o["path"] = inObject.Path();
    o["active"] = inObject.activeInHierarchy();
    o["tag"] = inObject.tag;
    o["position"] = Vec(inObject.transform()->position());
    o["rotation"] = Vec(inObject.transform()->eulerAngles());
    // Components write into the same entry, so a key shared with the lines above would replace the
    // common value.
    for (auto& c : inObject.Components())
        c->DumpState(o);
    ioList.push_back(std::move(o));
    for (auto& child : inObject.Children())
        DumpObject(*child, ioList);
}

json BuildDump(eng::Engine& inEngine, const eng::Ads* inAds)
{
    json d;
    d["scene"] = inEngine.GetScenes().GetActiveSceneName();
    d["time"] = inEngine.GetClock().unscaledTime;
    d["game_time"] = inEngine.GetClock().frameGameTime;

    json store = json::object();
    if (eng::Store* s = inEngine.GetStore())
        for (auto& e : s->Entries())
            store[e.key] = e.isInt ? json(e.intValue) : json(e.stringValue);
    d["store"] = std::move(store);

    d["globals"] = GlobalVariables::ToJson();

    // Stays null without a GameManager, which a reader can tell from a profile with no coins.
    json profile = nullptr;
    if (GameManager* gm = GameManager::Instance()) {
        profile = json::object();
        profile["coins"] = gm->totalCoins;
        profile["ownership"] = gm->TRAINS;
        profile["isGameOver"] = gm->isGameOver;
    }
    d["profile"] = std::move(profile);

    json objects = json::array();
    for (auto& root : inEngine.Roots())
        DumpObject(*root, objects);
    d["objects"] = std::move(objects);

    d["opened_urls"] = inEngine.OpenedUrls();
    json ads = json::array();
    if (inAds)
        for (auto& r : inAds->Records())
            ads.push_back({{"call", r.call}, {"time", r.time}, {"detail", r.detail}});
    d["ads"] = std::move(ads);
    d["log"] = inEngine.GetLog().Lines();
    return d;
}

// Has to be remembered, because once /dev/null fills the gap a write to standard output succeeds.
static bool sStdoutClosed = false;

void GuardStandardStreams()
{
    // Upward order matters: with 0 and 1 both closed, the first open yields 0 and the second 1.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            sStdoutClosed = true;
        // open gives the lowest free number, which is this one.
        const int filler = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (filler >= 0 && filler != fd)
            close(filler);
    }
}

bool WriteDump(const json& inDump, const std::string& inPath, std::string& outError)
{
    // Invalid UTF-8 is replaced rather than thrown on, so odd text cannot lose the dump.
    std::string text = inDump.dump(2, ' ', false, json::error_handler_t::replace);
    text += '\n';
    if (inPath == "-") {
        if (sStdoutClosed) {
            outError = "cannot write the dump to standard output: it is closed";
            return false;
        }
        // Standard output may be full, closed or a pipe nobody reads: every byte must be seen to leave.
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // fwrite may only have filled the buffer, so a full disk can show first at the flush.
        if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
            outError = std::string("cannot write the dump to standard output (") + std::strerror(errno) + ")";
            return false;
        }
        return true;
    }
    std::string why;
    if (!base::WriteFileAtomically(inPath, text, why)) {
        outError = "cannot write the dump " + inPath + " (" + why + ")";
        return false;
    }
    return true;
}
