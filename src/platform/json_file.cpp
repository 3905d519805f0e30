/*
 * Turns untrusted JSON text into a document through nlohmann's event parser. The file function
 * checks the kind of file and its size, then hands the bytes to the text function, which lets the
 * parser drive a builder. The builder fills a local document that is moved to the caller only
 * after a full parse, so a failed one leaves `out` as it was. Positions for messages are worked
 * out from the text afterwards.
 */
#include "platform/json_file.hpp"

#include <fstream>
#include <vector>

namespace furrow {
namespace {

// Builds the document from the parser's events, as nlohmann's own builder does, but refuses to
// open a container deeper than kMaxJsonDepth and keeps the parser's message instead of throwing.
class BoundedBuilder {
public:
    explicit BoundedBuilder(Json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
    bool string(Json::string_t& v) { return put(std::move(v)); }
    bool binary(Json::binary_t&) { return false; }  // text never holds binary values
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
        error_at = position;
        error = e.what();
        return false;
    }

    bool too_deep = false;
    std::size_t error_at = 0;
    std::string error;

private:
    // Puts a value at the root, at the end of the open array or under the last key, and returns
    // its address. Addresses on the stack stay valid because a parent gains no element until the
    // child open inside it has closed.
    Json* place(Json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        // A repeated key finds its existing slot, so the last value wins.
        Json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool put(Json v) {
        place(std::move(v));
        return true;
    }
    bool open(Json v) {
        // The size counts containers already open: with 128 open, the next one is refused, and
        // returning false stops the parser.
        if (stack_.size() >= kMaxJsonDepth) {
            too_deep = true;
            return false;
        }
        stack_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> stack_;  // the open containers, outermost first
    std::string key_;
};

// "LINE:COLUMN" of the character that ends the first `count` bytes of `text`.
std::string line_and_column(const std::string& text, std::size_t count) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < count && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    // The column has moved one past the last byte counted, hence the step back: "ab" with count 2
    // ends at 3 and reports 2. Right after a newline it stays 1. Columns count bytes, not
    // characters.
    return std::to_string(line) + ":" + std::to_string(col > 1 ? col - 1 : col);
}

// How many bytes up to and including the bracket that opens level kMaxJsonDepth + 1.
std::size_t too_deep_at(const std::string& text) {
    // The builder's start events carry no position, so the text is scanned again, skipping
    // brackets inside strings.
    std::size_t depth = 0;
    bool in_string = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// The parser's message without its "[json.exception...]" prefix, and with bytes that are not
// printable UTF-8 (the parser quotes what it read) written as \xNN.
std::string readable(std::string what) {
    // Cutting at "syntax error" also drops the parser's own line and column, which the caller has
    // already put in front.
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    else if (auto q = what.find("] "); what.starts_with("[json.exception") && q != std::string::npos) what = what.substr(q + 2);
    std::string out;
    for (std::size_t i = 0; i < what.size();) {
        auto u = static_cast<unsigned char>(what[i]);
        // The lead byte's high bits give the sequence length: 0xC3 starts two bytes, while a stray
        // 0x80 gives 0 and is escaped.
        std::size_t len = u < 0x80 ? 1 : (u >> 5) == 0x6 ? 2 : (u >> 4) == 0xE ? 3 : (u >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= what.size() && (len > 1 || (u >= 0x20 && u != 0x7F));
        for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(what[i + k]) >> 6) == 0x2;
        if (ok) {
            out.append(what, i, len);
            i += len;
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
            ++i;
        }
    }
    return out;
}

}  // namespace

bool parse_json_text(const std::string& text, const std::string& source, Json& out, std::string& error) {
    Json doc;
    BoundedBuilder builder(doc);
    if (Json::sax_parse(text, &builder)) {
        out = std::move(doc);
        return true;
    }
    // Tested first because a refusal by the builder raises no parse_error, which leaves its
    // message empty.
    if (builder.too_deep)
        error = source + ":" + line_and_column(text, too_deep_at(text)) + ": nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
    else
        error = source + ":" + line_and_column(text, builder.error_at) + ": " + readable(builder.error);
    return false;
}

bool parse_json_file(const std::filesystem::path& file, Json& out, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    // A missing file passes this test and fails at the open below.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = file.string() + ": not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::string text;
    char chunk[1 << 16];
    // The last, short read sets the fail state but still delivers bytes, so gcount keeps them:
    // 70000 bytes arrive as 65536 and then 4464.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked per chunk, so at most one chunk beyond the limit is ever held.
        if (text.size() > kMaxJsonFileBytes) {
            error = file.string() + ": larger than " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB";
            return false;
        }
    }
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return parse_json_text(text, file.string(), out, error);
}

}  // namespace furrow
