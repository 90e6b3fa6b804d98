// The field visitor's reading, writing and remapping of records.
#include "engine/core/Fields.h"

#include "engine/core/Json.h"

namespace engine::detail {

void ReadError(ReadContext& context, const char* expected, const Json& value) {
    context.Error(std::string("expected ") + expected + ", found " + JsonShown(value));
}

bool IsNull(const Json& value) { return value.is_null(); }

std::optional<bool> BoolOf(const Json& value) {
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
}

std::optional<double> NumberOf(const Json& value) {
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

std::optional<long long> IntegerOf(const Json& value) {
    if (value.is_number_unsigned()) {
        auto n = value.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(n);
    }
    return value.is_number_integer() ? std::optional<long long>(value.get<long long>()) : std::nullopt;
}

const std::string* TextOf(const Json& value) { return value.is_string() ? &value.get_ref<const std::string&>() : nullptr; }

std::optional<size_t> ArraySize(const Json& value) {
    return value.is_array() ? std::optional<size_t>(value.size()) : std::nullopt;
}

const Json& Element(const Json& array, size_t index) { return array[index]; }

bool ReferenceOf(const Json& value, std::string& path, std::string& component) {
    if (const std::string* text = TextOf(value)) {
        path = *text;
        return true;
    }
    const Json* ref = JsonMember(value, "ref");
    if (!ref || !ref->is_string()) return false;
    path = ref->get<std::string>();
    component = JsonText(value, "component");
    return true;
}

void SetNull(Json& value) { value = nullptr; }
void SetBool(Json& value, bool b) { value = b; }
void SetNumber(Json& value, double number) { value = number; }
void SetInteger(Json& value, long long number) { value = number; }
void SetUnsigned(Json& value, unsigned long long number) { value = number; }
void SetText(Json& value, const std::string& text) { value = text; }
void SetArray(Json& value) { value = Json::array(); }

Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

void SetReference(Json& value, const std::string& path) {
    value = path.empty() ? Json(nullptr) : Json{{"ref", path}};
}

namespace {
class RecordReader final : public FieldVisitor {
public:
    RecordReader(const Json& j, ReadContext& c) : json_(j), context_(c) {}
    void Visit(const char* name, void* field, const FieldOps& ops) override {
        auto it = json_.find(name);
        if (it == json_.end()) return;  // missing keys keep their defaults
        size_t before = context_.errors.size();
        ops.read(field, *it, context_);
        for (size_t i = before; i < context_.errors.size(); ++i)
            context_.errors[i] = std::string("field \"") + name + "\": " + context_.errors[i];
    }

private:
    const Json& json_;
    ReadContext& context_;
};

class RecordWriter final : public FieldVisitor {
public:
    RecordWriter(Json& j, const WriteContext& c) : json_(j), context_(c) {}
    void Visit(const char* name, void* field, const FieldOps& ops) override {
        Json value;
        ops.write(field, value, context_);
        json_[name] = std::move(value);
    }

private:
    Json& json_;
    const WriteContext& context_;
};

class RecordRemapper final : public FieldVisitor {
public:
    explicit RecordRemapper(const RemapContext& c) : context_(c) {}
    void Visit(const char*, void* field, const FieldOps& ops) override {
        if (ops.remap) ops.remap(field, context_);
    }

private:
    const RemapContext& context_;
};
}  // namespace

void ReadRecord(const Json& j, ReadContext& c, const std::function<void(FieldVisitor&)>& fields) {
    if (!j.is_object()) return ReadError(c, "an object", j);
    RecordReader reader(j, c);
    fields(reader);
}

void WriteRecord(Json& j, const WriteContext& c, const std::function<void(FieldVisitor&)>& fields) {
    j = Json::object();
    RecordWriter writer(j, c);
    fields(writer);
}

void RemapRecord(const RemapContext& c, const std::function<void(FieldVisitor&)>& fields) {
    RecordRemapper remapper(c);
    fields(remapper);
}

}  // namespace engine::detail
