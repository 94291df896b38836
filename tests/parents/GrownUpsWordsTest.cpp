// The grown-ups' words in the game's six languages: every language has every text, the font draws
// every character of them, each text fits its box on the screen at every shape, the language is
// chosen from the device's preferred ones (or asked for with --lang), and the run's report shows
// the words in it.
#include <sys/wait.h>

#include <cstdio>
#include <set>

#include "SidePageRun.h"
#include "app/Game.h"
#include "app/Locales.h"
#include "parents/Language.h"
#include "parents/LocalizedText.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/MachineNeeds.h"
#include "support/TempDir.h"

namespace parents_test {
namespace {

std::map<std::string, language::Table> Locales() {
    PrepareGameContent();  // the game's content folder
    return ReadLocales(ContentLoader::contentRoot());
}

TEST(GrownUpsWords, EveryLanguageHasEveryTextOfEnglishAndNoOther) {
    const auto all = Locales();
    ASSERT_EQ(all.size(), language::kLanguages.size());
    const language::Table& english = all.at("en");
    EXPECT_GE(english.size(), 15u);
    for (const std::string& code : language::kLanguages) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(all.contains(code));
        std::set<std::string> keys, englishKeys;
        for (const auto& [key, text] : all.at(code)) {
            keys.insert(key);
            EXPECT_FALSE(text.empty()) << key;
            if (code != "en") {
                EXPECT_NE(text, english.at(key)) << key << " is still in English";
            }
        }
        for (const auto& entry : english) englishKeys.insert(entry.first);
        EXPECT_EQ(keys, englishKeys);
    }
}

TEST(GrownUpsWords, TheFontDrawsEveryCharacterOfEveryLanguage) {
    auto font = Font::Default();
    if (!font) SKIP_OR_FAIL_UNDER_CI("the build found no font: install fonts-sil-andika (tools/deps.sh)");
    for (const auto& [code, table] : Locales())
        for (const auto& [key, text] : table)
            for (uint32_t c : DecodeUtf8(text)) {
                if (c == '\n') continue;
                EXPECT_TRUE(Font::InSet(c, GlyphSet::Wide)) << code << " " << key << ": U+" << std::hex << c << " is baked in no atlas";
                EXPECT_TRUE(font->HasGlyph(c)) << code << " " << key << ": the font has no U+" << std::hex << c;
            }
}

// The language: the first of the device's that the game speaks, English otherwise.
TEST(GrownUpsWords, TheLanguageIsTheFirstPreferredOneTheGameSpeaks) {
    using V = std::vector<std::string>;
    EXPECT_EQ(language::Choose(V{"de", "en"}), "de");
    EXPECT_EQ(language::Choose(V{"it", "nl", "pt", "fr"}), "pt");
    EXPECT_EQ(language::Choose(V{"ja", "zh"}), "en");
    EXPECT_EQ(language::Choose(V{}), "en");
}

// Every text on the grown-ups' screens (the gate over a menu, the parents page's two tabs and its
// privacy words, the more-apps page), laid out in its box with the font at its size: every letter
// inside the box, in each language, at a wide, a 4:3 and an upright shape.
TEST(GrownUpsWords, EachTextFitsItsBoxInEveryLanguageAtEveryShape) {
    auto font = Font::Default();
    if (!font) SKIP_OR_FAIL_UNDER_CI("the build found no font: install fonts-sil-andika (tools/deps.sh)");
    struct Screen {
        int w, h;
    };
    struct Page {
        std::string scene;
        json script;
        std::vector<double> looks;  // times to measure what shows
    };
    const std::vector<Page> pages = {
        {"MainMenu", json::array({Tap(0.2, "ui:ParentsButton")}), {0.8}},
        {"ParentsPage",
         json::array({Tap(0.3, "ui:OpenPrivacyPolicy"), Tap(1.0, "ui:ClosePrivacyPolicy"), Tap(1.2, "ui:TabInfo")}),
         {0.2, 0.9, 1.5}},
        {"MoreApps", json::array(), {0.3}},
    };
    std::set<std::string> measured;
    for (const std::string& code : language::kLanguages)
        for (Screen screen : {Screen{1280, 720}, Screen{1024, 768}, Screen{1080, 1920}})
            for (const Page& page : pages) {
                SCOPED_TRACE(code + " " + page.scene + " " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
                MenuRunOptions o = SidePage(page.scene, page.script);
                o.lang = code;
                o.width = screen.w;
                o.height = screen.h;
                MenuRun run(o);
                for (double t : page.looks) {
                    ASSERT_TRUE(run.RunUntil(t));
                    for (LocalizedText* words : run.world().FindObjectsOfType<LocalizedText>()) {
                        auto* label = words->GetComponent<Text>();
                        auto* rt = words->GetComponent<RectTransform>();
                        ASSERT_TRUE(label && rt);
                        ASSERT_EQ(label->text, *language::Text(words->key)) << words->key;
                        const Rect box = rt->ScreenRect();
                        const float size = static_cast<float>(label->fontSize) * rt->space().scale.y;
                        const auto codes = DecodeUtf8(label->text);
                        const GlyphAtlas& atlas = font->AtlasFor(size, Font::SetFor(codes));
                        const auto glyphs = LayOutText(*font, atlas, codes, {box.x, box.y, box.width, box.height}, size,
                                                       TextHorizontal::Left, TextVertical::Top);
                        ASSERT_FALSE(glyphs.empty()) << words->key;
                        float x0 = box.max().x, y0 = box.max().y, x1 = box.x, y1 = box.y;
                        for (const PlacedGlyph& g : glyphs) {
                            x0 = std::min(x0, g.x0), y0 = std::min(y0, g.y0), x1 = std::max(x1, g.x1), y1 = std::max(y1, g.y1);
                        }
                        const float e = std::max(1.5f, 0.08f * size);  // a j or a y at the start of a line leans out a little
                        EXPECT_TRUE(x0 >= box.x - e && x1 <= box.max().x + e && y0 >= box.y - e && y1 <= box.max().y + e)
                            << words->key << " needs " << x0 << ".." << x1 << " x " << y0 << ".." << y1 << " of its " << box.x << ".."
                            << box.max().x << " x " << box.y << ".." << box.max().y << ": \"" << label->text << "\"";
                        measured.insert(words->key);
                    }
                }
            }
    EXPECT_EQ(measured.size(), Locales().at("en").size()) << "every text was on a screen";
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}
json LastLine(const std::string& out) {
    auto end = out.find_last_not_of('\n');
    auto start = out.rfind('\n', end);
    return json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}

// Through the program: the device's preferred languages (SDL's preferred locales, read here from
// the environment of the process) choose, --lang overrides them, and the report shows the words.
TEST(GrownUpsWords, TheProgramSpeaksTheDevicesLanguageOrTheOneAskedFor) {
    test_support::TempDir dir;
    struct Case {
        std::string environment, options, language;
    };
    for (const Case& c : {Case{"LANGUAGE=it:fr:en LANG=it_IT.UTF-8", "", "fr"}, Case{"LANGUAGE=ja LANG=ja_JP.UTF-8", "", "en"},
                          Case{"LANGUAGE=ru LANG=ru_RU.UTF-8", "--lang de", "de"}}) {
        SCOPED_TRACE(c.environment + " " + c.options);
        const std::string out = Output("env " + c.environment + " " + std::string(BONERALLY_BINARY_DIR) +
                                       "/bonerally --headless --scene ParentsPage --seconds 0.5 --report --data-dir " +
                                       (dir / "data").string() + " " + c.options + " 2>/dev/null");
        const json report = LastLine(out);
        EXPECT_EQ(report["language"], c.language);
        EXPECT_EQ(report["texts"]["Heading"], Locales().at(c.language).at("parents.heading"));
        EXPECT_EQ(report["texts"]["MusicSwitchLabel"], Locales().at(c.language).at("parents.music"));
    }
}

}  // namespace
}  // namespace parents_test
