/*
 * Checks ParseCommandLine directly, without starting the program: accepted arguments must land in
 * the matching Options fields, and refused ones must throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/CommandLine.h"

TEST(CommandLineTest, ReadsEveryOption) {
    Options o = ParseCommandLine({"--headless", "--scene", "Usa1", "--frames", "120", "--input", "s.json", "--data-dir", "/tmp/d",
                                  "--seed", "7", "--report", "--size", "1024x768", "--screenshot", "o.png", "--truck", "3", "--uncapped", "--fixed"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Usa1");
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.inputScript, "s.json");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.report);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.screenshot, "o.png");
    EXPECT_EQ(o.truck, 3);
    EXPECT_TRUE(o.uncapped);
    EXPECT_TRUE(o.fixed);
    EXPECT_FALSE(ParseCommandLine({}).uncapped) << "the normal game keeps its frame rate";
    // Parsed apart from the long line above, which already has --frames: the two together are
    // refused.
    EXPECT_EQ(ParseCommandLine({"--seconds", "2.5"}).seconds, 2.5);
    EXPECT_EQ(ParseCommandLine({"--lang", "ru"}).lang, "ru");
    EXPECT_EQ(ParseCommandLine({}).lang, "") << "the system's language";
    // A leading "progress" is dropped and the words after it are kept in order.
    EXPECT_EQ(ParseCommandLine({"progress", "dump", "f"}).progressCommand, (std::vector<std::string>{"dump", "f"}));
}

// Besides unknown options and missing values, this covers an option standing where a value
// belongs, numbers just out of range (truck 10, kid car 0), pairs that exclude each other, and a
// language code in capitals.
TEST(CommandLineTest, RefusesWhatItCannotDo) {
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--scene"}, {"--scene", "--headless"}, {"--frames", "ten"}, {"--seconds", "-1"},
             {"--seconds", "1", "--frames", "2"}, {"--size", "big"}, {"--size", "10x10"}, {"--truck", "10"},
             {"--kid-car", "0"}, {"--truck", "1", "--kid-car", "1"}, {"--seed", "-3"}, {"--lang", "it"}, {"--lang", "EN"},
             {"--lang"}})
        EXPECT_THROW(ParseCommandLine(bad), std::invalid_argument) << bad[0];
}
