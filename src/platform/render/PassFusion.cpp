/*
 * Joins the fragment text of several screen-pass shaders into one program, working on tokens
 * instead of a full parse. Read() blanks the comments, splits the text into tokens, collects the
 * top-level names and returns the first reason that keeps a stage out; Rewrite() then copies the
 * text with those names suffixed by the stage's index. FuseStages() runs both and adds the shared
 * declarations and a main() that calls the stages in order. Stage carries the findings from Read()
 * to Rewrite(), which relies on the picture reads having exactly the shape Read() accepted. Tokens
 * are offsets into Stage::code, so that string must not change once it is split.
 */
#include "platform/render/PassFusion.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/render/Shader.h"

namespace engine::PassFusion {
namespace {

// A half-open range [begin, end) in the string that was split, not a copy of the text. Words of a
// directive are split from the line without its '#', so their offsets need 1 added to index the
// line itself.
struct Token {
    enum Kind { Word, Mark, Directive } kind;
    size_t begin, end;
};

// The engine's own values and the texture coordinate, declared once in the fused program, with the
// type each must have.
const std::map<std::string_view, std::string_view>& SharedNames() {
    static const std::map<std::string_view, std::string_view> names{{"_MainTex", "sampler2D"},
                                                                    {"_Time", "vec4"},
                                                                    {"_ScreenParams", "vec4"},
                                                                    {"_MainTex_TexelSize", "vec4"},
                                                                    {"v_texcoord", "vec2"}};
    return names;
}

constexpr std::string_view kOwnPrefix = "fuse_";  // the fused program's own names

// The engine's own macros: the same in every stage, never renamed.
bool IsEngineMacro(std::string_view name) { return name == "FRAGMENT" || name == "VERTEX" || name == "OVERLAY"; }

// The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Comments become spaces, so every position still points where it did.
std::string WithoutComments(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size();) {
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            size_t end = out.find("*/", i + 2);
            // An unclosed block comment is blanked to the end of the text.
            end = end == std::string::npos ? out.size() : end + 2;
            // Newlines stay, because Tokenise() needs them to tell where a directive starts and
            // ends.
            for (; i < end; ++i)
                if (out[i] != '\n') out[i] = ' ';
        } else {
            ++i;
        }
    }
    return out;
}

// Drops whitespace and makes each punctuation character a Mark of its own, so `<=` gives two. That
// is enough here, as the callers look only for single marks such as brackets, commas, ';', '=' and
// '.'.
std::vector<Token> Tokenise(const std::string& code) {
    std::vector<Token> tokens;
    // True while only whitespace has been seen on the line; a '#' later in the line is a plain
    // Mark.
    bool lineStart = true;
    for (size_t i = 0; i < code.size();) {
        char c = code[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' && lineStart) {
            size_t start = i;
            while (i < code.size() && !(code[i] == '\n' && code[i - 1] != '\\')) ++i;
            // The token runs up to a newline that no backslash precedes, so a macro continued over
            // several lines is one token. The closing newline is not part of it.
            tokens.push_back({Token::Directive, start, i});
        } else if (IsWordChar(c)) {
            size_t start = i;
            // A number such as 1.0e-3 stays one word with its dot, so "x.y" is the only dot between words.
            bool number = std::isdigit(static_cast<unsigned char>(c));
            while (i < code.size() && (IsWordChar(code[i]) || (number && code[i] == '.'))) ++i;
            tokens.push_back({Token::Word, start, i});
            lineStart = false;
        } else {
            if (c == '.' && i + 1 < code.size() && std::isdigit(static_cast<unsigned char>(code[i + 1]))) {
                size_t start = i++;  // .5
                while (i < code.size() && (IsWordChar(code[i]) || code[i] == '.')) ++i;
                // Kept as a Word so that its dot is not taken for member access in Rewrite().
                tokens.push_back({Token::Word, start, i});
            } else {
                tokens.push_back({Token::Mark, i, i + 1});
                ++i;
            }
            lineStart = false;
        }
    }
    return tokens;
}

// What one stage's fragment text declares at its top level.
struct Stage {
    std::string code;
    std::vector<Token> tokens;
    std::set<std::string> globals;                   // renamed apart from the other stages
    // Byte ranges in `code`, from the first token of a declaration through its ';'.
    std::vector<std::pair<size_t, size_t>> dropped;  // declarations of shared names, left out
    // The whole directive line, or empty when the stage has none; stages are compared by this
    // text.
    std::string version;
};

