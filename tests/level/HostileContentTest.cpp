// Content made to hurt the game (a level, scene or template file written by hand, by a tool gone
// wrong, or on purpose) is refused before anything is built, with one line naming the file and the
// field: no number makes the game allocate without bound or hang, no path leads out of the content
// folder, no nesting runs the stack out. Each case is one row: what the file holds, and what the
// refusal says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "LevelWorld.h"
#include "app/SceneCatalog.h"
#include "level/LevelLoader.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/services/Resources.h"
#include "support/ContentCopy.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {
namespace fs = std::filesystem;

// A row passes when `says` occurs anywhere in the refusal, so it may leave out the file's name
// where another row already pins it. `name` only labels the failure message.
struct Hostile {
    std::string name;
    std::string says;  // a part of the refusal, from the file's name on
};

// The game's content with a folder of templates of the test's own, Hostile/, beside the game's.
class HostileContent : public ::testing::Test {
protected:
    // root() makes an empty templates folder, and the game's templates are put into it entry by
    // entry. That leaves a real folder of the test's own, where Template() can add Hostile/ beside
    // them.
    void SetUp() override {
        const fs::path game = BONERALLY_CONTENT_DIR;
        for (const auto& entry : fs::directory_iterator(game))
            if (entry.path().filename() != "templates") test_support::CopyContent(entry.path(), root() / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(game / "templates"))
            test_support::CopyContent(entry.path(), root() / "templates" / entry.path().filename());
        // The root changes only after level_ has been constructed, since members come before
        // SetUp(). Resources are cleared after the change, so nothing loaded under the earlier
        // root is carried over.
        ContentLoader::SetContentRoot(root());
        Resources::Clear();
    }
    // Creates the folders on each call, which does nothing when they exist. Callers can therefore
    // use the path at once, whichever of them comes first.
    fs::path root() {
        fs::create_directories(dir_ / "content" / "templates");
        return dir_ / "content";
    }
    // `path` has neither folder nor extension: Template("Self", ...) writes
    // templates/Hostile/Self.json, which content then names as "Hostile/Self".
    void Template(const std::string& path, const std::string& text) { dir_.Write("content/templates/Hostile/" + path + ".json", text); }

    // The refusal of building `scene` (or of reading it, for a file), which must build nothing.
    std::string Refusal(const std::function<void()>& build) {
        // The rows of a test share one fixture, so each starts with cleared resources and its
        // result does not hang on what an earlier row loaded.
        Resources::Clear();
        try {
            // Only a ContentError counts as a refusal. Another exception passes through and fails
            // the test, so a raw JSON or filesystem error cannot pass for one.
            build();
        } catch (const ContentError& e) {
            // level_ is shared by all rows of a test, so this also fails if an earlier row left
            // objects behind. Cases that are meant to build something must therefore come after
            // those that are refused.
            EXPECT_TRUE(level_.world.objects().empty()) << e.what();
            return e.what();
        }
        // No row's `says` occurs in this text, so content that is built by mistake fails in
        // Expect(), with "(built)" shown as the refusal.
        return "(built)";
    }
    // "Hostile.json" is just the name the messages give the scene; the JSON goes in directly and
    // no such file is written.
    std::string SceneRefusal(const json& scene) {
        return Refusal([&] { ContentLoader::BuildScene(level_.world, scene, "Hostile.json"); });
    }
    // Turning the layout into a scene happens inside the lambda too, so a refusal from either
    // stage is caught: the layout's own checks, or those of the scene built from it.
    std::string LevelRefusal(const json& level) {
        return Refusal([&] {
            ContentLoader::BuildScene(level_.world, LevelLoader::SceneFromLayout(level, "levels/Hostile1.json"), "levels/Hostile1.json");
        });
    }
    // The file lands beside content/, not in it, and is read by its full path. Only the reading is
    // tried here; nothing is built from the result.
    std::string FileRefusal(const std::string& name, const std::string& text) {
        const fs::path file = dir_.Write(name, text);
        return Refusal([&] { ContentLoader::ReadJsonFile(file); });
    }

    LevelWorld level_;  // the game's types and content first; then the root above replaces its folder
    // Holds content/, the root in use, and next to it the files that count as outside: the targets
    // of the links and whatever FileRefusal() writes.
    test_support::TempDir dir_{"hostile"};
};

