// PropertySet: named float, colour/vector and texture values (by interned id), the storage shared
// by materials and per-renderer property blocks.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Shader.h"

namespace engine {

// Stores shader values as a flat list of entries found by integer id, each tagged with the kind of
// value it holds. MaterialPropertyBlock wraps one such set and turns names into ids through
// Shader::PropertyToID before passing calls on. The two differ on a missing value: the set answers
// nullopt, the block zero or null.
class Texture;

class PropertySet {
public:
    enum class Kind { Float, Vector, Texture };
    struct Entry {
        int id;
        Kind kind;
        // A float lives in x; texture entries use the pointer below instead.
        Vector4 value{0};
        std::shared_ptr<Texture> texture;
    };

    void SetFloat(int id, float value);
    void SetVector(int id, Vector4 value);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    // The pointer leads into entries_, so it must not be kept across a call that adds or removes
    // entries.
    const Entry* Find(int id) const;
    std::optional<float> GetFloat(int id) const;
    std::optional<Vector4> GetVector(int id) const;
    // nullopt when no texture entry exists; an entry may hold nullptr (texture cleared).
    std::optional<std::shared_ptr<Texture>> GetTexture(int id) const;
    void Remove(int id);
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    bool operator==(const PropertySet& other) const;

private:
    // Finds the entry for an id or appends one, and sets its kind. The reference is good until the
    // list next changes, so the setters write through it at once.
    Entry& Slot(int id, Kind kind);
    std::vector<Entry> entries_;
};

// Values that override a renderer's materials without making material copies.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { values.SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value) { values.SetFloat(id, value); }
    // Stored as a float, so a whole number beyond 24 bits may lose its lowest digits.
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(std::string_view name, Color value) { values.SetVector(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value) { values.SetVector(id, value); }
    void SetVector(std::string_view name, Vector4 value) {
        values.SetVector(Shader::PropertyToID(name), value);
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        values.SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { values.SetTexture(id, std::move(texture)); }
    // A result of 0 can mean unset as well as zero; HasProperty tells the two apart. The block
    // does not know the material it overrides, so no shader default is looked up.
    float GetFloat(std::string_view name) const {
        return values.GetFloat(Shader::PropertyToID(name)).value_or(0);
    }
    Color GetColor(std::string_view name) const {
        return values.GetVector(Shader::PropertyToID(name)).value_or(Color(0));
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return values.GetTexture(Shader::PropertyToID(name)).value_or(nullptr);
    }
    // True for a texture entry that holds null as well, because it asks whether the entry exists
    // and not what it contains.
    bool HasProperty(std::string_view name) const {
        return values.Find(Shader::PropertyToID(name)) != nullptr;
    }
    void Clear() { values.Clear(); }
    bool isEmpty() const { return values.empty(); }

    PropertySet values;
};

}  // namespace engine
