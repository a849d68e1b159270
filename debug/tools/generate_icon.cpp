/*
 * Walks the unit folders and turns each unit's standing picture into files. Control runs from a
 * tool's detached coroutine through LoadImage, which fills an on-screen element, to SaveImage,
 * which waits and then reads that element's frame back. Units run strictly in turn because they
 * share the same elements. The blur tools add a shader pass between those two steps and a metadata
 * copy after them. A UnitAssets object collects what one unit loaded or made and has to outlast
 * its writes.
 */
#include "debug/tools/generate_icon.h"

#include <cmath>
#include <exception>
#include <limits>

#include "base/format.h"
#include "base/log.h"
#include "debug/tools/meta_file.h"
#include "engine/content/content_system.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/media/graphics.h"
#include "engine/media/png.h"
#include "engine/media/sprite.h"
#include "engine/platform/paths.h"
#include "engine/platform/project_folders.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_image.h"
#include "framework/addressables_util.h"
#include "framework/mono_behaviour_extensions.h"
#include "shell/game_scene.h"
#include "shell/menu.h"
#include "shell/spacer.h"

namespace kavro::tools::generateicon {
namespace fs = std::filesystem;

using addressable::AddressablesUtil;
using engine::media::Sprite;
using engine::platform::ProjectFolders;

namespace {

fs::path UnitRoot(const char* root) { return ProjectFolders::DataFolder() / "AddressableResources" / root; }

// A path below the project's output base, refused when it leaves it.
fs::path ProjectFile(const std::string& relative) {
  return InsideRoot(ProjectFolders::ProjectFolder() / kOutputBase, ProjectFolders::ProjectFolder() / relative);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, since an empty string is found at every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void LogStopped(const char* tool, const std::exception& e) { base::LogError(std::string(tool) + ": " + e.what()); }

}  // namespace

std::vector<std::string> GetAdmiralDirectories() {
  std::vector<std::string> units;
  for (const fs::path& folder : ChildFolders(UnitRoot(kAdmiral))) {
    const std::string name = folder.filename().string();
    // Both paths are listed without checking that the subfolders exist; a unit whose picture is
    // not found is skipped later by LoadImage.
    units.push_back(name + "/Default");
    units.push_back(name + "/Army");
  }
  return units;
}

std::vector<std::string> GetBattlearkDirectories() {
  const fs::path root = UnitRoot(kBattleark);
  std::vector<std::string> units;
  for (const fs::path& folder : AllFolders(root)) {
    // The path is taken relative to the root, so a folder "X/Default" below it gives exactly that
    // text, ready to be put between the root word and "/UI/Standing.png" in an address.
    std::string unit = Replace(folder.lexically_relative(root).generic_string(), "\\", "/");
    const size_t first = unit.find_first_not_of('/');
    const size_t last = unit.find_last_not_of('/');
    // Outer slashes are cut off, as the callers add their own; a path with nothing else in it
    // becomes the empty string.
    units.push_back(first == std::string::npos ? "" : unit.substr(first, last - first + 1));
  }
  return units;
}

void UnitAssets::Release() {
  for (engine::media::AssetPtr& asset : _assets) {
    // Render textures were made here by the blur pass and are destroyed directly, while loaded
    // assets go back through the addressables. There is one entry per Keep call, so a picture
    // loaded twice is also released twice.
    if (auto texture = std::dynamic_pointer_cast<engine::media::RenderTexture>(asset)) {
      texture->Release();
      texture->Destroy();
    } else {
      AddressablesUtil::ReleaseAsset(asset);
    }
  }
  // Emptying the list makes a second call harmless, such as the destructor's after an explicit
  // Release.
  _assets.clear();
}

bool IsShown(const engine::ui::Graphic* element) { return element && element->IsActiveAndEnabled(); }

engine::Task<bool> LoadImage(std::string address, engine::ui::Graphic* image, UnitAssets& assets) {
  std::shared_ptr<Sprite> sprite;
  try {
    sprite = co_await AddressablesUtil::LoadAsset<Sprite>(address);
  } catch (const engine::content::InvalidKeyError&) {
    // An unknown address joins the "not found" path below and skips just this picture. Other
    // exceptions pass through to the tool's own handler and end its run.
    sprite = nullptr;
  }
  if (!sprite) {
    base::LogWarning("Not found: " + address);
    co_return false;
  }
  // Kept before the width test, so a picture refused for its size is still released with the unit.
  assets.Keep(sprite);
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  // The tolerance is the smallest positive float, so this is in effect an exact comparison: a
  // width of 2047 differs by 1 and is refused. The width is tested only when the height is above
  // zero.
  if (std::fabs(sprite->rect.width - static_cast<float>(kStandingWidth)) > kEpsilon && sprite->rect.height > kEpsilon) {
    co_return false;
  }
  SetSprite(image, sprite);
  co_return true;
}

void SetSprite(engine::ui::Graphic* image, const std::shared_ptr<Sprite>& sprite) {
  engine::RectTransform* rect = image->rectTransform();
  // A raw image shows the whole texture and takes its size, whereas an image shows the sprite's
  // rectangle and also takes its pivot. The pivot moves the picture within the frame that
  // SaveImage reads.
  if (auto* raw = dynamic_cast<engine::ui::RawImage*>(image)) {
    raw->texture = sprite->texture;
    if (rect && sprite->texture) {
      rect->SetSizeDelta({static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())});
    }
  } else if (auto* element = dynamic_cast<engine::ui::Image*>(image)) {
    element->sprite = sprite;
    if (rect) {
      rect->SetSizeDelta(sprite->rect.Size());
      rect->SetPivot(sprite->pivot);
    }
  }
  image->SetAllDirty();
}

engine::Task<void> SaveImage(engine::Component* owner, std::string filename, engine::ui::Graphic* image, bool force) {
  const fs::path file = ProjectFile(filename);
  if (fs::exists(file) && !force) co_return;
  // `force` does not override this: while "Icon.jpg" exists, "Icon.png" is not written.
  if (fs::exists(ProjectFile(Replace(filename, ".png", ".jpg")))) co_return;
  engine::Ref<engine::ui::Graphic> element(image);
  // The element was changed just before this call, and the screen is read back, so frames have to
  // pass for the new picture to be drawn.
  co_await core::MonoBehaviourExtensions::WaitFrame(owner);
  co_await core::MonoBehaviourExtensions::WaitFrame(owner);
  // Looked up only after the waits, through the reference, because the element may have gone
  // meanwhile; that case ends in the exception below.
  engine::Node* frame = element ? element->GetNode()->Parent() : nullptr;
  engine::RectTransform* rect = frame ? frame->GetRectTransform() : nullptr;
  if (!rect) throw std::runtime_error("no frame around the element for " + filename);
  const float w = std::trunc(rect->GetRect().width), h = std::trunc(rect->GetRect().height);
  const engine::Vector2 at = rect->AnchoredPosition();
  // Turns the frame's anchored y into the rectangle's bottom edge. On a screen 3072 high, a frame
  // 256 high at y 1408 gives 3072 - 256 - 1408 = 1408; the two agree because the frame is
  // vertically centred.
  const float bottom = static_cast<float>(engine::ui::Screen::height()) - h - at.y;
  const engine::media::Texture2DPtr picture = engine::ui::ScreenImage::Read({at.x, bottom, w, h});
  const std::vector<uint8_t> png = engine::media::EncodePng(*picture);
  engine::platform::WriteBytes(file, png);
}

// Nothing awaits the task, so the coroutine catches and logs its exceptions itself.
void GenerateAdmiralIcon::Start() { engine::Forget(GenerateAdmiralIcons()); }

engine::Task<void> GenerateAdmiralIcon::GenerateAdmiralIcons() {
  try {
    // The handler encloses the whole loop, so an exception in one unit also ends the units after
    // it.
    for (const std::string& admiral : GetAdmiralDirectories()) co_await _GenerateAdmiralIcons(admiral);
  } catch (const std::exception& e) {
    LogStopped("GenerateAdmiralIcon", e);
  }
}

engine::Task<void> GenerateAdmiralIcon::_GenerateAdmiralIcons(std::string admiral) {
  UnitAssets assets;
  const std::string address = std::string(kAdmiral) + "/" + admiral + "/UI/Standing.png";
  const std::string folder = std::string(kOutputBase) + kAdmiral + "/" + admiral;
  const std::pair<engine::ui::Image*, const char*> outputs[] = {
      {Icon, "/UI/Icon.png"}, {Card, "/UI/Card.png"}, {CircleIcon, "/Battle/CircleIcon.png"}, {Thumbnail, "/Battle/Thumbnail.png"}};
  for (const auto& [element, output] : outputs) {
    // Hiding an element in the scene, or leaving it unset, switches off its output alone.
    if (!IsShown(element)) continue;
    const bool loaded = co_await LoadImage(address, element, assets);
    if (loaded) {
      const std::string file = folder + output;
      co_await SaveImage(this, file, element, Force);
    }
  }
}

void GenerateBattlearkIcon::Start() { engine::Forget(GenerateBattlearkIcons()); }

engine::Task<void> GenerateBattlearkIcon::GenerateBattlearkIcons() {
  try {
    for (const std::string& battleark : GetBattlearkDirectories()) {
      if (!IsShown(Icon)) continue;
      // Matches the words anywhere in the path, so the "UI" and "Battle" subfolders of a unit, and
      // all folders below them, are passed over.
      if (battleark.find("UI") != std::string::npos || battleark.find("Battle") != std::string::npos) continue;
      // Declared inside the loop, so each unit's picture is released before the next is loaded.
      UnitAssets assets;
      const std::string address = std::string(kBattleark) + "/" + battleark + "/UI/Standing.png";
      const bool loaded = co_await LoadImage(address, Icon, assets);
      if (loaded) {
        const std::string file = std::string(kOutputBase) + kBattleark + "/" + battleark + "/UI/Icon.png";
        co_await SaveImage(this, file, Icon, Force);
      }
    }
  } catch (const std::exception& e) {
    LogStopped("GenerateBattlearkIcon", e);
  }
}

engine::media::RenderTexturePtr GenerateBlur::CreateBlurTexture(const engine::media::TexturePtr& texture, float scale,
                                                                float alpha, float accuracy, float size) {
  if (!texture) return nullptr;
  // The size is cut to whole pixels: at scale 1.5, a side of 2048 becomes 3072 and one of 1001
  // becomes 1501.
  auto target = std::make_shared<engine::media::RenderTexture>(static_cast<int>(static_cast<float>(texture->width()) * scale),
                                                               static_cast<int>(static_cast<float>(texture->height()) * scale),
                                                               0, engine::media::RenderTextureFormat::ARGB32);
  engine::media::Material material(BlurShader);
  material.SetFloat("_scale", scale);
  material.SetFloat("_alpha", alpha);
  material.SetFloat("_accuracy", accuracy);
  material.SetFloat("_size", size);
  engine::media::Graphics::Blit(*texture, *target, material);
  return target;
}

void GenerateBlur::ExecFile(const fs::path& srcFile, const fs::path& dstFile, float pivot_x, float pivot_y) {
  // Takes the standing picture as centred in a target `scale` times its size, with a margin of
  // (scale - 1) / 2 on each side. At 1.5 the margin is 0.25, so a pivot of 0.2 becomes 0.45 / 1.5
  // = 0.3, while 0.5 stays 0.5. `scale` must not be zero.
  const float x = (pivot_x + (scale - 1) * 0.5f) / scale;
  const float y = (pivot_y + (scale - 1) * 0.5f) / scale;
  const LineRewrite pivot = [&](const std::string& key, const std::string& line) {
    if (key != "spritePivot") return line;
    // Keeping the text before the key preserves the line's indentation; lines with other keys,
    // such as "alignment", pass unchanged.
    return line.substr(0, line.find("spritePivot")) + "spritePivot: {x: " + base::ToString(x) + ", y: " +
           base::ToString(y) + "}";
  };
  CopyMetaLines(srcFile, dstFile, _copyTarget, Destination::kOptional, pivot);
}

engine::Task<void> GenerateBlur::RunPass(Pass pass, std::string root, std::string unit, UnitAssets& assets) {
  if (!IsShown(pass.element)) co_return;
  const std::string address = root + "/" + unit + "/UI/Standing.png";
  const std::string folder = std::string(kOutputBase) + root + "/" + unit;
  const bool loaded = co_await LoadImage(address, pass.element, assets);
  if (!loaded) co_return;
  // Reads the texture LoadImage has just put into the element, so the load must come first and the
  // element's texture may be replaced only afterwards.
  engine::media::RenderTexturePtr blurred =
      CreateBlurTexture(pass.element->texture, scale, pass.alpha, pass.accuracy, pass.size);
  assets.Keep(blurred);
  pass.element->texture = blurred;
  if (blurred && pass.element->rectTransform()) {
    // LoadImage sized the element for the plain picture, so it has to grow to the larger target.
    pass.element->rectTransform()->SetSizeDelta({static_cast<float>(blurred->width()), static_cast<float>(blurred->height())});
  }
  pass.element->SetAllDirty();
  const std::string output = folder + pass.output;
  co_await SaveImage(this, output, pass.element, Force);
  // Loaded again because the element now holds the blurred texture, and the pivot is known only to
  // the sprite. This part also runs when SaveImage left an existing picture in place, so the
  // metadata is still brought up to date.
  std::shared_ptr<Sprite> sprite = co_await AddressablesUtil::LoadAsset<Sprite>(address);
  if (!sprite || !sprite->texture) co_return;
  assets.Keep(sprite);
  const float pivotX = sprite->pivot.x * sprite->rect.width / static_cast<float>(sprite->texture->width());
  // Rescales the pivot from the sprite's height to the texture's: 0.5 with a sprite 1024 high in a
  // texture 2048 high gives 0.25.
  const float pivotY = sprite->pivot.y * sprite->rect.height / static_cast<float>(sprite->texture->height());
  ExecFile(ProjectFile(folder + "/UI/Standing.png.meta"), ProjectFile(folder + pass.meta), pivotX, pivotY);
}

engine::Task<void> GenerateBlur::GenerateUnit(std::string root, std::string unit) {
  UnitAssets assets;
  // The three numbers are alpha, accuracy and size, in the field order of Pass.
  const Pass blur{Blur, 0.2f, 5, 5, "/UI/StandingBlur.png", "/UI/StandingBlur.png.meta"};
  const Pass outline{Outline, 0.2f, 1, 6, "/UI/StandingOutline.png", "/UI/StandingOutline.png.meta"};
  // The passes share one asset store, so the first blurred texture stays alive while its element
  // still shows it during the second pass.
  co_await RunPass(blur, root, unit, assets);
  co_await RunPass(outline, root, unit, assets);
  // The unit's pictures leave the elements before their storage goes.
  for (engine::ui::RawImage* element : {Blur, Outline}) {
    if (element) element->texture = nullptr;
  }
}

void GenerateAdmiralBlur::Start() { engine::Forget(GenerateAdmiralIcons()); }

engine::Task<void> GenerateAdmiralBlur::GenerateAdmiralIcons() {
  try {
    for (const std::string& admiral : GetAdmiralDirectories()) co_await _GenerateAdmiralIcons(admiral);
  } catch (const std::exception& e) {
    LogStopped("GenerateAdmiralBlur", e);
  }
}

engine::Task<void> GenerateAdmiralBlur::_GenerateAdmiralIcons(std::string admiral) {
  co_await GenerateUnit(kAdmiral, admiral);
}

void GenerateBattlearkBlur::Start() { engine::Forget(GenerateBattlearkIcons()); }

engine::Task<void> GenerateBattlearkBlur::GenerateBattlearkIcons() {
  try {
    // Every folder is tried, without the name filter of the icon tool; one whose picture is not
    // found costs a warning and is skipped.
    for (const std::string& battleark : GetBattlearkDirectories()) co_await _GenerateBattlearkIcons(battleark);
  } catch (const std::exception& e) {
    LogStopped("GenerateBattlearkBlur", e);
  }
}

engine::Task<void> GenerateBattlearkBlur::_GenerateBattlearkIcons(std::string battleark) {
  co_await GenerateUnit(kBattleark, battleark);
}

engine::Task<void> GenerateIconScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  co_await scenes::game::Menu::SetEnableOnShell(false, false, false);
  // The tool scene can run without a game scene, in which case there is no spacer to hide.
  if (scenes::game::GameScene::Instance) {
    if (scenes::game::Spacer* spacer = scenes::game::GameScene::Instance->Spacer.Get()) spacer->Hide();
  }
}

}  // namespace kavro::tools::generateicon
