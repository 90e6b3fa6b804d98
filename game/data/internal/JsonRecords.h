// Reading and writing the game's records as JSON: strict shape checks with a message naming the
// place of a problem, and a compact writer that keeps the records' field order.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace DataJson {

using Json = nlohmann::json;

// Parses `text` without throwing; nullopt and `error` set when it is not JSON, or when arrays and
// objects nest deeper than `maxDepth` (checked on the text first, so nothing deep is ever built).
std::optional<Json> Parse(std::string_view text, std::string& error, int maxDepth = 64);

// Compact JSON text pieces; invalid UTF-8 in a text is written as U+FFFD so the result always reads back.
void AppendString(std::string& out, std::string_view text);
void AppendInt(std::string& out, long long value);
void AppendFloat(std::string& out, float value);
// A short piece of a JSON value for messages.
std::string Shown(const Json& value);

template <class R>
bool ReadRecord(const Json& json, R& record, const std::string& path, std::string& error);
template <class R>
bool ReadList(const Json& json, std::vector<R>& list, const std::string& path, std::string& error);

// Reads one JSON object into a record by field name. Missing keys and null keep the field's value;
// keys that are not fields are ignored; a value of the wrong kind sets the error and stops.
class RecordReader {
public:
    RecordReader(const Json& object, const std::string& path, std::string& error)
        : object_(object), path_(path), error_(error) {}

    void operator()(const char* name, int& field) {
        const Json* value = Find(name);
        if (!value) return;
        if (value->is_number_unsigned()) {
            auto number = value->get<unsigned long long>();
            if (number <= 2147483647ull) {
                field = static_cast<int>(number);
                return;
            }
        } else if (value->is_number_integer()) {
            auto number = value->get<long long>();
            if (number >= -2147483648ll && number <= 2147483647ll) {
                field = static_cast<int>(number);
                return;
            }
        }
        Fail(name, "a 32-bit integer", *value);
    }
    void operator()(const char* name, float& field) {
        const Json* value = Find(name);
        if (!value) return;
        if (value->is_number())
            field = value->get<float>();
        else
            Fail(name, "a number", *value);
    }
    void operator()(const char* name, bool& field) {
        const Json* value = Find(name);
        if (!value) return;
        if (value->is_boolean())
            field = value->get<bool>();
        else
            Fail(name, "true or false", *value);
    }
    void operator()(const char* name, std::string& field) {
        const Json* value = Find(name);
        if (!value) return;
        if (value->is_string())
            field = value->get_ref<const std::string&>();
        else
            Fail(name, "a text", *value);
    }
    template <class T>
    void operator()(const char* name, std::vector<T>& list) {
        const Json* value = Find(name);
        if (!value) return;
        ReadList(*value, list, Place(name), error_);
    }
    template <class R>
    requires std::is_class_v<R>
    void operator()(const char* name, R& record) {
        const Json* value = Find(name);
        if (!value) return;
        ReadRecord(*value, record, Place(name), error_);
    }

private:
    // The value under `name`, or nullptr when it is absent, null or an earlier field failed.
    const Json* Find(const char* name) const {
        if (!error_.empty()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    std::string Place(const char* name) const { return path_.empty() ? name : path_ + "." + name; }
    void Fail(const char* name, const char* expected, const Json& value) {
        error_ = Place(name) + ": expected " + expected + ", found " + Shown(value);
    }

    const Json& object_;
    const std::string& path_;
    std::string& error_;
};

template <class R>
bool ReadRecord(const Json& json, R& record, const std::string& path, std::string& error) {
    if (!json.is_object()) {
        error =
            (path.empty() ? std::string("the record") : path) + ": expected an object, found " + Shown(json);
        return false;
    }
    RecordReader reader(json, path, error);
    record.Fields(reader);
    return error.empty();
}

// Reads a JSON array of objects (null reads as an empty list).
template <class R>
bool ReadList(const Json& json, std::vector<R>& list, const std::string& path, std::string& error) {
    list.clear();
    if (json.is_null()) return true;
    if (!json.is_array()) {
        error = path + ": expected a list, found " + Shown(json);
        return false;
    }
    list.resize(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        if (!ReadRecord(json[i], list[i], path + "[" + std::to_string(i) + "]", error)) return false;
    }
    return true;
}

template <class R>
void WriteRecord(std::string& out, const R& record);
template <class R>
void WriteList(std::string& out, const std::vector<R>& list);

// Writes a record as one compact JSON object, keys in field order.
class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : out_(out) {}

    void operator()(const char* name, const int& field) {
        Key(name);
        AppendInt(out_, field);
    }
    void operator()(const char* name, const float& field) {
        Key(name);
        AppendFloat(out_, field);
    }
    void operator()(const char* name, const bool& field) {
        Key(name);
        out_ += field ? "true" : "false";
    }
    void operator()(const char* name, const std::string& field) {
        Key(name);
        AppendString(out_, field);
    }
    template <class T>
    void operator()(const char* name, const std::vector<T>& list) {
        Key(name);
        WriteList(out_, list);
    }
    template <class R>
    requires std::is_class_v<R>
    void operator()(const char* name, const R& record) {
        Key(name);
        WriteRecord(out_, record);
    }

private:
    void Key(const char* name) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }

    std::string& out_;
    bool first_ = true;
};

template <class R>
void WriteRecord(std::string& out, const R& record) {
    out += '{';
    RecordWriter writer(out);
    const_cast<R&>(record).Fields(writer);  // the writer only reads the fields
    out += '}';
}

template <class R>
void WriteList(std::string& out, const std::vector<R>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        WriteRecord(out, list[i]);
    }
    out += ']';
}

template <class R>
std::string ToText(const R& record) {
    std::string out;
    WriteRecord(out, record);
    return out;
}

template <class R>
std::string ListToText(const std::vector<R>& list) {
    std::string out;
    WriteList(out, list);
    return out;
}

}  // namespace DataJson
