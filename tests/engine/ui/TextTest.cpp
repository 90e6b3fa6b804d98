// Text: the rich-text scale tag, layout and alignment with the Hangul font, localized labels.
#include "engine/loc/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestFixture.h"

using engine::UI::Text;

namespace {

// Checks the tag parser on its own, then labels on a canvas through their glyphs, preferred sizes
// and text.
class TextTest : public test::UiTest {};

TEST_F(TextTest, ScaleTagsSplitRunsAndMalformedTagsStayText) {
    struct Case {
        const char* source;
        std::vector<std::pair<std::u32string, float>> runs;
    } cases[] = {
        {"ab<scale=2>cd</scale>e", {{U"ab", 1}, {U"cd", 2}, {U"e", 1}}},
        {"<scale=2>a<scale=1.5>b</scale></scale>", {{U"a", 2}, {U"b", 3}}},
        {"<scale=x>a", {{U"<scale=x>a", 1}}},
        {"<scale=-1>a</scale>", {{U"<scale=-1>a</scale>", 1}}},
        {"한<scale=0.5>글", {{U"한", 1}, {U"글", 0.5f}}},
    };
    // Nested scales multiply, so 2 and 1.5 give 3. An unclosed tag lasts to the end of the text.
    // With a malformed or negative value the tag stays as plain text, its closing tag included, in
    // a single run of scale 1.
    for (const auto& c : cases) {
        auto runs = Text::ParseRichText(c.source, true);
        // Must stop the test on a mismatch, because the loop below indexes the expected runs by
        // the parsed count.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].characters, c.runs[i].first) << c.source;
            EXPECT_FLOAT_EQ(runs[i].scale, c.runs[i].second) << c.source;
        }
    }
    // With the flag off even a well-formed tag stays in the characters.
    EXPECT_EQ(Text::ParseRichText("<scale=2>a</scale>", false).front().characters, U"<scale=2>a</scale>");
}

TEST_F(TextTest, LaysOutHangulAndLatinAlignedAndScaled) {
    // Stops here when there is no font, since the glyph checks below depend on one.
    ASSERT_NE(engine::Font::Default(), nullptr);
    auto* canvas = MakeCanvas();
    auto* label = MakeElement<Text>("Label", canvas->transform(), {400, 100});
    label->fontSize = 20;
    label->text = "안녕 Robot";
    label->alignment = engine::UI::TextAnchor::MiddleCenter;
    auto glyphs = label->Layout(400, true);
    // Two Hangul syllables and five Latin letters.
    ASSERT_EQ(glyphs.size(), 7u);  // the space draws nothing
    float left = glyphs.front().quad.xMin(), right = glyphs.back().quad.xMax();
    EXPECT_NEAR((left + right) * 0.5f, 0.0f, 3.0f);  // centred in the rectangle
    engine::Vector2 plain = label->PreferredSize();
    label->text = "<scale=2>안녕 Robot</scale>";
    engine::Vector2 big = label->PreferredSize();
    // Sizes are compared with some slack, as scaled glyph measures need not double exactly.
    EXPECT_NEAR(big.x, plain.x * 2.0f, plain.x * 0.1f);
    EXPECT_GT(big.y, plain.y * 1.8f);
    // Wrapping breaks at the space when the line is too narrow.
    int lines = 0;
    label->text = "안녕 Robot";
    // At 70 percent of the full width the text no longer fits on one line, but each word still
    // does.
    label->Layout(plain.x * 0.7f, true, &lines);
    EXPECT_EQ(lines, 2);
}

TEST_F(TextTest, LocalizedTextFollowsTheLanguage) {
    // The tables and the language are static state shared by the whole process, so they are
    // cleared here and again at the end to keep them out of other tests.
    engine::Localization::Clear();
    ASSERT_TRUE(engine::Localization::LoadTable(
        R"({"languages": ["Korean", "English"], "terms": {"Ok": {"Korean": "확인", "English": "OK"}}})",
        "t"));
    engine::Localization::SetCurrentLanguage("English");
    auto* canvas = MakeCanvas();
    auto* label = MakeElement<Text>("Label", canvas->transform(), {200, 50});
    auto* localized = label->gameObject()->AddComponent<engine::UI::LocalizedText>();
    localized->SetTerm("Ok");
    // SetTerm and a language change update the label at once, with no Step between.
    EXPECT_EQ(label->text, "OK");
    engine::Localization::SetCurrentLanguage("Korean");
    EXPECT_EQ(label->text, "확인");
    label->gameObject()->SetActive(false);
    engine::Localization::SetCurrentLanguage("English");
    EXPECT_EQ(label->text, "확인");  // not listening while inactive
    // Becoming active again picks up the language change that was missed while inactive.
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, "OK");
    engine::Localization::Clear();
}

}  // namespace
