/*
 * Finds uniform declarations by reading GLSL as plain text, without a compiler. CodeOnly first
 * removes comments and directives, the result is cut into statements, and Tokens splits each one
 * into words and punctuation for ParseDeclaredUniforms to match against the form of a declaration.
 */
#include "platform/render/GlslUniforms.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// The text with comments and preprocessor lines blanked out, so statements split cleanly on ';'.
std::string CodeOnly(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // True while only white space has been seen on the current line, the one place where '#' opens
    // a directive.
    bool lineStart = true;
    for (size_t i = 0; i < text.size();) {
        // The newline itself is left in the text for the next round, which copies it and sets
        // lineStart again.
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            // An unclosed comment swallows the rest of the text.
            i = end == std::string_view::npos ? text.size() : end + 2;
            out += ' ';
            continue;
        }
        char c = text[i];
        if (lineStart && c == '#') {
            // A directive runs to the end of the line, or further with a trailing backslash.
            while (i < text.size() && !(text[i] == '\n' && text[i - 1] != '\\')) ++i;
            continue;
        }
        if (c == '\n') lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
        out += c;
        ++i;
    }
    return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Words and single punctuation marks of one statement.
std::vector<std::string> Tokens(std::string_view statement) {
    std::vector<std::string> tokens;
    for (size_t i = 0; i < statement.size();) {
        char c = statement[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (IsWordChar(c)) {
            size_t start = i;
            while (i < statement.size() && IsWordChar(statement[i])) ++i;
            tokens.emplace_back(statement.substr(start, i - start));
        } else {
            // Each mark stands alone, so "_Taps[4]" gives the four tokens "_Taps", "[", "4" and
            // "]", the shape the array test in ParseDeclaredUniforms counts on.
            tokens.emplace_back(1, c);
            ++i;
        }
    }
    return tokens;
}

bool IsPrecision(const std::string& word) { return word == "lowp" || word == "mediump" || word == "highp"; }

}  // namespace

// As an example, "uniform mediump vec4 _A, _B[4];" skips the precision word, takes vec4 as the
// type of both names and yields _A with size 0 and _B with size 4.
std::vector<UniformDeclaration> ParseDeclaredUniforms(std::string_view glsl) {
    std::vector<UniformDeclaration> found;
    std::string code = CodeOnly(glsl);
    size_t start = 0;
    while (start < code.size()) {
        // Braces end a statement too, so a uniform that follows a function body still has
        // "uniform" as its first token.
        size_t end = code.find_first_of(";{}", start);
        if (end == std::string::npos) end = code.size();
        auto tokens = Tokens(std::string_view(code).substr(start, end - start));
        // Without a closing mark, end is code.size(), and this step past it ends the loop.
        start = end + 1;

        size_t t = 0;
        if (t >= tokens.size() || tokens[t] != "uniform") continue;
        ++t;
        while (t < tokens.size() && IsPrecision(tokens[t])) ++t;
        if (t >= tokens.size() || !IsWordChar(tokens[t][0])) continue;
        std::string type = tokens[t++];
        // Declarators: name [ '[' size ']' ] { ',' name [ '[' size ']' ] }
        while (t < tokens.size() && IsWordChar(tokens[t][0])) {
            UniformDeclaration d{type, tokens[t++], 0};
            if (t + 2 < tokens.size() && tokens[t] == "[" && tokens[t + 2] == "]") {
                d.arraySize = std::atoi(tokens[t + 1].c_str());
                t += 3;
            }
            // The first declaration of a name wins, as when both branches of an #if declare it.
            bool known = std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.name == d.name; });
            if (!known) found.push_back(std::move(d));
            if (t < tokens.size() && tokens[t] == ",") ++t;
            else break;
        }
    }
    return found;
}

}  // namespace engine
