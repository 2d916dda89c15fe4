// The UI's pictures drawn by code. Each shape is a signed distance in pixels (negative inside); its coverage
// of a pixel gives the anti-aliased edge, and layers are laid over each other in premultiplied colour.
#include "art/Sprites.h"

#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace art {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float cPiF = 3.14159265359f;

// A premultiplied RGBA canvas of floats, y down like the finished picture.
class Painter
{
public:
	Painter(int inWidth, int inHeight) : mWidth(inWidth), mHeight(inHeight), mPixels(size_t(inWidth) * size_t(inHeight), vec4(0.0f)) {}

	// Lays colour over the shape; inFeather widens the edge beyond one pixel (soft shadows, soft borders).
	// inBounds (min x, min y, max x, max y) limits the pixels looked at, for small shapes on a large picture.
	template <class D, class C>
	void Fill(D&& inDistance, C&& inColour, float inFeather = 1.0f, vec4 inBounds = vec4(-1e9f, -1e9f, 1e9f, 1e9f))
	{
		const int x0 = std::max(0, int(std::floor(inBounds.x))), y0 = std::max(0, int(std::floor(inBounds.y)));
		const int x1 = std::min(mWidth, int(std::ceil(inBounds.z)) + 1), y1 = std::min(mHeight, int(std::ceil(inBounds.w)) + 1);
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
			{
				const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
				const float coverage = std::clamp(0.5f - inDistance(p) / inFeather, 0.0f, 1.0f);
				if (coverage <= 0.0f)
					continue;
				const vec4 c = inColour(p);
				const float a = c.a * coverage;
				vec4& dst = mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
				dst = vec4(vec3(c) * a, a) + dst * (1.0f - a);
			}
	}
	template <class D>
	void Fill(D&& inDistance, vec4 inColour, float inFeather = 1.0f, vec4 inBounds = vec4(-1e9f, -1e9f, 1e9f, 1e9f))
	{
		Fill(inDistance, [inColour](vec2) { return inColour; }, inFeather, inBounds);
	}

	Sprite Finish(const std::string& inName) const
	{
		Sprite s;
		s.name = inName;
		s.width = mWidth;
		s.height = mHeight;
		s.rgba.resize(mPixels.size() * 4);
		// Transparent pixels take the colour of the nearest painted one (breadth-first from the painted pixels).
		std::vector<vec3> colour(mPixels.size(), vec3(0.0f));
		std::vector<bool> known(mPixels.size(), false);
		std::vector<size_t> frontier;
		frontier.reserve(mPixels.size());
		for (size_t i = 0; i < mPixels.size(); ++i)
			if (mPixels[i].a > 1e-4f)
			{
				colour[i] = vec3(mPixels[i]) / mPixels[i].a;
				known[i] = true;
				frontier.push_back(i);
			}
		for (size_t next = 0; next < frontier.size(); ++next)
		{
			const size_t i = frontier[next];
			const int x = int(i % size_t(mWidth)), y = int(i / size_t(mWidth));
			const int nx[4] = {x - 1, x + 1, x, x};
			const int ny[4] = {y, y, y - 1, y + 1};
			for (int k = 0; k < 4; ++k)
			{
				if (nx[k] < 0 || ny[k] < 0 || nx[k] >= mWidth || ny[k] >= mHeight)
					continue;
				const size_t j = size_t(ny[k]) * size_t(mWidth) + size_t(nx[k]);
				if (known[j])
					continue;
				known[j] = true;
				colour[j] = colour[i];
				frontier.push_back(j);
			}
		}
		for (size_t i = 0; i < mPixels.size(); ++i)
		{
			const vec3 c = glm::clamp(colour[i], 0.0f, 1.0f);
			const float a = std::clamp(mPixels[i].a, 0.0f, 1.0f);
			s.rgba[i * 4 + 0] = uint8_t(c.r * 255.0f + 0.5f);
			s.rgba[i * 4 + 1] = uint8_t(c.g * 255.0f + 0.5f);
			s.rgba[i * 4 + 2] = uint8_t(c.b * 255.0f + 0.5f);
			s.rgba[i * 4 + 3] = uint8_t(a * 255.0f + 0.5f);
		}
		return s;
	}

private:
	int mWidth;
	int mHeight;
	std::vector<vec4> mPixels;
};

// Signed distances, in pixels.
float Circle(vec2 inP, vec2 inCentre, float inRadius)
{
	return glm::length(inP - inCentre) - inRadius;
}

float Ring(vec2 inP, vec2 inCentre, float inInner, float inOuter)
{
	const float mid = 0.5f * (inInner + inOuter), half = 0.5f * (inOuter - inInner);
	return std::abs(glm::length(inP - inCentre) - mid) - half;
}

// Box from its min and max corners with rounded corners of inRadius.
float RoundBox(vec2 inP, vec2 inMin, vec2 inMax, float inRadius)
{
	const vec2 centre = 0.5f * (inMin + inMax), half = 0.5f * (inMax - inMin);
	const vec2 q = glm::abs(inP - centre) - half + vec2(inRadius);
	return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - inRadius;
}

