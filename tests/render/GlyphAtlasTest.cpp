#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gl/FontCache.h"
#include "app/gl/GlContext.h"
#include "app/gl/GlyphAtlas.h"
#include "app/gl/SceneRenderer.h"
#include "app/gl/TextDrawer.h"
#include "app/gl/UiBatch.h"

namespace orvane::render {
namespace {

TEST(DecodeUtf8, ReadsWhatTheLabelsHoldAndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"", U""},
      {"GO 1", U"GO 1"},
      {"\xE2\x9C\x93 SELECTED", U"\u2713 SELECTED"},  // the garage's check mark
      {"caf\xC3\xA9", U"caf\u00E9"},
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"a\xFFz", U"a\uFFFDz"},     // a byte that starts nothing
      {"a\xC3z", U"a\uFFFDz"},     // a sequence cut short by an ASCII byte
      {"ab\xE2\x9C", U"ab\uFFFD"},  // cut short by the end
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

// A full atlas starts over, drawing what is pending first, and glyphs come back after it.
TEST(GlyphAtlas, AFullAtlasStartsOverAfterThePendingTrianglesAreDrawn) {
  std::string why;
  auto headless = HeadlessRenderer::Create(why);
  ASSERT_NE(headless, nullptr) << why;
  ASSERT_TRUE(headless->context().MakeCurrent());
  FontCache fonts;
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed on this machine";
  GlyphAtlas atlas(fonts);
  ASSERT_TRUE(atlas.Init(why)) << why;
  int flushes = 0;
  atlas.SetBeforeReset([&] { ++flushes; });

  const GlyphAtlas::Glyph* first = atlas.Get(FontCache::MaxSize, true, U'W');
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->inked);
  EXPECT_GT(first->advance, 0);
  EXPECT_EQ(atlas.Get(FontCache::MaxSize, true, U' ')->inked, false);
  // Glyphs of 400 px fill a 2048 atlas within a few dozen letters.
  for (char32_t c = U'A'; c <= U'Z' && atlas.resets() == 0; ++c) atlas.Get(FontCache::MaxSize, true, c);
  for (char32_t c = U'a'; c <= U'z' && atlas.resets() == 0; ++c) atlas.Get(FontCache::MaxSize, true, c);
  EXPECT_EQ(atlas.resets(), 1);
  EXPECT_EQ(flushes, 1);
  const GlyphAtlas::Glyph* again = atlas.Get(FontCache::MaxSize, true, U'W');
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->inked);
  EXPECT_LE(again->uv1.x, 1.0f);
  EXPECT_LE(again->uv1.y, 1.0f);
}

// Widths are kept between frames: a line measured again, or at another size or weight, or a
// text that reads like another's with its size, answers as a drawer that never saw it would.
TEST(TextDrawer, KeptLineWidthsAnswerAsFreshOnes) {
  FontCache fonts;
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed on this machine";
  GlyphAtlas atlas(fonts);
  UiBatch batch;
  TextDrawer seasoned(fonts, atlas, batch);
  struct Case {
    std::string text;
    int size;
    bool bold;
  };
  const Case cases[] = {
      {"TAP TO PLAY", 40, true}, {"TAP TO PLAY", 40, false}, {"TAP TO PLAY", 20, true},
      {"ab", 14, false},         {"ab1", 4, false},          {"ab", 41, false},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      TextDrawer fresh(fonts, atlas, batch);
      const auto lines = seasoned.Layout(c.text, c.size, c.bold, 0, false);
      EXPECT_EQ(seasoned.Measure(lines, c.size, c.bold, 1.0f).x, fresh.Measure(lines, c.size, c.bold, 1.0f).x)
          << c.text << " at " << c.size << (c.bold ? " bold" : "") << ", pass " << pass;
    }
  }
}

}  // namespace
}  // namespace orvane::render
