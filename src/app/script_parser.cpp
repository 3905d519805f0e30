/*
 * Turns script text into a list of checked commands, or into one error naming the file and line.
 * parse_script() cuts the text into lines, split_script_words() cuts a line into words, and
 * read_command() finds the command in kGrammar, tests its word count and then runs its check. A
 * check answers "" or the problem, and may append converted numbers to the command for the runner.
 * Reading stops at the first bad line.
 */
#include "app/script_parser.hpp"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/headless_game.hpp"
#include "platform/printable_text.hpp"

namespace furrow {
namespace {

constexpr long long kIntMin = INT32_MIN, kIntMax = INT32_MAX;  // a stored int, a call's int argument

// The deepest a `set` or `expect field` value may nest lists and objects: fields hold a few levels
// at most, and parsing and printing JSON recurse.
constexpr std::size_t kMaxValueDepth = 32;

// What a number word reads as; the reasons become "'WORD' is not a number" and the like.
enum class Read { ok, not_a_number, out_of_range };

// The whole word must be used up, so "12x" is not a number. That test comes before the range test:
// a digit string too long for the type is out of range, but with a letter after it, it is not a
// number.
Read read_whole(std::string_view s, long long& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ptr != s.data() + s.size() || s.empty()) return Read::not_a_number;
    return r.ec == std::errc::result_out_of_range ? Read::out_of_range : r.ec == std::errc() ? Read::ok : Read::not_a_number;
}

// Decimal notation only (no hex, inf or nan), read the same in every locale.
Read read_real(std::string_view s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ptr != s.data() + s.size() || s.empty()) return Read::not_a_number;
    if (r.ec == std::errc::result_out_of_range) return Read::out_of_range;
    // from_chars accepts "inf" and "nan" by itself; the isfinite test turns them down.
    return r.ec == std::errc() && std::isfinite(v) ? Read::ok : Read::not_a_number;
}

// Six significant digits at most, so FLT_MAX shows as 3.40282e+38 and fits the buffer easily.
std::string shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Limits come as text so that whole and real numbers share one message, such as "'7' is out of
// range (0 to 5)"; the overloads below only format them.
std::string out_of_range(const std::string& word, const std::string& lo, const std::string& hi, const std::string& unit = {}) {
    return "'" + word + "' is out of range (" + lo + " to " + hi + unit + ")";
}
std::string out_of_range(const std::string& word, double lo, double hi, const std::string& unit = {}) {
    return out_of_range(word, shown(lo), shown(hi), unit);
}
std::string out_of_range(const std::string& word, long long lo, long long hi) {
    return out_of_range(word, std::to_string(lo), std::to_string(hi));
}

// Each check reads a command's words once it has the right number of them: "" or what is wrong.
// Numbers go to `c.numbers` in the order the runner uses them.
using Check = std::string (*)(ScriptCommand& c, const ScriptSetting& setting);

// `word` indexes c.words, where the command's name is word 0. There is no bounds check here, so
// the word count must have been tested first. A number is stored only if it passes.
std::string whole_number(ScriptCommand& c, std::size_t word, long long lo, long long hi) {
    const std::string& s = c.words[word];
    long long v = 0;
    Read r = read_whole(s, v);
    if (r == Read::not_a_number) return "'" + s + "' is not a whole number";
    if (r == Read::out_of_range || v < lo || v > hi) return out_of_range(s, lo, hi);
    c.numbers.push_back(static_cast<double>(v));
    return {};
}

// `unit` is only added to the range message; it does not change how the word is read.
std::string real_number(ScriptCommand& c, std::size_t word, double lo, double hi, const std::string& unit = {}) {
    const std::string& s = c.words[word];
    double v = 0;
    Read r = read_real(s, v);
    if (r == Read::not_a_number) return "'" + s + "' is not a number";
    if (r == Read::out_of_range || v < lo || v > hi) return out_of_range(s, lo, hi, unit);
    c.numbers.push_back(v);
    return {};
}

// Within a float's range, and not so small that it would become 0.
bool fits_float(double v) { return std::fabs(v) <= FLT_MAX && (v == 0.0 || static_cast<float>(v) != 0.0f); }

