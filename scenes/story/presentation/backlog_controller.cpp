/*
 * Drives the story's backlog window: it shows and hides it, measures how tall each log entry will
 * be, and takes the story back to a chosen entry. Measuring spans two frames: SetItemHeight fills
 * a pooled copy of an item template, and MeasureNextFrame stores the laid-out height in the entry
 * and frees the copy. JumpTo clears the stage, cuts the log and hands the entry to the manager to
 * load.
 */
#include "scenes/story/presentation/backlog_controller.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/backlog_item_controller.h"
#include "scenes/story/presentation/backlog_scroll_controller.h"

namespace adv {
namespace {
BacklogController*& LivingBacklog() {
  static BacklogController* instance = nullptr;
  return instance;
}
}  // namespace

BacklogController* BacklogController::Instance() { return LivingBacklog(); }

void BacklogController::Awake() {
  _animator = GetNode()->GetComponent<engine::media::Animator>();
  LivingBacklog() = this;
}

void BacklogController::OnDestroy() {
  // If a second controller has woken since, the pointer is already its own and must survive this
  // one's end.
  if (LivingBacklog() == this) LivingBacklog() = nullptr;
}

bool BacklogController::IsShown() const { return GetNode()->ActiveSelf(); }

void BacklogController::SetActive(bool active) { GetNode()->SetActive(active); }

void BacklogController::SetIsShowing(bool showing) {
  // Covers a call that comes before Awake has found the animator.
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  if (engine::media::Animator* animator = _animator.Get()) animator->SetBool("IsShowing", showing);
}

void BacklogController::InitItemList() {
  if (BacklogScrollController* list = BacklogView.Get()) list->InitItemList();
}

// Only flips the animator flag and gives the story back its input window; the node stays active,
// unlike after Hide.
void BacklogController::Close() {
  SetIsShowing(false);
  if (manager::ADVManager* m = manager::ADVManager::Instance()) {
    m->Active = true;
    m->ShowWindowByUser();
  }
}

void BacklogController::Hide() { GetNode()->SetActive(false); }

// The height is not ready on return: it reaches the entry a frame later. An index outside the log
// or an empty slot is ignored.
void BacklogController::SetItemHeight(int itemNum) {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m || itemNum < 0 || static_cast<size_t>(itemNum) >= m->Log.size() || !m->Log[static_cast<size_t>(itemNum)]) {
    return;
  }
  const LogItemPtr entry = m->Log[static_cast<size_t>(itemNum)];
  const ItemType type = BacklogItemController::GetItemType(*entry, itemNum);
  std::vector<engine::Ref<BacklogItemComponentController>>* pool = nullptr;
  engine::Node* templateNode = nullptr;
  switch (type) {
    case ItemType::Message:
      pool = &MessageItemTemplates;
      templateNode = MessageItemTemplate.Get();
      break;
    case ItemType::Choice:
      pool = &ChoiceItemTemplates;
      templateNode = ChoiceItemTemplate.Get();
      break;
    case ItemType::NameAndMessage:
      pool = &NameAndMessageItemTemplates;
      templateNode = NameAndMessageItemTemplate.Get();
      break;
    case ItemType::NameAndChoice:
      pool = &NameAndChoiceItemTemplates;
      templateNode = NameAndChoiceItemTemplate.Get();
      break;
  }
  // Copies may have been destroyed with their nodes; dropping those references first lets the loop
  // below dereference every one left.
  std::erase_if(*pool, [](const auto& ref) { return !ref; });
  BacklogItemComponentController* copy = nullptr;
  for (const auto& ref : *pool) {
    // UseAsTemplate marks a copy as busy. Three messages measured in the same frame therefore take
    // three copies, and a message measured after they are freed reuses the first.
    if (!ref->UseAsTemplate) {
      copy = ref.Get();
      break;
    }
  }
  if (!copy) {
    if (!templateNode || !BacklogItemTemplates) return;
    engine::Node* node = engine::Node::Instantiate(*templateNode, BacklogItemTemplates.Get());
    node->SetActive(true);
    copy = node->GetComponent<BacklogItemComponentController>();
    if (!copy) return;
    pool->emplace_back(copy);
  }
  copy->UseAsTemplate = true;
  copy->SetItem(itemNum, type);
  engine::Forget(MeasureNextFrame(engine::Ref<BacklogItemComponentController>(copy), entry));
}

engine::Task<void> BacklogController::MeasureNextFrame(engine::Ref<BacklogItemComponentController> copy,
                                                       LogItemPtr entry) {
  // Layout needs a frame to settle around the new content. The copy may be destroyed during the
  // wait, hence the reference that is checked again instead of a raw pointer.
  co_await engine::NextFrame();
  BacklogItemComponentController* measured = copy.Get();
  if (!measured) co_return;
  entry->ItemHeight = measured->LaidOutHeight();
  measured->UseAsTemplate = false;
}

// The entry is taken by value because the log drops its own pointer to it before the load.
engine::Task<void> BacklogController::JumpTo(LogItemPtr entry, bool switchMode) {
  manager::ADVManager* m = manager::ADVManager::Instance();
  if (!m || !entry) co_return;
  if (m->presentation.film) m->presentation.film->SetTime(0);
  Hide();
  if (manager::IMessageController* message = m->CurrentMessageController()) message->Hide(nullptr, true);
  if (manager::INameController* name = m->CurrentNameController()) name->Hide(true);
  if (m->presentation.background) co_await m->presentation.background->Init();
  // The manager may have gone while Init was awaited, so it is fetched anew.
  m = manager::ADVManager::Instance();
  if (!m) co_return;
  if (auto* group = GetNode()->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0;
  Close();
  if (switchMode) m->SetMessageMode(entry->MessageMode, nullptr);
  auto at = std::find(m->Log.begin(), m->Log.end(), entry);
  // The chosen entry is cut as well: jumping to index 6 of 10 keeps 0 to 5. An entry no longer in
  // the log gives end(), and nothing is erased.
  m->Log.erase(at, m->Log.end());
  manager::ISystemOverlay* overlay = m->presentation.systemOverlay;
  manager::Callback fadeIn = [overlay] {
    if (overlay) overlay->FadeIn(nullptr);
  };
  co_await m->LoadLogItem(entry, fadeIn);
}

BacklogController::BacklogController() = default;
BacklogController::BacklogController(const BacklogController&) = default;
BacklogController::~BacklogController() = default;

}  // namespace adv
