#pragma once
// A small JSON reader for the runner's trace lines.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hoofbeat::test {

struct Json {
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

    const Json& operator[](const std::string& key) const { return std::get<Object>(value).at(key); }
    const Json& operator[](std::size_t index) const { return std::get<Array>(value).at(index); }
    bool has(const std::string& key) const {
        const auto* object = std::get_if<Object>(&value);
        return object != nullptr && object->count(key) > 0;
    }
    double number() const { return std::get<double>(value); }
    const std::string& str() const { return std::get<std::string>(value); }
    const Array& array() const { return std::get<Array>(value); }
    std::size_t size() const { return array().size(); }
};

// Parses one JSON text; a malformed text fails the calling test through the
// returned flag.
bool parseJson(std::string_view text, Json& out);

}  // namespace hoofbeat::test