std::string Text(const Stage& s, const Token& t) { return s.code.substr(t.begin, t.end - t.begin); }

bool IsMark(const Stage& s, const Token& t, char c) { return t.kind == Token::Mark && s.code[t.begin] == c; }

// One top-level statement that ends in ';': its declared names.
std::string ReadDeclaration(Stage& s, size_t first, size_t last) {
    // `last` is the index of the closing ';'. The result is "" when the statement is acceptable,
    // else the reason the stage cannot be fused.
    std::vector<const Token*> words;
    for (size_t i = first; i < last; ++i)
        if (s.tokens[i].kind == Token::Word) words.push_back(&s.tokens[i]);
    if (words.empty()) return "";
    const std::string lead = Text(s, *words.front());
    // A precision statement declares no name, so it stays in the stage's text.
    if (lead == "precision") return "";
    for (size_t i = first; i < last; ++i)
        if (s.tokens[i].kind == Token::Word && Text(s, s.tokens[i]) == "struct") return "it declares a struct";

    // Declarators split at commas outside brackets; a '(' before any '=' makes it a prototype.
    std::vector<std::string> names;
    // The word right before the first name: for `uniform vec4 _Time` it is `vec4`, so qualifiers
    // in front do not disturb the type check below.
    std::string typeBefore;
    int depth = 0;
    bool initialiser = false;
    bool haveName = false;
    std::string lastWord, wordBeforeLast;
    for (size_t i = first; i < last; ++i) {
        const Token& t = s.tokens[i];
        if (t.kind == Token::Mark) {
            char c = s.code[t.begin];
            if (c == '(' && depth == 0 && !initialiser) {
                // In `float noise(vec2 p);` the last word before the '(' is `noise`. It must get
                // the same new name as the function's body.
                s.globals.insert(lastWord);  // a function's prototype
                return "";
            }
            if (c == '(' || c == '[') ++depth;
            if (c == ')' || c == ']') --depth;
            if (depth == 0 && (c == '=' || c == '[') && !haveName) {
                names.push_back(lastWord);
                if (names.size() == 1) typeBefore = wordBeforeLast;
                haveName = true;
                initialiser = c == '=';
            }
            // Commas inside brackets do not split: in `vec2 a = vec2(1.0, 2.0), b;` the first
            // comma is at depth 1 and only the second ends `a`.
            if (depth == 0 && c == ',') {
                if (!haveName) names.push_back(lastWord);
                if (names.size() == 1 && !haveName) typeBefore = wordBeforeLast;
                haveName = false;
                initialiser = false;
                lastWord.clear();
            }
            continue;
        }
        // Words in brackets or after '=' belong to sizes and values. In `float w[N], x;` the last
        // word is still `w` at the comma, so `w` and `x` are recorded and `N` is not.
        if (depth > 0 || initialiser) continue;
        wordBeforeLast = lastWord;
        lastWord = Text(s, t);
    }
    if (!haveName && !lastWord.empty()) {
        names.push_back(lastWord);
        if (names.size() == 1) typeBefore = wordBeforeLast;
    }

    for (const std::string& name : names) {
        auto shared = SharedNames().find(name);
        if (shared == SharedNames().end()) {
            s.globals.insert(name);
            continue;
        }
        // The whole statement is left out later, so a shared name must stand alone in it: dropping
        // `uniform vec4 _Time, tint;` would lose `tint` as well.
        if (names.size() != 1) return "'" + name + "' is declared together with other names";
        if (typeBefore != shared->second) return "'" + name + "' is not a " + std::string(shared->second);
        s.dropped.push_back({s.tokens[first].begin, s.tokens[last].end});
    }
    return "";
}