// A valid level of 30 + 10 + 60 = 100 m with the finish at 50, so that what a row changes is the
// one thing wrong with it. update() replaces top-level keys whole: a row that gives "terrain"
// loses all three pieces here, not just the first.
json Level(const json& more = json::object()) {
    json level = {{"theme", "Usa"}, {"start", {10, 2}}, {"finish", 50}, {"terrain", {{{"flat", 30}}, {{"slope", 10}, {"rise", 2}}, {{"flat", 60}}}}};
    level.update(more);
    return level;
}
// Repeats one valid piece, so that only the number of pieces or their sum can break a limit.
json Pieces(const json& piece, int count) {
    json pieces = json::array();
    for (int i = 0; i < count; ++i) pieces.push_back(piece);
    return pieces;
}
// `depth` objects, each the only child of the one before, over `leaf`.
json Nested(int depth, json leaf = {{"name", "Leaf"}}) {
    for (int i = 0; i < depth; ++i) leaf = {{"name", "Level" + std::to_string(i)}, {"children", {leaf}}};
    return leaf;
}
// One line, of a length to read, holding what the case says.
void Expect(const std::string& refusal, const Hostile& c) {
    // Shows at most 500 characters on failure, as the refusal at fault may be the one that quotes
    // a megabyte.
    EXPECT_NE(refusal.find(c.says), std::string::npos) << c.name << ": " << refusal.substr(0, 500);
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << c.name << ": one line, not " << refusal;
    EXPECT_LE(refusal.size(), ContentError::kLongest + 3) << c.name;
}
}  // namespace