float Segment(vec2 inP, vec2 inA, vec2 inB, float inRadius)
{
	const vec2 ab = inB - inA;
	const float t = std::clamp(glm::dot(inP - inA, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
	return glm::length(inP - inA - ab * t) - inRadius;
}

// Polynomial smooth minimum: unions that blend over about inK pixels, as turned wood does.
float SmoothUnion(float inA, float inB, float inK)
{
	const float h = std::clamp(0.5f + 0.5f * (inB - inA) / inK, 0.0f, 1.0f);
	return glm::mix(inB, inA, h) - inK * h * (1.0f - h);
}

vec4 Rgb(float inR, float inG, float inB, float inA = 1.0f)
{
	return vec4(inR, inG, inB, inA);
}

vec4 Shade(vec4 inColour, float inFactor)
{
	return vec4(glm::clamp(vec3(inColour) * inFactor, 0.0f, 1.0f), inColour.a);
}

// The steering wheel, face-on: eight turned handles out past a wooden rim, spokes to a metal hub. The top
// handle is red and the rim carries a red mark there, so a turn shows at a glance.
Sprite WheelSprite()
{
	constexpr int cSize = 512;
	const vec2 c(cSize * 0.5f);
	constexpr int cSpokes = 8;
	constexpr float cRimIn = 141.0f, cRimOut = 176.0f, cTip = 248.0f, cHub = 50.0f;
	const vec4 wood = Rgb(0.60f, 0.38f, 0.19f), woodLight = Rgb(0.72f, 0.50f, 0.27f), woodDark = Rgb(0.20f, 0.11f, 0.05f);
	const vec4 brass = Rgb(0.88f, 0.70f, 0.30f), marker = Rgb(0.86f, 0.16f, 0.10f);
	const vec4 metal = Rgb(0.72f, 0.74f, 0.78f), metalDark = Rgb(0.30f, 0.32f, 0.36f);

	// Radial distance u and side distance v of p in the frame of spoke k (spoke 0 points up).
	vec2 dirs[cSpokes];
	for (int k = 0; k < cSpokes; ++k)
	{
		const float a = float(k) * 2.0f * cPiF / float(cSpokes);
		dirs[k] = vec2(std::sin(a), -std::cos(a));
	}
	auto spokeFrame = [&](vec2 inP, int inK) {
		const vec2 d = inP - c, dir = dirs[inK];
		return vec2(glm::dot(d, dir), std::abs(dir.x * d.y - dir.y * d.x));
	};
	// Spokes are 45 degrees apart, so near any bar the nearest spoke is the only one that counts.
	auto nearest = [c](vec2 inP) {
		const float a = std::atan2(inP.x - c.x, c.y - inP.y);
		return (int(std::lround(a / (2.0f * cPiF / float(cSpokes)))) + cSpokes) % cSpokes;
	};
	// A turned handle: a neck from the rim, a bulb, a narrower waist and a round knob at the tip.
	auto handleWidth = [](float inU) {
		const float keys[][2] = {{cRimOut - 6.0f, 10.0f}, {cRimOut + 6.0f, 9.0f}, {206.0f, 16.0f}, {226.0f, 10.0f}, {cTip, 10.0f}};
		for (size_t i = 0; i + 1 < std::size(keys); ++i)
			if (inU <= keys[i + 1][0])
			{
				const float t = std::clamp((inU - keys[i][0]) / (keys[i + 1][0] - keys[i][0]), 0.0f, 1.0f);
				const float s = 0.5f - 0.5f * std::cos(t * cPiF);
				return glm::mix(keys[i][1], keys[i + 1][1], s);
			}
		return keys[std::size(keys) - 1][1];
	};
	auto handle = [&](vec2 inP, int inK) {
		const vec2 f = spokeFrame(inP, inK);
		// The side slope stays small, so |v| - width is close to a true distance.
		const float body = std::max(f.y - handleWidth(f.x), std::max(cRimOut - 8.0f - f.x, f.x - 236.0f));
		return SmoothUnion(body, glm::length(f - vec2(236.0f, 0.0f)) - 12.5f, 4.0f);
	};
	auto spoke = [&](vec2 inP, int inK) {
		const vec2 f = spokeFrame(inP, inK);
		const float width = glm::mix(11.0f, 7.5f, std::clamp((f.x - cHub) / (cRimIn - cHub), 0.0f, 1.0f));
		return std::max(f.y - width, std::max(cHub - 10.0f - f.x, f.x - (cRimOut - 4.0f)));
	};
	auto bars = [&](vec2 inP) {
		const int k = nearest(inP);
		return std::min(handle(inP, k), spoke(inP, k));
	};
	auto silhouette = [&](vec2 inP) { return std::min({bars(inP), Ring(inP, c, cRimIn, cRimOut), Circle(inP, c, cHub)}); };
	// Wood lit along its middle: lighter at the axis of a bar, darker toward its edges.
	auto barWood = [&](vec4 inBase) {
		return [&, inBase](vec2 inP) {
			const vec2 f = spokeFrame(inP, nearest(inP));
			const float side = std::min(1.0f, f.y / std::max(handleWidth(f.x), 7.5f));
			return Shade(inBase, 1.12f - 0.30f * side * side);
		};
	};

	Painter p(cSize, cSize);
	p.Fill([&](vec2 q) { return silhouette(q) - 3.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.35f), 5.0f); // soft halo against the sea
	p.Fill([&](vec2 q) { return silhouette(q) - 3.0f; }, woodDark);
	p.Fill(bars, barWood(woodLight));
	p.Fill([&](vec2 q) { return handle(q, 0); }, barWood(marker), 1.0f, vec4(c.x - 24.0f, 0.0f, c.x + 24.0f, c.y - cRimIn));
	p.Fill([&](vec2 q) { return Ring(q, c, cRimIn - 2.5f, cRimOut + 2.5f); }, woodDark);
	p.Fill([&](vec2 q) { return Ring(q, c, cRimIn, cRimOut); },
		[&](vec2 q) {
			const float t = (glm::length(q - c) - 0.5f * (cRimIn + cRimOut)) / (0.5f * (cRimOut - cRimIn));
			return Shade(wood, 1.15f - 0.35f * t * t);
		});
	p.Fill([&](vec2 q) { return Ring(q, c, 155.0f, 162.0f); }, brass);
	p.Fill([&](vec2 q) { return RoundBox(q, c + vec2(-13.0f, -cRimOut - 1.0f), c + vec2(13.0f, -cRimIn + 1.0f), 4.0f) - 2.0f; }, woodDark);
	p.Fill([&](vec2 q) { return RoundBox(q, c + vec2(-13.0f, -cRimOut - 1.0f), c + vec2(13.0f, -cRimIn + 1.0f), 4.0f); }, marker);
	p.Fill([&](vec2 q) { return Circle(q, c, cHub + 3.0f); }, metalDark);
	p.Fill([&](vec2 q) { return Circle(q, c, cHub); },
		[&](vec2 q) { return Shade(metal, 1.0f - 0.25f * glm::length(q - c) / cHub); });
	p.Fill([&](vec2 q) { return Ring(q, c, 29.0f, 33.0f); }, metalDark);
	for (int k = 0; k < cSpokes; ++k)
	{
		const float a = (float(k) + 0.5f) * 2.0f * cPiF / float(cSpokes);
		const vec2 bolt = c + 41.0f * vec2(std::sin(a), -std::cos(a));
		p.Fill([&](vec2 q) { return Circle(q, bolt, 3.5f); }, metalDark, 1.0f, vec4(bolt - 6.0f, bolt + 6.0f));
	}
	p.Fill([&](vec2 q) { return Circle(q, c, 10.0f); }, metalDark);
	return p.Finish("wheel");
}

// The throttle's track: a dark plate with a slot, ticks each quarter of the travel, a bright line at zero
// (the middle), a + at the top and a − at the bottom. The knob's centre travels the whole height, so the
// ticks sit where its middle line stands at those values.
Sprite ThrottleTrackSprite()
{
	constexpr int cW = 176, cH = 512;
	const float mid = cH * 0.5f, cx = cW * 0.5f, perQuarter = cH * 0.125f;
	const vec4 light = Rgb(0.82f, 0.86f, 0.90f);
	Painter p(cW, cH);
	auto plate = [&](vec2 q) { return RoundBox(q, vec2(4.0f), vec2(cW - 4.0f, cH - 4.0f), 30.0f); };
	p.Fill(plate, light);
	p.Fill([&](vec2 q) { return plate(q) + 5.0f; },
		[&](vec2 q) { return Shade(Rgb(0.14f, 0.17f, 0.22f, 0.9f), 1.15f - 0.3f * std::abs(q.x - cx) / cx); });
	for (int i = -3; i <= 3; ++i)
	{
		if (i == 0)
			continue;
		const float y = mid - float(i) * perQuarter;
		const float reach = i % 2 == 0 ? 44.0f : 30.0f;
		p.Fill([&](vec2 q) {
			return std::min(Segment(q, vec2(cx - 24.0f - reach, y), vec2(cx - 24.0f, y), 2.5f),
				Segment(q, vec2(cx + 24.0f, y), vec2(cx + 24.0f + reach, y), 2.5f));
		}, light);
	}
	p.Fill([&](vec2 q) { return RoundBox(q, vec2(cx - 14.0f, 48.0f), vec2(cx + 14.0f, cH - 48.0f), 14.0f); }, Rgb(0.03f, 0.04f, 0.05f));
	p.Fill([&](vec2 q) { return RoundBox(q, vec2(20.0f, mid - 4.5f), vec2(cW - 20.0f, mid + 4.5f), 4.5f); }, Rgb(1.0f, 0.84f, 0.20f));
	const vec2 top(cx, 27.0f), bottom(cx, cH - 27.0f);
	p.Fill([&](vec2 q) {
		return std::min(RoundBox(q, top - vec2(15.0f, 4.5f), top + vec2(15.0f, 4.5f), 2.0f),
			RoundBox(q, top - vec2(4.5f, 15.0f), top + vec2(4.5f, 15.0f), 2.0f));
	}, Rgb(0.52f, 0.93f, 0.46f));
	p.Fill([&](vec2 q) { return RoundBox(q, bottom - vec2(15.0f, 4.5f), bottom + vec2(15.0f, 4.5f), 2.0f); }, Rgb(0.98f, 0.46f, 0.38f));
	return p.Finish("throttle_track");
}

// The throttle's knob: a red lever grip with grooves and a white line across its middle that points at the value.
Sprite ThrottleKnobSprite()
{
	constexpr int cW = 256, cH = 128;
	Painter p(cW, cH);
	auto body = [](vec2 q) { return RoundBox(q, vec2(12.0f, 16.0f), vec2(cW - 12.0f, cH - 16.0f), 28.0f); };
	p.Fill([&](vec2 q) { return body(q) - 4.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.4f), 6.0f);
	p.Fill([&](vec2 q) { return body(q) - 4.0f; }, Rgb(0.24f, 0.05f, 0.03f));
	p.Fill(body, [](vec2 q) { return glm::mix(Rgb(0.96f, 0.36f, 0.22f), Rgb(0.62f, 0.11f, 0.06f), (q.y - 16.0f) / float(cH - 32)); });
	p.Fill([](vec2 q) { return RoundBox(q, vec2(30.0f, 21.0f), vec2(cW - 30.0f, 31.0f), 5.0f); }, Rgb(1.0f, 1.0f, 1.0f, 0.28f));
	for (float y : {42.0f, 52.0f, 76.0f, 86.0f})
		p.Fill([y](vec2 q) { return Segment(q, vec2(44.0f, y), vec2(cW - 44.0f, y), 2.0f); }, Rgb(0.35f, 0.06f, 0.03f, 0.85f));
	p.Fill([](vec2 q) { return RoundBox(q, vec2(18.0f, 59.0f), vec2(cW - 18.0f, 69.0f), 5.0f); }, Rgb(1.0f, 1.0f, 1.0f));
	return p.Finish("throttle_knob");
}

// A white button with a soft grey border, so an Image's colour gives it a darker rim of the same hue.
Sprite ButtonSprite()
{
	constexpr int cW = 256, cH = 128;
	Painter p(cW, cH);
	auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cW - 2.0f, cH - 2.0f), 36.0f); };
	p.Fill(shape, [&](vec2 q) {
		const float inside = -shape(q);
		return glm::mix(Rgb(0.66f, 0.66f, 0.66f), Rgb(1.0f, 1.0f, 1.0f), std::clamp((inside - 3.0f) / 7.0f, 0.0f, 1.0f));
	});
	return p.Finish("button");
}

