/*
 * Keeps a list of pointers to the owners' own integers, so resets, dumps and sets act on the live
 * fields.
 */
#include "state/statics.h"

#include "platform/assets/json_file.h"

namespace gu {

std::vector<Statics::Entry>& Statics::entries() {
  // Built at first use, so add works from a static initialiser in another source file, whatever
  // order those run in.
  static std::vector<Entry> list;
  return list;
}

bool Statics::add(std::string owner, std::string field, int* value, int initial) {
  entries().push_back({std::move(owner), std::move(field), value, initial});
  return true;
}

void Statics::resetAll() {
  for (Entry& e : entries()) *e.value = e.initial;
}

Json Statics::toJson() {
  Json out = Json::object();
  for (const Entry& e : entries()) out[e.owner][e.field] = *e.value;
  return out;
}

bool Statics::set(const std::string& ownerDotField, int value) {
  for (Entry& e : entries())
    if (e.owner + "." + e.field == ownerDotField) {
      *e.value = value;
      return true;
    }
  return false;
}

}  // namespace gu
