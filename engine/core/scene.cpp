/*
 * Queues scene loads and unloads in WorldState and carries them out later in ProcessSceneOps,
 * which runs the registered builders, destroys the nodes of unloaded scenes and reports to the
 * completions. A scene being loaded is in the scene list before its nodes exist, so lookups must
 * tell pending scenes from loaded ones by their flags. The persistent scene is held apart from
 * that list, which keeps it out of unloading and of the active choice.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <exception>

#include "base/log.h"
#include "engine/core/layout_build.h"
#include "engine/core/world_state.h"

namespace engine {
namespace {

// Exceptions from a completion are logged here, so the operations still waiting in the same pass
// go on.
void Complete(const SceneManager::Completion& done, bool ok) {
  if (!done) return;
  try {
    done(ok);
  } catch (const std::exception& e) {
    base::LogException(std::string("scene completion failed: ") + e.what());
  }
}

// Searches depth first, a node before its children. An inactive node ends the search of its whole
// subtree.
Node* FindActiveByName(Node* node, std::string_view name) {
  if (!node->ActiveInHierarchy()) return nullptr;
  if (node->Name() == name) return node;
  for (int i = 0; i < node->ChildCount(); ++i) {
    if (Node* found = FindActiveByName(node->GetChild(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

// Clearing in the body destroys the nodes while the scene's other members still exist.
Scene::~Scene() { _roots.clear(); }

std::vector<Node*> Scene::RootNodes() const {
  std::vector<Node*> out;
  out.reserve(_roots.size());
  for (const auto& r : _roots) out.push_back(r.get());
  return out;
}

// ---------------------------------------------------------------------------------------------

void WorldState::ProcessSceneOps() {
  if (sceneOps.empty()) return;
  // The queue is moved out first, so operations queued by a builder or a completion wait for the
  // next call and don't disturb this loop.
  auto ops = std::move(sceneOps);
  sceneOps.clear();
  for (SceneOp& op : ops) {
    if (op.load) {
      Scene* scene = op.scene.Get();
      auto builder = builders.find(op.name);
      // The reference is null when the name was unknown at the time of queuing.
      if (!scene || builder == builders.end()) {
        Complete(op.done, false);
        continue;
      }
      Scene* previous = buildTarget;
      buildTarget = scene;
      BeginBatch();
      try {
        // The scope ends with the try block, before EndBatch is reached.
        LayoutBuildScope build;
        builder->second(*scene);
      } catch (const std::exception& e) {
        base::LogException("building scene \"" + op.name + "\" failed: " + e.what());
      }
      buildTarget = previous;
      // Set before EndBatch, so code run from there already sees the scene as loaded.
      scene->_loaded = true;
      EndBatch();
      Complete(op.done, true);
      continue;
    }
    Scene* scene = nullptr;
    int loaded = 0;
    for (auto& s : scenes) {
      if (!s->_loaded || s->_unloading) continue;
      ++loaded;
      if (!scene && s->Name() == op.name) scene = s.get();
    }
    // The count covers loaded scenes of every name, so the last one is refused even when its name
    // matches. Pending scenes don't count.
    if (!scene || loaded <= 1) {
      Complete(op.done, false);
      continue;
    }
    scene->_unloading = true;
    // RootNodes returns a copy, so _roots may shrink while the nodes are destroyed.
    for (Node* root : scene->RootNodes()) {
      Ref<Node> ref(root);
      if (ref) DestroyNodeNow(root);
    }
    scene->_loaded = false;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& p) { return p.get() == scene; });
    // Ownership is held here until active and buildTarget no longer point at the scene; only then
    // is it destroyed.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    if (active == scene) {
      active = nullptr;
      for (auto& s : scenes) {
        // Pending scenes are passed over, so the first loaded scene in the list becomes active.
        if (s->_loaded) {
          active = s.get();
          break;
        }
      }
    }
    if (buildTarget == scene) buildTarget = nullptr;
    owned.reset();
    Complete(op.done, true);
  }
}

// ---------------------------------------------------------------------------------------------

void SceneManager::RegisterScene(std::string name, Builder builder) {
  WorldState& w = WorldState::Get();
  // Registering a name again replaces its builder but keeps its place, so build indices already
  // handed out stay valid.
  if (std::find(w.buildNames.begin(), w.buildNames.end(), name) == w.buildNames.end()) {
    w.buildNames.push_back(name);
  }
  w.builders[std::move(name)] = std::move(builder);
}

const std::vector<std::string>& SceneManager::BuildSceneNames() { return WorldState::Get().buildNames; }

Scene* SceneManager::LoadSceneAsync(std::string_view name, Completion done) {
  WorldState& w = WorldState::Get();
  Scene* scene = nullptr;
  if (w.builders.contains(name)) {
    scene = w.NewScene(std::string(name));
    auto index = std::find(w.buildNames.begin(), w.buildNames.end(), name) - w.buildNames.begin();
    scene->_buildIndex = static_cast<int>(index);
  }
  // Queued for an unknown name too, so its completion gets false from ProcessSceneOps and not from
  // inside this call.
  w.sceneOps.push_back({true, std::string(name), Ref<Scene>(scene), std::move(done)});
  return scene;
}

void SceneManager::UnloadSceneAsync(std::string_view name, Completion done) {
  WorldState::Get().sceneOps.push_back({false, std::string(name), nullptr, std::move(done)});
}

Task<bool> SceneManager::LoadSceneTask(std::string_view name) {
  TaskCompletionSource<bool> source;
  // The task finishes when ProcessSceneOps runs this completion.
  LoadSceneAsync(name, [source](bool done) mutable { source.TrySetResult(done); });
  return source.GetTask();
}

Task<bool> SceneManager::UnloadSceneTask(std::string_view name) {
  TaskCompletionSource<bool> source;
  UnloadSceneAsync(name, [source](bool done) mutable { source.TrySetResult(done); });
  return source.GetTask();
}

Scene* SceneManager::GetActiveScene() { return WorldState::Get().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  WorldState& w = WorldState::Get();
  if (!scene || !scene->_loaded || scene->_unloading) return false;
  // The persistent scene is loaded but not in this list, so it can't become active. The flags were
  // read before this search, so the pointer must refer to a live scene.
  bool known = std::any_of(w.scenes.begin(), w.scenes.end(), [&](const auto& s) { return s.get() == scene; });
  if (!known) return false;
  w.active = scene;
  return true;
}

bool SceneManager::IsSceneLoaded(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  return scene && scene->IsLoaded();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : WorldState::Get().scenes) {
    // Pending scenes match as well, which is why IsSceneLoaded also asks IsLoaded.
    if (!s->_unloading && s->Name() == name) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : WorldState::Get().scenes) {
    if (s->_loaded) out.push_back(s.get());
  }
  return out;
}

Scene* SceneManager::PersistentScene() {
  WorldState& w = WorldState::Get();
  if (!w.persistent) {
    w.persistent.reset(new Scene("Persistent"));
    // Marked loaded at once, as MoveNodeToScene refuses scenes that aren't.
    w.persistent->_loaded = true;
  }
  return w.persistent.get();
}

void SceneManager::MakePersistent(Node* node) {
  if (!node) return;
  MoveNodeToScene(node->Root(), PersistentScene());
}

bool SceneManager::MoveNodeToScene(Node* root, Scene* scene) {
  if (!root || !scene || root->Parent() || !scene->_loaded || scene->_unloading) return false;
  if (root->GetScene() == scene) return true;
  // Ownership leaves the old root list before joining the new one; if none is obtained, the target
  // scene is left unchanged.
  std::unique_ptr<Node> owned = WorldState::Get().TakeFromSiblings(root);
  if (!owned) return false;
  scene->_roots.push_back(std::move(owned));
  WorldState::Get().AssignScene(root, scene);
  return true;
}

Node* SceneManager::FindNode(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  std::vector<Scene*> scenes = LoadedScenes();
  if (WorldState::Get().persistent) scenes.push_back(WorldState::Get().persistent.get());
  std::size_t slash = path.find('/');
  for (Scene* scene : scenes) {
    for (Node* root : scene->RootNodes()) {
      // A name without a slash matches at any depth: "a" can find the node at "Root/a". With a
      // slash, the first part must name an active root.
      if (slash == std::string_view::npos) {
        if (Node* found = FindActiveByName(root, path)) return found;
        continue;
      }
      if (root->Name() != path.substr(0, slash) || !root->ActiveInHierarchy()) continue;
      Node* found = root->Find(path.substr(slash + 1));
      // An inactive match doesn't end the search; the next root is tried.
      if (found && found->ActiveInHierarchy()) return found;
    }
  }
  return nullptr;
}

}  // namespace engine