// Several numbers sit just past a limit. 1e39 is an ordinary double but more than a float can hold
// (about 3.4e38), so the rows expecting "not 1e+39" also show that the value is judged before it
// is narrowed to infinity.
TEST_F(HostileContent, LevelFileNumbersOutsideTheirRangeAreRefusedNamingTheField) {
    json manyRows = json::array();
    // Each row is allowed by itself, with 50 in the range 1 to 100, and so are 110 rows. Only the
    // sum is too large: rows 0 to 99 place exactly 5000, so the refusal must name row 100.
    for (int i = 0; i < 110; ++i) manyRows.push_back({{"kind", 1}, {"x", 12}, {"above", 1}, {"count", 50}});
    // Sums are refused at the piece that crosses the limit. Four flats of 5000 m make 20000, still
    // allowed, so terrain[4] is named; ten rises of 100 m reach 1000, so terrain[10] is. The 2001
    // pieces are 1 m each, which keeps the track's length out of it. In the megabyte row the long
    // "comment" has to pass, as the refusal expected is about the other key.
    const std::pair<json, Hostile> cases[] = {
        {{{"terrain", {{{"flat", 1e9}}}}}, {"a flat piece of 1e9 m", "levels/Hostile1.json: field 'terrain[0].flat': expected 0.1 to 5000, not 1000000000"}},
        {{{"terrain", {{{"flat", 1e39}}}}}, {"a flat piece that overflows to infinity", "field 'terrain[0].flat': expected 0.1 to 5000, not 1e+39"}},
        {{{"terrain", {{{"flat", 0}}, {{"flat", 90}}}}}, {"a flat piece of no length", "field 'terrain[0].flat': expected 0.1 to 5000, not 0"}},
        {{{"terrain", {{{"flat", 40}}, {{"slope", -3}, {"rise", 1}}}}}, {"a slope of negative length", "field 'terrain[1].slope': expected 0.1 to 5000, not -3"}},
        {{{"terrain", {{{"hills", 1e7}, {"height", 1}, {"wavelength", 20}}}}}, {"hills of 1e7 m", "field 'terrain[0].hills': expected 0.1 to 5000"}},
        {{{"terrain", {{{"hills", 1e12}, {"height", 1}, {"wavelength", 20}}}}}, {"hills of 1e12 m", "field 'terrain[0].hills': expected 0.1 to 5000, not 1000000000000.0"}},
        {{{"terrain", {{{"hills", 90}, {"height", 1e7}, {"wavelength", 20}}}}}, {"hills 1e7 m high", "field 'terrain[0].height': expected -100 to 100"}},
        {{{"terrain", {{{"hills", 90}, {"height", 1}, {"wavelength", 1e-30}}}}}, {"hills of no wavelength", "field 'terrain[0].wavelength': expected 1 to 5000"}},
        {{{"terrain", {{{"flat", 90}}, {{"ramp", 5}, {"height", -2}}}}}, {"a ramp down", "field 'terrain[1].height': expected 0.1 to 50"}},
        {{{"terrain", {{{"flat", 90}}, {{"drop", -3}}}}}, {"a drop up", "field 'terrain[1].drop': expected 0.1 to 100, not -3"}},
        {{{"terrain", {{{"flat", 90}, {"height", 3}}}}}, {"a flat piece with a height", "field 'terrain[0].height': unknown setting of a flat piece"}},
        {{{"terrain", {{{"flat", 90}, {"drop", 3}}}}}, {"two pieces in one", "field 'terrain[0]': is both drop and flat"}},
        {{{"terrain", {{{"hills", 90}, {"height", 1}}}}}, {"hills without a wavelength", "field 'terrain[0].wavelength': missing"}},
        {{{"terrain", Pieces({{"flat", 1}}, 2001)}}, {"2001 pieces", "field 'terrain': more than 2000 pieces"}},
        {{{"terrain", Pieces({{"flat", 5000}}, 5)}}, {"a track of 25 km", "field 'terrain[4]': the track grows longer than 20000 m"}},
        {{{"terrain", Pieces({{"slope", 10}, {"rise", 100}}, 11)}}, {"ground 1100 m up", "field 'terrain[10]': the ground goes more than 1000 m up or down"}},
        {{{"start", {1e39, 2.2}}}, {"a start that overflows to infinity", "field 'start[0]': expected -10000 to 10000, not 1e+39"}},
        {{{"start", {0, 1e5}}}, {"a start 100 km up", "field 'start[1]': expected -1000 to 1000"}},
        {{{"finish", 1e39}}, {"a finish at infinity", "field 'finish': number out of range"}},
        {{{"bones", {{{"kind", 1}, {"x", 12}, {"above", 1}, {"count", 1000000000}}}}}, {"a row of 1e9 bones", "field 'bones[0].count': expected a number of them from 1 to 100"}},
        {{{"bones", {{{"kind", 1}, {"x", 12}, {"above", 1}, {"count", 5}, {"spacing", 0}}}}}, {"a row with no spacing", "field 'bones[0].spacing': expected 0.1 to 1000"}},
        {{{"bones", {{{"kind", 1}, {"x", 1e39}, {"above", 1}}}}}, {"a bone at infinity", "field 'bones[0].x': expected -30000 to 30000, not 1e+39"}},
        {{{"bones", {{{"kind", 1}, {"x", 12}, {"above", 1e30}}}}}, {"a bone 1e30 m up", "field 'bones[0].above': expected -100 to 100, not 1e+30"}},
        {{{"bones", Pieces({{"kind", 1}, {"x", 12}, {"above", 1}}, 5001)}}, {"5001 bones", "field 'bones': more than 5000 placements"}},
        {{{"bones", manyRows}}, {"110 rows of 50 bones", "field 'bones[100].count': more than 5000 placed in the list"}},
        {{{"zones", {{{"kind", "Rain"}, {"from", 1e39}, {"to", 1e40}}}}}, {"a zone at infinity", "field 'zones[0].from': number out of range"}},
        {{{"zones", {{{"kind", "../Rain"}, {"from", 10}, {"to", 20}}}}}, {"a zone kind with ../", "field 'zones[0].kind': expected the name of a zone template"}},
        {{{"zones", {{{"template", "../scenes/MainMenu"}, {"x", 12}}}}}, {"a zone template with ../", "field 'template': '../scenes/MainMenu' would lead out of the content folder"}},
        {{{"zones", {{{"template", "/etc/passwd"}, {"x", 12}}}}}, {"a zone template at an absolute path", "field 'template': '/etc/passwd' would lead out of the content folder"}},
        {{{"props", {{{"type", "../../scenes/MainMenu"}, {"x", 12}}}}}, {"a prop type with ../", "field 'props[0].type': unknown type ../../scenes/MainMenu"}},
        {{{"theme", "../Levels/Usa"}}, {"a theme with ../", "levels/Hostile1.json: field 'theme': expected a theme name"}},
        {{{"weather", "Rain"}}, {"an unknown key", "levels/Hostile1.json: field 'weather': unknown setting"}},
        {{{"wea\nther\x01", "Rain"}}, {"an unknown key of two lines", "levels/Hostile1.json: field 'wea\\nther\\x01': unknown setting"}},
        {{{"comment", std::string(1 << 20, 'x')}, {std::string("c").append(1 << 20, 'x'), 1}}, {"an unknown key of a megabyte", "levels/Hostile1.json: field 'cxxx"}},
        {{{"sky", "#sky"}}, {"a sky that is no colour", "field 'backgroundColor': expected a colour"}},
    };
    for (const auto& [more, c] : cases) Expect(LevelRefusal(Level(more)), c);
}

