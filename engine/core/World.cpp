/*
 * Runs the game one frame at a time and owns its objects. Step moves the clock, calls the
 * subsystem passes and, unless paused, runs starts, updates, delayed calls, sequences and tweens;
 * EndOfFrame then frees what was marked for destruction and carries out a requested scene load.
 * Game code called along the way may create, disable or destroy things, so the lifecycle loops
 * walk by index or over a list taken beforehand, and removal waits for EndOfFrame. A component
 * goes through Awake, OnEnable and Start in that order, with flags recording how far it has come.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Tween.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace engine {

namespace {
// Slack in seconds for comparing due times with a clock summed from float steps. A hundred steps
// of 0.01f add up to about 0.99999998, and without the slack a call due at 1.0 would slip a frame.
constexpr double kTimeEpsilon = 1e-6;
}

World& World::Get() {
  static World world;
  return world;
}

World::World() = default;

void World::Reset() {
  // A load still waiting would otherwise be carried out by the EndOfFrame that UnloadScene runs.
  pendingLoad_ = false;
  // Tear everything down as a scene unload would, persistent objects included.
  for (auto& r : roots_) r->persistent_ = false;
  UnloadScene();
  roots_.clear();
  pendingStart_.clear();
  bornDuringBuild_.clear();
  delayed_.clear();
  sequences_.clear();
  Tween::Clear();
  pendingLoad_ = false;
  pendingScene_.clear();
  activeScene_.clear();
  time_ = 0;
  Trace::SetClock(time_);
  dt_ = 0;
  unscaledDt_ = 0;
  paused_ = false;
  frame_ = 0;
  RunPasses(FramePhase::Reset);
}

// ---- Scenes ----------------------------------------------------------------------------------

void World::SetBuildList(std::vector<SceneEntry> scenes) { build_ = std::move(scenes); }

int World::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

void World::LoadScene(const std::string& name) {
  if (SceneIndex(name) < 0) {
    Log::Error("Scene '" + name + "' is not in the build");
    return;
  }
  pendingScene_ = name;
  pendingLoad_ = true;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    Log::Error("Scene index " + std::to_string(buildIndex) + " is not in the build");
    return;
  }
  LoadScene(build_[buildIndex].name);
}

bool World::LoadSceneNow(const std::string& name) {
  int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' is not in the build");
    return false;
  }
  if (!builder_) {
    Log::Error("No scene loader installed");
    return false;
  }
  // Comes after both checks, so a refused load leaves the current scene standing. From here on the
  // old scene is gone even if the builder fails.
  UnloadScene();
  activeScene_ = name;
  bool ok;
  {
    // Its destructor wakes the built objects at the closing brace, so onSceneLoaded runs after
    // their Awake calls unless an outer build is still open.
    SceneBuild build;
    ok = builder_(build_[index]);
  }
  if (ok && onSceneLoaded) onSceneLoaded(name);
  return ok;
}

void World::UnloadScene() {
  bool any = false;
  for (auto& r : roots_)
    if (!r->persistent_) {
      MarkDestroy(*r);
      any = true;
    }
  if (any) EndOfFrame();
}

// ---- Objects ----------------------------------------------------------------------------------

Object* World::AddRoot(std::unique_ptr<Object> object) {
  Object* raw = object.get();
  raw->parent_ = nullptr;
  roots_.push_back(std::move(object));
  return raw;
}

std::unique_ptr<Object> World::DetachRoot(Object* object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == object) {
      auto out = std::move(*it);
      roots_.erase(it);
      return out;
    }
  return nullptr;
}

void World::Born(Object& o) {
  if (o.isTemplate()) return;  // templates never come to life
  if (building_ > 0) {
    bornDuringBuild_.push_back(&o);
    return;
  }
  o.RefreshActive(o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void World::EndBuild() {
  // Builds can nest, and only the end of the outermost one wakes the objects.
  if (--building_ > 0) return;
  auto born = std::move(bornDuringBuild_);
  bornDuringBuild_.clear();
  for (auto& ref : born)
    if (Object* o = ref.get(); o && !o->alive_)
      o->RefreshActive(o->parent_ ? o->parent_->activeInHierarchy_ : true);
}

void World::ForEachObject(const std::function<void(Object&)>& fn) const { Walk(fn); }

void World::MakePersistent(Object& o) { o.persistent_ = true; }

// ---- Lifecycle ---------------------------------------------------------------------------------

void World::Activate(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.pendingDestroy_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      Guarded(&c, "Awake", [&] { c.Awake(); });
      if (!o.activeInHierarchy_) return;  // Awake hid its own object
    }
    NotifyLive(c);
    if (!o.activeInHierarchy_) return;
  }
}

// The caller must have cleared activeInHierarchy_ first: NotifyLive works from that flag, and with
// it still set no OnDisable would be sent.
void World::Deactivate(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) NotifyLive(*o.components_[i]);
}

// Works out whether the component should be live and tells it only when that differs from live_,
// so repeated calls do nothing. live_ changes before the callback so that a nested call sees the
// new state.
void World::NotifyLive(Component& c) {
  bool live = c.enabled_ && c.owner_->activeInHierarchy_ && !c.pendingDestroy_ && c.awoken_;
  if (live == c.live_) return;
  c.live_ = live;
  if (live) {
    Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
    // A component switched on, off and on again before its first frame is queued twice; RunStarts
    // skips the second entry by started_.
    if (!c.started_) pendingStart_.push_back(&c);
  } else {
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::ComponentAdded(Component& c) {
  Object& o = *c.owner_;
  if (!o.alive_ || !o.activeInHierarchy_) return;  // wakes with its object
  c.awoken_ = true;
  Guarded(&c, "Awake", [&] { c.Awake(); });
  NotifyLive(c);
}

void World::ComponentEnabledChanged(Component& c) { NotifyLive(c); }

void World::MarkDestroy(Object& o) {
  if (o.pendingDestroy_) return;
  o.pendingDestroy_ = true;
  anyDestroyPending_ = true;
  for (auto& c : o.children_) MarkDestroy(*c);
}

void World::MarkDestroy(Component& c) {
  if (c.pendingDestroy_) return;
  c.pendingDestroy_ = true;
  anyDestroyPending_ = true;
}

// Makes the calls only; the sweep in EndOfFrame releases the memory. A component that never awoke
// hears neither callback, as live_ requires awoken_.
void World::DestroyComponentNow(Component& c) {
  if (c.live_) {
    c.live_ = false;
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
}

// Children go first, so a parent's OnDestroy runs after those of its subtree. Marking the
// components pending keeps NotifyLive from bringing one back during the callbacks.
void World::DestroyNow(Object& o) {
  for (size_t i = 0; i < o.children_.size(); ++i) DestroyNow(*o.children_[i]);
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    c.pendingDestroy_ = true;
    DestroyComponentNow(c);
  }
}

void World::EndOfFrame() {
  RunPasses(FramePhase::EndOfFrame);
  // Destroy callbacks may destroy more; repeat until settled.
  for (int round = 0; anyDestroyPending_ && round < 16; ++round) {
    // Cleared before the callbacks so that a mark they make sets it again and brings another
    // round. If 16 rounds are not enough, the flag stays set and the rest waits for the next
    // EndOfFrame.
    anyDestroyPending_ = false;
    std::vector<Object*> doomed;
    std::vector<Component*> doomedComponents;
    std::function<void(Object&)> collect = [&](Object& o) {
      if (o.pendingDestroy_) {
        doomed.push_back(&o);
        return;
      }
      for (auto& c : o.components_)
        if (c->pendingDestroy_) doomedComponents.push_back(c.get());
      for (auto& ch : o.children_) collect(*ch);
    };
    for (auto& r : roots_) collect(*r);
    for (Component* c : doomedComponents) DestroyComponentNow(*c);
    for (Object* o : doomed) DestroyNow(*o);
    // Free them; anything marked by their callbacks waits for the next round and its own callbacks.
    std::unordered_set<const void*> gone(doomed.begin(), doomed.end());
    gone.insert(doomedComponents.begin(), doomedComponents.end());
    std::function<void(std::vector<std::unique_ptr<Object>>&)> sweep = [&](std::vector<std::unique_ptr<Object>>& list) {
      for (auto& o : list) {
        if (gone.count(o.get())) continue;
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& c) { return gone.count(c.get()) > 0; }),
                    comps.end());
        sweep(o->children_);
      }
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& o) { return gone.count(o.get()) > 0; }),
                 list.end());
    };
    sweep(roots_);
  }
  // Finished, cancelled and ownerless entries leave the lists here; the run loops only flag them,
  // which keeps their indexes steady.
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const DelayedCall& d) { return d.cancelled || !d.target; }),
                 delayed_.end());
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const auto& s) { return !s->owner || s->seq.done(); }),
                   sequences_.end());
  if (pendingLoad_ && (!loadGate || loadGate())) {
    // Cleared first because LoadSceneNow comes back into EndOfFrame through UnloadScene and would
    // start the same load again.
    pendingLoad_ = false;
    // A copy, as callbacks in the outgoing scene may call LoadScene and overwrite pendingScene_.
    std::string next = pendingScene_;
    LoadSceneNow(next);
  }
}

// ---- Frame -------------------------------------------------------------------------------------

void World::RunPasses(FramePhase phase) {
  for (auto& pass : passes_)
    if (pass.phase == phase) pass.run();
}

void World::Step(float dt) {
  unscaledDt_ = dt;
  dt_ = paused_ ? 0 : dt;
  time_ += dt_;
  Trace::SetClock(time_);
  ++frame_;
  RunPasses(FramePhase::Driver);
  RunPasses(FramePhase::Overlay);
  RunPasses(FramePhase::Input);
  if (!paused_) {
    RunStarts();
    RunUpdates();
    RunDelayedCalls();
    RunSequences();
    Tween::AdvanceAll(dt);
    RunPasses(FramePhase::Contacts);
  }
  EndOfFrame();
  RunPasses(FramePhase::FrameDone);
}

void World::RunStarts() {
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      // One that is not live is dropped, not kept: NotifyLive queues it again when it is next
      // enabled.
      if (!c || c->started_ || !c->live_ || c->pendingDestroy_) continue;
      c->started_ = true;
      Guarded(c, "Start", [&] { c->Start(); });
    }
  }
}

void World::RunUpdates() {
  std::vector<Component*> live;
  live.swap(updating_);
  live.clear();
  // Collected before any Update runs, so a component that comes to life during the pass first
  // updates next frame. The second check below skips those an earlier Update disabled or
  // destroyed.
  WalkActive([&](Object& o) {
    if (o.pendingDestroy_) return;
    for (auto& c : o.components_)
      if (c->live_ && c->started_ && !c->pendingDestroy_ && !c->idle_) live.push_back(c.get());
  });
  // Destruction is deferred to the end of the frame, so these stay valid for the pass.
  for (Component* c : live)
    if (c->live_ && !c->pendingDestroy_ && c->owner_->activeInHierarchy_) Guarded(c, "Update", [&] { c->Update(); });
  live.swap(updating_);
}

void World::AddDelayedCall(Component& c, std::string operation, float delay, float interval, bool repeat) {
  if (!c.Type().FindOperation(operation)) {
    Log::Error("No operation " + operation + " on " + c.Type().name + " to call later");
    return;
  }
  DelayedCall d;
  d.target = &c;
  d.operation = std::move(operation);
  d.due = time_ + std::max(0.0f, delay);
  d.interval = interval;
  d.repeat = repeat;
  d.addedFrame = frame_;
  delayed_.push_back(std::move(d));
}

// A null operation cancels all of the component's calls. Entries are only flagged because the
// request may come from inside RunDelayedCalls.
void World::CancelDelayedCalls(const Component& c, const std::string* operation) {
  for (auto& d : delayed_)
    if (d.target.get() == &c && (!operation || d.operation == *operation)) d.cancelled = true;
}

bool World::HasDelayedCall(const Component& c, const std::string& operation) const {
  for (auto& d : delayed_)
    if (!d.cancelled && d.target.get() == &c && d.operation == operation) return true;
  return false;
}

void World::RunDelayedCalls() {
  // Calls added during this pass wait for a later frame.
  size_t count = delayed_.size();
  for (size_t i = 0; i < count; ++i) {
    DelayedCall& d = delayed_[i];
    if (d.cancelled || d.addedFrame == frame_ || d.due > time_ + kTimeEpsilon) continue;
    Component* c = d.target.get();
    if (!c || c->pendingDestroy_) {
      d.cancelled = true;
      continue;
    }
    // Counts from the old due time, not from now, so lateness does not add up: due at 1.0 with
    // interval 0.5 and run at 1.02, it is next due at 1.5. The floor keeps a zero interval moving.
    if (d.repeat) d.due += std::max(d.interval, 1e-4f);
    else d.cancelled = true;
    std::string op = d.operation;  // the vector may grow during the call
    const OperationInfo* info = c->Type().FindOperation(op);
    Guarded(c, op.c_str(), [&] { info->call(*c, Arg{}); });
  }
}

void World::AddSequence(Component& c, Sequence s) {
  if (s.done()) return;
  // Held by pointer so that the reference in RunSequences stays valid when a resumed sequence adds
  // another and the vector grows.
  auto r = std::make_unique<RunningSequence>();
  r->owner = &c;
  r->seq = std::move(s);
  r->resumeFrame = frame_ + 1;
  sequences_.push_back(std::move(r));
}

void World::RunSequences() {
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    RunningSequence& r = *sequences_[i];
    Component* owner = r.owner.get();
    if (!owner || owner->pendingDestroy_) {
      r.seq.Reset();
      continue;
    }
    if (r.seq.done()) continue;
    if (frame_ < r.resumeFrame) continue;
    if (r.resumeAt > time_ + kTimeEpsilon) continue;
    if (r.until && !r.until()) continue;
    r.until = nullptr;
    auto handle = r.seq.handle();
    Guarded(owner, "sequence", [&] {
      handle.resume();
      // The exception is kept in the promise, so it is thrown again here, inside Guarded, and
      // cleared first so that it is not raised twice.
      if (handle.promise().error) {
        auto e = handle.promise().error;
        handle.promise().error = nullptr;
        std::rethrow_exception(e);
      }
    });
    if (handle.done()) continue;
    const auto& next = handle.promise().next;
    // The next frame is the default, and the old time is cleared. At frame 10, Frames 3 resumes at
    // 13 and Frames 0 at 11; at time 2.0, Seconds 0.5 resumes once the clock reaches 2.5.
    r.resumeFrame = frame_ + 1;
    r.resumeAt = 0;
    switch (next.kind) {
      case Sequence::Resume::Seconds: r.resumeAt = time_ + next.seconds; break;
      case Sequence::Resume::Frames: r.resumeFrame = frame_ + std::max(1, next.frames); break;
      case Sequence::Resume::Until: r.until = next.until; break;
    }
  }
}

// ---- Messages -----------------------------------------------------------------------------------

void SendMessage(Object* target, const std::string& operation, const Arg& arg) {
  if (!target) {
    Log::Error("No receiver for " + operation + " on (none)");
    return;
  }
  // Gathered first because an operation may add components to the target and change the list.
  std::vector<Component*> receivers;
  for (auto& c : target->components())
    if (!c->isPendingDestroy() && c->Type().FindOperation(operation)) receivers.push_back(c.get());
  if (receivers.empty()) {
    Log::Error("No receiver for " + operation + " on " + target->name);
    return;
  }
  for (Component* c : receivers) {
    const OperationInfo* op = c->Type().FindOperation(operation);
    Guarded(c, operation.c_str(), [&] { op->call(*c, arg); });
  }
}

}  // namespace engine
