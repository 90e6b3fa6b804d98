// Text layout (rich-text scale tag, wrapping, alignment) and localized labels.
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine::UI {

namespace {
// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s) {
    // A lead byte gives the number of continuation bytes, each of which adds six bits. The bytes
    // C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // A sequence cut off by the end of the string is rejected here, which also keeps the
        // continuation loop within bounds.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the bad lead byte, so a valid character directly after it is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void EncodeUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

// Keeps a stack of effective scales whose top applies to the next character.
// "a<scale=2>b<scale=0.5>c</scale></scale>d" gives the runs "a" at 1, "b" at 2 and "cd" at 1,
// because 2 * 0.5 returns to 1 and equal neighbours share a run. With rich off, tags are kept as
// ordinary characters.
std::vector<Text::Run> Text::ParseRichText(const std::string& source, bool rich) {
    std::vector<Run> runs;
    std::vector<float> stack{1.0f};
    auto append = [&](char32_t c) {
        // A run starts when a character needs it, so a tag pair with nothing inside leaves no
        // empty run.
        if (runs.empty() || runs.back().scale != stack.back()) runs.push_back({{}, stack.back()});
        runs.back().characters.push_back(c);
    };
    std::u32string s = DecodeUtf8(source);
    for (size_t i = 0; i < s.size(); ++i) {
        if (rich && s[i] == U'<') {
            size_t close = s.find(U'>', i);
            if (close != std::u32string::npos) {
                std::string tag;
                for (size_t k = i + 1; k < close; ++k) EncodeUtf8(s[k], tag);
                if (tag.rfind("scale=", 0) == 0) {
                    std::string number = tag.substr(6);
                    char* end = nullptr;
                    float value = std::strtof(number.c_str(), &end);
                    // The whole remainder must parse as a number, so "<scale=2x>" stays visible
                    // text. The upper limit of 10 applies to each tag's own factor, not to the
                    // product of nested tags.
                    if (!number.empty() && end && *end == '\0' && std::isfinite(value) && value > 0 &&
                        value <= 10) {
                        stack.push_back(stack.back() * value);
                        // Lands on '>', and the loop's increment then steps past it.
                        i = close;
                        continue;
                    }
                } else if (tag == "/scale" && stack.size() > 1) {
                    // The base scale of 1 is never popped, so stack.back() stays valid and a stray
                    // closing tag is shown as text.
                    stack.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        append(s[i]);
    }
    return runs;
}

// Decodes and encodes again, so malformed bytes come back as U+FFFD and not as they were. Tags are
// kept when richText is off.
std::string Text::PlainText() const {
    std::string out;
    for (const auto& run : ParseRichText(text, richText))
        for (char32_t c : run.characters) EncodeUtf8(c, out);
    return out;
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    MARVASK_FIELD(v, text);
    MARVASK_FIELD(v, fontSize);
    MARVASK_FIELD(v, alignment);
    MARVASK_FIELD(v, lineSpacing);
    MARVASK_FIELD(v, richText);
    MARVASK_FIELD(v, horizontalOverflow);
    MARVASK_FIELD(v, verticalOverflow);
}

// Stores the default font in the label on first use, so the returned pointer is owned by the font
// member. The result can still be null, which callers check.
Font* Text::ResolvedFont() {
    if (!font) font = Font::Default();
    return font.get();
}

// Always positive, because layout and measuring divide by it.
float Text::PixelScale() const {
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return s > 0 ? s : 1.0f;
}

// Measures each character, breaks the items into lines, sums the line heights to align the block,
// then places quads from the top down. Glyphs are looked up in whole pixels and divided by the
// pixel scale to get canvas units. Without a font or text the result is empty and the line count
// is 0.
std::vector<Text::PlacedGlyph> Text::Layout(float width, bool wrap, int* lineCount) {
    std::vector<PlacedGlyph> glyphs;
    Font* f = ResolvedFont();
    if (lineCount) *lineCount = 0;
    if (!f || text.empty()) return glyphs;
    float pixelScale = PixelScale();

    struct Item {
        uint32_t c;
        float scale;
        int pixelSize;
        float advance;  // canvas units
    };
    std::vector<Item> items;
    for (const auto& run : ParseRichText(text, richText)) {
        // Font size 14 in a 1.5 run on a canvas scaled by 2 asks for 42 px glyphs; an advance of
        // 21 px then counts as 10.5 units. The minimum of 1 stops tiny scales from rounding to a
        // zero size.
        int px = std::max(1, static_cast<int>(std::lround(fontSize * run.scale * pixelScale)));
        for (char32_t c : run.characters) {
            float adv = c == U'\n' ? 0.0f : f->GetGlyph(c, px).advance / pixelScale;
            items.push_back({static_cast<uint32_t>(c), run.scale, px, adv});
        }
    }
    // Break into lines: at newlines, and when wrapping at the last space that fits (or anywhere).
    struct Line {
        size_t begin, end;
        float width;
        float maxScale;
    };
    std::vector<Line> lines;
    size_t begin = 0;
    float lineWidth = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].c == U'\n') {
            lines.push_back({begin, i, lineWidth, 0});
            begin = i + 1;
            lineWidth = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // The small tolerance keeps rounding in the summed advances from wrapping text that just
        // fits. Requiring i > begin puts at least one character on each wrapped line, however
        // narrow the rectangle.
        if (wrap && width > 0 && lineWidth + items[i].advance > width + 0.01f && i > begin) {
            // With advances of 10 and a width of 40, "ab cd" overflows at 'd': the cut falls on
            // the space, the first line is "ab" at 20, and the next begins at 'c'.
            size_t cut = (lastSpace != SIZE_MAX && lastSpace > begin) ? lastSpace : i;
            float w = 0;
            for (size_t k = begin; k < cut; ++k) w += items[k].advance;
            lines.push_back({begin, cut, w, 0});
            // The space at the break belongs to neither line, so it adds no width to either when
            // they are aligned.
            begin = (cut == lastSpace) ? cut + 1 : cut;
            lineWidth = 0;
            // Characters between the new start and i have already been passed by the loop, so
            // their advances must be summed again.
            for (size_t k = begin; k < i; ++k) lineWidth += items[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (items[i].c == U' ') lastSpace = i;
        lineWidth += items[i].advance;
    }
    // Closes the last line even when it is empty, so "a\n" counts as two lines.
    lines.push_back({begin, items.size(), lineWidth, 0});
    float totalHeight = 0;
    std::vector<float> lineHeights, ascents;
    for (auto& line : lines) {
        // Starting at 1 means small runs never shrink a line below the base font height, while a
        // larger run raises the whole line.
        float scale = 1.0f;
        for (size_t k = line.begin; k < line.end; ++k) scale = std::max(scale, items[k].scale);
        line.maxScale = scale;
        int px = std::max(1, static_cast<int>(std::lround(fontSize * scale * pixelScale)));
        float h = f->LineHeight(px) / pixelScale * lineSpacing;
        lineHeights.push_back(h);
        ascents.push_back(f->Ascent(px) / pixelScale);
        totalHeight += h;
    }
    // Counted before truncation, so it may exceed the number of lines that receive glyphs.
    if (lineCount) *lineCount = static_cast<int>(lines.size());

    Rect r = rectTransform() ? rectTransform()->rect() : Rect{0, 0, width, totalHeight};
    Vector2 align = AlignmentFactors(alignment);
    // Top edge of the text block, with y pointing up. For yMax 50, height 100, text height 40 and
    // a factor of 0.5, it is 50 - 60 * 0.5 = 20.
    float y = r.yMax() - (r.height - totalHeight) * (1.0f - align.y);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // One baseline per line, taken from its largest scale, so glyphs of mixed sizes stand on
        // the same line.
        float baseline = y - ascents[li];
        float x = r.xMin() + (r.width - line.width) * align.x;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items[k];
            const Glyph& g = f->GetGlyph(it.c, it.pixelSize);
            // Glyphs with no visible area get no quad, but their advance below still moves the
            // pen.
            if (g.bounds.width > 0) {
                Rect quad{x + g.bounds.x / pixelScale, baseline + g.bounds.y / pixelScale,
                          g.bounds.width / pixelScale, g.bounds.height / pixelScale};
                glyphs.push_back({it.c, quad, g.uv, it.scale});
            }
            x += it.advance;
        }
        y -= lineHeights[li];
        // Tested after a line is placed, so the first line is emitted whatever the height of the
        // rectangle.
        if (verticalOverflow == VerticalWrapMode::Truncate && y < r.yMin() - 0.5f && li + 1 < lines.size()) {
            // The next line would not fit.
            float nextBottom = y - lineHeights[li + 1];
            if (nextBottom < r.yMin() - 0.5f) break;
        }
    }
    return glyphs;
}

// Breaks at newlines alone and uses the same size rounding and line height as Layout, so the two
// must change together. Empty text still measures one line high.
Vector2 Text::PreferredSize() {
    Font* f = ResolvedFont();
    if (!f) return {0, 0};
    float pixelScale = PixelScale();
    float width = 0, lineWidth = 0, height = 0, lineScale = 1.0f;
    auto endLine = [&] {
        int px = std::max(1, static_cast<int>(std::lround(fontSize * lineScale * pixelScale)));
        height += f->LineHeight(px) / pixelScale * lineSpacing;
        width = std::max(width, lineWidth);
        lineWidth = 0;
        lineScale = 1.0f;
    };
    for (const auto& run : ParseRichText(text, richText)) {
        int px = std::max(1, static_cast<int>(std::lround(fontSize * run.scale * pixelScale)));
        for (char32_t c : run.characters) {
            if (c == U'\n') {
                endLine();
                continue;
            }
            lineScale = std::max(lineScale, run.scale);
            lineWidth += f->GetGlyph(c, px).advance / pixelScale;
        }
    }
    endLine();
    return {width, height};
}

// Layout runs again only when an input differs from the cached one. Any new property that affects
// glyph placement must be both compared and stored here, or the label keeps drawing its old
// layout.
void Text::PopulateMesh(UiMeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    Font* f = ResolvedFont();
    if (!rt || !f) return;
    Rect r = rt->rect();
    float pixelScale = PixelScale();
    LayoutCache& k = cache_;
    if (!k.valid || k.text != text || k.font != f || k.fontSize != fontSize || k.pixelScale != pixelScale ||
        k.lineSpacing != lineSpacing || !(k.rect == r) || k.alignment != alignment ||
        k.richText != richText || k.horizontal != horizontalOverflow || k.vertical != verticalOverflow) {
        k.glyphs = Layout(r.width, horizontalOverflow == HorizontalWrapMode::Wrap);
        k.valid = true;
        k.text = text;
        k.font = f;
        k.fontSize = fontSize;
        k.pixelScale = pixelScale;
        k.lineSpacing = lineSpacing;
        k.rect = r;
        k.alignment = alignment;
        k.richText = richText;
        k.horizontal = horizontalOverflow;
        k.vertical = verticalOverflow;
    }
    if (Font::syncTexture) Font::syncTexture(*f);
    builder.SetTexture(f->atlasTexture, true, f->whiteTexel());
    // Colour is applied per draw and left out of the cache, so a fade doesn't trigger a new
    // layout.
    Color c = color * tint;
    for (const auto& g : k.glyphs) builder.AddQuad(g.quad, g.uv, c);
}

// ---------------------------------------------------------------------------------------------
// LocalizedText
// ---------------------------------------------------------------------------------------------
void LocalizedText::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, term);
}

// Localizes at once as well as subscribing, since language changes made while disabled were not
// received.
void LocalizedText::OnEnable() {
    Localization::OnLocalizeEvent.Add(this, &LocalizedText::OnLocalize);
    OnLocalize();
}

void LocalizedText::OnDisable() {
    Localization::OnLocalizeEvent.Remove(this, &LocalizedText::OnLocalize);
}

// Writes the label directly, so it also works while this component is disabled.
void LocalizedText::SetTerm(std::string newTerm) {
    term = std::move(newTerm);
    OnLocalize();
}

void LocalizedText::SetTermOn(Text& label, std::string term) {
    LocalizedText* localized = label.GetComponent<LocalizedText>();
    if (!localized) localized = label.gameObject()->AddComponent<LocalizedText>();
    localized->SetTerm(std::move(term));
}

// An empty term leaves the label's current text alone. New text is picked up by the comparison in
// PopulateMesh.
void LocalizedText::OnLocalize() {
    if (term.empty()) return;
    if (Text* label = GetComponent<Text>()) label->text = Localization::GetTranslation(term);
}

}  // namespace engine::UI