// A near-white panel with a darker border.
Sprite PanelSprite()
{
	constexpr int cSize = 256;
	Painter p(cSize, cSize);
	auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cSize - 2.0f), 32.0f); };
	p.Fill(shape, Rgb(0.40f, 0.40f, 0.42f));
	p.Fill([&](vec2 q) { return shape(q) + 9.0f; }, Rgb(0.97f, 0.97f, 0.97f), 2.0f);
	return p.Finish("panel");
}

Sprite CircleSprite()
{
	constexpr int cSize = 256;
	Painter p(cSize, cSize);
	p.Fill([](vec2 q) { return Circle(q, vec2(cSize * 0.5f), cSize * 0.5f - 2.0f); }, Rgb(1.0f, 1.0f, 1.0f));
	return p.Finish("circle");
}

// The loading spinner: twelve dots round a circle, fading from the leading one, so turning it reads as motion.
Sprite SpinnerSprite()
{
	constexpr int cSize = 256;
	constexpr int cDots = 12;
	Painter p(cSize, cSize);
	const vec2 centre(cSize * 0.5f);
	for (int i = 0; i < cDots; ++i)
	{
		const float a = float(i) / float(cDots) * 6.2831853f;
		const vec2 dot = centre + 96.0f * vec2(-std::sin(a), -std::cos(a)); // the trail runs anticlockwise: it turns clockwise
		const float fade = 1.0f - float(i) / float(cDots);
		const float radius = 10.0f + 7.7f * fade;
		p.Fill([dot, radius](vec2 q) { return Circle(q, dot, radius); }, Rgb(1.0f, 1.0f, 1.0f, 0.25f + 0.75f * fade), 1.0f,
		       vec4(dot - vec2(radius + 2.0f), dot + vec2(radius + 2.0f)));
	}
	return p.Finish("spinner");
}