// Circles are tried through children and through `base`, and each depth limit has content that
// breaks it without breaking the other.
TEST_F(HostileContent, TemplatesThatIncludeThemselvesNestTooDeepOrLeaveTheFolderAreRefused) {
    Template("Self", R"({"name": "Self", "children": [{"template": "Hostile/Self"}]})");
    // The way back to the start runs through a nested object and a second file. The refusal names
    // B.json, the file whose include closes the circle, and lists the whole way round.
    Template("A", R"({"name": "A", "children": [{"name": "Holder", "children": [{"template": "Hostile/B"}]}]})");
    Template("B", R"({"name": "B", "children": [{"template": "Hostile/A"}]})");
    Template("OnItself", R"({"base": "Hostile/OnItself"})");
    // The limit is 16, so the refusal comes at Chain16, the 17th template of the chain. Each file
    // adds one level of objects, which is still well below 32 there, so it is the include limit
    // that answers.
    for (int i = 0; i < 20; ++i)  // Chain0 includes Chain1, ... Chain19 includes Chain20
        Template("Chain" + std::to_string(i), json{{"name", "C"}, {"children", {{{"template", "Hostile/Chain" + std::to_string(i + 1)}}}}}.dump());
    // Ends the chain, and is also the target of the Inside link below, which must build.
    Template("Chain20", R"({"name": "End"})");
    Template("Deep", Nested(12).dump());  // 13 objects deep: fine alone, too deep three times over
    // Two files of 12 holders each make 24, and with the objects at the bottom that stays under
    // the limit of 32. Deepest adds 12 more, and 36 holders alone are past it. No single file is
    // too deep, so depth has to be counted across includes.
    Template("Deeper", Nested(12, {{"template", "Hostile/Deep"}}).dump());
    Template("Deepest", Nested(12, {{"template", "Hostile/Deeper"}}).dump());
    // Links: a template file, and a folder of templates, leading out of the content folder; one staying in.
    dir_.Write("outside.json", R"({"name": "Out"})");
    // Both targets outside are valid templates, so where they lie is the only ground for refusing
    // them.
    dir_.Write("away/T.json", R"({"name": "Away"})");
    // Links do not create their parent folder; Hostile/ exists by now because Template() has
    // written into it.
    fs::create_symlink(dir_ / "outside.json", root() / "templates" / "Hostile" / "Out.json");
    // Here the folder is the link and T.json is a plain file, so looking only at the last part of
    // the path would miss it.
    fs::create_directory_symlink(dir_ / "away", root() / "templates" / "Hostile" / "Away");
    // A relative target is resolved from the link's own folder, so this one leads to
    // Hostile/Chain20.json and stays within the content.
    fs::create_symlink("Chain20.json", root() / "templates" / "Hostile" / "Inside.json");
    // "Hostile//Self" would reach the template that includes itself, yet the refusal expected is
    // about the path: its form is judged before the template is followed.
    const std::pair<json, Hostile> cases[] = {
        {{{"objects", {{{"template", "Hostile/Self"}}}}}, {"a template that includes itself", "templates/Hostile/Self.json: object 'Self/GameObject', field 'template': templates include each other in a circle: Hostile/Self -> Hostile/Self"}},
        {{{"objects", {{{"template", "Hostile/A"}}}}}, {"two templates that include each other", "templates/Hostile/B.json: object 'B/GameObject', field 'template': templates include each other in a circle: Hostile/A -> Hostile/B -> Hostile/A"}},
        {{{"objects", {{{"template", "Hostile/OnItself"}}}}}, {"a template built on itself", "field 'base': templates include each other in a circle: Hostile/OnItself -> Hostile/OnItself"}},
        {{{"objects", {{{"template", "Hostile/Chain0"}}}}}, {"templates included 21 deep", "field 'template': templates are included more than 16 deep (Hostile/Chain0 -> ... -> Hostile/Chain16)"}},
        {{{"objects", {{{"template", "Hostile/Deepest"}}}}}, {"objects 39 deep through templates", "templates/Hostile/Deepest.json: objects nest more than 32 deep, with the templates they include"}},
        {{{"objects", {{{"template", "../scenes/MainMenu"}}}}}, {"a template path with ..", "Hostile.json: object 'GameObject', field 'template': '../scenes/MainMenu' would lead out of the content folder"}},
        {{{"objects", {{{"template", "/etc/passwd"}}}}}, {"an absolute template path", "field 'template': '/etc/passwd' would lead out of the content folder"}},
        {{{"objects", {{{"template", "Hostile//Self"}}}}}, {"a template path with an empty part", "field 'template': 'Hostile//Self' would lead out of the content folder"}},
        {{{"base", "../../etc/Levels"}}, {"a scene on a base outside", "Hostile.json: field 'base': '../../etc/Levels' would lead out of the content folder"}},
        {{{"objects", {{{"template", "Hostile/Out"}}}}}, {"a template that is a link leading out", "Hostile.json: object 'GameObject', field 'template': 'Hostile/Out' would lead out of the content folder"}},
        {{{"objects", {{{"template", "Hostile/Away/T"}}}}}, {"a template in a linked folder outside", "field 'template': 'Hostile/Away/T' would lead out of the content folder"}},
        {{{"base", "Hostile/Out"}}, {"a scene on a base that is a link outside", "Hostile.json: field 'base': 'Hostile/Out' would lead out of the content folder"}},
    };
    for (const auto& [scene, c] : cases) Expect(SceneRefusal(scene), c);
    // These two build objects into the shared world, so they come after the loop, whose refusals
    // each expect it to be empty.
    EXPECT_EQ(SceneRefusal({{"objects", {{{"template", "Hostile/Deeper"}}}}}), "(built)") << "26 deep is fine";
    EXPECT_EQ(SceneRefusal({{"objects", {{{"template", "Hostile/Inside"}}}}}), "(built)") << "a link that stays inside is fine";
}

