/*
 * Checks that unqualifiedTypeName removes a type's own namespaces, including an anonymous
 * namespace and the function around a local class, while template arguments keep their full
 * qualification and built-in types pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/foundation/TypeName.h"

namespace outer::inner {
struct Plain {};
template <class T>
struct Box {};
}  // namespace outer::inner

namespace {
struct Hidden {};
}  // namespace

TEST(TypeName, DropsTheTypesOwnNamespacesButKeepsTemplateArguments) {
  struct Local {};
  struct Case {
    const std::type_info& type;
    std::string name;
  };
  const std::vector<Case> cases = {
      {typeid(outer::inner::Plain), "Plain"},
      {typeid(Hidden), "Hidden"},
      {typeid(Local), "Local"},
      {typeid(outer::inner::Box<outer::inner::Plain>), "Box<outer::inner::Plain>"},
      {typeid(int), "int"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::foundation::unqualifiedTypeName(c.type), c.name);
  }
}
