#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object that can be the target of pointer, key and focus events.
class InteractiveObject : public DisplayObject {
 public:
  std::string className() const override { return "platform::InteractiveObject"; }

  // False: the object's own content is transparent to the pointer (what lies under it is hit);
  // its children still take the pointer when mouseChildren allows.
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  bool doubleClickEnabled() const { return doubleClickEnabled_; }
  void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }

  // Pressing the pointer on a focusable object gives it the stage's focus (pressing anything
  // else takes the focus away). A text field that accepts typing overrides both.
  virtual bool isFocusable() const { return false; }
  // While the focus is here the stage turns on text input ("textInput" events).
  virtual bool wantsTextInput() const { return false; }

  InteractiveObject* asInteractive() override { return this; }
  const InteractiveObject* asInteractive() const override { return this; }

  Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  InteractiveObject() = default;

 private:
  bool mouseEnabled_ = true;
  bool doubleClickEnabled_ = false;
};

using InteractiveObjectPtr = std::shared_ptr<InteractiveObject>;

}  // namespace platform
