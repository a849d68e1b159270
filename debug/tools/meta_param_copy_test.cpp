// The metadata copy tools over a synthetic asset tree: which files pair, which template a code
// picks, the filter, the line copy itself, permissions, and the failures that stop a tool.
#include "debug/tools/meta_param_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/log.h"
#include "debug/tools/meta_file.h"
#include "debug/tools/tools_test_support.h"
#include "engine/core/scene.h"

namespace kavro::tools::metaparamcopy {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemplate =
    "fileFormatVersion: 2\n"
    "  alignment: 0\n"
    "  spritePivot: {x: 0.5, y: 0.5}\n"
    "  alignment: 9\n"
    "  spritePivot: {x: 0.25, y: 0.1}\n";
// CRLF breaks and no final break; one line holds both keys.
constexpr const char* kUnit =
    "fileFormatVersion: 2\r\n"
    "  spritePivot: {x: 0, y: 0}\r\n"
    "  other: 1\r\n"
    "  alignment: 3 spritePivot: {x: 1, y: 1}\r\n"
    "  alignment: 1";
// Last matching source lines; the shared line takes alignment's, recorded first.
constexpr const char* kCopied =
    "fileFormatVersion: 2\n"
    "  spritePivot: {x: 0.25, y: 0.1}\n"
    "  other: 1\n"
    "  alignment: 9\n"
    "  alignment: 9\n";
constexpr const char* kUntouched = "a: 1\n  spritePivot: {x: 0, y: 0}\n";

class MetaCopyTest : public testing::ProjectTreeTest {};

TEST_F(MetaCopyTest, AdmiralTemplateReachesEveryBattleFolderPairedByName) {
  Put("Controls/BattleUnit/Template/Admiral/Body.png.meta", kTemplate);
  Put("Controls/BattleUnit/Template/Admiral/Lone.png.meta", kTemplate);
  Put("Controls/BattleUnit/Template/Admiral/NoKeys.png.meta", "a: 1\n");
  Put("Controls/BattleUnit/Template/Admiral/Body.png", kTemplate);
  const std::string units = "AddressableResources/Admiral/";
  for (const char* unit : {"a01/Default/Battle/", "a02/Battle/", "a01/Army/deep/Battle/"}) {
    Put(units + unit + "Body.png.meta", kUnit);
  }
  Put(units + "a01/Default/Battle/Extra.png.meta", kUntouched);
  Put(units + "a01/Default/Battle/NoKeys.png.meta", kUntouched);
  Put(units + "a01/Default/Body.png.meta", kUnit);
  fs::permissions(data / units / "a02/Battle/Body.png.meta", fs::perms(0604), fs::perm_options::replace);

  Place<MetaAdmiral>();
  Frames(1);

  for (const char* unit : {"a01/Default/Battle/", "a02/Battle/", "a01/Army/deep/Battle/"}) {
    EXPECT_EQ(Read(units + unit + "Body.png.meta"), kCopied) << unit;
  }
  EXPECT_EQ(Read(units + "a01/Default/Battle/Extra.png.meta"), kUntouched);
  EXPECT_EQ(Read(units + "a01/Default/Battle/NoKeys.png.meta"), kUntouched);
  EXPECT_EQ(Read(units + "a01/Default/Body.png.meta"), kUnit) << "outside a Battle folder";
  EXPECT_FALSE(fs::exists(data / units / "a01/Default/Battle/Lone.png.meta"));
  EXPECT_EQ(fs::status(data / units / "a02/Battle/Body.png.meta").permissions(), fs::perms(0604));
}

TEST_F(MetaCopyTest, BattlearkTakesTheTemplateOfTheFirstCodeInItsFullPath) {
  Put("Controls/BattleUnit/Template/Battleark/Small/Body.png.meta", "spritePivot: small\n");
  Put("Controls/BattleUnit/Template/Battleark/Medium/Body.png.meta", "spritePivot: medium\n");
  const struct {
    const char* folder;
    const char* pivot;
  } cases[] = {
      {"BAM_BAS", "spritePivot: small"},   // BAS comes first in the table
      {"xKAMx", "spritePivot: medium"},    //
      {"Dummy", "spritePivot: medium"},    //
      {"group/KOS01", "spritePivot: small"},  // a deeper folder
      {"plain", "spritePivot: none"},      // no code: left alone
      {"bas", "spritePivot: none"},        // codes are case-sensitive
  };
  for (const auto& c : cases) {
    Put(std::string("AddressableResources/Battleark/") + c.folder + "/Battle/Body.png.meta", "spritePivot: none\n");
  }
  Place<MetaBattleark>();
  Frames(1);
  for (const auto& c : cases) {
    EXPECT_EQ(Read(std::string("AddressableResources/Battleark/") + c.folder + "/Battle/Body.png.meta"),
              std::string(c.pivot) + "\n")
        << c.folder;
  }

  // The data folder's own name counts: every folder now holds "KAM".
  fs::rename(data, project / "assets-KAM");
  engine::platform::ProjectFolders::SetDataFolder(project / "assets-KAM");
  data = project / "assets-KAM";
  Place<MetaBattleark>();
  Frames(1);
  EXPECT_EQ(Read("AddressableResources/Battleark/plain/Battle/Body.png.meta"), "spritePivot: medium\n");
  EXPECT_EQ(Read("AddressableResources/Battleark/BAM_BAS/Battle/Body.png.meta"), "spritePivot: small\n");
}

TEST_F(MetaCopyTest, ParamCopyGivesTheSourceUnitsSettingsToTheFilteredFilesOfTheOthers) {
  const std::string base = "AddressableResources/Unit/";
  Put(base + "src/Battle/Body.png.meta", "spritePivot: src\nalignment: 7\n");
  Put(base + "src/Battle/Arm.png.meta", "spritePivot: src-arm\n");
  for (const char* unit : {"u1/", "deep/u2/"}) {
    Put(base + unit + "Battle/Body.png.meta", "spritePivot: old\nalignment: 1\n");
    Put(base + unit + "Battle/Arm.png.meta", "spritePivot: old\n");
  }
  Put(base + "u3/Body.png.meta", "spritePivot: old\n");  // no target sub-folder
  auto* tool = Place<MetaParamCopy>();
  tool->BasePath = "Unit";
  tool->TargetPath = "Battle";
  tool->SrcName = "src";
  tool->CopyTarget = {"spritePivot"};
  tool->Filter = "Body";
  Frames(1);
  for (const char* unit : {"u1/", "deep/u2/"}) {
    EXPECT_EQ(Read(base + unit + "Battle/Body.png.meta"), "spritePivot: src\nalignment: 1\n") << unit;
    EXPECT_EQ(Read(base + unit + "Battle/Arm.png.meta"), "spritePivot: old\n") << unit;
  }
  EXPECT_EQ(Read(base + "u3/Body.png.meta"), "spritePivot: old\n");
  EXPECT_EQ(Read(base + "src/Battle/Body.png.meta"), "spritePivot: src\nalignment: 7\n");
}

TEST_F(MetaCopyTest, FailuresStopTheToolWithALoggedError) {
  Put("outside/Battle/Body.png.meta", "spritePivot: old\n");
  Put("AddressableResources/Unit/src/Battle/Body.png.meta", "spritePivot: src\n");
  Put("AddressableResources/Unit/u1/Battle/Body.png.meta", "spritePivot: old\n");
  const struct {
    const char* name;
    const char* base;
    const char* target;
    const char* src;
  } escapes[] = {
      {"base", "../..", "Battle", "assets/AddressableResources/Unit/src"},
      {"source", "Unit", "Battle", "../../outside"},
      {"target", "Unit", "../../../outside/Battle", "src"},
      {"base as source", "Unit", "Battle", "."},
  };
  for (const auto& e : escapes) {
    base::LogCapture log;
    auto* tool = Place<MetaParamCopy>();
    tool->BasePath = e.base;
    tool->TargetPath = e.target;
    tool->SrcName = e.src;
    tool->CopyTarget = {"spritePivot"};
    Frames(1);
    EXPECT_EQ(log.Count(base::Level::kError), 1u) << e.name;
    EXPECT_EQ(Read("outside/Battle/Body.png.meta"), "spritePivot: old\n") << e.name;
    EXPECT_EQ(Read("AddressableResources/Unit/u1/Battle/Body.png.meta"), "spritePivot: old\n") << e.name;
  }

  // No admiral folder at all; then units but no template folder.
  base::LogCapture log;
  Place<MetaAdmiral>();
  Frames(1);
  Put("AddressableResources/Admiral/a01/Battle/Body.png.meta", "spritePivot: old\n");
  Place<MetaAdmiral>();
  Frames(1);
  EXPECT_EQ(log.Count(base::Level::kError), 2u);
  EXPECT_EQ(Read("AddressableResources/Admiral/a01/Battle/Body.png.meta"), "spritePivot: old\n");
}

TEST_F(MetaCopyTest, UnitCopiesSkipALinkedBattleFolderAndWriteNothingOutsideTheTree) {
  Put("Controls/BattleUnit/Template/Admiral/Body.png.meta", "spritePivot: new\n");
  Put("Controls/BattleUnit/Template/Battleark/Small/Body.png.meta", "spritePivot: new\n");
  Put("outside/Body.png.meta", "spritePivot: old\n");
  for (const char* units : {"AddressableResources/Admiral/", "AddressableResources/Battleark/"}) {
    Put(std::string(units) + "BAS1/Battle/Body.png.meta", "spritePivot: old\n");
    fs::create_directories(data / units / "BAS2");
    fs::create_directory_symlink(data / "outside", data / units / "BAS2/Battle");
  }
  Place<MetaAdmiral>();
  Place<MetaBattleark>();
  base::LogCapture log;
  Frames(1);
  EXPECT_EQ(log.Count(base::Level::kError), 0u);
  EXPECT_EQ(Read("outside/Body.png.meta"), "spritePivot: old\n");
  EXPECT_EQ(Read("AddressableResources/Admiral/BAS1/Battle/Body.png.meta"), "spritePivot: new\n");
  EXPECT_EQ(Read("AddressableResources/Battleark/BAS1/Battle/Body.png.meta"), "spritePivot: new\n");
  // A base moved out of the data folder stops the tool before it writes.
  auto* admiral = Place<MetaAdmiral>();
  admiral->_basePath = "../outside";
  Put("../outside/x/Battle/Body.png.meta", "spritePivot: old\n");
  Frames(1);
  EXPECT_EQ(log.Count(base::Level::kError), 1u);
  EXPECT_EQ(Read("../outside/x/Battle/Body.png.meta"), "spritePivot: old\n");
}

TEST_F(MetaCopyTest, AnUnreadableDestinationIsFatalOnlyWhereRequired) {
  Put("src.meta", "spritePivot: new\n");
  EXPECT_FALSE(CopyMetaLines(data / "src.meta", data / "none.meta", {"spritePivot"}, Destination::kOptional));
  EXPECT_THROW(CopyMetaLines(data / "src.meta", data / "none.meta", {"spritePivot"}, Destination::kRequired),
               std::runtime_error);
  EXPECT_THROW(CopyMetaLines(data / "gone.meta", data / "src.meta", {"spritePivot"}, Destination::kOptional),
               std::runtime_error);
  EXPECT_FALSE(fs::exists(data / "none.meta"));
}

TEST_F(MetaCopyTest, TheSceneRunsBothUnitCopiesAsItOpens) {
  Put("Controls/BattleUnit/Template/Admiral/Body.png.meta", "alignment: 9\n");
  Put("Controls/BattleUnit/Template/Battleark/Small/Body.png.meta", "alignment: 8\n");
  Put("AddressableResources/Admiral/a01/Battle/Body.png.meta", "alignment: 0\n");
  Put("AddressableResources/Battleark/BAS01/Battle/Body.png.meta", "alignment: 0\n");
  RegisterMetaParamCopyScene();
  engine::SceneManager::LoadSceneAsync(kMetaParamCopySceneName);
  Frames(3);
  EXPECT_EQ(Read("AddressableResources/Admiral/a01/Battle/Body.png.meta"), "alignment: 9\n");
  EXPECT_EQ(Read("AddressableResources/Battleark/BAS01/Battle/Body.png.meta"), "alignment: 8\n");
}

}  // namespace
}  // namespace kavro::tools::metaparamcopy
