/*
 * Opens, pages and closes the title's help. The buttons and the page cycler are linked by the
 * record's help_disp flag: the buttons set it, and the cycler reads it every frame to choose
 * between counting time and going back to page 1. Help_Words goes by the image the picture holds,
 * not by the page number.
 */
#include "menus/help.h"

#include <string>

#include "platform/scene/engine_view.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {

void Help_btn::setUp() {
  // Both are found before they are hidden, the order that lookups by name need here.
  help_disp = find("help_disp");
  help_btn = find("close_btn");
  hide(help_disp);
  hide(help_btn);
}

void Help_btn::Start_Touch() {
  start_sound.play();
  show(help_disp);
  show(help_btn);
  Inisial::help_disp = 1;
}

void Close_Btn::setUp() {
  help_disp = find("help_disp");
  help_btn = find("close_btn");
}

void Close_Btn::Start_Touch() {
  start_sound.play();
  hide(help_disp);
  hide(help_btn);
  Inisial::help_disp = 0;
}

void help_disp::fields(Fields& f) {
  f("sp_help01", sp_help01);
  f("sp_help02", sp_help02);
  f("sp_help03", sp_help03);
  f("sp_help04", sp_help04);
}

void help_disp::setUp() {
  help_obj = find("help_disp");
  img_help = imageOf(help_obj);
  help_btn = find("close_btn");
}

void help_disp::frame() {
  if (Inisial::help_disp != 1) {
    rewind();
    return;
  }
  // The flag is still 1 after the fourth page has put the picture away, so visibility is tested as
  // well; without this the hidden help would go on turning pages.
  if (!help_obj || !help_obj->shownInHierarchy()) return;
  second += engine().frameTime();
  if (second >= kHelpPageSeconds) {
    turnPage();
    second = 0;
  }
}

void help_disp::Next_Touch() {
  if (Inisial::help_disp != 1 || !help_obj || !help_obj->shownInHierarchy()) return;
  turnPage();
  second = 0;
}

// disp_flg is the page on view, 1 to 4. Left alone, the pages change at about 3, 6 and 9 s, and at
// about 12 s the fourth one closes the help.
void help_disp::turnPage() {
  switch (disp_flg) {
    case 1:
      if (img_help) img_help->setSprite(sp_help02);
      disp_flg = 2;
      break;
    case 2:
      if (img_help) img_help->setSprite(sp_help03);
      disp_flg = 3;
      break;
    case 3:
      if (img_help) img_help->setSprite(sp_help04);
      disp_flg = 4;
      break;
    case 4:
      hide(help_obj);
      hide(help_btn);
      rewind();
      break;
    default:
      break;
  }
}

// Runs in each frame in which the flag is not 1, so it must stay harmless when repeated.
void help_disp::rewind() {
  second = 0;
  disp_flg = 1;
  if (img_help && !sp_help01.empty()) img_help->setSprite(sp_help01);
}

void Help_Words::fields(Fields& f) {
  for (size_t i = 0; i < pages.size(); ++i) {
    std::string n = "0" + std::to_string(i + 1);
    f(("sp_help" + n).c_str(), pages[i]);
    f(("words" + n).c_str(), words[i]);
  }
}

// With no sprite on this object all the words are hidden; an unset words entry is skipped.
void Help_Words::frame() {
  const Sprite* picture = object().sprite();
  for (size_t i = 0; i < pages.size(); ++i)
    if (words[i]) words[i]->setShown(picture && picture->image() == pages[i]);
}

namespace {
// The help page and its close button, which the help scripts find by name.
void declareHelpObjects(Lookups& l) {
  l.object("help_disp");
  l.object("close_btn");
}
}  // namespace

void Help_btn::lookups(Lookups& l) {
  declareHelpObjects(l);
}

void Close_Btn::lookups(Lookups& l) {
  declareHelpObjects(l);
}

void help_disp::lookups(Lookups& l) {
  declareHelpObjects(l);
}

}  // namespace gu