TEST_F(HostileContent, SceneSettingsOutsideTheirRangeAreRefusedNamingTheField) {
    // A scene of one object, Thing, with one component. The settings under test are then the only
    // thing to refuse, and the message has a known object to name.
    auto component = [](const json& settings) { return json{{"objects", {{{"name", "Thing"}, {"components", {settings}}}}}}; };
    json longList = json::array();
    // The corners follow a unit circle in steps of 0.02 radians. 300 steps make 6 radians, short
    // of a full turn (about 6.28), so the outline never crosses itself and only the count, over
    // 256, is wrong.
    for (int i = 0; i < 300; ++i) longList.push_back({std::cos(i * 0.02), std::sin(i * 0.02)});
    json tooLong = json::array();
    // `<=` makes the list one entry longer than allowed: 65537 points for a limit of 65536.
    for (size_t i = 0; i <= limits::kLongestList; ++i) tooLong.push_back({i, 0});
    // Not only overflow is refused: a gravityScale of -1e7 fits a float easily and is still out of
    // range. In the repeated burst the count of 5 is fine, which leaves the interval as the fault.
    const std::pair<json, Hostile> cases[] = {
        {component({{"type", "Rigidbody2D"}, {"mass", 1e39}}), {"a mass that overflows to infinity", "Hostile.json: object 'Thing', component Rigidbody2D, field 'mass': number out of range (1e+39)"}},
        {component({{"type", "Rigidbody2D"}, {"gravityScale", -1e7}}), {"a gravity 1e7 times the world's", "component Rigidbody2D, field 'gravityScale': number out of range"}},
        {{{"objects", {{{"name", "Thing"}, {"position", {1e39, 0}}}}}}, {"a position at infinity", "Hostile.json: object 'Thing', field 'position': number out of range"}},
        {{{"objects", {{{"name", "Thing"}, {"scale", {1, 1e300, 1}}}}}}, {"a scale of 1e300", "object 'Thing', field 'scale': number out of range"}},
        {component({{"type", "ParticleSystem"}, {"maxParticles", 1000000000}}), {"an emitter of 1e9 particles", "component ParticleSystem, field 'maxParticles': expected 0 to 10000, not 1000000000"}},
        {component({{"type", "ParticleSystem"}, {"bursts", {{{"time", 0}, {"count", 2000000000}}}}}), {"a burst of 2e9", "component ParticleSystem, field 'bursts': expected 0 to 10000, not 2000000000"}},
        {component({{"type", "ParticleSystem"}, {"bursts", {{{"time", 0}, {"count", 5}, {"cycles", 0}, {"interval", 1e-30}}}}}), {"a burst repeated for ever at once", "field 'bursts': a repeated burst needs an interval of at least 0.01 s"}},
        {component({{"type", "PolygonCollider2D"}, {"points", longList}}), {"a polygon of 300 corners", "component PolygonCollider2D, field 'points': a polygon of 300 corners; at most 256"}},
        {component({{"type", "EdgeCollider2D"}, {"points", tooLong}}), {"a line of 65537 points", "component EdgeCollider2D, field 'points': a list of 65537 is longer than 65536"}},
        {component({{"type", "Rigid\nbody2D"}}), {"a component type of two lines", "Hostile.json: object 'Thing', field 'components': unknown component type Rigid\\nbody2D"}},
    };
    for (const auto& [scene, c] : cases) Expect(SceneRefusal(scene), c);
}

