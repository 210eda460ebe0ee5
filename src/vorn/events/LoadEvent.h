#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/data/FileData.h"

namespace vorn::events {

// An event of the load queue. `file` is a copy of the loader's record made when the event was
// created ("complete" carries the bytes); "ALL_COMPLETE" has none.
class LoadEvent : public platform::Event, public core::basic::IObject {
 public:
  static constexpr const char* ALLCOMPLETE = "ALL_COMPLETE";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* IO_ERROR = "ioError";
  static constexpr const char* PROGRESS = "progress";

  explicit LoadEvent(std::string type, data::FileDataPtr file = nullptr)
      : Event(std::move(type)), file_(std::move(file)) {}

  std::string className() const override { return "vorn.events::LoadEvent"; }
  std::shared_ptr<platform::Event> clone() const override {
    return std::shared_ptr<platform::Event>(new LoadEvent(*this));
  }

  const data::FileDataPtr& file() const { return file_; }

  // Drops the copy's bytes and the copy.
  void dispose() override {
    if (file_) file_->dispose();
    file_.reset();
  }

 protected:
  LoadEvent(const LoadEvent& other) : Event(other), file_(other.file_) {}

 private:
  data::FileDataPtr file_;
};

}  // namespace vorn::events