// ---- The level's heads-up display and its result panels ----

// Signed distance to a closed polygon (vertices in order, either winding).
float Polygon(vec2 inP, std::initializer_list<vec2> inVertices)
{
	const vec2* v = inVertices.begin();
	const size_t n = inVertices.size();
	float d = glm::dot(inP - v[0], inP - v[0]);
	float s = 1.0f;
	for (size_t i = 0, j = n - 1; i < n; j = i, ++i)
	{
		const vec2 e = v[j] - v[i], w = inP - v[i];
		const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
		d = std::min(d, glm::dot(b, b));
		const bool c0 = inP.y >= v[i].y, c1 = inP.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
		if ((c0 && c1 && c2) || (!c0 && !c1 && !c2))
			s = -s;
	}
	return s * std::sqrt(d);
}

// A stroke of half-width inHalf along the circle of inRadius, from inFrom to inTo degrees clockwise from up
// (y down, so clockwise as seen), with round ends.
float Arc(vec2 inP, vec2 inCentre, float inRadius, float inFrom, float inTo, float inHalf)
{
	const vec2 d = inP - inCentre;
	float a = std::atan2(d.x, -d.y) * 180.0f / cPiF;
	while (a < inFrom)
		a += 360.0f;
	if (a <= inTo)
		return std::abs(glm::length(d) - inRadius) - inHalf;
	auto at = [&](float inDeg) {
		const float r = inDeg * cPiF / 180.0f;
		return inCentre + inRadius * vec2(std::sin(r), -std::cos(r));
	};
	return std::min(glm::length(inP - at(inFrom)), glm::length(inP - at(inTo))) - inHalf;
}

