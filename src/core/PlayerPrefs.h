// Game-facing access to the settings store of the running engine (absent int reads 0, absent string reads "").
#pragma once

#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

#include <string>

namespace PlayerPrefs {
inline eng::Store* Current() { return eng::Engine::Get().GetStore(); }
inline bool HasKey(const std::string& inKey)
{
    auto* s = Current();
    return s && s->HasKey(inKey);
}
inline int GetInt(const std::string& inKey)
{
    auto* s = Current();
    return s ? s->GetInt(inKey) : 0;
}
// Tells an absent key from one holding something that is not a whole number (see eng::Store::IntRead).
inline eng::Store::IntRead ReadInt(const std::string& inKey)
{
    auto* s = Current();
    return s ? s->ReadInt(inKey) : eng::Store::IntRead{};
}
inline std::string GetString(const std::string& inKey)
{
    auto* s = Current();
    return s ? s->GetString(inKey) : std::string();
}
inline void SetInt(const std::string& inKey, int inValue)
{
    if (auto* s = Current())
        s->SetInt(inKey, inValue);
}
inline void SetString(const std::string& inKey, const std::string& inValue)
{
    if (auto* s = Current())
        s->SetString(inKey, inValue);
}
// Writes made while the returned object lives reach the store's file together or not at all.
[[nodiscard]] inline eng::Store::Batch Together() { return eng::Store::Batch(Current()); }
inline void DeleteKey(const std::string& inKey)
{
    if (auto* s = Current())
        s->DeleteKey(inKey);
}
} // namespace PlayerPrefs