// A number the game keeps as a float.
std::string float_number(ScriptCommand& c, std::size_t word) {
    if (std::string problem = real_number(c, word, -FLT_MAX, FLT_MAX); !problem.empty()) return problem;
    // 1e-50 passes the range test above, yet turns into 0 as a float. The number is already in
    // c.numbers by now, which does no harm because a command with a problem is not kept.
    if (!fits_float(c.numbers.back())) return "'" + c.words[word] + "' is too small for a float (it would be 0)";
    return {};
}

// Stores two numbers in either form, so the reader need not tell them apart: "3" gives 3 and 3,
// "1..5" gives 1 and 5.
std::string number_or_range(ScriptCommand& c, std::size_t word) {
    double lo = 0, hi = 0;
    if (!parse_number_or_range(c.words[word], lo, hi)) return "'" + c.words[word] + "' is not a number or a range A..B";
    c.numbers.push_back(lo);
    c.numbers.push_back(hi);
    return {};
}

// The list for the message grows while the words are compared, and is complete only when none
// matched: "'left' is not down|up".
std::string one_of(const std::string& word, std::initializer_list<const char*> allowed) {
    std::string list;
    for (const char* a : allowed) {
        if (word == a) return {};
        list += list.empty() ? a : std::string("|") + a;
    }
    return "'" + word + "' is not " + list;
}

// Deepest nesting of [ and { outside JSON strings.
std::size_t nesting_depth(std::string_view s) {
    // Works without parsing the JSON: [[1], {"a": "["}] gives 2, because the bracket inside the
    // string is not counted.
    std::size_t depth = 0, deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (in_string) {
            // Skips the escaped character, so \" does not end the string.
            if (ch == '\\') ++i;
            else if (ch == '"') in_string = false;
        } else if (ch == '"') {
            in_string = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            // The depth test in this branch keeps a stray closing bracket from wrapping the
            // unsigned depth round to a huge value.
            --depth;
        }
    }
    return deepest;
}

std::string shallow_value(const std::string& value) {
    // A depth of exactly 32 passes and 33 is refused. Only depth is judged here, not whether the
    // value is valid JSON.
    if (nesting_depth(value) > kMaxValueDepth)
        return "the value nests lists or objects more than " + std::to_string(kMaxValueDepth) + " deep";
    return {};
}

// wait and gametime: seconds that fit in the frame limit at the script's frame time.
std::string seconds(ScriptCommand& c, const ScriptSetting& s) {
    // The limit depends on the frame time: with 1000 frames allowed at 0.02 s, it would be 20
    // seconds.
    const double most = static_cast<double>(kMaxAdvanceFrames) * s.dt;
    return real_number(c, 1, 0.0, most, " seconds: at most " + std::to_string(kMaxAdvanceFrames) + " frames of " + shown(s.dt) + " s");
}

std::string check_frames(ScriptCommand& c, const ScriptSetting&) {
    return whole_number(c, 1, 0, static_cast<long long>(kMaxAdvanceFrames));
}

std::string check_wait(ScriptCommand& c, const ScriptSetting& s) {
    if (std::string problem = seconds(c, s); !problem.empty()) return problem;
    // Replaces the seconds by the nearest whole number of frames: at 0.02 s a frame, 0.5 s becomes
    // 25 and 0.005 s becomes 0. gametime uses seconds() directly and keeps its seconds.
    c.numbers.back() = std::round(c.numbers.back() / s.dt);  // in frames
    return {};
}

std::string check_prefs(ScriptCommand& c, const ScriptSetting&) { return one_of(c.words[1], {"clear", "reload"}); }

// Seeds up to 2^53 travel exactly in the command's numbers.
std::string check_seed(ScriptCommand& c, const ScriptSetting&) { return whole_number(c, 1, 0, kMaxScriptSeed); }

