#pragma once

#include <string>

// Three class-level texts that the application class carries and nothing sets or reads.
class R {
 public:
  static std::string USERNAME;
  static std::string PASSWORD;
  static std::string NAME;
};
