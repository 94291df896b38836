/*
 * Turns a level's zone list into template placements, checking each entry on the way. An entry
 * with none of kind, from and to is copied through; any other has its remaining settings copied,
 * its values checked, and then its template, x and length written in. The first bad entry throws,
 * so the caller gets the whole list in its original order or an error.
 */
#include "zones/ZonePlacement.h"

#include <cctype>

#include "platform/content/Codec.h"
#include "platform/content/ContentError.h"

using nlohmann::json;

namespace {
// A kind names a template file: letters and digits only, so it cannot reach outside Zones/.
bool IsKindName(const std::string& kind) {
    if (kind.empty()) return false;
    for (char c : kind)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

json ZonePlacements(const json& zones, float trackStart, float trackEnd, const std::string& label) {
    auto fail = [&](const std::string& field, const std::string& what) -> void {
        // Throws on every call although the lambda returns void, and the code after each check
        // relies on it: z["from"], for one, is read only once it is known to exist.
        throw engine::ContentError(label + ": field '" + field + "': " + what);
    };
    if (!zones.is_array()) fail("zones", "expected a list of zones");
    json placements = json::array();
    for (size_t i = 0; i < zones.size(); ++i) {
        const json& z = zones[i];
        const std::string field = "zones[" + std::to_string(i) + "]";
        if (!z.is_object()) fail(field, "expected {\"kind\", \"from\", \"to\", ...}");
        // A zone may also be placed as any template is, at one place.
        if (!z.contains("kind") && !z.contains("from") && !z.contains("to")) {
            placements.push_back(z);
            continue;
        }
        json placement = json::object();
        for (auto& [key, value] : z.items()) {
            if (key == "kind" || key == "from" || key == "to") continue;
            // A "template" or "x" beside a kind is refused here too, so the ones written below
            // never replace a level's own.
            if (key != "above" && key != "y" && key != "name" && key != "overrides" && key != "comment")
                fail(field + "." + key, "unknown setting");
            placement[key] = value;
        }
        if (!z.contains("kind") || !z["kind"].is_string() || !IsKindName(z["kind"].get<std::string>()))
            fail(field + ".kind", "expected the name of a zone template under Zones/ (\"Rain\", \"Water\", ...)");
        for (const char* end : {"from", "to"})
            if (!z.contains(end) || !z[end].is_number()) fail(field + "." + end, "expected metres along the track");
        const float from = engine::Codec<float>::Decode(z["from"], engine::LoadContext::For(label, field + ".from"));
        const float to = engine::Codec<float>::Decode(z["to"], engine::LoadContext::For(label, field + ".to"));
        if (to <= from) fail(field + ".to", "expected a stretch: \"to\" lies past \"from\"");
        // A zone may touch either end of the track; only going past it is refused.
        if (from < trackStart || to > trackEnd)
            fail(field, "lies off the track (" + std::to_string(trackStart) + " to " + std::to_string(trackEnd) + ")");
        if (placement.contains("overrides")) {
            const json& o = placement["overrides"];
            if (!o.is_object()) fail(field + ".overrides", "expected overrides by object path");
            // Writing the length below indexes through these levels by key, and nlohmann throws
            // its own type error on a string or a number there. Checking first lets the message
            // name the field.
            if (o.contains(".") && (!o["."].is_object() || (o["."].contains("ZoneExtent") && !o["."]["ZoneExtent"].is_object())))
                fail(field + ".overrides.", "expected what changes on the zone's own object");
        }

        placement["template"] = "Zones/" + z["kind"].get<std::string>();
        placement["x"] = from;
        // Indexing creates the levels that are missing and keeps the other overrides, but a length
        // given there by hand is replaced. From 20 to 40 gives x 20 and length 20.
        placement["overrides"]["."]["ZoneExtent"]["length"] = to - from;
        placements.push_back(placement);
    }
    return placements;
}
