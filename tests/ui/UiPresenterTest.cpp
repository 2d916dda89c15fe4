// The UI's draw list: what each canvas shows, in scene order, where, and how a held button looks.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPresenter.h"

#include <functional>
#include <variant>

using eng::GameObject;
using eng::UiDrawQuad;
using eng::UiDrawText;
using eng::Vec2;

namespace {

// "Q:name" for a quad of that object, "T:text" for a text run.
std::vector<std::string> Kinds(const eng::UiDrawList& inList)
{
    // Keeps the list's order, so one comparison checks both what is drawn and which item comes
    // over which.
    std::vector<std::string> out;
    for (const eng::UiDrawItem& item : inList)
        if (const UiDrawQuad* q = std::get_if<UiDrawQuad>(&item))
            out.push_back("Q:" + (q->source != nullptr ? q->source->name : std::string("?")));
        else
            out.push_back("T:" + std::get<UiDrawText>(item).text);
    return out;
}

} // namespace

TEST_F(UiTest, DrawListFollowsSceneOrderAndSkipsWhatIsHidden)
{
    struct Row {
        const char* what;
        std::function<void(GameObject* inA, GameObject* inChild)> setup;
        std::vector<std::string> expected;
    };
    // Each setup changes the same small tree: A holds Child, which has an image and a text, and B
    // comes after A. Hiding A takes out Child and its text as well, while disabling only Child's
    // image keeps its text in place.
    const std::vector<Row> rows = {
        {"depth first, an image before its own text", [](GameObject*, GameObject*) {}, {"Q:A", "Q:Child", "T:child", "Q:B"}},
        {"an inactive object hides its children", [](GameObject* a, GameObject*) { a->SetActive(false); }, {"Q:B"}},
        {"a disabled image leaves its text", [](GameObject*, GameObject* c) { c->GetComponent<eng::Image>()->SetEnabled(false); },
            {"Q:A", "T:child", "Q:B"}},
        {"an empty text draws nothing", [](GameObject*, GameObject* c) { c->GetComponent<eng::Text>()->text.clear(); },
            {"Q:A", "Q:Child", "Q:B"}},
        {"a disabled canvas shows nothing",
            [this](GameObject*, GameObject*) { canvas->GetComponent<eng::Canvas>()->SetEnabled(false); }, {}},
    };
    // One presenter serves all the rows, so nothing from an earlier scene may show up in a later
    // one.
    eng::UiPresenter presenter;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameObject* a = Element("A", {.size = {200, 200}});
        GameObject* child = Element("Child", {.size = {50, 50}}, a);
        child->AddComponent<eng::Text>()->text = "child";
        Element("B", {.size = {100, 100}});
        // Images outside any canvas are not UI.
        eng::GameObject::Create("Loose")->AddComponent<eng::Image>();
        // Runs after the whole tree is built, since the setups look up components on it.
        r.setup(a, child);
        eng::UiDrawList list;
        presenter.Collect(world.Engine(), list);
        EXPECT_EQ(Kinds(list), r.expected);
        // The canvas goes with the rest of the scene, so a new one is made and the fixture's
        // pointer renewed. The disabled-canvas setup reads that pointer when called and so acts on
        // the current canvas.
        world.Engine().DestroySceneObjects();
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
}

TEST_F(UiTest, DrawListPlacesRectsInPixelsAndSizesLooseTextToItself)
{
    // At 640x360 the canvas scale is 0.5: a 200x100 rect 100 units right of centre.
    world.Engine().SetScreenSize(640, 360);
    GameObject* bar = Element("Bar", {.pivot = {0, 0.5f}, .size = {200, 100}, .position = {100, 0}});
    bar->GetComponent<eng::Image>()->sprite = "Bar";
    bar->GetComponent<eng::Image>()->SetFillAmount(0.25f);
    bar->GetComponent<eng::Image>()->color = {0.2f, 0.4f, 0.6f, 1.0f};
    // Made without the Element helper, so the label has no rect transform and its text has to be
    // sized to itself.
    GameObject* label = eng::GameObject::Create("Label", bar->transform());
    label->transform()->localPosition = eng::Vec3(10, 0, 0);
    auto* text = label->AddComponent<eng::Text>();
    text->text = "Go";
    text->fontSize = 40;
    text->alignment = -1;

    eng::UiDrawList list;
    eng::UiPresenter().Collect(world.Engine(), list);
    // An assert rather than an expect, because the lines below index the list and would read past
    // a short one.
    ASSERT_EQ(list.size(), 2u);
    const UiDrawQuad& q = std::get<UiDrawQuad>(list[0]);
    // The position is the pivot's place and not the rect's corner: 100 units right of the centre
    // at scale 0.5 is 50 pixels.
    EXPECT_TRUE(Near(q.position, Vec2(320 + 50, 180)));
    EXPECT_TRUE(Near(q.size, Vec2(100, 50)));
    EXPECT_TRUE(Near(q.pivot, Vec2(0, 0.5f)));
    EXPECT_EQ(q.sprite, "Bar");
    EXPECT_FLOAT_EQ(q.fill, 0.25f);
    EXPECT_EQ(q.color, eng::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(q.source, bar);
    const UiDrawText& t = std::get<UiDrawText>(list[1]);
    EXPECT_TRUE(t.fitToText) << "no rect of its own";
    // The font size follows the canvas scale too: 40 x 0.5.
    EXPECT_FLOAT_EQ(t.pixelSize, 20.0f);
    EXPECT_EQ(t.alignment, -1);
    // The middle of the parent's rect, offset by its local position in canvas units.
    EXPECT_TRUE(Near(t.position, Vec2(320 + 50 + 50 + 5, 180)));
}

TEST_F(UiTest, HeldButtonIsShadedOnlyWhileAFingerHoldsIt)
{
    GameObject* button = Element("Button", {.size = {200, 200}});
    button->GetComponent<eng::Image>()->color = {1.0f, 0.8f, 0.4f, 0.5f};
    auto* b = button->AddComponent<eng::Button>();
    eng::UiPresenter presenter(dispatcher.get());
    // Collects a new list on each call, so changes to the button show at once. An empty list gives
    // -1 in every channel, which matches neither expected colour.
    auto color = [&] {
        eng::UiDrawList list;
        presenter.Collect(world.Engine(), list);
        return list.empty() ? eng::Vec4(-1.0f) : std::get<UiDrawQuad>(list[0]).color;
    };
    const eng::Vec4 normal(1.0f, 0.8f, 0.4f, 0.5f);
    // The shade multiplies red, green and blue only; the alpha of 0.5 is passed on unchanged.
    const eng::Vec4 held(eng::Vec3(normal) * eng::UiPresenter::cPressedShade, 0.5f);
    EXPECT_EQ(color(), normal);
    world.PointerDown(640, 360, 3);
    world.Frames();
    EXPECT_EQ(color(), held) << "held by finger 3; alpha kept";
    {
        eng::UiDrawList list;
        eng::UiPresenter().Collect(world.Engine(), list);
        EXPECT_EQ(std::get<UiDrawQuad>(list.at(0)).color, normal) << "no dispatcher, no pressed look";
    }
    // Switched off while finger 3 is still down, so the shading depends on the button's state as
    // well as on the hold.
    b->interactable = false;
    EXPECT_EQ(color(), normal) << "a button that cannot be pressed does not look pressed";
    b->interactable = true;
    // Must name the same finger as the press, or the button would still be held.
    world.PointerUp(640, 360, 3);
    world.Frames();
    EXPECT_EQ(color(), normal);
}