// A white glossy pill or disc for buttons: tinted by the Image's colour, with a darker rim, a lit top and a
// shaded bottom so it reads as raised. A soft dark lip below lifts it off the sea.
Sprite GlossySprite(const std::string& inName, int inW, int inH)
{
	Painter p(inW, inH);
	const float r = 0.5f * float(std::min(inW, inH)) - 6.0f;
	auto shape = [&](vec2 q) { return RoundBox(q, vec2(6.0f, 4.0f), vec2(float(inW) - 6.0f, float(inH) - 8.0f), r); };
	p.Fill([&](vec2 q) { return shape(q - vec2(0.0f, 4.0f)); }, Rgb(0.0f, 0.0f, 0.0f, 0.45f), 3.0f);
	p.Fill(shape, Rgb(0.55f, 0.55f, 0.55f));
	p.Fill([&](vec2 q) { return shape(q) + 5.0f; },
		[&](vec2 q) { return Shade(Rgb(1.0f, 1.0f, 1.0f), 1.0f - 0.22f * q.y / float(inH)); });
	const float top = 10.0f, mid = 0.45f * float(inH);
	p.Fill([&](vec2 q) { return RoundBox(q, vec2(0.5f * r, top), vec2(float(inW) - 0.5f * r, mid), 0.5f * (mid - top)); },
		Rgb(1.0f, 1.0f, 1.0f, 0.35f), 2.0f);
	return p.Finish(inName);
}

// A board for a panel: a deep blue face inside a gold rope rim, with brass rivets in the corners. Drawn at the
// panel's own aspect, as pictures are stretched to their rect.
Sprite BoardSprite(const std::string& inName, int inW, int inH)
{
	Painter p(inW, inH);
	const vec2 lo(8.0f), hi(float(inW) - 8.0f, float(inH) - 8.0f);
	auto outer = [&](vec2 q) { return RoundBox(q, lo, hi, 34.0f); };
	p.Fill([&](vec2 q) { return outer(q - vec2(0.0f, 3.0f)) - 2.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.5f), 3.0f);
	p.Fill(outer, Rgb(0.45f, 0.30f, 0.08f));
	// The rope: a gold band with a twist every few pixels.
	p.Fill([&](vec2 q) { return std::abs(outer(q) + 8.0f) - 6.0f; },
		[&](vec2 q) {
			const float twist = 0.5f + 0.5f * std::sin((q.x + q.y) * 0.55f);
			return glm::mix(Rgb(0.78f, 0.56f, 0.20f), Rgb(1.0f, 0.86f, 0.45f), twist);
		});
	p.Fill([&](vec2 q) { return outer(q) + 15.0f; },
		[&](vec2 q) { return glm::mix(Rgb(0.13f, 0.30f, 0.52f), Rgb(0.06f, 0.16f, 0.32f), q.y / float(inH)); });
	// A faint wave pattern across the face.
	p.Fill([&](vec2 q) { return outer(q) + 15.0f; },
		[&](vec2 q) { return Rgb(1.0f, 1.0f, 1.0f, 0.035f * (1.0f + std::sin(q.x * 0.05f + 3.0f * std::sin(q.y * 0.04f)))); });
	for (vec2 c : {vec2(30.0f, 30.0f), vec2(float(inW) - 30.0f, 30.0f), vec2(30.0f, float(inH) - 30.0f), vec2(float(inW) - 30.0f, float(inH) - 30.0f)})
	{
		p.Fill([&](vec2 q) { return Circle(q, c, 7.0f); }, Rgb(0.35f, 0.24f, 0.06f), 1.0f, vec4(c - 10.0f, c + 10.0f));
		p.Fill([&](vec2 q) { return Circle(q, c - vec2(1.0f), 5.0f); }, Rgb(0.98f, 0.82f, 0.42f), 1.0f, vec4(c - 10.0f, c + 10.0f));
	}
	return p.Finish(inName);
}

