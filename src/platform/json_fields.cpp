/*
 * Writes visited fields into a JSON object and reads them back, with one visit overload per kind
 * of field on each side. The caller supplies the functions that turn references and targets into
 * JSON and back, so nothing here knows how objects are addressed. Lists run a nested writer or
 * reader for each element. The reader looks keys up by name, leaves a field alone when its key is
 * absent, and keeps the first error while later visits carry on. unknown_keys() tells something
 * useful only after the fields have been visited, since it reports what no visit took.
 */
#include "platform/json_fields.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/game_object.hpp"
#include "platform/type_registry.hpp"

namespace furrow {
namespace {

template <class V>
Json vec_json(const V& v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

template <class V>
bool json_vec(const Json& j, V& out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    // Elements go into a copy first, so a bad one halfway through leaves the caller's vector as it
    // was.
    V tmp = out;
    for (int i = 0; i < n; ++i)
        if (!json_to_float(j[static_cast<std::size_t>(i)], tmp[i])) return false;
    out = tmp;
    return true;
}

// Why a value is no number of the kind a field wants: not a number at all, or out of its range.
std::string number_problem(const Json& j, bool whole) {
    const char* what = !j.is_number() ? (whole ? "expected a whole number" : "expected a number")
                                      : (whole ? "out of a whole number's range" : "out of a float's range");
    return std::string(what) + ", found " + json_excerpt(j);
}

// The same for [x, y] and [x, y, z]: numbers, but one of them out of a float's range, or no vector.
std::string vec_problem(const Json& j, std::size_t n, const char* form) {
    // Called once json_vec has refused the value: if the length is right and all the elements are
    // numbers, only the range can be at fault. [1, 1e39] is reported as out of range, [1, "a"] as
    // not a vector.
    bool numbers = j.is_array() && j.size() == n;
    for (std::size_t i = 0; numbers && i < n; ++i) numbers = j[i].is_number();
    return std::string(numbers ? "numbers out of a float's range in " : "expected ") + form + ", found " + json_excerpt(j);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string json_excerpt(const Json& value, std::size_t limit) {
    // Invalid UTF-8 is replaced, because dump would otherwise throw while an error message is
    // being built.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() <= limit) return text;
    // text[cut] is the first byte dropped. With a limit of 10 and a three-byte character in bytes
    // 9 to 11, byte 10 is a continuation byte, so the cut moves back to 9 and the whole character
    // goes. The dots come on top of the limit.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) >> 6) == 0x2) --cut;  // not inside a character
    return text.substr(0, cut) + "...";
}

bool json_to_float(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested on the double, before the cast, as a value beyond float's range has no
    // defined conversion. On failure out is untouched.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool json_to_int(const Json& j, int& out) {
    // Both int limits are exact as doubles, so the comparisons below lose nothing.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The unsigned test has to come first: the library's is_number_integer() is true for unsigned
    // numbers too, and a huge one read as signed could turn negative and pass.
    if (j.is_number_unsigned()) {
        if (j.get<Json::number_unsigned_t>() > static_cast<Json::number_unsigned_t>(hi)) return false;
    } else if (j.is_number_integer()) {
        auto v = j.get<Json::number_integer_t>();
        if (v < static_cast<Json::number_integer_t>(lo) || v > static_cast<Json::number_integer_t>(hi)) return false;
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. 3.0 is accepted as 3, while 3.5 fails the trunc test.
        if (!(d >= lo && d <= hi) || d != std::trunc(d)) return false;
    } else {
        return false;
    }
    out = static_cast<int>(j.get<double>());
    return true;
}

Value json_to_value(const Json& j) {
    int i = 0;
    float f = 0.0f;
    // The JSON spelling picks the kind: 2 becomes an int and 2.0 a float. A whole number too big
    // for int, such as 3000000000, is not turned into a float but ends as the empty value, which
    // the UiEvent reader relies on to report it.
    if (j.is_number_integer() && json_to_int(j, i)) return i;
    if (!j.is_number_integer() && json_to_float(j, f)) return f;
    if (j.is_string()) return j.get<std::string>();
    if (j.is_boolean()) return j.get<bool>() ? 1 : 0;
    return std::monostate{};
}

Json value_to_json(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // The empty value and an ObjectId both end here as null; the UiEvent writer deals with object
    // arguments itself before calling this.
    return nullptr;
}

JsonFieldWriter::JsonFieldWriter(Json& out, RefEncoder encode_ref) : out_(out), encode_ref_(std::move(encode_ref)) {
    // An existing object is kept, so fields are added to the keys it already has and replace those
    // of the same name.
    if (!out_.is_object()) out_ = Json::object();
}

void JsonFieldWriter::visit(std::string_view name, bool& v) { out_[std::string(name)] = v; }
void JsonFieldWriter::visit(std::string_view name, int& v) { out_[std::string(name)] = v; }
void JsonFieldWriter::visit(std::string_view name, float& v) { out_[std::string(name)] = v; }
void JsonFieldWriter::visit(std::string_view name, std::string& v) { out_[std::string(name)] = v; }
void JsonFieldWriter::visit(std::string_view name, Vec2& v) { out_[std::string(name)] = vec_json(v, 2); }
void JsonFieldWriter::visit(std::string_view name, Vec3& v) { out_[std::string(name)] = vec_json(v, 3); }
void JsonFieldWriter::visit(std::string_view name, Color& v) { out_[std::string(name)] = vec_json(v, 4); }
void JsonFieldWriter::visit(std::string_view name, RefField& v) { out_[std::string(name)] = encode_ref_(v); }

void JsonFieldWriter::visit(std::string_view name, ListField& v) {
    Json arr = Json::array();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // An element is visited under a name like any field, so it is written to key "_" of a
        // scratch object and its value then moved into the array.
        Json tmp = Json::object();
        JsonFieldWriter sub(tmp, encode_ref_);
        v.element(i, sub, "_");
        arr.push_back(std::move(tmp["_"]));
    }
    out_[std::string(name)] = std::move(arr);
}

void JsonFieldWriter::visit(std::string_view name, UiEvent& v) {
    Json arr = Json::array();
    for (const EventListener& l : v.listeners) {
        Json e = Json::object();
        GameObject* target = l.target.get();
        detail::RefFieldOf<GameObject> ref(const_cast<Ref<GameObject>&>(l.target));
        // A target that no longer resolves is written as null without asking the encoder.
        e["target"] = target ? encode_ref_(ref) : Json(nullptr);
        e["type"] = l.type;
        e["method"] = l.method;
        if (std::holds_alternative<ObjectId>(l.arg)) {
            // An object argument that is gone is written as none: the call then gets null.
            Ref<GameObject> arg(value_object(l.arg));
            detail::RefFieldOf<GameObject> arg_ref(arg);
            if (arg) e["arg"] = Json{{"object", encode_ref_(arg_ref)}};
        } else if (!std::holds_alternative<std::monostate>(l.arg)) {
            e["arg"] = value_to_json(l.arg);
        }
        arr.push_back(std::move(e));
    }
    out_[std::string(name)] = std::move(arr);
}

JsonFieldReader::JsonFieldReader(const Json& in, RefDecoder decode_ref, TargetDecoder decode_target)
    : in_(in), decode_ref_(std::move(decode_ref)), decode_target_(std::move(decode_target)) {}

const Json* JsonFieldReader::take(std::string_view name) {
    if (!in_.is_object()) return nullptr;
    auto it = in_.find(name);
    if (it == in_.end()) return nullptr;
    // Remembers the value's address, not its key, for unknown_keys() to compare. The JSON being
    // read must therefore stay unmodified for as long as the reader is in use.
    taken_.push_back(&*it);
    return &*it;
}

void JsonFieldReader::fail(std::string_view name, const std::string& what) {
    // Only the first failure is kept, so the message names the earliest bad field in visiting
    // order.
    if (error_.empty()) error_ = "field '" + std::string(name) + "': " + what;
}

void JsonFieldReader::visit(std::string_view name, bool& v) {
    const Json* j = take(name);
    if (!j) return;
    int n = -1;
    if (j->is_boolean())
        v = j->get<bool>();
    else if (j->is_number_integer() && json_to_int(*j, n) && (n == 0 || n == 1))
        v = n == 1;
    else
        fail(name, "expected true or false, found " + json_excerpt(*j));
}

void JsonFieldReader::visit(std::string_view name, int& v) {
    const Json* j = take(name);
    if (!j) return;
    // json_to_int writes v only on success, so a refused value leaves the field as it was.
    if (!json_to_int(*j, v)) fail(name, number_problem(*j, true));
}

void JsonFieldReader::visit(std::string_view name, float& v) {
    const Json* j = take(name);
    if (!j) return;
    if (!json_to_float(*j, v)) fail(name, number_problem(*j, false));
}

void JsonFieldReader::visit(std::string_view name, std::string& v) {
    const Json* j = take(name);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        fail(name, "expected a string, found " + json_excerpt(*j));
}

void JsonFieldReader::visit(std::string_view name, Vec2& v) {
    const Json* j = take(name);
    if (j && !json_vec(*j, v, 2)) fail(name, vec_problem(*j, 2, "[x, y]"));
}

void JsonFieldReader::visit(std::string_view name, Vec3& v) {
    const Json* j = take(name);
    if (j && !json_vec(*j, v, 3)) fail(name, vec_problem(*j, 3, "[x, y, z]"));
}

void JsonFieldReader::visit(std::string_view name, Color& v) {
    const Json* j = take(name);
    if (!j) return;
    if (j->is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j->get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            Color c{0, 0, 0, 1};
            bool ok = true;
            // k steps over digit pairs at k + 1 and k + 2, and k / 2 is the channel. In "#ff8000",
            // k = 2 reads "80", so green becomes 128 / 255, about 0.5. Seven characters give three
            // pairs and leave alpha at the 1 set above.
            for (std::size_t k = 0; k + 1 < s.size(); k += 2) {
                int hi = hex_digit(s[k + 1]), lo = k + 2 < s.size() ? hex_digit(s[k + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                else c[static_cast<int>(k / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = c;
                return;
            }
        }
        fail(name, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], found " + json_excerpt(*j));
        return;
    }
    Color c = v;
    if (json_vec(*j, c, 4)) {
        v = c;
        return;
    }
    Vec3 rgb{v};
    if (json_vec(*j, rgb, 3)) {
        // Three numbers mean an opaque colour, whatever alpha the field had before.
        v = Color(rgb, 1.0f);
        return;
    }
    fail(name, "expected [r, g, b, a] or \"#rrggbb\", found " + json_excerpt(*j));
}

void JsonFieldReader::visit(std::string_view name, RefField& v) {
    const Json* j = take(name);
    if (!j) return;
    // The decoder reports failure by returning a message; an empty one means the reference was
    // set.
    std::string err = decode_ref_(*j, v);
    if (!err.empty()) fail(name, err);
}

void JsonFieldReader::visit(std::string_view name, ListField& v) {
    const Json* j = take(name);
    if (!j) return;
    if (!j->is_array()) {
        fail(name, "expected a list, found " + json_excerpt(*j));
        return;
    }
    // The list takes the new length before its elements are read in place, so an error in element
    // 2 leaves elements 0 and 1 already updated.
    v.resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        Json tmp = Json::object();
        // Wrapped under "_" to match the name given to element(), mirroring the writer.
        tmp["_"] = (*j)[i];
        JsonFieldReader sub(tmp, decode_ref_, decode_target_);
        v.element(i, sub, "_");
        if (!sub.error().empty()) {
            std::string e = sub.error();
            std::string prefix = "field '_': ";
            // Drops the nested reader's own prefix so the message names the real field: "field
            // 'speeds[2]': expected a number", not a mention of '_'.
            if (e.rfind(prefix, 0) == 0) e = e.substr(prefix.size());
            fail(std::string(name) + "[" + std::to_string(i) + "]", e);
            return;
        }
    }
}

void JsonFieldReader::visit(std::string_view name, UiEvent& v) {
    const Json* j = take(name);
    if (!j) return;
    if (!j->is_array()) {
        fail(name, "expected a list of {\"target\", \"type\", \"method\"}, found " + json_excerpt(*j));
        return;
    }
    // Listeners are collected here and moved into v at the very end, so any error leaves the
    // event's existing listeners in place.
    UiEvent parsed;
    for (std::size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string() ||
            !e.contains("type") || !e["type"].is_string()) {
            fail(where, "expected {\"target\", \"type\", \"method\", optional \"arg\"}, found " + json_excerpt(e));
            return;
        }
        std::string err;
        GameObject* target = decode_target_(e["target"], err);
        if (!target) {
            fail(where, err);
            return;
        }
        EventListener l;
        l.target = Ref<GameObject>(target);
        l.type = e["type"].get<std::string>();
        l.method = e["method"].get<std::string>();
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            // The object form must have "object" as its sole key; with a second key beside it the
            // argument falls through to the error at the end of this chain, as do null and lists.
            if (a.is_object() && a.size() == 1 && a.contains("object")) {
                std::string arg_err;
                GameObject* object = decode_target_(a["object"], arg_err);
                if (!object) {
                    fail(where, "arg: " + arg_err);
                    return;
                }
                // Stores the object's id rather than a pointer, which is the form the writer looks
                // for.
                l.arg = object->id();
            } else if (a.is_string() || a.is_boolean()) {
                l.arg = json_to_value(a);
            } else if (a.is_number()) {
                l.arg = json_to_value(a);
                // An empty value here means the number did not fit. Left unreported, it would look
                // the same as a listener without an argument.
                if (std::holds_alternative<std::monostate>(l.arg)) {
                    fail(where, "\"arg\" " + number_problem(a, a.is_number_integer()));
                    return;
                }
            } else {
                fail(where, "\"arg\" is a number, a string or {\"object\": PATH}, found " + json_excerpt(a));
                return;
            }
        }
        // Comes after the argument has been read, because the check is handed the whole listener.
        if (std::string problem = listener_problem(l); !problem.empty()) {
            fail(where, problem);
            return;
        }
        // Stray keys are looked for here because unknown_keys() covers only the top level of the
        // JSON, not the entries inside a list.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "type" && it.key() != "method" && it.key() != "arg") {
                fail(where, "unknown key '" + it.key() + "'");
                return;
            }
        parsed.listeners.push_back(std::move(l));
    }
    v = std::move(parsed);
}

std::vector<std::string> JsonFieldReader::unknown_keys(const std::set<std::string>& also_known) const {
    std::vector<std::string> out;
    if (!in_.is_object()) return out;
    for (auto it = in_.begin(); it != in_.end(); ++it)
        if (std::find(taken_.begin(), taken_.end(), &*it) == taken_.end() && !also_known.count(it.key()))
            out.push_back(it.key());
    return out;
}

}  // namespace furrow
