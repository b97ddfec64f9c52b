/*
 * Checks how command-line arguments become an Options value, and that mistakes give no value but a
 * message. Every test goes through parse, which puts a program name in front of the arguments and
 * hands parseCommandLine an argc and argv as main would. Where options are expected, the tests
 * assert that the optional holds a value before reading its fields, since dereferencing an empty
 * one is undefined. The refusals are a table of argument lists, each with a text its message must
 * contain.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes args by value because argv needs writable char pointers: they point into this copy, which
// lives until the call has returned.
std::optional<escape::app::Options> parse(std::vector<std::string> args, std::string& error) {
    std::vector<char*> argv;
    static std::string name = "house-escape";
    // The name fills argv[0], so an empty args still gives an argc of 1.
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    return escape::app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--headless", "--script", "s.txt", "--store", "/tmp/x.db", "--ads", "none", "--network",
                    "down", "--touch", "--speak", "--reduced-motion", "--text-size", "125"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->touch);
    EXPECT_TRUE(o->reducedMotion);
    EXPECT_EQ(o->textSize, 125);
    EXPECT_TRUE(o->speak);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->store, "/tmp/x.db");
    EXPECT_EQ(o->ads, "none");
    EXPECT_FALSE(o->networkUp);
}

TEST(CommandLine, ReadsTheMonkeysSeedAndEvents) {
    std::string error;
    // The seed is 2^64 - 1, the largest an unsigned 64-bit integer holds, so parsing through a
    // signed type would fail here.
    auto o = parse({"--monkey", "18446744073709551615", "2500", "--network", "down"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->monkeySeed);
    EXPECT_EQ(*o->monkeySeed, 18446744073709551615ull);
    EXPECT_EQ(o->monkeyEvents, 2500);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->networkUp);
}

TEST(CommandLine, ReadsTheDeadEndCheckWithItsSeed) {
    std::string error;
    // This seed is 616 below 2^64, where doubles lie 2048 apart, so a detour through floating
    // point would change it.
    auto o = parse({"--check-dead-ends", "500", "--seed", "18446744073709551000"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->checkDeadEnds, 500);
    EXPECT_EQ(o->seed, 18446744073709551000ull);
    // With no arguments the check count is 0, which means no check was requested, and the seed is
    // 1.
    auto plain = parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->checkDeadEnds, 0) << "not asked for";
    EXPECT_EQ(plain->seed, 1u);
}

TEST(CommandLine, TheMakersToolsAreOffUnlessAskedFor) {
    std::string error;
    auto player = parse({}, error);
    ASSERT_TRUE(player) << error;
    EXPECT_FALSE(player->dev);
    EXPECT_TRUE(player->record.empty());
    auto maker = parse({"--dev", "--record", "/tmp/play.txt"}, error);
    ASSERT_TRUE(maker) << error;
    EXPECT_TRUE(maker->dev);
    EXPECT_EQ(maker->record, "/tmp/play.txt");
}

TEST(CommandLine, RefusesMistakesWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        // Text the message must contain, which may be an option that was left out: a lone
        // --headless must bring up --script.
        std::string mentions;
    };
    // Some rows join options that are accepted elsewhere but refused together, such as --monkey
    // with --headless. The twenty-digit seeds are above 2^64 - 1 and must be refused, not wrapped
    // or clamped.
    const Case cases[] = {
        {{"--headless"}, "--script"},
        {{"--ads", "banner"}, "--ads"},
        {{"--network", "sideways"}, "--network"},
        {{"--size", "big"}, "--size"},
        {{"--store"}, "--store"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--monkey", "7"}, "--monkey"},
        {{"--monkey", "seven", "100"}, "--monkey"},
        {{"--monkey", "-7", "100"}, "--monkey"},
        {{"--monkey", "7", "0"}, "--monkey"},
        {{"--monkey", "99999999999999999999", "10"}, "--monkey"},
        {{"--monkey", "7", "100", "--headless", "--script", "s.txt"}, "--monkey"},
        {{"--check-dead-ends", "0"}, "--check-dead-ends"},
        {{"--check-dead-ends", "-5"}, "--check-dead-ends"},
        {{"--check-dead-ends", "many"}, "--check-dead-ends"},
        {{"--check-dead-ends", "10", "--seed", "x1"}, "--seed"},
        {{"--check-dead-ends", "10", "--seed", "99999999999999999999"}, "--seed"},
        {{"--check-dead-ends"}, "--check-dead-ends"},
        {{"--record"}, "--record"},
        {{"--text-size"}, "--text-size"},
        {{"--text-size", "130"}, "--text-size takes 100, 125 or 150"},
        {{"--text-size", "150%"}, "--text-size"},
        {{"--text-size", "-100"}, "--text-size"},
        {{"--record", "play.txt", "--headless", "--script", "s.txt"}, "--record"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later search.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "message \"" << error << "\"";
    }
}

}  // namespace
