#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "vorn/events/EventDispatcher.h"

namespace vorn::ad {

// Base of the install-attribution clients. At most one instance of each concrete class lives at
// a time: constructing another while one lives throws std::logic_error("<package>::<Class>is
// only"); dispose() (or destruction) frees the class, so a new instance can then be made.
//
// A subclass passes its own type and qualified name:
//   DomobAd() : Ad(typeid(DomobAd), "vorn.ad::DomobAd") {}
class Ad : public events::EventDispatcher {
 public:
  ~Ad() override;

  std::string className() const override { return qualifiedName_; }

  // The registration values, in the order the client defines.
  virtual void register_(const std::vector<std::string>& value) { (void)value; }
  // Starts the attribution.
  virtual void request() {}
  // Drops every listener and frees the class for a new instance.
  void dispose() override;

  // Whether an instance of the class lives now.
  static bool isLive(std::type_index cls);

 protected:
  Ad(std::type_index cls, std::string qualifiedName);

  virtual void serverVerify() {}
  virtual void sendToAd() {}
  virtual void serverSave() {}

 private:
  void release();

  std::type_index class_;
  std::string qualifiedName_;
  bool live_ = true;
};

}  // namespace vorn::ad
