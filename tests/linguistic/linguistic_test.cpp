// Linguistic comparison, keys and case mapping of plain strings.
#include "zunt/linguistic.h"

#include <gtest/gtest.h>

#include "ling_testing.h"

using namespace ling_test;

namespace {

TEST(Placeholder, Builds) {
  SUCCEED();
}

}  // namespace
