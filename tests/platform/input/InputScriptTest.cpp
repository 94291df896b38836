/*
 * Checks the parser that turns a JSON input script into a list of timed steps. Good scripts are
 * parsed and compared field by field: the time, the verb, and a target that is a UI name, a key or
 * a point. Bad scripts run through one parameterised test, which expects an InputScriptError whose
 * text contains the given part.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputScript.h"

using namespace engine;

namespace {

TEST(InputScript, ReadsEveryVerbAndTarget) {
    auto steps = ParseInputScript(R"([
        {"at": 0.5, "press": "ui:GasPedal"}, {"at": 5, "release": "ui:GasPedal"},
        {"at": 6, "tap": "key:Escape"}, {"at": 7, "press": "key:Right"},
        {"at": 8, "tap": "point:640,360"}, {"at": 9, "move": "point:700.5, -2"}])");
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].verb, InputVerb::Press);
    EXPECT_EQ(steps[0].target.kind, InputTarget::Kind::Ui);
    EXPECT_EQ(steps[0].target.uiName, "GasPedal");
    EXPECT_EQ(steps[1].verb, InputVerb::Release);
    EXPECT_EQ(steps[2].verb, InputVerb::Tap);
    EXPECT_EQ(steps[2].target.key, KeyCode::Escape);
    EXPECT_EQ(steps[3].target.key, KeyCode::Right);
    EXPECT_EQ(steps[4].target.kind, InputTarget::Kind::Point);
    EXPECT_EQ(steps[4].target.point, Vector2(640, 360));
    EXPECT_EQ(steps[5].verb, InputVerb::Move);
    // Points take fractions, negative numbers and a blank after the comma.
    EXPECT_EQ(steps[5].target.point, Vector2(700.5f, -2));
    EXPECT_DOUBLE_EQ(steps[0].at, 0.5);
}

TEST(InputScript, SortsByTimeKeepingFileOrderForEqualTimes) {
    auto steps = ParseInputScript(R"([{"at": 2, "tap": "key:A"}, {"at": 1, "tap": "key:B"}, {"at": 2, "tap": "key:C"}])");
    ASSERT_EQ(steps.size(), 3u);
    // The file's times 2, 1, 2 sort to B, A, C; a sort that is not stable could swap A and C.
    EXPECT_EQ(steps[0].target.key, KeyCode::B);
    EXPECT_EQ(steps[1].target.key, KeyCode::A);
    EXPECT_EQ(steps[2].target.key, KeyCode::C);
    // The index keeps the step's place in the file: A is first there but second after sorting.
    EXPECT_EQ(steps[1].index, 0u);
}

struct BadScript {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* json;
    const char* message;  // a part of the error
};

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheStep) {
    try {
        ParseInputScript(GetParam().json);
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "no error";
    } catch (const InputScriptError& e) {
        // A substring match, so a case may give just the part of the wording that matters to it.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Steps are counted from zero, so the cases with a good first step expect "step 1". A negative
// time gives the same message as one that is no number, and a valid key target is still refused
// for move, which needs a point.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(
        BadScript{"not_json", R"([{"at": 1, "tap": )", "not valid JSON"},
        BadScript{"not_an_array", R"({"at": 1, "tap": "key:A"})", "JSON array"},
        BadScript{"step_not_object", R"([{"at": 1, "tap": "key:A"}, 3])", "step 1: a step must be an object"},
        BadScript{"missing_at", R"([{"at": 1, "tap": "key:A"}, {"tap": "key:A"}])", "step 1: missing \"at\""},
        BadScript{"at_not_number", R"([{"at": "1", "tap": "key:A"}])", "step 0: \"at\" must be a number"},
        BadScript{"negative_at", R"([{"at": -1, "tap": "key:A"}])", "step 0: \"at\" must be a number"},
        BadScript{"unknown_verb", R"([{"at": 1, "tap": "key:A"}, {"at": 2, "hold": "key:A"}])", "step 1: unknown verb 'hold'"},
        BadScript{"no_verb", R"([{"at": 1}])", "step 0: no verb"},
        BadScript{"two_verbs", R"([{"at": 1, "tap": "key:A", "press": "key:B"}])", "step 0: a step has one verb"},
        BadScript{"target_not_string", R"([{"at": 1, "tap": 5}])", "step 0: the target of 'tap' must be a string"},
        BadScript{"unknown_kind", R"([{"at": 1, "tap": "button:Gas"}])", "step 0: target 'button:Gas'"},
        BadScript{"no_kind", R"([{"at": 1, "tap": "GasPedal"}])", "step 0: target 'GasPedal'"},
        BadScript{"empty_ui_name", R"([{"at": 1, "tap": "ui:"}])", "step 0: target 'ui:' names no UI object"},
        BadScript{"unknown_key", R"([{"at": 1, "tap": "key:Shift"}])", "step 0: target 'key:Shift' names no known key"},
        BadScript{"point_one_number", R"([{"at": 1, "tap": "point:640"}])", "step 0: target 'point:640' is not point:X,Y"},
        BadScript{"point_junk", R"([{"at": 1, "tap": "point:6x,3"}])", "is not point:X,Y"},
        BadScript{"point_three_numbers", R"([{"at": 1, "tap": "point:1,2,3"}])", "is not point:X,Y"},
        BadScript{"move_a_key", R"([{"at": 1, "move": "key:Left"}])", "step 0: move needs a point"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