TEST_F(HostileContent, FilesTooDeepOrTooLargeAreRefusedBeforeTheyAreRead) {
    // With the object around it this nests 101 deep, past the limit of 64, though the text is only
    // a few hundred bytes: the size limit would not catch it.
    std::string deep = std::string(100, '[') + std::string(100, ']');
    Expect(FileRefusal("deep.json", "{\"objects\": " + deep + "}"), {"lists nested 100 deep", "deep.json: lists and objects nest more than 64 deep"});
    std::string deepObjects = "{\"objects\": [";
    // Each child opens an object and a list, 40000 levels in all. The text is put together by hand
    // because the JSON library's dump() calls itself once per level.
    for (int i = 0; i < 20000; ++i) deepObjects += "{\"name\": \"c\", \"children\": [";
    // Closes every child; the last "]}" added below closes the outer list and object. The brackets
    // match, so depth is the only fault.
    for (int i = 0; i < 20000; ++i) deepObjects += "]}";
    Expect(FileRefusal("children.json", deepObjects + "]}"),
           {"20000 nested children", "children.json: lists and objects nest more than 64 deep"});
    // 1e400 is past the largest double (about 1.8e308), so the parser itself gives up and no field
    // can be named. 1e39 and 1e300 elsewhere parse well and are refused later, by field.
    Expect(FileRefusal("huge.json", R"({"objects": [{"name": "Far", "position": [1e400, 0]}]})"), {"a number past a double", "huge.json: not valid JSON"});
    // Two bytes over the limit, and valid JSON, an empty list, if it were read: only the size can
    // be the reason.
    Expect(FileRefusal("large.json", std::string("[").append(limits::kLargestFile, ' ').append("]")),
           {"a file of 16 MB and more", "large.json: larger than 16 MB, too large for a content file"});
    // The folder's own name differs from run to run, so the expected text starts after it.
    Expect(Refusal([&] { ContentLoader::ReadJsonFile(dir_.path()); }), {"a folder", ": cannot read: it is a folder, not a file"});
    // Refused at once: a named pipe would hold the game until something writes into it.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
    Expect(Refusal([&] { ContentLoader::ReadJsonFile(dir_ / "pipe.json"); }), {"a named pipe", "pipe.json: cannot read: it is a named pipe, not a file"});
    // The link is followed, so the refusal speaks of a device and not of a link. /dev/zero never
    // ends and gives no real size, so a check of the size alone would not stop the reading.
    fs::create_symlink("/dev/zero", dir_ / "zero.json");
    Expect(Refusal([&] { ContentLoader::ReadJsonFile(dir_ / "zero.json"); }), {"a link to an endless device", "zero.json: cannot read: it is a device, not a file"});
}

TEST_F(HostileContent, TheBuildsSettingsNameTheFirstSceneAndPlainSceneNames) {
    const std::pair<std::string, Hostile> cases[] = {
        {R"({"scenes": ["MainMenu"], "firstScene": 5})", {"a first scene that is a number", "settings.json: field 'firstScene': expected the name of a scene, not number"}},
        {R"({"scenes": ["../scenes/MainMenu"]})", {"a scene name with ../", "settings.json: field 'scenes': expected scene names (letters, digits and _), not \"../scenes/MainMenu\""}},
    };
    // Each row gets a folder of its own, as the settings file has a fixed name. The folder must
    // outlive the call to Refusal(), which reads from it.
    for (const auto& [settings, c] : cases) {
        test_support::TempDir folder("settings");
        folder.Write("settings.json", settings);
        Expect(Refusal([&] { ReadSceneCatalog(folder.path()); }), c);
    }
}

