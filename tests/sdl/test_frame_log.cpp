// The desktop's frame log and its overlay: `--frame-log FILE` writes one line per drawn frame
// with the scene shown, and F3 puts the figures on screen over the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/temp_dir.h"
#include "backends/sdl/desktop_app.h"

namespace gu::desktop {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

TEST(DesktopFrameLog, ACountedRunLogsEveryFrameOfItsScene) {
  TempDir dir;
  std::string out = dir.create("goingup-frame-log");
  std::string log = out + "/frames.csv";
  std::string cmd = "cd " + kSource + " && SDL_AUDIODRIVER=dummy " + GOINGUP_BINARY +
                    " --scene sandbox --frames 5 --mute --frame-log " + log + " --store " + out +
                    " 2>/dev/null";
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code, so WIFEXITED has to hold before
  // WEXITSTATUS means anything.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(log);
  std::string line;
  // Takes the header row off the stream, so the loop below meets data rows only.
  std::getline(in, line);
  EXPECT_EQ(line,
            "frame,scene,step_ms,draw_ms,present_ms,presented,wall_ms,upload_ms,text_ms,"
            "longest_ms,longest");
  // Counts the rows and is also the number expected in the first column: the log numbers its
  // frames from 1.
  int frames = 0;
  double lastWall = 0;
  while (std::getline(in, line)) {
    ++frames;
    std::istringstream fields(line);
    // Only the first seven of the eleven columns are split off; the rest of the row stays unread
    // in the stream.
    std::string frame, scene, step, draw, present, presented, wall;
    std::getline(fields, frame, ',');
    std::getline(fields, scene, ',');
    std::getline(fields, step, ',');
    std::getline(fields, draw, ',');
    std::getline(fields, present, ',');
    std::getline(fields, presented, ',');
    std::getline(fields, wall, ',');
    EXPECT_EQ(frame, std::to_string(frames));
    EXPECT_EQ(scene, "sandbox");
    for (const std::string* ms : {&step, &draw, &present})
      EXPECT_GE(std::atof(ms->c_str()), 0.0) << line;
    EXPECT_GT(std::atof(draw.c_str()), 0.0) << "drawing a frame takes some time: " << line;
    EXPECT_EQ(presented, "1") << "a counted run shows every frame: " << line;
    EXPECT_GT(std::atof(wall.c_str()), lastWall) << "real time goes on from frame to frame";
    lastWall = std::atof(wall.c_str());
  }
  EXPECT_EQ(frames, 5);
  std::remove(log.c_str());
  std::remove((out + "/progress.json").c_str());
}

// A scene change with the pictures made on workers, as when playing: every frame is shown (the
// new scene's fade stands in while its pictures are made), at a 60 Hz display's pace.
TEST(DesktopFrameLog, APacedSceneChangeShowsEveryFrameInRealTime) {
  TempDir dir;
  std::string out = dir.create("goingup-paced");
  std::string script = out + "/change.script", log = out + "/frames.csv";
  // The stream is a temporary that closes at the end of this statement, so the script is fully on
  // disk before the game opens it.
  std::ofstream(script) << "scene title\nwait 0.5\nscene stage01\nwait 1\n";
  // SDL_RENDER_VSYNC=0 turns off SDL's own wait for the display, so the pace checked at the end
  // has to come from the game.
  std::string cmd = "cd " + kSource + " && SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0 " +
                    GOINGUP_BINARY + " --paced --mute --script " + script + " --frame-log " + log +
                    " --store " + out + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  std::vector<double> walls;
  bool changed = false, uploaded = false;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    // getline yields nothing after a trailing comma, so a row with an empty last column gives ten
    // fields and already fails the size check below.
    for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
    ASSERT_EQ(f.size(), 11u) << line;
    changed = changed || f[1] == "stage01";
    EXPECT_EQ(f[5], "1") << "a held frame: " << line;
    walls.push_back(std::atof(f[6].c_str()));
    // What the frame's work was made of is part of it, and its longest piece is named.
    double frame = std::atof(f[2].c_str()) + std::atof(f[3].c_str()) + std::atof(f[4].c_str());
    double uploads = std::atof(f[7].c_str()), longest = std::atof(f[9].c_str());
    EXPECT_LE(uploads, std::atof(f[3].c_str()) + 0.01) << "uploads are drawing's: " << line;
    EXPECT_LE(longest, frame + 0.01) << line;
    EXPECT_FALSE(f[10].empty()) << "the longest piece is named: " << line;
    // Uploads in the title's rows don't count: the flag needs a row of stage01 with upload time in
    // it.
    uploaded = uploaded || (f[1] == "stage01" && uploads > 0);
  }
  EXPECT_TRUE(changed);
  EXPECT_TRUE(uploaded) << "the new scene's rasters are made textures in its frames";
  // The script waits 1.5 s in all, about 90 frames at 60 Hz. This also makes walls[1] and
  // walls.back() below valid.
  ASSERT_GT(walls.size(), 60u);
  double refresh = 1000.0 / 60;
  // With 93 rows, walls[1] to walls[92] spans 91 intervals and the bound asks for 90 of them, 1500
  // ms: one interval of slack. The first frame's time is left out.
  EXPECT_GE(walls.back() - walls[1], (double(walls.size()) - 3) * refresh)
      << "no faster than the display's refresh";
  for (const std::string& f : {script, log, out + "/progress.json"}) std::remove(f.c_str());
}

