/*
 * Runs DownloadPngAsync against a devserver that serves a temporary folder with one real PNG and
 * one text file. The addresses made by At carry a token in their query, and Logged checks both
 * that the expected warning was written and that the token never reached the crash log.
 */
#include "api/image_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "api/testing/devserver_session.h"
#include "engine/media/png.h"
#include "engine/platform/analytics_sink.h"

namespace kavro::api {
namespace {

namespace fs = std::filesystem;

// Pictures served from a folder of the test's own.
class ImageDownloadTest : public testing::DevServerTest {
 protected:
  // The files are written in the constructor, which runs before SetUp, so the folder is filled
  // before the test begins.
  ImageDownloadTest() {
    fs::create_directories(_content);
    engine::media::Texture2D picture(3, 2);
    picture.Fill({10, 20, 30, 255});
    engine::platform::WriteBytes(_content / "pic.png", engine::media::EncodePng(picture));
    engine::platform::WriteText(_content / "text.png", "not a picture");
  }
  ~ImageDownloadTest() override { fs::remove_all(_content); }
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options options;
    options.contentDir = _content.string();
    return options;
  }

  engine::media::TexturePtr Get(const std::string& url) { return Run(DownloadPngAsync(url)); }
  std::string At(const std::string& path) { return server->BaseUrl() + "content/" + path + "?token=SECRET"; }
  // Goes through the records to the end instead of stopping at a match, so that each crash log
  // among them is checked for the token.
  static bool Logged(const std::string& text) {
    bool found = false;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.kind != engine::platform::AnalyticsRecord::Kind::CrashLog) continue;
      EXPECT_EQ(r.name.find("SECRET"), std::string::npos) << r.name;
      found |= r.name.find(text) != std::string::npos;
    }
    return found;
  }

  // The process id keeps test runs that overlap from sharing a folder.
  fs::path _content = fs::temp_directory_path() / ("kavro-pictures-" + std::to_string(::getpid()));
};

TEST_F(ImageDownloadTest, APictureIsDecodedFromTheAnswer) {
  engine::media::TexturePtr texture = Get(At("pic.png"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
}

TEST_F(ImageDownloadTest, EveryFailureIsAFailedLoadLoggedWithoutTheQuery) {
  // Plain HTTP to a host that is not this machine: refused before any request.
  EXPECT_FALSE(Get("http://pictures.example/a.png?token=SECRET"));
  EXPECT_TRUE(Logged("http://pictures.example/a.png not loaded: address refused"));
  EXPECT_TRUE(server->Requests().empty());

  EXPECT_FALSE(Get(At("text.png")));
  EXPECT_TRUE(Logged("/content/text.png not loaded: not a PNG picture"));
  EXPECT_FALSE(Get(At("missing.png")));
  EXPECT_TRUE(Logged("/content/missing.png not loaded: status 404"));

  // No PNG fits in 16 bytes: its signature and header chunk alone take 33.
  ImageLimits().maxBodyBytes = 16;
  EXPECT_FALSE(Get(At("pic.png")));
  EXPECT_TRUE(Logged("/content/pic.png not loaded: no answer"));
  ImageLimits() = {};

  ImageLimits().stall = std::chrono::milliseconds(200);
  // The answer is held back for 2000 ms, ten times the stall limit of 200 ms.
  server->Fault({{"kind", "delay"}, {"ms", 2000}});
  // The size-limit case has already logged the same text for pic.png; without clearing, that
  // record would satisfy the last check.
  engine::platform::AnalyticsSink::Clear();
  EXPECT_FALSE(Get(At("pic.png")));
  EXPECT_TRUE(Logged("/content/pic.png not loaded: no answer"));
}

}  // namespace
}  // namespace kavro::api
