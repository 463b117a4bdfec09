// Integer handles of objects: numbered 1, 2, 3... in order of first request within a run and never
// given out again, even after the object is deleted.
#include <unordered_map>

#include "core/objects.h"

namespace {

std::unordered_map<ObjectRecord*, int32_t> handleOf;
std::unordered_map<int32_t, ObjectRecord*> objectOf;
int32_t lastHandle = 0;

}  // namespace

int32_t krObjToHandle(ObjectRecord* obj) {
  if (!obj || !obj->fields) return 0;
  auto [it, added] = handleOf.try_emplace(obj, lastHandle + 1);
  if (added) {
    try {
      objectOf.emplace(it->second, obj);
    } catch (...) {
      handleOf.erase(it);
      throw;
    }
    ++lastHandle;
  }
  return it->second;
}

ObjectRecord* krObjFromHandle(int32_t handle, ObjectType* type) noexcept {
  auto it = objectOf.find(handle);
  if (it == objectOf.end() || it->second->type != type) return nullptr;
  return it->second;
}

void forgetHandle(ObjectRecord* obj) {
  if (handleOf.empty()) return;
  auto it = handleOf.find(obj);
  if (it == handleOf.end()) return;
  objectOf.erase(it->second);
  handleOf.erase(it);
}

void resetHandles() {
  handleOf.clear();
  objectOf.clear();
  lastHandle = 0;
}