std::string check_pref(ScriptCommand& c, const ScriptSetting&) {
    if (std::string problem = one_of(c.words[1], {"int", "float", "string"}); !problem.empty()) return problem;
    if (c.words[1] == "int") return whole_number(c, 3, kIntMin, kIntMax);
    if (c.words[1] == "float") return float_number(c, 3);
    return {};
}

std::string check_set(ScriptCommand& c, const ScriptSetting&) { return shallow_value(c.words[4]); }

std::string check_drag(ScriptCommand& c, const ScriptSetting&) {
    if (std::string problem = float_number(c, 2); !problem.empty()) return problem;
    return float_number(c, 3);
}

std::string check_key(ScriptCommand& c, const ScriptSetting&) { return one_of(c.words[2], {"down", "up"}); }

std::string check_axis(ScriptCommand& c, const ScriptSetting&) { return real_number(c, 2, -1.0, 1.0); }

std::string check_tilt(ScriptCommand& c, const ScriptSetting&) {
    for (std::size_t k = 1; k <= 3; ++k)
        if (std::string problem = float_number(c, k); !problem.empty()) return problem;
    return {};
}

// An unquoted argument that reads as a number is passed as an int or a float: it must fit.
std::string check_call(ScriptCommand& c, const ScriptSetting&) {
    // The words have lost their quotes, so the raw c.argument shows whether the argument was
    // quoted: "5" in quotes is text and skips the number checks. Nothing is added to c.numbers
    // here.
    if (c.words.size() < 5 || c.argument.starts_with('"')) return {};
    const std::string& arg = c.words[4];
    long long whole = 0;
    double real = 0;
    // Whole numbers are tried first. 3000000000 fits a long long but not an int, so it is refused
    // rather than passed on as a float; 1.5 is not whole and falls through to the real-number
    // test.
    switch (read_whole(arg, whole)) {
    case Read::ok: return whole < INT32_MIN || whole > INT32_MAX ? out_of_range(arg, kIntMin, kIntMax) : "";
    case Read::out_of_range: return out_of_range(arg, kIntMin, kIntMax);
    case Read::not_a_number: break;
    }
    Read r = read_real(arg, real);
    if (r == Read::out_of_range || (r == Read::ok && !fits_float(real))) return out_of_range(arg, -FLT_MAX, FLT_MAX);
    return {};  // an object's name or a word
}

std::string check_expect_active(ScriptCommand& c, const ScriptSetting&) { return one_of(c.words[3], {"true", "false"}); }

// Numeric types take a single value or a range; a string is accepted as it stands.
std::string check_expect_pref(ScriptCommand& c, const ScriptSetting&) {
    if (std::string problem = one_of(c.words[2], {"int", "float", "string"}); !problem.empty()) return problem;
    return c.words[2] == "string" ? "" : number_or_range(c, 4);
}

std::string check_expect_field(ScriptCommand& c, const ScriptSetting&) { return shallow_value(c.words[5]); }

std::string check_expect_timescale(ScriptCommand& c, const ScriptSetting&) { return number_or_range(c, 2); }

std::string check_expect_count(ScriptCommand& c, const ScriptSetting&) {
    return whole_number(c, 3, 0, kIntMax);
}

std::string check_expect_quit(ScriptCommand& c, const ScriptSetting&) {
    return c.words.size() < 3 ? "" : one_of(c.words[2], {"true", "false"});
}

// One command's form. The word limits leave out the name ("expect X" counts as a name of two
// words), but value_word is an index into c.words and includes it.
struct Grammar {
    const char* usage;                 // for messages
    std::size_t min_words, max_words;  // after the command's name
    // Null when the word count is all there is to test.
    Check check = nullptr;
    // 0 means no such value, which works because word 0 is part of the name. "set" uses 4 and
    // "expect field" uses 5, having one more name word.
    std::size_t value_word = 0;        // from this word on, the rest of the line is one value
};

