#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

struct SceneEntry {
  std::string name;
  std::string file;  // scene file path
};

// Points in the frame where engine subsystems take their turn (pointer routing, contacts, ...).
// Reset runs on World::Reset so subsystems drop their state (the passes themselves stay).
// Driver passes (a bot feeding the frame's input) come first, then overlay passes (layers drawn
// above the game, such as ads), both even while paused; FrameDone passes close the frame (the
// input's edges cleared).
enum class FramePhase { Driver, Overlay, Input, Contacts, EndOfFrame, FrameDone, Reset };
struct FramePass {
  FramePhase phase;
  std::function<void()> run;
};

// The running game: loaded scenes, the frame loop, game time.
// Frame order: input → per-frame calls → delayed calls and sequence steps → tweens → contacts → end of frame.
class World {
 public:
  static World& Get();
  // Drops every object, tween, delayed call and subsystem state; time back to 0 (tests, new runs).
  void Reset();

  // --- Scenes
  void SetBuildList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& buildList() const { return build_; }
  int sceneCount() const { return static_cast<int>(build_.size()); }
  int SceneIndex(const std::string& name) const;  // -1 if not in the build
  const std::string& activeSceneName() const { return activeScene_; }
  // Requests a load that replaces the current scene at the end of this frame. Unknown scene: error line.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Loads at once (start-up, tests). Returns false (after an error line) if the scene failed.
  bool LoadSceneNow(const std::string& name);
  // Fills the world from a scene entry: set by the scene file loader.
  using SceneBuilder = std::function<bool(const SceneEntry&)>;
  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Called after each scene load with its name (runner trace).
  std::function<void(const std::string&)> onSceneLoaded;
  // A platform that readies the art in the background holds a requested load (the current
  // scene plays on) until this says the pictures are ready. None: loads happen at once.
  std::function<bool()> loadGate;

  // --- Frames
  void Step(float dt);
  float time() const { return static_cast<float>(time_); }
  double preciseTime() const { return time_; }
  float deltaTime() const { return dt_; }
  float unscaledDeltaTime() const { return unscaledDt_; }  // the frame's step, paused or not
  // A paused game (a full-screen ad over it): its clock, per-frame calls, delayed calls,
  // sequences, tweens and contacts stand still; input passes and the end of frame still run.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  long frameCount() const { return frame_; }
  // The subsystems' passes, in the order they run within their phase; replaces any earlier list
  // (the host installs the engine's own in one call).
  void SetPasses(std::vector<FramePass> passes) { passes_ = std::move(passes); }

  // --- Objects
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* AddRoot(std::unique_ptr<Object> object);
  std::unique_ptr<Object> DetachRoot(Object* object);
  // Pre-order walk over every object (persistent ones first), active or not.
  void ForEachObject(const std::function<void(Object&)>& fn) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    auto look = [&](Object& o) {
      if (found || o.isPendingDestroy()) return;
      if (!includeInactive && !o.activeInHierarchy()) return;
      found = o.GetComponent<T>();
    };
    includeInactive ? Walk(look) : WalkActive(look);
    return found;
  }
  // True while some object active in hierarchy carries an enabled T.
  template <class T>
  bool AnyActive() const {
    bool any = false;
    WalkActive([&](Object& o) {
      if (any || !o.activeInHierarchy() || o.isPendingDestroy()) return;
      for (auto* c : o.GetComponents<T>())
        if (c->enabled()) any = true;
    });
    return any;
  }
  // Objects created during scene construction are not brought to life until the scene is complete.
  bool building() const { return building_ > 0; }

  // Delayed calls and sequences.
  void AddDelayedCall(Component& c, std::string operation, float delay, float interval, bool repeat);
  void CancelDelayedCalls(const Component& c, const std::string* operation);
  bool HasDelayedCall(const Component& c, const std::string& operation) const;
  void AddSequence(Component& c, Sequence s);

 private:
  World();

  // Lifecycle plumbing, for Object and Component (and their create, destroy and keep calls) only.
  friend class Object;
  friend class Component;
  friend Object* CreateObject(std::string name, Object* parent);
  friend void Destroy(Object* object);
  friend void Destroy(Component* component);
  friend void DontDestroyOnLoad(Object* object);
  void Activate(Object& o);              // object became active in hierarchy
  void Deactivate(Object& o);            // object stopped being active in hierarchy
  void ComponentAdded(Component& c);
  void ComponentEnabledChanged(Component& c);
  void MarkDestroy(Object& o);
  void MarkDestroy(Component& c);
  void MakePersistent(Object& o);
  void Born(Object& o);  // a new object: alive at once, or at the end of the current build

  // The pre-order walk, persistent roots first; objects added on the way are visited too.
  template <class Fn>
  void Walk(Fn&& fn) const {
    for (bool persistent : {true, false})
      for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->persistent_ == persistent) Visit(*roots_[i], fn);
  }
  // The same over the objects active in hierarchy only: an inactive object's subtree is skipped
  // whole (its children are inactive in hierarchy too).
  template <class Fn>
  void WalkActive(Fn&& fn) const {
    for (bool persistent : {true, false})
      for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->persistent_ == persistent) Visit(*roots_[i], fn, true);
  }
  template <class Fn>
  static void Visit(Object& o, Fn& fn, bool activeOnly = false) {
    if (activeOnly && !o.activeInHierarchy_) return;
    fn(o);
    for (size_t i = 0; i < o.children_.size(); ++i) Visit(*o.children_[i], fn, activeOnly);
  }
  void NotifyLive(Component& c);
  void RunStarts();
  void RunUpdates();
  void RunDelayedCalls();
  void RunSequences();
  void EndOfFrame();
  void DestroyNow(Object& o);
  void DestroyComponentNow(Component& c);
  void UnloadScene();
  void BeginBuild() { ++building_; }
  void EndBuild();
  friend class SceneBuild;

  struct DelayedCall {
    Ref<Component> target;
    std::string operation;
    double due = 0;
    float interval = 0;
    long addedFrame = 0;
    bool repeat = false;
    bool cancelled = false;
  };
  struct RunningSequence {
    Ref<Component> owner;
    Sequence seq;
    double resumeAt = 0;
    long resumeFrame = 0;
    std::function<bool()> until;
    bool started = false;
  };

  std::vector<SceneEntry> build_;
  std::string activeScene_;
  std::string pendingScene_;
  bool pendingLoad_ = false;
  SceneBuilder builder_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> updating_;  // RunUpdates' list, kept to spare an allocation a frame
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> bornDuringBuild_;
  std::vector<DelayedCall> delayed_;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  std::vector<FramePass> passes_;
  void RunPasses(FramePhase phase);
  bool anyDestroyPending_ = false;
  int building_ = 0;
  double time_ = 0;
  float dt_ = 0;
  float unscaledDt_ = 0;
  bool paused_ = false;
  long frame_ = 0;
};

// Marks a scene construction: objects created inside it come to life together at its end,
// every one created and enabled before any is started.
class SceneBuild {
 public:
  SceneBuild() { World::Get().BeginBuild(); }
  ~SceneBuild() { World::Get().EndBuild(); }
};

// Game time, read from the world.
namespace Time {
inline float time() { return World::Get().time(); }
inline float deltaTime() { return World::Get().deltaTime(); }
inline long frameCount() { return World::Get().frameCount(); }
}  // namespace Time

// Runs the named operation on every component of `target` that has it, at once.
// No receiver: one error line "No receiver for <operation> on <object>".
void SendMessage(Object* target, const std::string& operation, const Arg& arg = {});

}  // namespace engine
