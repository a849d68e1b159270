// Tools that make the derived pictures of every unit from its standing picture "UI/Standing.png":
// icons, cards, circle icons and thumbnails, and blurred and outline pictures whose metadata
// files take the standing picture's pivot. Each runs once, from its node's start: it loads the
// pictures by address into the scene's elements, reads the screen back around each element's
// frame and writes PNG files below "<project folder>/Assets/AddressableResources/". A failure
// stops the tool with a logged error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/asset.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"
#include "framework/scene_behaviour.h"

namespace engine::ui {
class Graphic;
class Image;
class RawImage;
}  // namespace engine::ui
namespace engine::media {
class Sprite;
}

namespace kavro::tools::generateicon {

// The address root words and the relative output folder base.
inline constexpr const char* kAdmiral = "Admiral";
inline constexpr const char* kBattleark = "Battleark";
inline constexpr const char* kOutputBase = "Assets/AddressableResources/";
inline constexpr int kStandingWidth = 2048;

// The unit paths of the admirals: "<folder>/Default" and "<folder>/Army" of every folder
// directly below the admiral root; of the battlearks, every folder at any depth below theirs.
std::vector<std::string> GetAdmiralDirectories();
std::vector<std::string> GetBattlearkDirectories();

// What one unit loaded and made; released once its outputs are written.
class UnitAssets {
 public:
  UnitAssets() = default;
  UnitAssets(const UnitAssets&) = delete;
  UnitAssets& operator=(const UnitAssets&) = delete;
  ~UnitAssets() { Release(); }
  void Keep(engine::media::AssetPtr asset) { _assets.push_back(std::move(asset)); }
  void Release();

 private:
  std::vector<engine::media::AssetPtr> _assets;
};

// Puts the standing picture at `address` into `image`: false, with the warning "Not found: "
// and the address, when it cannot be loaded; false without a message when it is not 2048 pixels
// wide.
engine::Task<bool> LoadImage(std::string address, engine::ui::Graphic* image, UnitAssets& assets);
void SetSprite(engine::ui::Graphic* image, const std::shared_ptr<engine::media::Sprite>& sprite);
// Writes the screen around `image`'s frame to `filename` (relative to the project folder),
// unless it exists and `force` is off, or its ".jpg" twin exists.
engine::Task<void> SaveImage(engine::Component* owner, std::string filename, engine::ui::Graphic* image, bool force);

// True while the element is there, active and enabled.
bool IsShown(const engine::ui::Graphic* element);

class GenerateAdmiralIcon : public engine::CloneableComponent<GenerateAdmiralIcon> {
 public:
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* CircleIcon = nullptr;
  engine::ui::Image* Thumbnail = nullptr;
  engine::ui::Image* Card = nullptr;
  bool Force = false;

  void Start() override;
  engine::Task<void> GenerateAdmiralIcons();
  engine::Task<void> _GenerateAdmiralIcons(std::string admiral);

  using RefFields = engine::RefFields<&GenerateAdmiralIcon::Icon, &GenerateAdmiralIcon::CircleIcon,
                                      &GenerateAdmiralIcon::Thumbnail, &GenerateAdmiralIcon::Card>;
};

class GenerateBattlearkIcon : public engine::CloneableComponent<GenerateBattlearkIcon> {
 public:
  engine::ui::Image* Icon = nullptr;
  bool Force = false;

  void Start() override;
  engine::Task<void> GenerateBattlearkIcons();

  using RefFields = engine::RefFields<&GenerateBattlearkIcon::Icon>;
};

// The blur and outline passes shared by the admiral and battleark blur tools.
class GenerateBlur : public engine::CloneableComponent<GenerateBlur> {
 public:
  engine::ui::RawImage* Blur = nullptr;
  engine::ui::RawImage* Outline = nullptr;
  bool Force = false;
  std::shared_ptr<engine::media::Shader> BlurShader;
  std::vector<std::string> _copyTarget = {"spritePivot", "alignment"};
  float scale = 1.5f;

  // A (width x scale) by (height x scale) target drawn through BlurShader; null for no texture.
  engine::media::RenderTexturePtr CreateBlurTexture(const engine::media::TexturePtr& texture, float scale, float alpha,
                                                    float accuracy, float size);
  // Copies the setting lines into `dstFile` with the pivot moved to the blurred picture's
  // frame; a destination that cannot be read is skipped.
  void ExecFile(const std::filesystem::path& srcFile, const std::filesystem::path& dstFile, float pivot_x,
                float pivot_y);

  using RefFields = engine::RefFields<&GenerateBlur::Blur, &GenerateBlur::Outline>;

 protected:
  // Both passes for the unit path `unit` below the root word `root`.
  engine::Task<void> GenerateUnit(std::string root, std::string unit);

 private:
  struct Pass {
    engine::ui::RawImage* element;
    float alpha, accuracy, size;
    const char* output;
    const char* meta;
  };
  engine::Task<void> RunPass(Pass pass, std::string root, std::string unit, UnitAssets& assets);
};

class GenerateAdmiralBlur : public engine::CloneableComponent<GenerateAdmiralBlur, GenerateBlur> {
 public:
  void Start() override;
  engine::Task<void> GenerateAdmiralIcons();
  engine::Task<void> _GenerateAdmiralIcons(std::string admiral);
};

class GenerateBattlearkBlur : public engine::CloneableComponent<GenerateBattlearkBlur, GenerateBlur> {
 public:
  void Start() override;
  engine::Task<void> GenerateBattlearkIcons();
  engine::Task<void> _GenerateBattlearkIcons(std::string battleark);
};

// The screen of the tools: no header menu and no letterbox spacer.
class GenerateIconScene : public engine::CloneableComponent<GenerateIconScene, core::SceneBehaviour> {
 public:
  engine::Task<void> InitializeAsync() override;
};

// The scenes "GenerateAdmiralIcon", "GenerateBattlearkIcon", "GenerateAdmiralBlur" and
// "GenerateBattlearkBlur", one tool each, with their frames laid out on a canvas whose anchored
// positions are screen pixels.
void RegisterGenerateIconScenes();

}  // namespace kavro::tools::generateicon
