/*
 * Checks with a table of cases how MesaDriverPath chooses the path of swrast_dri.so, or an empty
 * string when neither argument names a folder.
 */
#include "platform/render/gl_driver_preload.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

TEST(MesaDriverPath, TheFirstDriverFolderGivenWinsElseTheOneBesideMesasGlx) {
  struct Case {
    // A leading colon counts as no folder given: ":/usr/lib/dri" falls back to glxDir, not to its
    // second entry.
    const char* driversPath;
    const char* glxDir;
    const char* want;
  } cases[] = {
      {nullptr, "/usr/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
      {"", "/usr/lib64", "/usr/lib64/dri/swrast_dri.so"},
      {"/opt/mesa/dri:/usr/lib/dri", "/usr/lib64", "/opt/mesa/dri/swrast_dri.so"},
      {"/opt/mesa/dri", "", "/opt/mesa/dri/swrast_dri.so"},
      {":/usr/lib/dri", "/usr/lib64", "/usr/lib64/dri/swrast_dri.so"},
      {nullptr, "", ""},
  };
  // Null is printed as "(unset)" because a null char pointer must not be streamed.
  for (const Case& c : cases)
    EXPECT_EQ(MesaDriverPath(c.driversPath, c.glxDir), c.want)
        << (c.driversPath ? c.driversPath : "(unset)") << " / " << c.glxDir;
}

}  // namespace
}  // namespace engine::render
