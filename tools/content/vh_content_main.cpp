// vh-content check [ASSETS]: checks the game's content (the assets folder, by default the one the
// game was built with) and prints one line per problem; exit status 1 when there is any.
#include <cstdio>
#include <string>

#include "tools/content/content_check.h"

int main(int argc, char** argv) {
  const std::string usage = "usage: vh-content check [ASSETS]\n";
  if (argc < 2 || std::string(argv[1]) != "check" || argc > 3) {
    std::fputs(usage.c_str(), stderr);
    return 2;
  }
  const std::string assets = argc == 3 ? argv[2] : VH_ASSETS_DIR;
  const auto problems = content::CheckContent(assets);
  for (const content::Problem& p : problems) std::printf("%s\n", p.Line().c_str());
  std::fflush(stdout);  // the summary below must not land inside a problem line
  if (!problems.empty()) {
    std::fprintf(stderr, "vh-content: %zu problem%s in %s\n", problems.size(),
                 problems.size() == 1 ? "" : "s", assets.c_str());
    return 1;
  }
  std::fprintf(stderr, "vh-content: %s is clean\n", assets.c_str());
  return 0;
}
