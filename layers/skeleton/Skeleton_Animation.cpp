// Animations (linear keys between times) and the animation state: tracks, mixing and events.
#include <algorithm>
#include <cmath>

#include "layers/skeleton/Skeleton.h"

namespace skel {
namespace {
// Index of the last key at or before `time` (0 when time is before the first key), and the
// fraction of the way to the next key.
size_t SkeletonAnim_FindKey(const std::vector<float>& times, float time, float* fraction) {
  size_t index = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  if (index == 0) {
    *fraction = 0;
    return 0;
  }
  --index;
  if (index + 1 >= times.size()) {
    *fraction = 0;
    return index;
  }
  const float span = times[index + 1] - times[index];
  *fraction = span > 0 ? (time - times[index]) / span : 0;
  return index;
}

float SkeletonAnim_Value(const Timeline& timeline, size_t key, float fraction, int width, int component) {
  const float a = timeline.values[key * size_t(width) + size_t(component)];
  if (fraction <= 0 || key + 1 >= timeline.times.size()) return a;
  const float b = timeline.values[(key + 1) * size_t(width) + size_t(component)];
  return a + (b - a) * fraction;
}

float SkeletonAnim_Mix(float current, float target, float alpha) { return current + (target - current) * alpha; }

void SkeletonAnim_ApplyTimeline(const Timeline& timeline, Skeleton* skeleton, float time, float alpha) {
  float fraction = 0;
  const size_t key = SkeletonAnim_FindKey(timeline.times, time, &fraction);
  switch (timeline.type) {
    case TimelineType::Rotate: {
      Bone& bone = skeleton->bones[size_t(timeline.target)];
      float from = SkeletonAnim_Value(timeline, key, 0, 1, 0), to = from;
      if (fraction > 0 && key + 1 < timeline.times.size()) {
        to = timeline.values[key + 1];
        float delta = std::fmod(to - from, 360.0f);  // the short way round
        if (delta > 180) delta -= 360;
        if (delta < -180) delta += 360;
        to = from + delta * fraction;
      }
      bone.rotation = SkeletonAnim_Mix(bone.rotation, bone.data->rotation + to, alpha);
      break;
    }
    case TimelineType::Translate: {
      Bone& bone = skeleton->bones[size_t(timeline.target)];
      bone.x = SkeletonAnim_Mix(bone.x, bone.data->x + SkeletonAnim_Value(timeline, key, fraction, 2, 0), alpha);
      bone.y = SkeletonAnim_Mix(bone.y, bone.data->y + SkeletonAnim_Value(timeline, key, fraction, 2, 1), alpha);
      break;
    }
    case TimelineType::Scale: {
      Bone& bone = skeleton->bones[size_t(timeline.target)];
      bone.scaleX = SkeletonAnim_Mix(bone.scaleX, bone.data->scaleX * SkeletonAnim_Value(timeline, key, fraction, 2, 0), alpha);
      bone.scaleY = SkeletonAnim_Mix(bone.scaleY, bone.data->scaleY * SkeletonAnim_Value(timeline, key, fraction, 2, 1), alpha);
      break;
    }
    case TimelineType::Color: {
      Color& c = skeleton->slots[size_t(timeline.target)].color;
      c.r = SkeletonAnim_Mix(c.r, SkeletonAnim_Value(timeline, key, fraction, 4, 0), alpha);
      c.g = SkeletonAnim_Mix(c.g, SkeletonAnim_Value(timeline, key, fraction, 4, 1), alpha);
      c.b = SkeletonAnim_Mix(c.b, SkeletonAnim_Value(timeline, key, fraction, 4, 2), alpha);
      c.a = SkeletonAnim_Mix(c.a, SkeletonAnim_Value(timeline, key, fraction, 4, 3), alpha);
      break;
    }
    case TimelineType::Attachment: {
      if (alpha <= 0.5f || time < timeline.times.front()) break;  // switched past the middle of a mix
      Slot& slot = skeleton->slots[size_t(timeline.target)];
      const std::string& name = timeline.names[key];
      slot.attachment = name.empty() ? nullptr : Skeleton_GetAttachment(skeleton, slot.data->index, name);
      break;
    }
  }
}

float SkeletonAnim_LocalTime(const Animation& animation, float time, bool loop) {
  if (loop && animation.duration > 0) return std::fmod(time, animation.duration);
  return animation.duration > 0 ? std::min(time, animation.duration) : time;
}

// Fires the events in (from, to] of one pass over the timeline; `to` may wrap around the end.
void SkeletonAnim_FireEvents(AnimationState* state, TrackEntry* entry, float from, float to) {
  const Animation& animation = *entry->animation;
  if (!animation.eventTimeline || !state->listener || to <= from) return;
  const float duration = animation.duration;
  auto fireRange = [&](float a, float b, bool includeStart) {
    for (const Event& event : animation.eventTimeline->events)
      if ((includeStart ? event.time >= a : event.time > a) && event.time <= b)
        state->listener(state, EventType::Event, entry, &event);
  };
  if (!entry->loop || duration <= 0) {
    fireRange(from, std::min(to, duration > 0 ? duration : to), from == 0);
    return;
  }
  // Walk each loop the step crosses; an event at time 0 fires when a loop starts.
  float start = std::fmod(from, duration);
  float remaining = to - from;
  bool first = true;
  while (remaining > 0) {
    const float end = std::min(duration, start + remaining);
    fireRange(start, end, first ? from == 0 : true);
    remaining -= end - start;
    start = 0;
    first = false;
    if (end >= duration && remaining > 0 && state->listener) state->listener(state, EventType::Complete, entry, nullptr);
  }
}
}  // namespace

void Animation_Apply(const Animation& animation, Skeleton* skeleton, float time, bool loop, float alpha) {
  const float local = SkeletonAnim_LocalTime(animation, time, loop);
  for (const Timeline& timeline : animation.timelines) SkeletonAnim_ApplyTimeline(timeline, skeleton, local, alpha);
}

AnimationStateData* AnimationStateData_Create(SkeletonData* data) {
  AnimationStateData* stateData = Memory_New<AnimationStateData>();
  if (stateData != nullptr) stateData->skeletonData = data;
  return stateData;
}
void AnimationStateData_Dispose(AnimationStateData* stateData) { Memory_Delete(stateData); }

bool AnimationStateData_SetMixByName(AnimationStateData* stateData, const std::string& from, const std::string& to,
                                     float duration) {
  const Animation* a = SkeletonData_FindAnimation(stateData->skeletonData, from);
  const Animation* b = SkeletonData_FindAnimation(stateData->skeletonData, to);
  if (a == nullptr || b == nullptr) return false;
  for (auto& mix : stateData->mixes)
    if (mix.from == a && mix.to == b) {
      mix.duration = duration;
      return true;
    }
  stateData->mixes.push_back({a, b, duration});
  return true;
}
float AnimationStateData_GetMix(const AnimationStateData* stateData, const Animation* from, const Animation* to) {
  for (auto& mix : stateData->mixes)
    if (mix.from == from && mix.to == to) return mix.duration;
  return stateData->defaultMix;
}

AnimationState* AnimationState_Create(AnimationStateData* data) {
  AnimationState* state = Memory_New<AnimationState>();
  if (state != nullptr) state->data = data;
  return state;
}
void AnimationState_Dispose(AnimationState* state) { Memory_Delete(state); }

TrackEntry* AnimationState_SetAnimation(AnimationState* state, int track, const Animation* animation, bool loop) {
  if (track < 0 || animation == nullptr) return nullptr;
  if (size_t(track) >= state->tracks.size()) state->tracks.resize(size_t(track) + 1);
  auto entry = std::make_unique<TrackEntry>();
  entry->trackIndex = track;
  entry->animation = animation;
  entry->loop = loop;
  if (TrackEntry* previous = state->tracks[size_t(track)].get()) {
    if (state->listener) state->listener(state, EventType::Interrupt, previous, nullptr);
    entry->mixDuration = AnimationStateData_GetMix(state->data, previous->animation, animation);
    entry->mixingFrom = previous->animation;
    entry->mixingFromTime = previous->trackTime;
    entry->mixingFromLoop = previous->loop;
  }
  state->tracks[size_t(track)] = std::move(entry);
  TrackEntry* current = state->tracks[size_t(track)].get();
  if (state->listener) state->listener(state, EventType::Start, current, nullptr);
  return current;
}
TrackEntry* AnimationState_SetAnimationByName(AnimationState* state, int track, const std::string& name, bool loop) {
  return AnimationState_SetAnimation(state, track, SkeletonData_FindAnimation(state->data->skeletonData, name), loop);
}
TrackEntry* AnimationState_GetCurrent(AnimationState* state, int track) {
  if (track < 0 || size_t(track) >= state->tracks.size()) return nullptr;
  return state->tracks[size_t(track)].get();
}
void AnimationState_ClearTrack(AnimationState* state, int track) {
  TrackEntry* entry = AnimationState_GetCurrent(state, track);
  if (entry == nullptr) return;
  if (state->listener) state->listener(state, EventType::End, entry, nullptr);
  state->tracks[size_t(track)].reset();
}
void AnimationState_ClearTracks(AnimationState* state) {
  for (size_t i = 0; i < state->tracks.size(); ++i) AnimationState_ClearTrack(state, int(i));
}

void AnimationState_Update(AnimationState* state, float seconds) {
  for (size_t i = 0; i < state->tracks.size(); ++i) {
    TrackEntry* entry = state->tracks[i].get();
    if (entry == nullptr) continue;
    const float from = entry->trackTime;
    // A negative step moves the time back without firing anything.
    entry->trackTime = std::max(0.0f, entry->trackTime + seconds);
    if (entry->mixingFrom != nullptr) {
      entry->mixTime += std::fabs(seconds);
      entry->mixingFromTime += seconds;
      if (entry->mixTime >= entry->mixDuration) entry->mixingFrom = nullptr;
    }
    if (seconds > 0) SkeletonAnim_FireEvents(state, entry, from, entry->trackTime);
  }
}

void AnimationState_Apply(AnimationState* state, Skeleton* skeleton) {
  for (auto& slotEntry : state->tracks) {
    TrackEntry* entry = slotEntry.get();
    if (entry == nullptr) continue;
    float alpha = 1;
    if (entry->mixingFrom != nullptr && entry->mixDuration > 0) {
      Animation_Apply(*entry->mixingFrom, skeleton, std::max(0.0f, entry->mixingFromTime), entry->mixingFromLoop, 1);
      alpha = std::min(1.0f, entry->mixTime / entry->mixDuration);
    }
    Animation_Apply(*entry->animation, skeleton, entry->trackTime, entry->loop, alpha);
  }
}

}  // namespace skel