// A scene's or level's file that a symbolic link leads out of the content folder is refused when
// the scene is built, as a name with ../ is; a link that stays inside is fine.
TEST_F(HostileContent, SceneAndLevelFilesThatLinksLeadOutOfTheFolderAreRefused) {
    test_support::TempDir folder("linked");
    folder.Write("content/settings.json", R"({"scenes": ["Out", "Away", "In"]})");
    // A valid scene without objects, so being outside content/ is all that can be held against it.
    // Both links below lead to it.
    folder.Write("elsewhere/Out.json", R"({"objects": []})");
    folder.Write("content/scenes/Real.json", R"({"objects": []})");
    // Made by hand because nothing but a link goes in it; content/scenes already exists through
    // Real.json.
    fs::create_directories(folder / "content/levels");
    fs::create_symlink(folder / "elsewhere/Out.json", folder / "content/scenes/Out.json");
    fs::create_symlink(folder / "elsewhere/Out.json", folder / "content/levels/Away.json");
    fs::create_symlink("Real.json", folder / "content/scenes/In.json");
    // Reading the catalogue accepts all three names, links included. The refusal comes only when a
    // scene's build is called.
    const SceneCatalog catalog = ReadSceneCatalog(folder / "content");
    // Stops here if the count is off, as the lines below index the three scenes in the order of
    // settings.json: Out, Away, In.
    ASSERT_EQ(catalog.scenes.size(), 3u);
    Expect(Refusal([&] { catalog.scenes[0].build(level_.world); }), {"a scene file linked outside", "scenes/Out.json: would lead out of the content folder"});
    Expect(Refusal([&] { catalog.scenes[1].build(level_.world); }), {"a level file linked outside", "levels/Away.json: would lead out of the content folder"});
    EXPECT_EQ(Refusal([&] { catalog.scenes[2].build(level_.world); }), "(built)");
}

// Unlike the content loader, Resources does not throw for a bad path: it returns null and logs a
// line.
TEST_F(HostileContent, ResourcePathsThatLeaveTheContentFolderAreNotLoaded) {
    // The last three would not climb out of the folder on Linux, yet they are refused with the
    // same words. An empty part, a backslash or a leading dot is enough, wherever the path would
    // end up.
    for (const std::string path : {"../../../etc/passwd", "/etc/passwd", "ThemeBackgrounds/../../../../etc/passwd", "a//b", "a\\..\\b", "./x"}) {
        // Empties the log for each path, so the counts below belong to this path alone.
        Log::Clear();
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr) << path;
        EXPECT_EQ(Log::Count("would lead out of the content folder"), 1u) << path << ::testing::PrintToString(Log::Lines());
        // Asking again still gives null but adds no second line, so code that loads a bad path
        // every frame cannot flood the log.
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr) << path;
        EXPECT_EQ(Log::Count("would lead out of the content folder"), 1u) << path << ": said once";
    }
    // A proper path still loads under the same root, so the nulls above come from the paths and
    // not from a folder without content.
    EXPECT_NE(Resources::Load<Sprite>("ThemeBackgrounds/Usa"), nullptr);
}

TEST(ContentFolder, TheShadersComeFromTheContentFolderInUse) {
    test_support::TempDir folder("shaders");
    // The variable has to be set before PrepareGameContent(), the call after which the new folder
    // is expected to be in use. The folder is empty: the check below compares only the path, and
    // no shader is loaded.
    setenv("BONERALLY_CONTENT", folder.path().c_str(), 1);
    PrepareGameContent();
    EXPECT_EQ(RenderAssets::ShaderFile("D2Fogs"), folder.path() / "shaders" / "D2Fogs.glsl");
    // Checks the default folder and also puts it back for tests that run later in this process.
    // The check above is an EXPECT, so its failure does not skip this step.
    unsetenv("BONERALLY_CONTENT");
    PrepareGameContent();
    EXPECT_EQ(RenderAssets::ShaderFile("D2Fogs"), fs::path(BONERALLY_CONTENT_DIR) / "shaders" / "D2Fogs.glsl");
}
