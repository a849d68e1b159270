// Replays the saved inputs of the content catalog fuzz target.
#include <gtest/gtest.h>

#include "engine/content/fuzz_entry.h"
#include "testing/fuzz_replay.h"

namespace engine::content {
namespace {

TEST(CatalogFuzzInputsTest, SavedInputsReadOrAreRefused) {
  EXPECT_GT(kavro::testing::ReplayFuzzInputs("catalog_fuzz", fuzz::RunContentCatalog), 0);
}

TEST(CatalogFuzzInputsTest, SavedBundleCatalogsParseOrAreRefused) {
  EXPECT_GT(kavro::testing::ReplayFuzzInputs("bundle_catalog_fuzz", fuzz::RunBundleCatalog), 0);
}

}  // namespace
}  // namespace engine::content
