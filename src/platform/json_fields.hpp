#pragma once
// Field lists to and from JSON: the scene files, the automation interface's writes and dumps,
// and the copying of objects all go through these two visitors.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fields.hpp"

namespace furrow {

using Json = nlohmann::json;

/// Writes every visited field into a JSON object. References are written by `encode_ref`.
class JsonFieldWriter final : public FieldVisitor {
public:
    using RefEncoder = std::function<Json(const RefField&)>;
    JsonFieldWriter(Json& out, RefEncoder encode_ref);

    void visit(std::string_view name, bool& v) override;
    void visit(std::string_view name, int& v) override;
    void visit(std::string_view name, float& v) override;
    void visit(std::string_view name, std::string& v) override;
    void visit(std::string_view name, Vec2& v) override;
    void visit(std::string_view name, Vec3& v) override;
    void visit(std::string_view name, Color& v) override;
    void visit(std::string_view name, RefField& v) override;
    void visit(std::string_view name, ListField& v) override;
    void visit(std::string_view name, UiEvent& v) override;

private:
    Json& out_;
    RefEncoder encode_ref_;
};

/// Reads the visited fields that a JSON object holds; the others keep their values. The first
/// problem is kept as `error()`, naming the field; keys that no field took are `unknown_keys()`.
class JsonFieldReader final : public FieldVisitor {
public:
    /// Points a reference field at what a JSON value names; returns an error text or "".
    using RefDecoder = std::function<std::string(const Json&, RefField&)>;
    /// The object an event listener's target names, or null with `error` set.
    using TargetDecoder = std::function<GameObject*(const Json&, std::string& error)>;

    JsonFieldReader(const Json& in, RefDecoder decode_ref, TargetDecoder decode_target);

    void visit(std::string_view name, bool& v) override;
    void visit(std::string_view name, int& v) override;
    void visit(std::string_view name, float& v) override;
    void visit(std::string_view name, std::string& v) override;
    void visit(std::string_view name, Vec2& v) override;
    void visit(std::string_view name, Vec3& v) override;
    void visit(std::string_view name, Color& v) override;
    void visit(std::string_view name, RefField& v) override;
    void visit(std::string_view name, ListField& v) override;
    void visit(std::string_view name, UiEvent& v) override;

    const std::string& error() const { return error_; }
    std::vector<std::string> unknown_keys(const std::set<std::string>& also_known = {}) const;

private:
    const Json* take(std::string_view name);
    void fail(std::string_view name, const std::string& what);

    const Json& in_;
    RefDecoder decode_ref_;
    TargetDecoder decode_target_;
    std::vector<const Json*> taken_;  // the values a field took
    std::string error_;
};

/// A JSON value for a message: its text (invalid UTF-8 replaced), cut to about `limit` bytes at a
/// character boundary.
std::string json_excerpt(const Json& value, std::size_t limit = 80);

/// A JSON number as a float; false when it is no number or beyond a float's range.
bool json_to_float(const Json& j, float& out);
/// A JSON whole number (or a number with no fraction) as an int; false when it is none or beyond
/// an int's range.
bool json_to_int(const Json& j, int& out);

/// A number, string or flag as a method argument (an event listener's {"object": PATH} argument
/// is read by JsonFieldReader, which can resolve the path).
Value json_to_value(const Json& j);
Json value_to_json(const Value& v);

}  // namespace furrow