// Finds the stage's top-level names, and whatever keeps it out of a fused pass.
std::string Read(const Shader& shader, Stage& s) {
    // Only fragment text goes into the fused program, so a stage's own vertex code would have no
    // place in it.
    if (shader.stages().vertex.find("#define VERTEX") != std::string::npos) return "it has a vertex stage of its own";
    s.code = WithoutComments(shader.stages().fragment);
    s.tokens = Tokenise(s.code);
    int depth = 0;
    size_t statement = 0;  // first token of the statement being read
    bool inFunction = false;
    for (size_t i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        if (t.kind == Token::Directive) {
            std::string line = Text(s, t);
            // Splitting the line after the '#' finds the directive's name even when spaces stand
            // between them.
            std::vector<Token> words = Tokenise(line.substr(1));
            std::string directive = words.empty() ? "" : line.substr(1 + words[0].begin, words[0].end - words[0].begin);
            if (directive == "version") s.version = line;
            if (directive == "extension") return "it asks for an extension";
            if (directive == "define" && words.size() > 1) {
                std::string name = line.substr(1 + words[1].begin, words[1].end - words[1].begin);
                // Macros are renamed like globals, since two stages may define the same name with
                // different bodies.
                if (!IsEngineMacro(name)) s.globals.insert(name);
            }
            // The next statement starts after the directive. Otherwise an `#ifdef` before `uniform
            // vec4 _Time;` would fall in the dropped range and vanish while its `#endif` stayed.
            if (depth == 0) statement = i + 1;
            continue;
        }
        if (t.kind == Token::Word) {
            std::string word = Text(s, t);
            // In a fused program a discard would throw away the pixel for all stages, not just
            // this one.
            if (word == "discard") return "it discards pixels";
            if (word == "gl_FragData") return "it writes gl_FragData";
            if (word.rfind(kOwnPrefix, 0) == 0) return "it uses the name " + word;
        }
        if (depth > 0) {
            if (IsMark(s, t, '{')) ++depth;
            // The short circuit makes `--depth` run only on a '}'. Names declared inside a body
            // are not collected.
            if (IsMark(s, t, '}') && --depth == 0 && inFunction) {
                inFunction = false;
                statement = i + 1;
            }
            continue;
        }
        if (IsMark(s, t, '{')) {
            // A function body: its name stands right before the first '('.
            bool function = false;
            for (size_t j = statement; j < i && !function; ++j)
                if (IsMark(s, s.tokens[j], '(') && j > statement) {
                    // For `float noise(vec2 p) {` this records `noise`. A '{' at top level with no
                    // '(' before it opens a struct or block, which is refused.
                    s.globals.insert(Text(s, s.tokens[j - 1]));
                    function = true;
                }
            if (!function) return "it declares a struct or a block";
            inFunction = true;
            depth = 1;
        } else if (IsMark(s, t, ';')) {
            if (std::string why = ReadDeclaration(s, statement, i); !why.empty()) return why;
            statement = i + 1;
        }
    }
    // The stage's main() is renamed like its other functions and called from the generated one.
    if (!s.globals.count("main")) return "it has no main()";
    // The picture may be read only at the pixel being drawn.
    for (size_t i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        if (t.kind != Token::Word || Text(s, t) != "_MainTex") continue;
        bool declaration = std::any_of(s.dropped.begin(), s.dropped.end(),
                                       [&](const auto& d) { return t.begin >= d.first && t.end <= d.second; });
        // Six tokens must match exactly: `texture2D ( _MainTex , v_texcoord )`. With `v_texcoord +
        // d` the token after `v_texcoord` is '+', so the stage is refused; a fused stage receives
        // one colour, not a picture it could sample elsewhere.
        bool ownPixel = i >= 2 && i + 3 < s.tokens.size() && Text(s, s.tokens[i - 2]) == "texture2D" &&
                        IsMark(s, s.tokens[i - 1], '(') && IsMark(s, s.tokens[i + 1], ',') &&
                        Text(s, s.tokens[i + 2]) == "v_texcoord" && IsMark(s, s.tokens[i + 3], ')');
        if (!declaration && !ownPixel) return "it reads the picture away from the pixel it draws";
    }
    return "";
}

std::string Suffix(std::string_view name, size_t stage) {
    // GLSL reserves names with two underscores in a row, so a name that already ends in one gets
    // no second: in stage 1 `glow` becomes `glow_f1`, and `glow_` gets just `f1` added.
    return (!name.empty() && name.back() == '_' ? "f" : "_f") + std::to_string(stage);
}

