// The slot's layers: composition into its render target, blend modes, flips, strips, zoom in the
// slot and the cross-fade from the previous composite.
#include <algorithm>
#include "engine/task/when_all.h"
#include <limits>
#include <string>

#include "base/round.h"
#include "engine/loop/time.h"
#include "engine/media/graphics.h"
#include "engine/task/awaiters.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/picture_commands.h"
#include "scenes/story/presentation/bustshot_controller.h"
#include "scenes/story/resource_manager.h"

namespace adv {
namespace {

using engine::media::Graphics;
using engine::media::TexturePtr;
using kavro::addressable::AddressablesUtil;

// The layer index travels with the texture because empty and failed layers are skipped, so a
// position in the kept list need not be the layer's number. Compose uses the index to pick the
// material and the name.
struct Loaded {
  TexturePtr texture;
  int layer;
};

// Layer pictures live one frame after composition; this outlives the slot.
engine::Task<void> ReleaseTextures(std::vector<TexturePtr> textures, TexturePtr keep) {
  // The vector was passed by value, so this task holds the textures across the wait even if the
  // controller is destroyed meanwhile.
  co_await engine::EndOfFrame();
  for (const auto& texture : textures) {
    if (texture && texture != keep) AddressablesUtil::ReleaseAsset(texture);
  }
}

// The manager's material wins. Without a manager, or with its field unset, the shared addressable
// material is used.
std::shared_ptr<engine::media::Material> LayerMaterial(bool multiply) {
  manager::ADVManager* m = manager::ADVManager::Instance();
  if (multiply) return m && m->MultiplyMaterial ? m->MultiplyMaterial : AddressablesUtil::MultiplyMaterial();
  return m && m->BlitMaterial ? m->BlitMaterial : AddressablesUtil::BlitMaterial();
}

}  // namespace

// Without a material there is nothing to fade, so the fade reads as finished.
float BustshotController::CrossTime() const { return Material ? Material->GetFloat("time") : 1; }

// One value drives picture and text together: at 0.25 the previous text has alpha 0.75 and the new
// text 0.25.
void BustshotController::SetCrossTime(float value) {
  if (Material) Material->SetFloat("time", value);
  if (engine::ui::CanvasGroup* prev = TextGroup(PrevText)) prev->alpha = 1 - value;
  if (engine::ui::CanvasGroup* text = TextGroup(Text)) text->alpha = value;
}

void BustshotController::ReleaseTextureBack() {
  if (!TextureBack) return;
  TextureBack->Release();
  TextureBack->Destroy();
  // Dropping the pointer makes a second call return at the check above.
  TextureBack.reset();
}

void BustshotController::ReleaseOtherTexture() {
  // Animation frames belong to their list, released with it.
  const bool frame = std::find(animations.begin(), animations.end(), OtherTexture) != animations.end();
  // ClearImage is excluded because text-only shows use it again. The pointer is dropped below
  // whether or not the asset was released.
  if (OtherTexture && OtherTexture != ClearImage && !frame) AddressablesUtil::ReleaseAsset(OtherTexture);
  OtherTexture.reset();
}

// Layer 0 has nothing below it in the composite, so its multiply goes to the slot's own Material,
// which blends the finished composite with the stage, and Materials[0] stays the plain one. Higher
// layers blend inside the composite through their own entry. An index outside 0 to kLayers - 1 is
// ignored.
void BustshotController::SetBlendMode(int index, bool multiply) {
  if (index == 0) {
    if (Material) {
      Material->SetInt(SrcFactor, multiply ? kZero : kSrcAlpha);
      Material->SetInt(DstFactor, multiply ? kSrcColor : kOneMinusSrcAlpha);
    }
    Materials[0] = LayerMaterial(false);
  } else if (index > 0 && index < kLayers) {
    Materials[static_cast<size_t>(index)] = multiply ? LayerMaterial(true) : nullptr;
  }
}

// Only records the name for the next Compose, which does the loading.
void BustshotController::SetTexture(const std::string& filename, int i) {
  if (Material) Material->SetTexture("_texback", Texture);
  if (i >= 0 && i < kLayers) Textures[static_cast<size_t>(i)] = filename;
}

void BustshotController::SetTexture(TexturePtr texture) {
  // Without this return, setting the same picture again would release the one about to be stored.
  // Passing null just drops the current picture.
  if (texture == OtherTexture) return;
  ReleaseOtherTexture();
  OtherTexture = std::move(texture);
}

// Resets the inputs of a composition without composing: Texture and TextureBack stay until the
// next Compose.
void BustshotController::ClearLayer() {
  _flipType = 0;
  SetAlpha(1);
  SetCrossTime(1);
  if (Material) {
    Material->SetTexture("texback", nullptr);
    Material->SetVector("crossscale", {1, 1, 0, 0});
  }
  if (engine::RectTransform* rect = GetNode()->GetRectTransform()) rect->SetSizeDelta({0, 0});
  ReleaseOtherTexture();
  Textures.fill(std::nullopt);
}

// The result has one entry for each layer, with "" for an unset one, so a position in it is still
// the layer index.
std::vector<std::string> BustshotController::GetTextureFileName() const {
  std::vector<std::string> names;
  for (const auto& name : Textures) names.push_back(name.value_or(""));
  return names;
}

engine::Task<void> BustshotController::SetLayers(std::vector<std::string> filenames, float duration, int cx, int cy,
                                                 float cz, int patternNum, int patternCount, bool isText) {
  // The explicit optional selects the other overload; a plain vector would call this one again
  // without end. Since cz is given here, the zoom branch is taken, with a negative cx or cy
  // meaning the middle.
  co_await SetLayers(std::optional<std::vector<std::string>>(std::move(filenames)), duration, cx, cy, cz, patternNum,
                     patternCount, isText);
}

// Records the names, composes them, starts the cross-fade and then fits the rects to the new
// picture. Null filenames with isText show ClearImage; null filenames without it change nothing.
engine::Task<void> BustshotController::SetLayers(std::optional<std::vector<std::string>> filenames, float duration,
                                                 std::optional<int> cx, std::optional<int> cy,
                                                 std::optional<float> cz, int patternNum, int patternCount,
                                                 bool isText) {
  if (!filenames && !isText) co_return;
  // patternCount divides the uv rect and the width further down, so zero must not get there.
  if (patternCount <= 0) {
    core::Debug::LogWarning("a picture of " + std::to_string(patternCount) + " patterns is shown whole");
    patternCount = 1;
    patternNum = 0;
  }
  // Read before the resets and the composition, which change them: the old size and pivot feed the
  // cross-fade's scaling at the end, and the alpha is put back there.
  const float previousAlpha = Alpha();
  const engine::Vector2 previousSize = Size();
  const engine::Vector2 previousPivot = Pivot();
  SetAlpha(1);
  SetCrossTime(1);
  if (Material) {
    Material->SetTexture("texback", nullptr);
    Material->SetVector("crossscale", {1, 1, 0, 0});
  }
  // Clearing first keeps a shorter list from inheriting old upper layers, as when {"base"} follows
  // {"base", "face"}.
  Textures.fill(std::nullopt);
  std::vector<std::string> names;
  if (filenames) {
    names = std::move(*filenames);
  } else {
    SetTexture(ClearImage);
  }
  if (names.size() > static_cast<size_t>(kLayers)) {
    core::Debug::LogWarning("only the first " + std::to_string(kLayers) + " of " + std::to_string(names.size()) +
                            " layers are shown");
    names.resize(kLayers);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i];
    const bool multiply = !name.empty() && name.front() == '*';
    // Strips all leading stars: "*face" and "**face" both give "face". A name of stars alone
    // becomes empty and leaves its layer unset, while later names keep their index.
    name.erase(0, name.find_first_not_of('*') == std::string::npos ? name.size() : name.find_first_not_of('*'));
    if (name.empty()) continue;
    SetBlendMode(static_cast<int>(i), multiply);
    SetTexture(name, static_cast<int>(i));
  }
  const bool current = co_await Compose();
  // A newer composition has taken over or the controller is gone, so the members must not be
  // touched from here on.
  if (!current) co_return;
  // Has to follow Compose, which moves the old composite into TextureBack for the fade to start
  // from.
  CrossFade(duration);
  engine::ui::RawImage* image = Image.Get();
  // Shows one vertical strip of the sheet: pattern 1 of 4 gives x = 0.25 and width 0.25.
  if (image) image->uvRect = {static_cast<float>(patternNum) / static_cast<float>(patternCount), 0,
                              1.0f / static_cast<float>(patternCount), 1};
  const bool hasLayer = std::any_of(Textures.begin(), Textures.end(), [](const auto& n) { return n.has_value(); });
  // With neither a named layer nor the clear image, the rects and the cross scale are left alone.
  if (!hasLayer && !(ClearImage && OtherTexture == ClearImage)) co_return;
  // The slot is one strip wide and the full picture high. Halves round to the even number, so 7 /
  // 2 = 3.5 gives 4 and 5 / 2 = 2.5 gives 2.
  const engine::Vector2 size{
      static_cast<float>(base::RoundHalfToEven(static_cast<double>(GetWidth()) / patternCount)),
      static_cast<float>(GetHeight())};
  if (engine::RectTransform* rect = GetNode()->GetRectTransform()) rect->SetSizeDelta(size);
  if (engine::RectTransform* imageRect = ImageRect()) {
    if (cz) {
      // cx and cy are pixels from the top-left, while anchors count from the bottom, hence the 1 -
      // for y. Anchors and pivot share the point, so scaling by cz leaves it in place.
      const float tx = cx && *cx >= 0 && size.x != 0 ? static_cast<float>(*cx) / size.x : 0.5f;
      const float ty = cy && *cy >= 0 && size.y != 0 ? 1 - static_cast<float>(*cy) / size.y : 0.5f;
      imageRect->SetAnchorMin({tx, ty});
      imageRect->SetAnchorMax({tx, ty});
      imageRect->SetPivot({tx, ty});
      imageRect->SetSizeDelta(size);
      imageRect->GetNode()->SetLocalScale({*cz, *cz, 1});
    } else {
      imageRect->SetPivot({0.5f, 0.5f});
      imageRect->SetSizeDelta(size);
    }
  }
  if (Material) {
    // New size over old for each axis, with 1 when either is zero, which also avoids dividing by
    // zero.
    auto ratio = [](float now, float before) { return now == 0 || before == 0 ? 1.0f : now / before; };
    Material->SetVector("crossscale", {ratio(size.x, previousSize.x), ratio(size.y, previousSize.y), 0, 0});
    Material->SetVector("crosspivot", {previousPivot.x, previousPivot.y, 0, 0});
  }
  SetAlpha(previousAlpha);
}