// The darker well on a board that holds a panel's figures, with a faint light lip along its bottom edge.
Sprite WellSprite()
{
	constexpr int cW = 512, cH = 256;
	Painter p(cW, cH);
	auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cW - 2.0f, cH - 2.0f), 22.0f); };
	p.Fill(shape, Rgb(0.30f, 0.45f, 0.66f));
	p.Fill([&](vec2 q) { return shape(q - vec2(0.0f, -3.0f)) + 3.0f; }, Rgb(0.03f, 0.09f, 0.20f));
	return p.Finish("well");
}

// The title ribbon across the top of a panel: a band with folded tails, pale so an Image's colour tints it.
Sprite RibbonSprite()
{
	constexpr int cW = 512, cH = 128;
	Painter p(cW, cH);
	auto tail = [](vec2 q, float inSide) {
		const float x0 = inSide < 0 ? 8.0f : cW - 8.0f, x1 = inSide < 0 ? 92.0f : cW - 92.0f;
		return Polygon(q, {{x0, 34.4f}, {x1, 34.4f}, {x1, 114.4f}, {x0, 114.4f}, {x0 - inSide * 26.0f, 74.4f}});
	};
	for (float side : {-1.0f, 1.0f})
	{
		p.Fill([&](vec2 q) { return tail(q, side); }, Rgb(0.62f, 0.62f, 0.62f));
		p.Fill([&](vec2 q) { return tail(q, side) + 4.0f; }, Rgb(0.80f, 0.80f, 0.80f));
		// The fold where the band passes in front of the tail.
		const float x = side < 0 ? 92.0f : cW - 92.0f;
		p.Fill([&](vec2 q) { return Polygon(q, {{x, 96.0f}, {x, 114.0f}, {x - side * 22.0f, 96.0f}}); }, Rgb(0.40f, 0.40f, 0.40f));
	}
	auto band = [](vec2 q) { return RoundBox(q, vec2(70.0f, 10.0f), vec2(cW - 70.0f, 96.0f), 10.0f); };
	p.Fill(band, Rgb(0.66f, 0.66f, 0.66f));
	p.Fill([&](vec2 q) { return band(q) + 4.0f; }, [](vec2 q) { return Shade(Rgb(1.0f, 1.0f, 1.0f), 1.04f - 0.2f * q.y / 96.0f); });
	p.Fill([](vec2 q) { return RoundBox(q, vec2(84.0f, 18.0f), vec2(cW - 84.0f, 40.0f), 8.0f); }, Rgb(1.0f, 1.0f, 1.0f, 0.4f), 2.0f);
	return p.Finish("ribbon");
}

// A dark plate for the timer, the catch and the message line; the scene makes it see-through with its colour.
Sprite PlateSprite(const std::string& inName, int inW, int inH, vec4 inEdge)
{
	Painter p(inW, inH);
	auto shape = [&](vec2 q) { return RoundBox(q, vec2(3.0f), vec2(float(inW) - 3.0f, float(inH) - 3.0f), 0.5f * float(inH) - 3.0f); };
	p.Fill(shape, inEdge);
	p.Fill([&](vec2 q) { return shape(q) + 4.0f; },
		[&](vec2 q) { return glm::mix(Rgb(0.07f, 0.16f, 0.30f), Rgb(0.02f, 0.07f, 0.16f), q.y / float(inH)); });
	return p.Finish(inName);
}

// The catch bar: a dark track, and the fill drawn over it (an Image's fill cuts it from the right).
Sprite BarSprite(const std::string& inName, bool inFill)
{
	constexpr int cW = 384, cH = 40;
	Painter p(cW, cH);
	auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cW - 2.0f, cH - 2.0f), 18.0f); };
	if (inFill)
	{
		p.Fill([&](vec2 q) { return shape(q) + 4.0f; },
			[](vec2 q) { return glm::mix(Rgb(0.55f, 0.95f, 0.35f), Rgb(0.12f, 0.58f, 0.16f), q.y / float(cH)); });
		p.Fill([](vec2 q) { return RoundBox(q, vec2(12.0f, 8.0f), vec2(cW - 12.0f, 15.0f), 3.5f); }, Rgb(1.0f, 1.0f, 1.0f, 0.45f));
	}
	else
	{
		p.Fill(shape, Rgb(0.85f, 0.88f, 0.92f));
		p.Fill([&](vec2 q) { return shape(q) + 3.0f; }, Rgb(0.03f, 0.06f, 0.12f));
	}
	return p.Finish(inName);
}