// The stage's text with its names renamed apart, its picture read from fuse_picture<k> and its
// colour written to fuse_out<k>, its version line and its shared declarations left out.
std::string Rewrite(const Stage& s, size_t stage) {
    const std::string index = std::to_string(stage);
    std::string out;
    // Everything in `s.code` before this offset has been written or deliberately skipped. Each
    // replacement first calls copyTo() for the untouched text before it, then moves this past the
    // original token.
    size_t copied = 0;
    auto copyTo = [&](size_t position) {
        if (position > copied) out.append(s.code, copied, position - copied);
        copied = std::max(copied, position);
    };
    auto renamed = [&](const std::string& word) {
        if (word == "gl_FragColor") return "fuse_out" + index;
        // A local or parameter that shares a global's name is renamed too, which is harmless
        // because its mentions in the stage change alike.
        if (s.globals.count(word)) return word + Suffix(word, stage);
        return word;
    };
    for (size_t i = 0; i < s.tokens.size(); ++i) {
        const Token& t = s.tokens[i];
        if (auto d = std::find_if(s.dropped.begin(), s.dropped.end(), [&](const auto& r) { return r.first == t.begin; });
            d != s.dropped.end()) {
            copyTo(t.begin);
            // Skips the declaration through its ';' and moves `i` to its last token, so the loop
            // goes on with the token after it.
            copied = d->second;
            while (i + 1 < s.tokens.size() && s.tokens[i + 1].begin < d->second) ++i;
            continue;
        }
        if (t.kind == Token::Directive) {
            copyTo(t.begin);
            std::string line = Text(s, t);
            std::vector<Token> words = Tokenise(line.substr(1));
            auto word = [&](size_t n) {
                return words.size() > n ? line.substr(1 + words[n].begin, words[n].end - words[n].begin) : std::string();
            };
            // The fused program has its own version line and macros; line numbers would mislead.
            if (word(0) == "version" || word(0) == "line" || (word(0) == "define" && IsEngineMacro(word(1)))) {
                copied = t.end;
                continue;
            }
            std::string rewritten = "#";
            // Starts at 1 because the '#' is already written. Spacing is copied as it stands and
            // each word goes through renamed(), so with a global `gain`, `#define BOOST gain` in
            // stage 1 becomes `#define BOOST_f1 gain_f1`.
            size_t at = 1;
            for (const Token& w : words) {
                rewritten.append(line, at, w.begin + 1 - at);
                std::string word = line.substr(1 + w.begin, w.end - w.begin);
                rewritten += w.kind == Token::Word ? renamed(word) : word;
                at = w.end + 1;
            }
            rewritten.append(line, at);
            out += rewritten;
            copied = t.end;
            continue;
        }
        if (t.kind != Token::Word) continue;
        std::string word = Text(s, t);
        // Read() allowed this sampler only in the six-token form, so the ')' is at i + 5. The
        // whole call becomes one variable: in stage 1 `texture2D(_MainTex, v_texcoord).rgb` turns
        // into `fuse_picture1.rgb`.
        if (word == "texture2D" && i + 5 < s.tokens.size() && Text(s, s.tokens[i + 2]) == "_MainTex") {
            copyTo(t.begin);
            out += "fuse_picture" + index;
            copied = s.tokens[i + 5].end;
            i += 5;
            continue;
        }
        // A word after a dot is a component such as `.r`, which must keep its name even when the
        // stage has a global `r`.
        bool member = i > 0 && IsMark(s, s.tokens[i - 1], '.');
        std::string name = member ? word : renamed(word);
        if (name == word) continue;
        copyTo(t.begin);
        out += name;
        copied = t.end;
    }
    copyTo(s.code.size());
    return out;
}

// GLSL ES gives fragment shaders no default float precision, so this has to precede the first
// float declaration.
constexpr const char* kDefaultPrecision =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";

}  // namespace

// `v_texcoord` is in the table because its declaration is shared, but it is a varying, not a
// uniform.
bool IsShared(std::string_view uniform) { return uniform != "v_texcoord" && SharedNames().count(uniform) > 0; }

// Must give the same name as Rewrite(): `_Strength` in stage 1 is `_Strength_f1`. Ask IsShared()
// first, because this would also suffix `_Time`, which keeps its plain name in the program.
std::string UniformName(std::string_view uniform, size_t stage) {
    return std::string(uniform) + Suffix(uniform, stage);
}

