#pragma once
// The game's content/ folder for the fuzz targets that read content: its templates load as the
// game loads them, and each component type its scenes and templates name is a stand-in.
//
// The game's component types need the whole game (and its back ends) behind them, so a stand-in
// takes the settings the game's files give that type, each read by the kind of value it holds
// (number, text, colour, list, reference) through the codecs the game's types use. The loader,
// the composer and the builder are the game's.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fuzz {

// Points the content loader at the repository's content/ and registers the stand-ins; once.
// Template paths read the game's templates (each composed once, as the game caches them), but for
// `inputPath`, which composes the description given to SetInputTemplate.
void UseGameContent(const std::string& inputPath = "");
void SetInputTemplate(const nlohmann::json& description);

// A refusal the game can show: one line, starting with the file it is about (`file`, or one of
// the game's templates the input reached). Traps otherwise. With BONERALLY_FUZZ_SHOW set in the
// environment each refusal is printed, to see how far the seeds get.
void CheckRefusal(std::string_view message, std::string_view file);

// Runs `build`; a ContentError is checked with CheckRefusal, anything else thrown goes on to
// libFuzzer as a finding (the game ends on it).
template <class Build>
void Refused(Build build, std::string_view file);

}  // namespace fuzz

#include "platform/content/ContentError.h"

template <class Build>
void fuzz::Refused(Build build, std::string_view file) {
    try {
        build();
    } catch (const engine::ContentError& e) {
        CheckRefusal(e.what(), file);
    }
}