// A gold coin, face-on, with a raised rim and a star struck in the middle.
Sprite CoinSprite()
{
	constexpr int cSize = 128;
	const vec2 c(64.0f);
	Painter p(cSize, cSize);
	p.Fill([&](vec2 q) { return Circle(q, c, 58.0f); }, Rgb(0.62f, 0.40f, 0.05f));
	p.Fill([&](vec2 q) { return Circle(q, c, 53.0f); }, [&](vec2 q) { return glm::mix(Rgb(1.0f, 0.90f, 0.45f), Rgb(0.90f, 0.62f, 0.10f), q.y / 128.0f); });
	p.Fill([&](vec2 q) { return Ring(q, c, 40.0f, 44.0f); }, Rgb(0.72f, 0.48f, 0.08f));
	std::vector<vec2> star;
	for (int i = 0; i < 10; ++i)
	{
		const float a = float(i) * cPiF / 5.0f, r = i % 2 == 0 ? 30.0f : 13.0f;
		star.push_back(c + r * vec2(std::sin(a), -std::cos(a)));
	}
	p.Fill([&](vec2 q) {
		return Polygon(q, {star[0], star[1], star[2], star[3], star[4], star[5], star[6], star[7], star[8], star[9]});
	}, Rgb(0.80f, 0.54f, 0.08f));
	p.Fill([&](vec2 q) { return RoundBox(q, vec2(30.0f, 16.0f), vec2(62.0f, 26.0f), 5.0f); }, Rgb(1.0f, 1.0f, 1.0f, 0.5f), 2.0f);
	return p.Finish("coin");
}

// White pictograms for the buttons (the button's own colour shows round them). Each is a distance function on
// a 128 × 128 picture, drawn with a thin dark outline so it stays crisp on any tint.
Sprite IconSprite(const std::string& inName, const std::function<float(vec2)>& inShape)
{
	constexpr int cSize = 128;
	Painter p(cSize, cSize);
	p.Fill([&](vec2 q) { return inShape(q) - 3.0f; }, Rgb(0.05f, 0.10f, 0.20f, 0.55f));
	p.Fill(inShape, Rgb(1.0f, 1.0f, 1.0f));
	return p.Finish(inName);
}

float AnchorShape(vec2 q)
{
	const float ring = Ring(q, vec2(64.0f, 22.0f), 7.0f, 15.0f);
	const float shank = RoundBox(q, vec2(59.0f, 34.0f), vec2(69.0f, 106.0f), 4.0f);
	const float stock = RoundBox(q, vec2(38.0f, 42.0f), vec2(90.0f, 51.0f), 4.5f);
	const float arms = Arc(q, vec2(64.0f, 66.0f), 40.0f, 112.0f, 248.0f, 5.5f);
	const float flukes = std::min(Polygon(q, {{14.0f, 66.0f}, {36.0f, 70.0f}, {20.0f, 86.0f}}),
		Polygon(q, {{114.0f, 66.0f}, {92.0f, 70.0f}, {108.0f, 86.0f}}));
	return std::min({ring, shank, stock, arms, flukes});
}