// Looks at one shader alone. Fusing can still fail on an empty result here when the stages'
// version lines differ.
std::string Obstacle(const Shader& shader) {
    Stage s;
    return Read(shader, s);
}

namespace {
// On failure returns null with `error` naming the stage; `error` is not touched otherwise. An
// empty list passes the checks and gives a program that shows the picture unchanged, or a fully
// transparent overlay.
std::shared_ptr<Shader> FuseStages(const std::vector<const Shader*>& stages, bool overlays, std::string& error) {
    std::vector<Stage> read(stages.size());
    for (size_t k = 0; k < stages.size(); ++k) {
        if (std::string why = Read(*stages[k], read[k]); !why.empty()) {
            error = "'" + stages[k]->name() + "' cannot be fused: " + why;
            return nullptr;
        }
        if (read[k].version != read[0].version) {
            error = "'" + stages[k]->name() + "' is written for another GLSL version";
            return nullptr;
        }
    }
    // The version line has to come first in GLSL, which is why Rewrite() leaves out each stage's
    // own.
    std::string text = (read.empty() || read[0].version.empty() ? std::string("#version 100") : read[0].version) + "\n";
    // Defined once here for all stages, as Rewrite() removes their own definitions of it.
    if (overlays) text += "#define OVERLAY 1\n";
    text += kDefaultPrecision;
    text += "varying vec2 v_texcoord;\nuniform sampler2D _MainTex;\nuniform vec4 _Time;\nuniform vec4 _ScreenParams;\n"
            "uniform vec4 _MainTex_TexelSize;\n";
    std::string name = overlays ? "Fused overlay" : "Fused";
    for (size_t k = 0; k < read.size(); ++k) {
        // Globals rather than parameters, so helper functions of a stage can use them as well as
        // its main().
        text += "vec4 fuse_picture" + std::to_string(k) + ";\nvec4 fuse_out" + std::to_string(k) + ";\n";
        name += (k ? "+" : ":") + stages[k]->name();
    }
    for (size_t k = 0; k < read.size(); ++k) text += "\n// " + stages[k]->name() + "\n" + Rewrite(read[k], k) + "\n";
    // A precision statement kept in a stage's text stays in force after it; this resets the
    // default for the generated main().
    text += kDefaultPrecision;
    if (overlays) {
        // Each overlay laid over those before it: premultiplied "over". An overlay does not read
        // the picture; the text of its other branch may, and would read nothing.
        text += "void main() {\n    vec4 fuse_colour = vec4(0.0);\n";
        for (size_t k = 0; k < read.size(); ++k) {
            const std::string i = std::to_string(k);
            // With (0, 0, 1, 1) so far, an overlay of (0.5, 0, 0, 0.5) gives (0.5, 0, 0.5, 1).
            // Later stages cover earlier ones, so their order matters.
            text += "    fuse_picture" + i + " = vec4(0.0);\n    fuse_out" + i + " = vec4(0.0);\n    main" + Suffix("main", k) + "();\n    vec4 fuse_over" + i +
                    " = clamp(fuse_out" + i + ", 0.0, 1.0);\n    fuse_colour = fuse_over" + i + " + fuse_colour * (1.0 - fuse_over" + i +
                    ".a);\n";
        }
    } else {
        text += "void main() {\n    vec4 fuse_colour = texture2D(_MainTex, v_texcoord);\n";
        for (size_t k = 0; k < read.size(); ++k) {
            const std::string i = std::to_string(k);
            // The output is zeroed first, so a stage that leaves it unwritten on some path gives a
            // defined colour. A stage that writes 1.4 hands 1.0 to the next.
            text += "    fuse_picture" + i + " = fuse_colour;\n    fuse_out" + i + " = vec4(0.0);\n    main" + Suffix("main", k) +
                    "();\n    fuse_colour = clamp(fuse_out" + i + ", 0.0, 1.0);\n";
        }
    }
    text += "    gl_FragColor = fuse_colour;\n}\n";
    return Shader::FromSource(name, text);
}
}  // namespace

std::shared_ptr<Shader> Fuse(const std::vector<const Shader*>& stages, std::string& error) {
    return FuseStages(stages, false, error);
}

std::shared_ptr<Shader> FuseOverlays(const std::vector<const Shader*>& overlays, std::string& error) {
    return FuseStages(overlays, true, error);
}

}  // namespace engine::PassFusion
