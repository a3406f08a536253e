// The goingup program in a window on the sandbox, at a window shape that needs letterbox bars:
// its screenshot has the bars, the sprites and the texts where the scene puts them. And the
// font the build made has every character the string tables use.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/temp_dir.h"
#include "backends/sdl/draw.h"
#include "platform/assets/json_file.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

struct Rgb {
  int r, g, b;
};

Rgb hex(unsigned v) {
  return {int(v >> 16) & 0xff, int(v >> 8) & 0xff, int(v) & 0xff};
}

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& o, Rgb c) {
  char s[16];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return o << s;
}

class Shot {
 public:
  explicit Shot(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Shot() { SDL_FreeSurface(surface_); }
  bool ok() const { return surface_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb at(int x, int y) const {
    auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    return hex(p & 0xffffff);
  }
  // Pixels within `tolerance` of `colour` in a window rectangle.
  int count(Rgb colour, int x0, int y0, int x1, int y1, int tolerance = 24) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(at(x, y), colour, tolerance);
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

TEST(Screenshot, TheSandboxShowsBarsSpritesAndTexts) {
  TempDir dir;
  std::string out = dir.create("goingup-shot");
  std::string png = out + "/sandbox.png";
  std::string cmd = std::string("cd ") + kSource + " && SDL_AUDIODRIVER=dummy " + GOINGUP_BINARY +
                    " --scene sandbox --window 360x800 --frames 20 --mute --screenshot " + png +
                    " --store " + out + " 2>" + out + "/err";
  int status = std::system(cmd.c_str());
  std::ifstream errFile(out + "/err");
  std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  Shot shot(png);
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  ASSERT_EQ(shot.width(), 360);
  ASSERT_EQ(shot.height(), 800);

  // 360 x 800: the canvas is drawn at half size, 360 x 640, from y = 80; bars above and below,
  // in the backdrop colour of the sandbox's camera.
  auto window = [](int cx, int cy) { return std::pair<int, int>{cx / 2, 80 + cy / 2}; };
  const Rgb bar = hex(0x3d3566);
  for (auto [x, y] : {std::pair{0, 0}, {180, 40}, {359, 79}, {0, 720}, {180, 799}})
    EXPECT_TRUE(near(shot.at(x, y), bar, 0))
        << "bar at (" << x << ", " << y << "): " << shot.at(x, y);
  auto [tx, ty] = window(360, 4);
  EXPECT_FALSE(near(shot.at(tx, ty), bar, 8)) << "the canvas's top edge is drawn, not a bar";

  // Sprites: the teal Walk button and the yellow Ding button (sides of their labels).
  auto [wx, wy] = window(500, 1068);
  EXPECT_TRUE(near(shot.at(wx, wy), hex(0x2ec4b6), 30)) << "Walk button: " << shot.at(wx, wy);
  auto [dx, dy] = window(500, 1178);
  EXPECT_TRUE(near(shot.at(dx, dy), hex(0xffc845), 30)) << "Ding button: " << shot.at(dx, dy);

  // Texts: the title in paper colour on the dark top bar, and both halves of the greeting
  // ("Hello!" and "こんにちは") in ink on the light plate.
  auto [x0, y0] = window(240, 36);
  auto [x1, y1] = window(480, 96);
  EXPECT_GT(shot.count(hex(0xfff6e9), x0, y0, x1, y1), 150) << "the title's letters";
  auto [hx0, hy0] = window(150, 222);
  auto [hx1, hy1] = window(340, 276);
  EXPECT_GT(shot.count(hex(0x2b2233), hx0, hy0, hx1, hy1), 150) << "\"Hello!\"";
  auto [jx0, jy0] = window(370, 222);
  auto [jx1, jy1] = window(600, 276);
  EXPECT_GT(shot.count(hex(0x2b2233), jx0, jy0, jx1, jy1), 150) << "\"こんにちは\"";
}

// Every string table: assets/texts/<language>.json and assets/texts/<language>/<part>.json.
void tables(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      tables(path, out);
    else if (name.size() > 5 && name.substr(name.size() - 5) == ".json")
      out.push_back(path);
  }
  closedir(d);
}

TEST(Font, HasEveryCharacterOfTheStringTables) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont(GOINGUP_FONT, 32);
  ASSERT_NE(font, nullptr) << GOINGUP_FONT << ": " << TTF_GetError();
  std::vector<std::string> files;
  tables(kSource + "/assets/texts", files);
  int checked = 0;
  for (const std::string& file : files) {
    std::ifstream in(file);
    Json table = Json::parse(in);
    for (auto& [key, value] : table.items()) {
      std::string s = value.get<std::string>();
      for (size_t i = 0; i < s.size();) {
        // UTF-8 to code points.
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        Uint32 cp = len == 1 ? c : c & (0xff >> (len + 1));
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        i += len;
        if (cp == '\n') continue;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
            << file << " " << key << ": U+" << std::hex << cp << " missing from the font";
        ++checked;
      }
    }
  }
  for (Uint32 cp = 0x20; cp < 0x7f; ++cp)
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "ASCII U+" << std::hex << cp;
  EXPECT_GT(checked, 0);
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
}  // namespace gu::desktop
