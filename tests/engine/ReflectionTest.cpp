// The class registry: classes by name, fields to and from scene JSON, and methods called by name.
#include "EngineFixture.h"

#include "platform/engine/Reflection.h"

#include <cmath>
#include <limits>

using eng::ClassRegistry;
using eng::Json;

namespace {

bool Contains(const std::string& inText, const std::string& inPart) { return inText.find(inPart) != std::string::npos; }

using Reflection = EngineTest;

// The checks compare ClassInfo addresses, so the registry has to keep one entry per class: a
// lookup by name, a lookup by C++ type and the object's own GetClassInfo must end at the same
// pointer.
TEST_F(Reflection, FindsClassesByNameAndType)
{
    const eng::ClassInfo* info = ClassRegistry::Find("Recorder");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Recorder");
    EXPECT_EQ(ClassRegistry::Find(std::type_index(typeid(Recorder))), info);
    const eng::ClassInfo* behaviour = ClassRegistry::Find("Behaviour");
    ASSERT_NE(behaviour, nullptr) << "the engine's own classes are registered";
    EXPECT_TRUE(info->IsA(*behaviour));
    EXPECT_FALSE(behaviour->IsA(*info));
    EXPECT_NE(ClassRegistry::Find("Transform"), nullptr);
    EXPECT_EQ(ClassRegistry::Find("Sail"), nullptr);
    EXPECT_EQ(ClassRegistry::Find("recorder"), nullptr) << "names are case-sensitive";

    ASSERT_TRUE(info->create);
    std::unique_ptr<eng::Component> made = info->create();
    EXPECT_NE(dynamic_cast<Recorder*>(made.get()), nullptr);
    EXPECT_EQ(&made->GetClassInfo(), info);
    EXPECT_NE(info->FindField("enabled"), nullptr) << "fields of base classes are found";
    EXPECT_EQ(info->AllFields().front()->name, "enabled") << "base fields first";
}

TEST_F(Reflection, FieldsWriteAndReadBackTheirJson)
{
    // Target is placed under Src so that the references below have a path with two parts to write.
    Recorder* src = MakeRecorder("Src");
    Recorder* target = MakeRecorder("Target", src->transform());
    src->count = -4;
    src->speed = 2.5f;
    src->flag = true;
    src->label = "net \"A\"";
    src->mood = Mood::Stormy;
    src->offset = {1, -2, 3};
    src->turn = eng::math::FromEuler({0, 30, 0});
    src->numbers = {3, 1, 4};
    src->other = target->gameObject();
    src->peer = target;
    // An empty reference has to keep its place in the list: it is written as null below, not
    // dropped.
    src->targets = {src->gameObject(), nullptr};

    const eng::ClassInfo& info = src->GetClassInfo();
    // Looks the field up by name and dereferences the result unchecked, so inField must be a
    // registered field. It reads src at the moment of the call, which lets the loop below use it
    // again as the source.
    auto write = [&](const char* inField) { return info.FindField(inField)->write(*src); };
    EXPECT_EQ(write("count"), Json(-4));
    EXPECT_EQ(write("speed"), Json(2.5));
    EXPECT_EQ(write("flag"), Json(true));
    EXPECT_EQ(write("label"), Json("net \"A\""));
    // An enum is stored as its number, Stormy being 5, so renumbering Mood would change the
    // meaning of saved values.
    EXPECT_EQ(write("mood"), Json(5));
    EXPECT_EQ(write("offset"), Json::parse("[1, -2, 3]"));
    EXPECT_EQ(write("numbers"), Json::parse("[3, 1, 4]"));
    EXPECT_EQ(write("other"), Json("Src/Target"));
    // A component reference is stored as the path of the object it sits on, so peer and other give
    // the same text.
    EXPECT_EQ(write("peer"), Json("Src/Target"));
    EXPECT_EQ(write("targets"), Json::parse(R"(["Src", null])"));
    EXPECT_EQ(write("enabled"), Json(true));
    Json turn = write("turn");
    ASSERT_TRUE(turn.is_array());
    EXPECT_NEAR(turn[1].get<float>(), 30.0f, 1e-3f) << "rotations as Euler degrees";

    // Plain values go into a fresh component unchanged.
    Recorder* dst = MakeRecorder("Dst");
    // The reference fields other, peer and targets are not in this list. For the plain values here
    // the read must be complete at once, with nothing put in ctx.deferred.
    for (const char* field : {"count", "speed", "flag", "label", "mood", "offset", "turn", "numbers"}) {
        eng::FieldContext ctx;
        ASSERT_TRUE(info.FindField(field)->read(*dst, write(field), ctx)) << field << ": " << ctx.error;
        EXPECT_TRUE(ctx.deferred.empty()) << field;
    }
    EXPECT_EQ(dst->count, -4);
    EXPECT_FLOAT_EQ(dst->speed, 2.5f);
    EXPECT_TRUE(dst->flag);
    EXPECT_EQ(dst->label, "net \"A\"");
    EXPECT_EQ(dst->mood, Mood::Stormy);
    EXPECT_TRUE(Near(dst->offset, {1, -2, 3}));
    EXPECT_TRUE(SameRotation(dst->turn, src->turn));
    EXPECT_EQ(dst->numbers, src->numbers);
}

TEST_F(Reflection, WrongJsonTypesAreRefusedWithAMessage)
{
    struct Case {
        const char* field;
        const char* json;
    };
    // Nothing is converted: 2.5 is not cut to 2 for count, true does not become 1, and 1 does not
    // become true. One bad element refuses a whole vector or list, and a single path does not pass
    // for a list of targets.
    const Case cases[] = {{"count", R"("3")"}, {"count", "2.5"}, {"count", "true"}, {"speed", R"("fast")"}, {"flag", "1"},
        {"label", "7"}, {"mood", R"("Busy")"}, {"offset", "[1, 2]"}, {"offset", R"([1, "a", 3])"}, {"turn", "{}"},
        {"numbers", "3"}, {"numbers", "[1, 2.5]"}, {"other", "5"}, {"targets", R"("/A")"}, {"enabled", "0"}};
    Recorder* r = MakeRecorder("R");
    const eng::ClassInfo& info = r->GetClassInfo();
    for (const Case& c : cases) {
        // A new context per case, so that a message left by the case before cannot satisfy the
        // check below.
        eng::FieldContext ctx;
        EXPECT_FALSE(info.FindField(c.field)->read(*r, Json::parse(c.json), ctx)) << c.field << " = " << c.json;
        EXPECT_FALSE(ctx.error.empty()) << c.field << " = " << c.json;
    }
    EXPECT_EQ(r->count, 0) << "a refused value leaves the field alone";
    EXPECT_TRUE(r->enabled());
}

// Numbers of the right type but beyond what the field holds, or not finite (possible in documents built in code).
TEST_F(Reflection, NumbersOutOfRangeOrNotFiniteAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;
        // Held as a value instead of text because JSON text has no way to write infinity or NaN.
        Json value;
        const char* mention;
    };
    // A cast would hide several of these: 18446744073709551615 would turn into -1 and 4294967296
    // into 0. 1e39 is above the largest float, about 3.4e38, but 1e30 would fit and is refused
    // too, so the limit lies below what the type can hold; 1e12 is still accepted further down.
    const Case refused[] = {
        {"count", Json(3000000000LL), "out of range"},
        {"count", Json(-2147483649LL), "out of range"},
        {"count", Json(18446744073709551615ULL), "out of range"},
        {"numbers", Json::array({1, 4294967296LL}), "element 1"},
        {"mood", Json(2147483648LL), "out of range"},
        {"speed", Json(1e39), "out of range"},
        {"speed", Json(1e30), "out of range"},
        {"speed", Json(-inf), "not finite"},
        {"speed", Json(std::nan("")), "not finite"},
        {"offset", Json::array({0, 1e30, 0}), "element 1"},
        {"offset", Json::array({0, 0, inf}), "not finite"},
        {"turn", Json::array({std::nan(""), 0, 0}), "not finite"},
    };
    Recorder* r = MakeRecorder("R");
    const eng::ClassInfo& info = r->GetClassInfo();
    for (const Case& c : refused) {
        eng::FieldContext ctx;
        EXPECT_FALSE(info.FindField(c.field)->read(*r, c.value, ctx)) << c.field << " = " << c.value.dump();
        EXPECT_TRUE(Contains(ctx.error, c.mention)) << c.field << " = " << c.value.dump() << ": " << ctx.error;
    }
    EXPECT_EQ(r->count, 0) << "a refused value leaves the field alone";
    EXPECT_EQ(r->speed, 0.0f);
    EXPECT_TRUE(Near(r->offset, {0, 0, 0}));

