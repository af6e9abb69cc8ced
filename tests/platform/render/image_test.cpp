/*
 * Checks writing, loading, decoding and halving of RGBA images. Errors come back as text, with an
 * empty string meaning success, so the tests compare whole messages. Files go to the system temp
 * directory under fixed names and are removed at the end, which a failed ASSERT skips because it
 * returns early.
 */
#include "platform/render/image.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>

namespace engine::render {
namespace {

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(Image, PngRoundTripKeepsBottomRowFirst) {
  // 2x2: bottom row red, green; top row blue, white.
  const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  std::string path = TempPath("vh_render_roundtrip.png");
  ASSERT_EQ(WritePng(path, 2, 2, px), "");
  Image img;
  ASSERT_EQ(LoadImageFile(path, img), "");
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(std::vector<uint8_t>(px, px + 16), img.rgba);
  std::remove(path.c_str());
}

TEST(Image, RefusesOversizedAndBrokenImages) {
  // 4097 x 1 is refused from its header; the size is named.
  std::vector<uint8_t> wide(4097 * 4, 200);
  std::string path = TempPath("vh_render_wide.png");
  // Written with stb directly, since only the loader's limit is under test; the last argument is
  // the row stride in bytes.
  ASSERT_TRUE(stbi_write_png(path.c_str(), 4097, 1, 4, wide.data(), 4097 * 4));
  Image img;
  EXPECT_EQ(LoadImageFile(path, img), path + ": image is 4097x1, larger than 4096x4096");
  EXPECT_EQ(img.width, 0);
  std::remove(path.c_str());

  const uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_NE(DecodeImage(junk, sizeof junk, img).find("not a readable image"), std::string::npos);
  EXPECT_EQ(LoadImageFile("/nonexistent.png", img),
            "/nonexistent.png: cannot open the file: No such file or directory");
  EXPECT_EQ(WritePng("/nonexistent-dir/x.png", 1, 1, junk),
            "/nonexistent-dir/x.png: cannot write PNG");
}

TEST(HalveImage, EachPixelIsTheRoundedMeanOfTheFourItCovers) {
  Image src;
  src.width = 5;  // the odd last column is left out
  src.height = 2;
  // Red is i * 20 and alpha is i, so each mean reveals which pixels went in: red (0 + 20 + 100 +
  // 120) / 4 = 60, alpha (0 + 1 + 5 + 6) / 4 = 3.
  for (int i = 0; i < 10; ++i)
    for (uint8_t v :
         {static_cast<uint8_t>(i * 20), uint8_t{255}, uint8_t{0}, static_cast<uint8_t>(i)})
      src.rgba.push_back(v);
  Image out;
  HalveImage(src, out);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  // Pixels 0, 1, 5, 6 and 2, 3, 7, 8.
  const std::vector<uint8_t> want = {60, 255, 0, 3, 100, 255, 0, 5};
  EXPECT_EQ(out.rgba, want);
  Image one;
  // A height of 1 cannot halve further, so only columns are averaged: red (60 + 100) / 2 = 80.
  HalveImage(out, one);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.height, 1);
  EXPECT_EQ(one.rgba, (std::vector<uint8_t>{80, 255, 0, 4}));
}

}  // namespace
}  // namespace engine::render
