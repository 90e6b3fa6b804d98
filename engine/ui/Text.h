// Text: a label drawn from a font's glyph atlas: font size, colour and alpha, alignment within its
// rectangle, line spacing, word wrapping, and the rich-text tag "<scale=…>…</scale>" that scales
// the glyphs between the tags (nestable). Text is UTF-8.
// LocalizedText: sets its label from a localization term, again whenever the language changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {
class Font;
}  // namespace engine

namespace engine::UI {

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    std::string text;
    std::shared_ptr<Font> font;  // the default font when unset
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    Text() { raycastTarget = false; }
    void Fields(FieldVisitor& v) override;
    void PopulateMesh(UiMeshBuilder& builder) override;
    // The unwrapped size of the text in canvas units.
    Vector2 PreferredSize() override;

    // One laid-out glyph: its quad in the element's space and its atlas coordinates.
    struct PlacedGlyph {
        uint32_t codepoint;
        Rect quad;
        Vector4 uv;
        float scale;
    };
    // Lays the text out in the rectangle (canvas units; glyphs rasterised for the canvas scale).
    std::vector<PlacedGlyph> Layout(float width, bool wrap, int* lineCount = nullptr);
    // The text with its rich-text tags removed.
    std::string PlainText() const;

    // A run of characters with one scale.
    struct Run {
        std::u32string characters;
        float scale = 1.0f;
    };
    // Splits text into runs by its <scale=…> tags (unknown or malformed tags stay as text).
    static std::vector<Run> ParseRichText(const std::string& text, bool rich);

private:
    Font* ResolvedFont();
    float PixelScale() const;

    // The last layout drawn, reused while nothing that shapes it changed.
    struct LayoutCache {
        bool valid = false;
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        float pixelScale = 0, lineSpacing = 0;
        Rect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = true;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        std::vector<PlacedGlyph> glyphs;
    } cache_;
};

class LocalizedText : public Behaviour {
public:
    // The localization term shown.
    std::string term;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    // Sets the term and shows its translation.
    void SetTerm(std::string newTerm);
    // Shows `term` on `label` and keeps it translated: the label's LocalizedText (made when it
    // has none) takes the term.
    static void SetTermOn(Text& label, std::string term);
    // Shows the translation of the term in the current language.
    void OnLocalize();
};

}  // namespace engine::UI