    // Both ends of the int range are inside it. The lowest is written as a subtraction because
    // 2147483648 is too large for an int literal.
    const std::pair<const char*, Json> accepted[] = {{"count", Json(2147483647)}, {"count", Json(-2147483647 - 1)},
        {"speed", Json(-1e12)}, {"offset", Json::array({1e12, 0, -1e12})}};
    for (const auto& [field, value] : accepted) {
        eng::FieldContext ctx;
        EXPECT_TRUE(info.FindField(field)->read(*r, value, ctx)) << field << " = " << value.dump() << ": " << ctx.error;
    }
}

TEST_F(Reflection, MethodsAreCalledByNameWithAnArgument)
{
    Recorder* r = MakeRecorder("R");
    std::string error;
    EXPECT_TRUE(eng::CallMethod(*r, "Ping", "", &error)) << error;
    EXPECT_EQ(r->pings, 1);
    EXPECT_TRUE(eng::CallMethod(*r, "Say", "hello there", &error)) << error;
    EXPECT_EQ(r->said, (std::vector<std::string>{"hello there"}));
    EXPECT_TRUE(eng::CallMethod(*r, "Add", "5", &error)) << error;
    EXPECT_TRUE(eng::CallMethod(*r, "Add", "-2", &error)) << error;
    EXPECT_EQ(r->count, 3);

    EXPECT_FALSE(eng::CallMethod(*r, "Add", "five", &error));
    EXPECT_TRUE(Contains(error, "five")) << error;
    // The whole text must be one int. 4294967297 would wrap to 1, and common parsing functions
    // skip a leading space or plus sign, or stop quietly at the trailing space or the x.
    for (const char* bad : {"", "4294967297", "-2147483649", " 1", "1 ", "+1", "0x10"}) {
        error.clear();
        EXPECT_FALSE(eng::CallMethod(*r, "Add", bad, &error)) << '"' << bad << '"';
        EXPECT_FALSE(error.empty()) << '"' << bad << '"';
    }
    EXPECT_EQ(r->count, 3);

    error.clear();
    EXPECT_FALSE(eng::CallMethod(*r, "Jump", "", &error));
    EXPECT_TRUE(Contains(error, "Jump")) << error;
    EXPECT_TRUE(Contains(error, "Recorder")) << error;
    EXPECT_FALSE(eng::CallMethod(*r, "ping", "", nullptr)) << "names are case-sensitive; no message asked for";

    const eng::MethodInfo* say = r->GetClassInfo().FindMethod("Say");
    ASSERT_NE(say, nullptr);
    EXPECT_TRUE(say->takesArgument);
    EXPECT_FALSE(r->GetClassInfo().FindMethod("Ping")->takesArgument);
}

} // namespace