// Every command; "expect X" names an expectation.
const std::map<std::string, Grammar, std::less<>> kGrammar = {
    {"boot", {"boot", 0, 0}},
    {"scene", {"scene NAME", 1, 1}},
    {"frames", {"frames N", 1, 1, check_frames}},
    {"wait", {"wait SECONDS", 1, 1, check_wait}},
    {"gametime", {"gametime SECONDS", 1, 1, seconds}},
    {"prefs", {"prefs clear|reload", 1, 1, check_prefs}},
    {"pref", {"pref int|float|string KEY VALUE", 3, 3, check_pref}},
    {"seed", {"seed N", 1, 1, check_seed}},
    {"set", {"set OBJ TYPE FIELD VALUE", 4, 4, check_set, 4}},
    {"click", {"click OBJ", 1, 1}},
    {"press", {"press OBJ", 1, 1}},
    {"release", {"release OBJ", 1, 1}},
    {"drag", {"drag OBJ X Y", 3, 3, check_drag}},
    {"type", {"type OBJ \"TEXT\"", 2, 2}},
    {"key", {"key NAME down|up", 2, 2, check_key}},
    {"axis", {"axis NAME VALUE (-1 to 1)", 2, 2, check_axis}},
    {"tilt", {"tilt X Y Z", 3, 3, check_tilt}},
    {"call", {"call OBJ TYPE METHOD [ARG]", 3, 4, check_call}},
    {"dump", {"dump OBJ", 1, 1}},
    {"expect scene", {"expect scene NAME", 1, 1}},
    {"expect active", {"expect active OBJ true|false", 2, 2, check_expect_active}},
    {"expect text", {"expect text OBJ \"TEXT\"", 2, 2}},
    {"expect pref", {"expect pref int|float|string KEY VALUE", 3, 3, check_expect_pref}},
    {"expect field", {"expect field OBJ TYPE FIELD VALUE", 4, 4, check_expect_field, 5}},
    {"expect timescale", {"expect timescale VALUE", 1, 1, check_expect_timescale}},
    {"expect log", {"expect log \"SUBSTRING\"", 1, 1}},
    {"expect count", {"expect count TAG N", 2, 2, check_expect_count}},
    {"expect quit", {"expect quit [true|false]", 0, 1, check_expect_quit}},
};

// Built from the table, so a new expectation shows up in the message by itself; substr(7) cuts off
// "expect ".
std::string expectation_list() {
    std::string list;
    for (const auto& [name, grammar] : kGrammar)
        if (name.starts_with("expect ")) list += (list.empty() ? "" : "|") + name.substr(7);
    return "expect " + list + " ...";
}

std::string trimmed_right(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// A value written as one quoted word loses its quotes; anything else is kept as written.
std::string unquoted(const std::string& rest) {
    // The value is split again to see whether one quoted word is all of it. Two quoted words, or
    // text that fails to split, come back unchanged, so the split error is dropped on purpose.
    std::vector<ScriptWord> words;
    std::string error;
    if (split_script_words(rest, words, error) && words.size() == 1 && words[0].quoted) return words[0].text;
    return rest;
}

// Reads one non-blank, non-comment line into `c`: "" or what is wrong with it.
std::string read_command(std::string_view line, const std::vector<ScriptWord>& words, const ScriptSetting& setting,
                         ScriptCommand& c) {
    for (const ScriptWord& w : words) c.words.push_back(w.text);
    std::size_t name_words = 1;
    c.name = c.words[0];
    if (c.name == "expect") {
        if (c.words.size() < 2) return "malformed expect (" + expectation_list() + ")";
        // The joined name is the table's key, so "expect scene" and "scene" are separate commands.
        c.name += " " + c.words[1];
        name_words = 2;
    }
    auto it = kGrammar.find(c.name);
    if (it == kGrammar.end())
        return name_words == 2 ? "malformed expect (" + expectation_list() + ")" : "unknown command '" + c.name + "'";
    const Grammar& g = it->second;
    // Joins the words from value_word on into one, taken from the line itself to keep its quotes
    // and spacing. "set A B C [1, 2]" has six words; c.words shrinks to five and the last becomes
    // "[1, 2]". If the value is absent, this is skipped and the count test below reports it.
    if (g.value_word && words.size() > g.value_word) {
        c.words.resize(g.value_word + 1);
        c.words[g.value_word] = unquoted(trimmed_right(line.substr(words[g.value_word].start)));
    }
    // Kept raw, quotes included, for check_call to tell text from numbers.
    if (c.name == "call" && words.size() > 4) c.argument = trimmed_right(line.substr(words[4].start));
    const std::size_t n = c.words.size() - name_words;
    // Must come before the check, which indexes c.words without testing the size.
    if (n < g.min_words || n > g.max_words) return "wrong number of words (" + std::string(g.usage) + ")";
    if (!g.check) return {};
    if (std::string problem = g.check(c, setting); !problem.empty()) return problem + " (" + g.usage + ")";
    return {};
}

}  // namespace