// Composes again from the stored names and flip, without starting a fade.
engine::Task<void> BustshotController::Rebuild() { co_await Compose(); }

// Returns true if its result is the slot's current state, even an empty one, and false if it was
// overtaken. Each call takes a new ticket, and the names are copied because Textures can change
// while a load is awaited.
engine::Task<bool> BustshotController::Compose() {
  const int ticket = ++_composition;
  const auto names = Textures;
  // Without OtherTexture, layer 0 decides: if it is unset nothing is drawn. The old composite
  // still moves to TextureBack so that it can fade out.
  if (!names[0] && !OtherTexture) {
    ReleaseTextureBack();
    TextureBack = std::exchange(Texture, nullptr);
    if (engine::ui::RawImage* image = Image.Get()) image->texture.reset();
    co_return true;
  }
  std::vector<Loaded> kept;
  int width = 0, height = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!names[i] || names[i]->empty()) continue;
    TexturePtr texture = co_await engine::EvenIfOwnerGone(manager::ResourceManager::LoadTexture(*names[i], true));
    // A failed load drops just this layer; the others are still drawn.
    if (!texture) continue;
    kept.push_back({texture, static_cast<int>(i)});
    // The target takes the largest size on each axis: 8x10 with 6x12 gives 8x12.
    width = std::max(width, texture->width());
    height = std::max(height, texture->height());
  }
  // Copied before OtherTexture can join the kept list, so that picture is not released along with
  // the layers.
  std::vector<TexturePtr> loaded;
  for (const auto& k : kept) loaded.push_back(k.texture);
  // The slot's textures and sizes are changed only after this check, so an overtaken composition
  // leaves them as they were.
  if (IsDestroyed() || ticket != _composition) {
    // A later composition replaced this one, or the controller is gone: it keeps nothing of it.
    engine::Forget(ReleaseTextures(std::move(loaded), ClearImage));
    co_return false;
  }
  ReleaseTextureBack();
  TextureBack = std::exchange(Texture, nullptr);
  textureWidth = width;
  textureHeight = height;
  if (OtherTexture) {
    // Loaded layers replace OtherTexture. It is drawn, as a plain layer 0, only when none of them
    // loaded.
    if (!kept.empty()) {
      SetTexture(TexturePtr());
    } else {
      SetBlendMode(0, false);
      kept.push_back({OtherTexture, 0});
      textureWidth = OtherTexture->width();
      textureHeight = OtherTexture->height();
    }
  }
  engine::ui::RawImage* image = Image.Get();
  if (kept.empty() || textureWidth <= 0 || textureHeight <= 0) {
    if (image) image->texture.reset();
    co_return true;
  }
  auto target = std::make_shared<engine::media::RenderTexture>(textureWidth, textureHeight, 0);
  // The active target and the matrix are global state, so both are saved here and restored after
  // drawing.
  const engine::media::RenderTexturePtr previous = Graphics::ActiveRenderTexture();
  Graphics::SetActiveRenderTexture(target);
  Graphics::PushMatrix();
  const float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
  const bool mirrorX = _flipType == 1 || _flipType == 3;
  const bool mirrorY = _flipType == 2 || _flipType == 3;
  // Swapping the two ends of an axis mirrors it. With flip 1 and width 4, left is 4 and right is
  // 0, so the picture's first column lands in the last.
  Graphics::LoadPixelMatrix(mirrorX ? w : 0, mirrorX ? 0 : w, mirrorY ? 0 : h, mirrorY ? h : 0);
  manager::ADVManager* m = manager::ADVManager::Instance();
  // The layers blend with what the target already holds, so it is filled before the first one is
  // drawn.
  if (m && m->clearTexture) Graphics::Blit(*m->clearTexture, *target);
  for (const auto& k : kept) {
    Graphics::DrawTexture({0, 0, w, h}, *k.texture, {0, 0, 1, 1}, 0, 0, 0, 0,
                          Materials[static_cast<size_t>(k.layer)].get());
  }
  Graphics::PopMatrix();
  Graphics::SetActiveRenderTexture(previous);
  // Named after the layers it shows, as the script joins them.
  std::string shown;
  for (const auto& k : kept) {
    // OtherTexture stands in as layer 0 without an entry in names, so its own name is used.
    const std::string layer = k.texture == OtherTexture ? OtherTexture->Name() : names[static_cast<size_t>(k.layer)].value_or("");
    shown += (shown.empty() ? "" : "+") + layer;
  }
  target->SetName(shown);
  Texture = target;
  if (image) image->texture = target;
  engine::Forget(ReleaseTextures(std::move(loaded), ClearImage));
  co_return true;
}

