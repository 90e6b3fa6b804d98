// The field visitor's reading, writing and remapping of records.
#include "engine/core/Fields.h"

#include "engine/core/Json.h"

namespace engine::detail {

void ReadError(ReadContext& context, const char* expected, const Json& value) {
    context.Error(std::string("expected ") + expected + ", found " + JsonShown(value));
}

namespace {
// Asks the JSON for each name the record announces, so keys in the document that no field asks for
// are ignored without an error.
class RecordReader final : public FieldVisitor {
public:
    RecordReader(const Json& j, ReadContext& c) : json_(j), context_(c) {}
    void Visit(const char* name, void* field, const FieldOps& ops) override {
        auto it = json_.find(name);
        if (it == json_.end()) return;  // missing keys keep their defaults
        // Reading a field appends its errors, so entries from this index on belong to this field.
        // Nested records prefix theirs first: a bad x inside pos ends as field "pos": field "x":
        // expected a number.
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
        // The remap entry is null for types that hold no references, so those fields stay as they
        // are.
        if (ops.remap) ops.remap(field, context_);
    }

private:
    const RemapContext& context_;
};
}  // namespace

void ReadRecord(const Json& j, ReadContext& c, const std::function<void(FieldVisitor&)>& fields) {
    // A value of the wrong shape adds one error and leaves the record untouched, since no field is
    // visited.
    if (!j.is_object()) return ReadError(c, "an object", j);
    RecordReader reader(j, c);
    fields(reader);
}

void WriteRecord(Json& j, const WriteContext& c, const std::function<void(FieldVisitor&)>& fields) {
    // Starting from an empty object makes a record without fields come out as {} and not null,
    // which ReadRecord would reject.
    j = Json::object();
    RecordWriter writer(j, c);
    fields(writer);
}

void RemapRecord(const RemapContext& c, const std::function<void(FieldVisitor&)>& fields) {
    RecordRemapper remapper(c);
    fields(remapper);
}

}  // namespace engine::detail