TEST(DesktopFrameLog, AFrameLogThatCannotBeWrittenStopsTheGameWithOneLine) {
  // The order of the redirections matters: stderr goes to the pipe first, then stdout is dropped,
  // so grep counts lines from stderr alone.
  std::string cmd = "cd " + kSource + " && SDL_AUDIODRIVER=dummy " + GOINGUP_BINARY +
                    " --scene sandbox --frames 1 --mute --frame-log /no/such/folder/f.csv" +
                    " 2>&1 >/dev/null | grep -c 'goingup: cannot write the frame log'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char count[16] = {};
  ASSERT_TRUE(std::fgets(count, sizeof count, p));
  pclose(p);
  // fgets keeps the newline that grep -c prints after its count.
  EXPECT_STREQ(count, "1\n");
}

// Reads what the renderer has drawn so far, so call it after render() and before present(), which
// leaves the back buffer undefined. The mask drops alpha.
Uint32 pixel(DesktopApp& app, int x, int y) {
  Uint32 p = 0;
  SDL_Rect one{x, y, 1, 1};
  SDL_RenderReadPixels(app.renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
  return p & 0xffffff;
}

TEST(DesktopFrameLog, F3ShowsTheFiguresOverTheGameAndF3AgainHidesThem) {
  DesktopConfig config;
  config.options.assets = kSource + "/assets";
  config.options.scene = "sandbox";
  config.options.windowWidth = 360;
  config.options.windowHeight = 640;
  config.options.mute = true;
  config.fontPath = GOINGUP_FONT;
  config.fitToDisplay = false;
  DesktopApp app(config);
  app.engine().loadScene("sandbox");
  // Stops short of present() so that the caller can still read pixels; each caller presents
  // afterwards.
  auto frame = [&] {
    app.pumpEvents();
    app.step();
    app.render();
  };
  // Only queues the key: it takes effect in the next frame(), whose pumpEvents() picks it up.
  auto pressF3 = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(app.window());
    e.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&e);
  };
  frame();
  // The corner without the overlay, after the first step. The last check compares it with the
  // corner after the third step, so the scene itself must look the same there in both.
  Uint32 game = pixel(app, 6, 6);
  app.present();
  pressF3();
  frame();
  EXPECT_TRUE(app.overlayShown());
  EXPECT_NE(pixel(app, 6, 6), game) << "the overlay's backdrop darkens the top-left corner";
  app.present();
  pressF3();
  frame();
  EXPECT_FALSE(app.overlayShown());
  EXPECT_EQ(pixel(app, 6, 6), game);
  app.present();
}

}  // namespace
}  // namespace gu::desktop
