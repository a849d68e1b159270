// A synthetic project tree in a temporary folder, set as the tools' data and project folders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/project_folders.h"

namespace kavro::tools::testing {

class ProjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::AttachToMainLoop();
    // Lower case only, so that the folder never holds a unit code by chance.
    static int serial = 0;
    project = std::filesystem::temp_directory_path() /
              ("kavro-tools-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(project);
    data = project / "Assets";
    std::filesystem::create_directories(data);
    engine::platform::ProjectFolders::SetProjectFolder(project);
    engine::platform::ProjectFolders::SetDataFolder(data);
  }
  void TearDown() override {
    engine::World::DetachFromMainLoop();
    engine::World::Reset();
    std::filesystem::remove_all(project);
  }

  // Writes a file below the data folder.
  void Put(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((data / path).parent_path());
    std::ofstream(data / path, std::ios::binary) << text;
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(data / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Adds the tool to a new node; its work runs at the next frame's start.
  template <class T>
  T* Place() {
    return engine::Node::Create(typeid(T).name())->template AddComponent<T>();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(0.016);
  }

  std::filesystem::path project;
  std::filesystem::path data;
};

}  // namespace kavro::tools::testing
