// The clip and controller registry, and the channel curve.
#include "platform/anim/AnimLibrary.h"

#include <cmath>
#include <map>
#include <memory>

namespace eng {

Vec3 AnimChannel::Evaluate(float inTime) const
{
    const double cycles = double(frequency) * double(inTime) + double(phase);
    const float s = float(std::sin(2.0 * double(cPi) * (cycles - std::floor(cycles))));
    return bias + amplitude * s;
}

namespace {
// Never destroyed, so animators that outlive static destruction still find them.
std::map<std::string, std::shared_ptr<const AnimClip>>& Clips()
{
    static auto* sClips = new std::map<std::string, std::shared_ptr<const AnimClip>>;
    return *sClips;
}
std::map<std::string, std::shared_ptr<const AnimControllerDesc>>& Controllers()
{
    static auto* sControllers = new std::map<std::string, std::shared_ptr<const AnimControllerDesc>>;
    return *sControllers;
}
} // namespace

void AnimLibrary::AddClip(AnimClip inClip)
{
    std::string name = inClip.name;
    Clips()[name] = std::make_shared<const AnimClip>(std::move(inClip));
}

void AnimLibrary::AddController(AnimControllerDesc inController)
{
    std::string name = inController.name;
    Controllers()[name] = std::make_shared<const AnimControllerDesc>(std::move(inController));
}

std::shared_ptr<const AnimClip> AnimLibrary::FindClip(const std::string& inName)
{
    auto it = Clips().find(inName);
    return it == Clips().end() ? nullptr : it->second;
}

std::shared_ptr<const AnimControllerDesc> AnimLibrary::FindController(const std::string& inName)
{
    auto it = Controllers().find(inName);
    return it == Controllers().end() ? nullptr : it->second;
}

std::vector<std::string> AnimLibrary::ControllerNames()
{
    std::vector<std::string> names;
    for (auto& [name, c] : Controllers())
        names.push_back(name);
    return names;
}

} // namespace eng