// Appends to `out` without clearing it; after a failure the words before the unclosed quote are
// still there.
bool split_script_words(std::string_view line, std::vector<ScriptWord>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // `start` is the word's offset in the line, at the opening quote if it has one, so that
        // callers can cut the raw text from there.
        ScriptWord w{{}, i, false};
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    w.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    w.text += c;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w.text += line[i++];
        }
        // A closing quote ends the word even without a space after it, so "a"b gives two words. A
        // quote in the middle of an unquoted word is an ordinary character.
        out.push_back(std::move(w));
    }
    return true;
}

std::string script_excerpt(std::string_view line) {
    constexpr std::size_t kMost = 160;
    if (line.size() <= kMost) return std::string(line);
    // line[cut] is the first byte left out, and exists because the line is longer than kMost. If a
    // three-byte character starts at byte 159, cut moves from 160 back to 159 and the character is
    // dropped whole.
    std::size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(line.substr(0, cut)) + "...";
}

// Out of range counts as failure too; use `v` only when this returns true.
bool parse_script_number(std::string_view s, double& v) { return read_real(s, v) == Read::ok; }

bool parse_number_or_range(std::string_view s, double& lo, double& hi) {
    // The search starts at 1 because a range needs something before its dots. An empty string
    // finds no dots and then fails as a number.
    std::size_t dots = s.find("..", 1);
    if (dots == std::string_view::npos) {
        if (read_real(s, lo) != Read::ok) return false;
        hi = lo;
        return true;
    }
    // Both ends must be numbers and in order, so "5..1" is refused while "2..2" is allowed.
    return read_real(s.substr(0, dots), lo) == Read::ok && read_real(s.substr(dots + 2), hi) == Read::ok && lo <= hi;
}

bool parse_script(std::string_view text, const std::string& file_name, const ScriptSetting& setting,
                  std::vector<ScriptCommand>& out, std::string& error) {
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // For a last line without a newline this goes one past the end of the text, which ends the
        // loop.
        at = end + 1;
        // Counted before blank lines and comments are skipped, so messages match the line numbers
        // an editor shows.
        ++number;
        // Lines ending in CR LF lose the CR here, before it can reach the line's text or messages.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Returns false so that callers can report and leave in one statement. The message is made
        // printable as a whole, since the line may hold any bytes.
        auto fail = [&](const std::string& problem, std::string_view shown_line) {
            error = printable(file_name + ":" + std::to_string(number) + ": " + problem + " in: " + script_excerpt(shown_line));
            return false;
        };
        std::vector<ScriptWord> words;
        std::string problem;
        if (!split_script_words(line, words, problem)) return fail(problem, line);
        // A quoted first word starting with # is not a comment; it goes on to be looked up as a
        // command.
        if (words.empty() || (!words[0].quoted && words[0].text.starts_with("#"))) continue;
        std::string_view command_text = line.substr(words[0].start);
        // Comes after the comment test, so a comment may hold bytes that are not UTF-8, but a
        // command may not.
        if (!is_utf8(line)) return fail("not UTF-8 text", command_text);
        ScriptCommand c;
        c.line = number;
        c.text = std::string(command_text);
        // Gets the full line rather than command_text, because the word offsets count from the
        // line's start, indentation included.
        if (problem = read_command(line, words, setting, c); !problem.empty()) return fail(problem, command_text);
        // Added only once fully checked. If a later line fails, the commands before it remain in
        // `out`, so the caller must look at the result.
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace furrow
