/*
 * Ties a display object to a BitmapData it shares rather than owns alone. Replacing the picture or
 * the smoothing goes through a setter, while edits to the pixels bypass this object and show only
 * through contentStamp().
 */
#pragma once

#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// A leaf that shows a picture at its origin. Several bitmaps may share one BitmapData; each
// renderer uploads it once per change.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto",
                  bool smoothing = false);
  std::string className() const override { return "platform::Bitmap"; }

  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v);
  const std::string& pixelSnapping() const { return pixelSnapping_; }
  void setPixelSnapping(std::string v) { pixelSnapping_ = std::move(v); }

 protected:
  void render(Renderer& renderer, const RenderState& state) override;
  Rectangle localContentBounds(bool includeStrokes) const override;
  bool hitTestLocalContent(const Point& local) const override;
  // Pixel edits raise the picture's version without telling this object, so the version serves as
  // the stamp. A picture's version starts at 1, which leaves 0 for having no picture.
  std::uint64_t contentStamp() const override { return data_ ? data_->version() : 0; }

 private:
  std::shared_ptr<BitmapData> data_;
  std::string pixelSnapping_;
  bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform
