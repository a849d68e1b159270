/*
 * Tests the bundle catalog from parsing to loading assets, without a network. Plain tests cover
 * the catalog's keys, the texts that must be refused and the bundle file format. The
 * BundleDownloadTest fixture puts a fetcher backed by a map in place of HTTP, registers a catalog,
 * and lets its tests download by key and read the assets back by address. A test changes `served`
 * to cause failures and looks at `fetched` to see what was requested.
 */
#include "engine/content/bundle_catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/media/asset.h"
#include "engine/platform/paths.h"
#include "engine/platform/scoped_data_root.h"

namespace engine::content {
namespace {

// Covers three cases: a bundle with a hash and no entries, one with a dependency and no hash, and
// one in the runtime folder. Nothing serves local.bundle, so its test has to write the file
// itself.
const char* const kCatalog = R"({"bundles": [
  {"name": "common.bundle", "url": "http://127.0.0.1:1/b/common.bundle", "hash": "h1"},
  {"name": "ships.bundle", "url": "http://127.0.0.1:1/b/ships.bundle", "dependencies": ["common.bundle"],
   "entries": [{"address": "Ship/1001", "type": "TextAsset", "file": "1001.txt", "labels": ["ship"]},
               {"address": "Ship/1002", "type": "TextAsset", "file": "1002.txt"}]},
  {"name": "local.bundle", "url": "{RuntimePath}/Android/local.bundle",
   "entries": [{"address": "Local/a", "type": "TextAsset", "file": "a.txt"}]}
]})";

// Serves bundle files from memory; every fetch is recorded.
class BundleDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served["http://127.0.0.1:1/b/common.bundle"] = WriteBundleFile({{"c.txt", "common"}});
    served["http://127.0.0.1:1/b/ships.bundle"] = WriteBundleFile({{"1001.txt", "ship one"}, {"1002.txt", "two"}});
    // Captures the fixture by pointer, so it must not be called once the test is over.
    ContentSystem::SetFetcher([this](std::string url) {
      fetched.push_back(url);
      platform::HttpResponse reply;
      auto it = served.find(url);
      reply.status = it == served.end() ? 404 : 200;
      if (it != served.end()) reply.body = it->second;
      // The reply is a finished task, so a download is done by the time DownloadDependenciesAsync
      // returns and the tests need no frames.
      return TaskFromResult(std::move(reply));
    });
    catalog = BundleCatalog::Parse(kCatalog, "test");
    ContentSystem::AddLocator(catalog);
  }

  std::string Text(const std::string& address) {
    auto task = ContentSystem::LoadAssetAsync<media::TextAsset>(address, AssetType::TextAsset);
    if (task.Exception()) return "<failed>";
    auto text = task.Result()->Text();
    // Gives back the one reference, which unloads the asset. Otherwise the next call would get it
    // from memory and not show whether the bundle file is still there.
    ContentSystem::Release(task.Result().get());
    return text;
  }

  platform::ScopedDataRoot root;
  std::map<std::string, std::string> served;
  std::vector<std::string> fetched;
  std::shared_ptr<BundleCatalog> catalog;
};

TEST(BundleCatalogTest, KeysGoBundleByBundleSoTheFirstKeyAfterEachRunIsAnEntry) {
  auto catalog = BundleCatalog::Parse(kCatalog, "test");
  EXPECT_EQ(catalog->Keys(), (std::vector<std::string>{"common.bundle", "ships.bundle", "Ship/1001", "Ship/1002",
                                                       "local.bundle", "Local/a"}));
  // The bundle holding the address comes first, then what it depends on.
  auto deps = catalog->Dependencies("Ship/1002");
  ASSERT_TRUE(deps);
  ASSERT_EQ(deps->size(), 2u);
  EXPECT_EQ((*deps)[0].name, "ships.bundle");
  EXPECT_EQ((*deps)[1].name, "common.bundle");
  EXPECT_FALSE(catalog->Dependencies("Ship/9999"));
  EXPECT_EQ(catalog->AddressesWithLabel("ship"), std::vector<std::string>{"Ship/1001"});
}

// The texts break one rule apiece: not JSON, bundles not a list, no url, a name with a path, a
// wrong ending, an unknown dependency, an address ending with "bundle", an unknown type, a file
// outside its folder, and a repeated bundle.
TEST(BundleCatalogTest, BadTextFailsTheLoad) {
  const char* const bad[] = {
      "not json",
      R"({"bundles": {}})",
      R"({"bundles": [{"name": "a.bundle"}]})",
      R"({"bundles": [{"name": "../a.bundle", "url": "x"}]})",
      R"({"bundles": [{"name": "a.zip", "url": "x"}]})",
      R"({"bundles": [{"name": "a.bundle", "url": "x", "dependencies": ["b.bundle"]}]})",
      R"({"bundles": [{"name": "a.bundle", "url": "x", "entries": [{"address": "x.bundle", "type": "TextAsset", "file": "f"}]}]})",
      R"({"bundles": [{"name": "a.bundle", "url": "x", "entries": [{"address": "a", "type": "Mesh", "file": "f"}]}]})",
      R"({"bundles": [{"name": "a.bundle", "url": "x", "entries": [{"address": "a", "type": "TextAsset", "file": "../f"}]}]})",
      R"({"bundles": [{"name": "a.bundle", "url": "x"}, {"name": "a.bundle", "url": "y"}]})",
  };
  for (const char* text : bad) EXPECT_THROW(BundleCatalog::Parse(text, "bad"), std::invalid_argument) << text;

  platform::ScopedDataRoot root;
  // A missing file and a bad text both come back as a failed task, not as an exception thrown at
  // the caller.
  auto missing = ContentSystem::LoadContentCatalogAsync(root.path() / "none.json");
  EXPECT_TRUE(missing.Exception());
  platform::WriteText(root.path() / "bad.json", "{");
  EXPECT_TRUE(ContentSystem::LoadContentCatalogAsync(root.path() / "bad.json").Exception());
  platform::WriteText(root.path() / "good.json", kCatalog);
  auto good = ContentSystem::LoadContentCatalogAsync(root.path() / "good.json");
  ASSERT_FALSE(good.Exception());
  EXPECT_EQ(good.Result()->Keys().size(), 6u);
}

TEST(BundleCatalogTest, BundleFilesReadBackAndRefuseOtherText) {
  // The newline inside a.txt shows that the byte count decides where data ends, and b.png that an
  // empty file is kept.
  std::string written = WriteBundleFile({{"a.txt", "x\ny"}, {"b.png", ""}});
  auto files = ReadBundleFile(written);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(std::string(files["a.txt"].begin(), files["a.txt"].end()), "x\ny");
  // In order: no header, another number in the header, a count beyond the end, a name with a path,
  // a count that is not a number, and data with no newline where the count ends.
  const char* const bad[] = {"", "kavro-bundle 2\n", "kavro-bundle 1\na.txt 5\nab\n", "kavro-bundle 1\n../a 1\nx\n",
                             "kavro-bundle 1\na.txt x\n", "kavro-bundle 1\na.txt 1\nxy"};
  for (const char* text : bad) EXPECT_THROW(ReadBundleFile(text), std::invalid_argument) << text;
  EXPECT_TRUE(IsSafeFileName("catalog_1-a.json"));
  for (const char* name : {"", ".", "..", "a/b", "a b", "a?b", "%2e"}) EXPECT_FALSE(IsSafeFileName(name)) << name;
}

TEST_F(BundleDownloadTest, DependenciesDownloadOnceIntoTheCacheAndTheirAssetsLoadByAddress) {
  EXPECT_EQ(Text("Ship/1001"), "<failed>");  // not downloaded yet

  auto op = ContentSystem::DownloadDependenciesAsync("Ship/1001");
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->GetStatus(), DownloadOperation::Status::Succeeded);
  EXPECT_EQ(op->PercentComplete(), 100);
  // The order is that of Dependencies, so the bundle comes before what it depends on.
  EXPECT_EQ(fetched, (std::vector<std::string>{"http://127.0.0.1:1/b/ships.bundle", "http://127.0.0.1:1/b/common.bundle"}));
  // common.bundle has the hash "h1" in the catalog, which is added to the file name.
  EXPECT_TRUE(platform::FileExists(ContentSystem::DownloadCachePath() / "common.bundle.h1"));
  EXPECT_EQ(Text("Ship/1001"), "ship one");
  EXPECT_EQ(Text("Ship/1002"), "two");

  // Already in the cache: nothing is fetched again.
  EXPECT_EQ(ContentSystem::DownloadDependenciesAsync("Ship/1002")->GetStatus(), DownloadOperation::Status::Succeeded);
  EXPECT_EQ(fetched.size(), 2u);

  ContentSystem::ClearDownloadCache();
  EXPECT_FALSE(platform::DirectoryExists(ContentSystem::DownloadCachePath()));
  // Fails because the asset was released after the earlier read and its bundle file is gone.
  EXPECT_EQ(Text("Ship/1001"), "<failed>");
}

TEST_F(BundleDownloadTest, AFailedOrBadDownloadFailsAndKeepsNothing) {
  // Served with status 200, so the body's form is what makes it fail.
  served["http://127.0.0.1:1/b/common.bundle"] = "<html>not a bundle</html>";
  auto op = ContentSystem::DownloadDependenciesAsync("Ship/1001");
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->GetStatus(), DownloadOperation::Status::Failed);
  EXPECT_EQ(op->PercentComplete(), 50);  // the first of two bundles arrived
  EXPECT_FALSE(platform::FileExists(ContentSystem::DownloadCachePath() / "common.bundle.h1"));

  // The first download left ships.bundle in the cache. Unless it is cleared, the file would be
  // found there and the 404 would not be met.
  served.erase("http://127.0.0.1:1/b/ships.bundle");
  ContentSystem::ClearDownloadCache();
  // A bundle's own name is a key too and takes the same path as an address.
  op = ContentSystem::DownloadDependenciesAsync("ships.bundle");
  EXPECT_EQ(op->GetStatus(), DownloadOperation::Status::Failed);
  EXPECT_NE(op->Error().find("HTTP 404"), std::string::npos);

  EXPECT_EQ(ContentSystem::DownloadDependenciesAsync("Nowhere")->GetStatus(), DownloadOperation::Status::Failed);
}

TEST_F(BundleDownloadTest, RuntimeFolderBundlesAreReadInPlaceWithoutAFetch) {
  // Download looks for this file and fails if it is absent, as runtime folder bundles are not
  // fetched.
  platform::WriteText(ContentSystem::RuntimePath() / "Android" / "local.bundle", WriteBundleFile({{"a.txt", "local"}}));
  auto op = ContentSystem::DownloadDependenciesAsync("Local/a");
  EXPECT_EQ(op->GetStatus(), DownloadOperation::Status::Succeeded);
  EXPECT_TRUE(fetched.empty());
  EXPECT_EQ(Text("Local/a"), "local");
}

}  // namespace
}  // namespace engine::content
