// Option values are read strictly: whole numbers in range with nothing around them, sizes that cannot wrap,
// no empty names or paths, and a huge bad value echoed in short.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    bool ok = false;
    CommandLine options;
    std::string error;
};

Parsed Parse(std::vector<std::string> inArgs)
{
    inArgs.insert(inArgs.begin(), "boatgame");
    std::vector<char*> argv;
    for (auto& a : inArgs)
        argv.push_back(a.data());
    Parsed p;
    p.ok = ParseCommandLine(int(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(CommandLineTest, BadValuesAreRefusedByName)
{
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        // Sides that wrap around 32 bits, or are not plain numbers in range.
        {{"--size", "4294968576x720"}, "--size"},
        {{"--size", "1280x4294967312"}, "--size"},
        {{"--size", " 1280x720"}, "--size"},
        {{"--size", "+1280x720"}, "--size"},
        {{"--size", "1280x+720"}, "--size"},
        {{"--size", "1280x720 "}, "--size"},
        {{"--size", "1280X720"}, "--size"},
        {{"--size", "1280x"}, "--size"},
        {{"--size", "x720"}, "--size"},
        {{"--size", "0x500x500"}, "--size"},
        {{"--size", "15x720"}, "--size"},
        {{"--size", "1280x16385"}, "--size"},
        {{"--size", "1280x720x2"}, "--size"},
        // Numbers with anything around or inside them.
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5 "}, "--seconds"},
        {{"--seconds", "+3"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--fps", "+60"}, "--fps"},
        {{"--fps", " 60"}, "--fps"},
        {{"--fps", "0x3c"}, "--fps"},
        {{"--fps", "60.0"}, "--fps"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "4294967356"}, "--fps"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "+1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        // Empty names and paths would quietly mean the default or nothing.
        {{"--data-dir", ""}, "--data-dir"},
        {{"--dump", ""}, "--dump"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--scene", ""}, "--scene"},
        {{"--script", ""}, "--script"},
        {{"--log", ""}, "--log"},
        {{"--audio-out", ""}, "--audio-out"},
        {{"--ads", ""}, "--ads"},
        {{"--ads", "bogus"}, "--ads"},
        {{"--ads", "House"}, "--ads"},
        // A value missing at the end, options not known or not built.
        {{"--dump"}, "--dump needs a value"},
        {{"--bogus"}, "--bogus"},
        {{"--feed-base", "x"}, "--feed-base"},
        // The feed is only ever fetched over http or https.
        {{"--feed-base", ""}, "--feed-base"},
        {{"--feed-base", "file:///etc"}, "--feed-base needs an http or https address"},
        {{"--feed-base", "ftp://127.0.0.1"}, "--feed-base"},
        {{"--feed-base", "http://"}, "--feed-base"},
        {{"--frames", "10", "--seconds", "1"}, "--frames or --seconds"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (auto& a : c.args)
            joined += "[" + a + "] ";
        SCOPED_TRACE(joined);
        Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.named), std::string::npos) << p.error;
    }
}

TEST(CommandLineTest, GoodValuesReachTheirOptions)
{
    Parsed p = Parse({"--size", "16x16384", "--seconds", "2.5", "--fps", "1000", "--seed", "9223372036854775807", "--dump", "-",
        "--data-dir", "d", "--scene", "Level1", "--ads", "test", "--headless"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.width, 16);
    EXPECT_EQ(p.options.height, 16384);
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_EQ(p.options.fps, 1000);
    EXPECT_TRUE(p.options.fpsGiven);
    EXPECT_EQ(p.options.seed, 9223372036854775807ull);
    EXPECT_EQ(p.options.dump, "-");
    EXPECT_EQ(p.options.dataDir, "d");
    EXPECT_EQ(p.options.scene, "Level1");
    EXPECT_EQ(p.options.ads, "test");
    EXPECT_TRUE(p.options.headless);

    Parsed q = Parse({"--frames", "0", "--fps", "1", "--seconds", "0"});
    EXPECT_FALSE(q.ok) << "frames and seconds together";
    for (const char* backend : {"house", "test", "none"}) {
        Parsed a = Parse({"--ads", backend});
        ASSERT_TRUE(a.ok) << a.error;
        EXPECT_EQ(a.options.ads, backend);
    }
    for (const char* base : {"http://127.0.0.1:8080", "https://feeds.example.com/promo/"}) {
        Parsed f = Parse({"--feed-base", base});
        ASSERT_TRUE(f.ok) << f.error;
        EXPECT_EQ(f.options.feedBase, base);
    }
    Parsed r = Parse({"--frames", "0", "--fps", "1"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_EQ(r.options.fps, 1);
}

TEST(CommandLineTest, AHugeBadValueIsEchoedInShort)
{
    const std::string huge(50 << 20, '7');
    for (const char* option : {"--fps", "--size", "--seconds", "--ads"}) {
        SCOPED_TRACE(option);
        Parsed p = Parse({option, huge + "\nforged log line"});
        EXPECT_FALSE(p.ok);
        EXPECT_LT(p.error.size(), 300u);
        EXPECT_NE(p.error.find(std::to_string(huge.size() + 16) + " bytes"), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
    Parsed p = Parse({"--x\n" + huge});
    EXPECT_LT(p.error.size(), 300u);
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
}

} // namespace
