#include "vorn/utils/debug/SecretMask.h"

#include <gtest/gtest.h>

using vorn::utils::debug::SecretMask;

TEST(SecretMask, HidesTheValuesOfSecretFieldsOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"POST:http://h/gf.action m=256&acc=bob&pwd=hunter2&v=1&t=17&pid=9&sn=0a1b2c",
       "POST:http://h/gf.action m=256&acc=bob&pwd=***&v=1&t=17&pid=9&sn=***"},
      {"token=abc def", "token=*** def"},
      {"sessionId=s1&key=k2&sign=x", "sessionId=***&key=***&sign=***"},
      {"PWD=abc&Token=t", "PWD=***&Token=***"},
      {R"({"pwd":"a\"b","name":"n","token": 12345,"sn":""})",
       R"({"pwd":"***","name":"n","token": ***,"sn":""})"},
      // Names that only contain a secret name, and secret names without a value, stay.
      {"snap=1&mykey=2&keyboard=3&sn&pwd=", "snap=1&mykey=2&keyboard=3&sn&pwd="},
      {"the password is long", "the password is long"},
      // A bare JSON value ends where a form field begins; each secret is hidden on its own.
      {R"("token":x&pwd=se,cr]et}&v=2)", R"("token":***&pwd=***&v=2)"},
      {R"({"token":"x&pwd=se"cr,et&v=2)", R"({"token":"***&v=2)"},
      {R"({"pwd":"my token=abc def"})", R"({"pwd":"***"})"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SecretMask::apply(c.in), c.out) << c.in;
}
