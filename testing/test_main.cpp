#include <gtest/gtest.h>

#include <string>

#include "base/reset_registry.h"

namespace {

// Every test starts from the same world: after each test the static state of every facade
// is reset, highest layer first, and a test fails when something outlives that reset (a wait
// nobody can resume or free, posted work, live nodes).
class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    base::ResetAll();
    for (const std::string& left : base::LeftBehind()) ADD_FAILURE() << "left behind after the test: " << left;
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest());
  return RUN_ALL_TESTS();
}
