/*
 * Handles what the stage's items do when used and how her reactions to them end. Put04Item::use()
 * starts a reaction and records the wax in Inisial::stage04_flg; Bba04Run::endReaction() reads
 * that flag again when the mop's reaction is over. The flag therefore has to survive from the wax
 * to the end of the slip.
 */
#include "stages/stage04/stage04.h"

#include "platform/anim/animator.h"
#include "stage/penalty.h"
#include "state/inisial.h"
#include "state/input_lock.h"

namespace gu::stage04 {

void Put04Item::lookups(Lookups& l) {
  PutItem::lookups(l);
  for (const char* tag : {kWax, kMop, kSenzai}) l.tag(tag);
  for (const char* flag : {kSudsFlag, kMopFlag, kSlipFlag}) l.parameter(bba, flag);
}

void Put04Item::use(const std::string& itemName) {
  const Good* good = goods() ? goods()->find(itemName) : nullptr;
  if (!good) return;
  if (itemName == kWax) {
    startReaction(kSudsFlag, false);
    Inisial::stage04_flg = 1;
  } else if (itemName == kMop && Inisial::stage04_flg == 1) {
    // stage04_flg is left at 1 here on purpose of the later check: endReaction() needs it to
    // choose the goal over a plain reset.
    startReaction(kSlipFlag);
    Inisial::time_stop = 1;
    makeWinningMove();
  } else if (itemName == kMop) {
    startReaction(kMopFlag);
    penalty::take(good->penalty);
  } else if (itemName == kSenzai) {
    startReaction(kSudsFlag, slot() == kSenzaiReactionSlot);
    penalty::take(good->penalty);
  }
}

void Bba04Run::lookups(Lookups& l) {
  BbaRun::lookups(l);
  for (const char* tag : {kMop, kSenzai}) l.tag(tag);
  for (const char* flag : {kSudsFlag, kMopFlag}) l.parameter(bba, flag);
}

void Bba04Run::endReaction(int, const std::string& item) {
  if (item == kSenzai) {
    if (bba_anim) bba_anim->setBool(kSudsFlag, false);
  } else if (item == kMop) {
    if (Inisial::stage04_flg == 1)
      meetGoal();
    else if (bba_anim)
      bba_anim->setBool(kMopFlag, false);
    // Cleared only after the branch above has read it, so the next mop needs fresh wax.
    Inisial::stage04_flg = 0;
  }
}

}  // namespace gu::stage04