std::vector<Sprite> LevelSprites()
{
	std::vector<Sprite> s;
	s.push_back(GlossySprite("pill", 320, 112));
	s.push_back(GlossySprite("round", 160, 164));
	s.push_back(BoardSprite("board_pause", 480, 384));
	s.push_back(BoardSprite("board_complete", 512, 448));
	s.push_back(BoardSprite("board_fail", 512, 384));
	s.push_back(RibbonSprite());
	s.push_back(WellSprite());
	s.push_back(PlateSprite("plate", 384, 96, Rgb(0.85f, 0.90f, 0.98f)));
	s.push_back(PlateSprite("banner", 512, 96, Rgb(1.0f, 0.80f, 0.30f)));
	s.push_back(BarSprite("bar_track", false));
	s.push_back(BarSprite("bar_fill", true));
	s.push_back(CoinSprite());
	s.push_back(IconSprite("icon_pause", [](vec2 q) {
		return std::min(RoundBox(q, vec2(34.0f, 26.0f), vec2(56.0f, 102.0f), 6.0f), RoundBox(q, vec2(72.0f, 26.0f), vec2(94.0f, 102.0f), 6.0f));
	}));
	s.push_back(IconSprite("icon_play", [](vec2 q) { return Polygon(q, {{40.0f, 24.0f}, {104.0f, 64.0f}, {40.0f, 104.0f}}) - 4.0f; }));
	s.push_back(IconSprite("icon_next", [](vec2 q) {
		return std::min(Polygon(q, {{24.0f, 22.0f}, {66.0f, 64.0f}, {24.0f, 106.0f}}), Polygon(q, {{62.0f, 22.0f}, {104.0f, 64.0f}, {62.0f, 106.0f}})) - 3.0f;
	}));
	s.push_back(IconSprite("icon_retry", [](vec2 q) {
		return std::min(Arc(q, vec2(64.0f), 36.0f, 60.0f, 340.0f, 8.0f), Polygon(q, {{62.0f, 8.0f}, {94.0f, 30.0f}, {60.0f, 50.0f}}) - 2.0f);
	}));
	s.push_back(IconSprite("icon_home", [](vec2 q) {
		const float roof = Polygon(q, {{64.0f, 14.0f}, {116.0f, 62.0f}, {12.0f, 62.0f}}) - 2.0f;
		const float walls = RoundBox(q, vec2(28.0f, 52.0f), vec2(100.0f, 110.0f), 4.0f);
		const float door = RoundBox(q, vec2(54.0f, 76.0f), vec2(74.0f, 112.0f), 3.0f);
		return std::max(std::min(roof, walls), -door);
	}));
	s.push_back(IconSprite("icon_sound", [](vec2 q) {
		const float box = RoundBox(q, vec2(16.0f, 48.0f), vec2(40.0f, 80.0f), 3.0f);
		const float cone = Polygon(q, {{36.0f, 48.0f}, {66.0f, 22.0f}, {66.0f, 106.0f}, {36.0f, 80.0f}}) - 2.0f;
		const float waves = std::min(Arc(q, vec2(66.0f, 64.0f), 20.0f, 45.0f, 135.0f, 5.0f), Arc(q, vec2(66.0f, 64.0f), 38.0f, 45.0f, 135.0f, 5.0f));
		return std::min({box, cone, waves});
	}));
	s.push_back(IconSprite("icon_horn", [](vec2 q) {
		const float bell = Polygon(q, {{30.0f, 54.0f}, {84.0f, 26.0f}, {84.0f, 102.0f}, {30.0f, 74.0f}}) - 3.0f;
		const float mouth = RoundBox(q, vec2(14.0f, 55.0f), vec2(34.0f, 73.0f), 4.0f);
		const float rim = RoundBox(q, vec2(82.0f, 22.0f), vec2(92.0f, 106.0f), 4.0f);
		const float blast = std::min(Segment(q, vec2(102.0f, 42.0f), vec2(118.0f, 32.0f), 4.0f), Segment(q, vec2(102.0f, 86.0f), vec2(118.0f, 96.0f), 4.0f));
		return std::min({bell, mouth, rim, blast, Segment(q, vec2(104.0f, 64.0f), vec2(122.0f, 64.0f), 4.0f)});
	}));
	s.push_back(IconSprite("icon_anchor", &AnchorShape));
	s.push_back(IconSprite("icon_close", [](vec2 q) {
		return std::min(Segment(q, vec2(32.0f), vec2(96.0f), 10.0f), Segment(q, vec2(96.0f, 32.0f), vec2(32.0f, 96.0f), 10.0f));
	}));
	s.push_back(IconSprite("icon_fish", [](vec2 q) {
		const vec2 d = (q - vec2(56.0f, 64.0f)) / vec2(42.0f, 26.0f);
		const float body = (glm::length(d) - 1.0f) * 26.0f;
		const float tail = Polygon(q, {{88.0f, 64.0f}, {120.0f, 36.0f}, {114.0f, 64.0f}, {120.0f, 92.0f}});
		const float eye = Circle(q, vec2(34.0f, 58.0f), 5.0f);
		return std::max(std::min(body, tail), -eye);
	}));
	s.push_back(IconSprite("icon_clock", [](vec2 q) {
		const float face = Ring(q, vec2(64.0f), 38.0f, 50.0f);
		const float hands = std::min(Segment(q, vec2(64.0f), vec2(64.0f, 34.0f), 5.0f), Segment(q, vec2(64.0f), vec2(86.0f, 72.0f), 5.0f));
		return std::min(face, hands);
	}));
	return s;
}

} // namespace

glm::vec4 Sprite::At(int inX, int inY) const
{
	const size_t i = (size_t(inY) * size_t(width) + size_t(inX)) * 4;
	return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

std::vector<Sprite> BuildSprites()
{
	std::vector<Sprite> sprites;
	sprites.push_back(WheelSprite());
	sprites.push_back(ThrottleTrackSprite());
	sprites.push_back(ThrottleKnobSprite());
	sprites.push_back(ButtonSprite());
	sprites.push_back(PanelSprite());
	sprites.push_back(CircleSprite());
	sprites.push_back(SpinnerSprite());
	for (Sprite& s : LevelSprites())
		sprites.push_back(std::move(s));
	return sprites;
}

void RegisterSprites(eng::RenderSystem& ioRender)
{
	RegisterSprites(ioRender, BuildSprites());
}

void RegisterSprites(eng::RenderSystem& ioRender, const std::vector<Sprite>& inSprites)
{
	eng::TextureSettings settings;
	settings.smooth = true;
	settings.mipmaps = true;
	for (const Sprite& s : inSprites)
		ioRender.AddTexture(s.name, s.width, s.height, s.rgba.data(), settings);
}

} // namespace art