void BustshotController::CrossFade(float duration) {
  if (!manager::ADVManager::Instance()) return;
  // Stops a fade still running; otherwise two tweens would both write the cross time.
  std::exchange(_crossFadeObservable, core::Disposable()).Dispose();
  // Shared by the immediate case and the tween's completion: the new picture is fully shown before
  // the old one is destroyed.
  auto end = [this] {
    SetCrossTime(1);
    if (Material) {
      Material->SetTexture("_texback", nullptr);
      Material->SetVector("crossscale", {1, 1, 0, 0});
    }
    ReleaseTextureBack();
  };
  // The negated comparison also catches NaN, so a zero or NaN duration ends the fade at once.
  if (!(std::abs(duration) >= std::numeric_limits<float>::denorm_min())) {
    end();
    return;
  }
  // At 0 the old text is fully visible and the new one hidden, the state the tween starts from.
  SetCrossTime(0);
  if (Material) Material->SetTexture("_texback", TextureBack);
  manager::ADVManager* m = manager::ADVManager::Instance();
  manager::EaseFunction ease = m->TweenSigmoid ? m->TweenSigmoid : manager::EaseFunction(commands::TweenSigmoid);
  _crossFadeObservable = common::Transition::Tween(this, duration, common::Transition::EaseType::CUSTOM, 0, ease)
                             .Subscribe([this](const float& v) { SetCrossTime(v); }, nullptr,
                                        [this, end] {
                                          end();
                                          _crossFadeObservable = core::Disposable();
                                        });
}

}  // namespace adv
