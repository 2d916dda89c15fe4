// The boat selection's pictograms, in the level icons' style (white, thin dark outline, tinted by their button).
#include "art/UpgradeSprites.h"

#include "art/LevelSprites.h"
#include "art/SpritePainter.h"

#include <algorithm>
#include <functional>

namespace art {

namespace {

using namespace paint;

float PlusShape(vec2 q)
{
    return std::min(
        RoundBox(q, vec2(54.0f, 22.0f), vec2(74.0f, 106.0f), 6.0f), RoundBox(q, vec2(22.0f, 54.0f), vec2(106.0f, 74.0f), 6.0f));
}

// Three dots joined by two strokes: the usual share mark.
float ShareShape(vec2 q)
{
    const vec2 a(36.0f, 64.0f), b(90.0f, 32.0f), c(90.0f, 96.0f);
    const float dots = std::min({Circle(q, a, 16.0f), Circle(q, b, 16.0f), Circle(q, c, 16.0f)});
    return std::min({dots, Segment(q, a, b, 5.0f), Segment(q, a, c, 5.0f)});
}

// A parcel with its ribbon showing as gaps, and a bow on top.
float GiftShape(vec2 q)
{
    const float lid = RoundBox(q, vec2(18.0f, 44.0f), vec2(110.0f, 62.0f), 4.0f);
    const float box = RoundBox(q, vec2(26.0f, 66.0f), vec2(102.0f, 112.0f), 4.0f);
    const float ribbon = RoundBox(q, vec2(58.0f, 40.0f), vec2(70.0f, 116.0f), 1.0f);
    const float bow = std::min(Ring(q, vec2(48.0f, 30.0f), 6.0f, 13.0f), Ring(q, vec2(80.0f, 30.0f), 6.0f, 13.0f));
    return std::min(std::max(std::min(lid, box), -ribbon), bow);
}

} // namespace

std::vector<Sprite> UpgradeSprites()
{
    std::vector<Sprite> s;
    s.push_back(PictogramSprite("icon_plus", &PlusShape));
    s.push_back(PictogramSprite("icon_share", &ShareShape));
    s.push_back(PictogramSprite("icon_gift", &GiftShape));
    return s;
}

} // namespace art
